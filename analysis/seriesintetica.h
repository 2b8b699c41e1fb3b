#pragma once

#include "parametrosexecucao.h"

#include <cstdint>
#include <utility>
#include <vector>

// A series of cumulative cases as a bulletin would report a known scenario, to check the fit
// against: the run of `parametros` over `dias` days read at whole days, each day's new cases
// replaced by a Poisson draw of that mean and summed again from the cases at day 0, so the
// series never decreases. The same seed gives the same series. A `dispersao` above 1 draws
// from a gamma mixture of Poissons instead, whose variance is `dispersao` times the mean, as
// bulletins with batched reports have.
std::vector<std::pair<int, double>> serieSintetica(
    const ParametrosExecucao& parametros, int dias, std::uint64_t semente, double dispersao = 1.0);

// The cumulative cases a bulletin reports of the contagions of `contagios` when a share
// `notificados` of them is reported `atraso` days after it happens: over observed days 0 to
// `dias`, the count of day d ≥ atraso is the share of the model's cases of day d − atraso, its
// new cases drawn as Poisson; the days before are smaller counts growing to it (a fit leaves
// them out). The same seed gives the same series.
std::vector<std::pair<int, double>> serieNotificada(const ParametrosExecucao& contagios, int dias,
    int atraso, double notificados, std::uint64_t semente);
