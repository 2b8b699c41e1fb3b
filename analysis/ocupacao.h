#pragma once

#include "parametrosleitos.h"
#include "simulacao.h"

#include <memory>
#include <optional>
#include <vector>

// Hospital occupancy of a run: ward and ICU beds taken per sample, new arrays shared and
// read-only like the run's own series.
struct OcupacaoLeitos {
    std::shared_ptr<const std::vector<double>> enfermaria;
    std::shared_ptr<const std::vector<double>> uti;
};

// With C(τ) the run's cases at τ (linear between samples, C(0) before day 0), h the share
// admitted, u the share of them in intensive care, δ the delay and Le, Lu the stays, at every
// sample t:
//   E(t) = h(1 − u)[C(t − δ) − C(t − δ − Le)] + E0·max(0, 1 − t/Le)
//   U(t) = h·u[C(t − δ) − C(t − δ − Lu)] + U0·max(0, 1 − t/Lu)
OcupacaoLeitos calcularOcupacao(const Resultados& resultados, const ParametrosLeitos& leitos);

// The first sample time at which `ocupacao` exceeds `capacidade`; nothing when it never does
// or when no capacity is given (0).
std::optional<double> primeiraFalta(
    const std::vector<double>& periodo, const std::vector<double>& ocupacao, int capacidade);

// What the summary says of a run's beds.
struct ResumoLeitos {
    double picoEnfermaria = 0.0;
    double diaPicoEnfermaria = 0.0;
    double picoUti = 0.0;
    double diaPicoUti = 0.0;
    int leitos = 0; // the capacities, 0 = not given
    int leitosUti = 0;
    std::optional<double> faltaEnfermaria; // first sample over capacity
    std::optional<double> faltaUti;
};

ResumoLeitos resumirLeitos(const std::vector<double>& periodo, const OcupacaoLeitos& ocupacao,
    const ParametrosLeitos& leitos);
