#pragma once

#include "parametrosexecucao.h"

#include <cstdint>
#include <utility>
#include <vector>

// A series of cumulative cases as a bulletin would report a known scenario, to check the fit
// against: the run of `parametros` over `dias` days read at whole days, each day's new cases
// replaced by a Poisson draw of that mean and summed again from the cases at day 0, so the
// series never decreases. The same seed gives the same series.
std::vector<std::pair<int, double>> serieSintetica(
    const ParametrosExecucao& parametros, int dias, std::uint64_t semente);
