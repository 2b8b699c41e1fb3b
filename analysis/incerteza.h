#pragma once

#include "parametrosexecucao.h"
#include "parametrosleitos.h"
#include "pooltrabalho.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Uncertainty bands: many runs drawn by Latin hypercube sampling from ranges of the uncertain
// parameters, and the percentiles of their series per sample.

// The parameters that may get a range, by short name (parametrosCenario).
inline constexpr std::array<std::string_view, 6> parametrosIncerteza { "r0", "tempo-infeccao",
    "circulacao", "controle", "inicio-controle", "efetivacao" };

// The hospital parameters that may get a range while the hospital part is on.
inline constexpr std::array<std::string_view, 5> parametrosIncertezaLeitos { "internacao", "uti",
    "atraso-internacao", "permanencia", "permanencia-uti" };

inline constexpr int sorteiosMinimo = 2;
inline constexpr int sorteiosMaximo = 100000;
// Draws x samples at most: about 1 GB of the four series kept until the percentiles are made.
inline constexpr double valoresMaximo = 3e7;

// One range as the panel reads it: percent for the circulation shares.
struct FaixaIncerteza {
    std::string nome;
    double minimo = 0.0;
    double maximo = 0.0;
};

// What an ensemble runs: the panel's snapshot, the ranges (at most one per parameter, in any
// order), the number of draws and the seed.
struct PedidoIncerteza {
    ParametrosExecucao base;
    std::vector<FaixaIncerteza> faixas;
    int sorteios = 500;
    std::uint64_t semente = 1;
    // The hospital part of every draw (none: off); its ranges come after the ten's.
    std::optional<ParametrosLeitos> leitos = std::nullopt;
};

// A request that cannot run, with a message in Portuguese for the user.
class ErroIncerteza : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Samples of a run of `dias` days, as Simulacao::execute takes them by default.
std::size_t amostrasExecucao(int dias);

// Raises ErroIncerteza when the request cannot run: a name without ranges or given twice, a
// minimum above the maximum, a range that does not hold the snapshot's value, an end outside
// its parameter's limits (verificarLimites) or that its setter refuses, a whole-number
// parameter with a fraction, or draws outside 2..100 000 or beyond 3·10⁷ draws x samples.
void verificarIncerteza(const PedidoIncerteza& pedido);

// n points of the unit hypercube [0, 1)^dimensoes, point i at [i * dimensoes + d]: for every
// dimension a Fisher-Yates permutation of the n strata, the dimensions in order, then for
// point after point one uniform in each of its strata. Everything comes from `gerador`.
std::vector<double> hipercuboLatino(std::size_t dimensoes, std::size_t n, std::mt19937_64& gerador);

// The snapshots of the draws, in draw order, from the seed: the ranges in the panel's order
// (parametrosCenario) take the hypercube's dimensions; a whole-number parameter is
// floor(u (max - min + 1)) + min, a decimal min + u (max - min), a percentage that value
// read through the panel's percent reading. Checks the request first.
std::vector<ParametrosExecucao> sortearParametros(const PedidoIncerteza& pedido);
// The hospital parts of the draws, from the same hypercube (their ranges take its last
// dimensions, in the table's order); empty while the hospital part is off.
std::vector<ParametrosLeitos> sortearLeitos(const PedidoIncerteza& pedido);

// Percentiles p[0..k) (fractions, increasing) of valores[0..n) by linear interpolation between
// order statistics (type 7: x(h) with h = (n - 1) p); reorders the values.
void percentis(double* valores, std::size_t n, const double* p, std::size_t k, double* saida);

// The five percentiles of every band, as fractions.
inline constexpr std::array<double, 5> percentisBanda { 0.05, 0.25, 0.5, 0.75, 0.95 };

// One series' percentiles per sample.
struct PercentisSerie {
    std::shared_ptr<const std::vector<double>> p5, p25, p50, p75, p95;
};

// The median and 90 % interval of a summary quantity over the draws.
struct IntervaloIncerteza {
    double p5 = 0.0;
    double mediana = 0.0;
    double p95 = 0.0;
};

// The bands of an ensemble: new arrays, shared and read-only like a run's series.
struct ResultadoIncerteza {
    std::shared_ptr<const std::vector<double>> periodo;
    PercentisSerie casos;
    PercentisSerie infectados;
    PercentisSerie suscetiveis;
    PercentisSerie circulacao; // fractions
    // With the hospital part: ward and ICU occupancy, and per capacity given the share of
    // the draws (0..1) whose occupancy exceeds it at some sample.
    PercentisSerie enfermaria;
    PercentisSerie uti;
    std::optional<double> faltaEnfermaria;
    std::optional<double> faltaUti;
    // From each draw's own summary (resumir), unrounded.
    IntervaloIncerteza pico;
    IntervaloIncerteza diaPico;
    IntervaloIncerteza casosFim;
    int sorteios = 0;
};

// Told that the percentiles of samples [de, ate) are final in every series of `parciais`:
// bands whose period and percentile series have their full length, but of whose percentiles
// only the ranges told so far are final (the summary intervals and the count not yet). Called
// on the pool's threads, concurrently for different ranges, once per range; the ranges are
// disjoint and cover every sample, mostly in increasing order. What it raises stops the
// percentiles and is raised by executarIncerteza.
using AmostrasProntas
    = std::function<void(const ResultadoIncerteza& parciais, std::size_t de, std::size_t ate)>;

// Runs every draw (Simulacao::execute of its snapshot) and the percentiles on the pool, and
// gives the bands, the same bytes whatever the pool's threads. Progress counts the draws run.
// Nothing when cancelled. Raises ErroIncerteza for a request that cannot run, and the error of
// the lowest-numbered draw that failed. `junto`, when given, is one more task handed out
// before the draws (the scenario's own run, say); what it raises is raised once the bands are
// complete, or, with `prontas`, once the draws are, before any samples are told ready.
// `prontas`, when given, is told of the samples as their percentiles are made (a file of the
// bands can be written meanwhile).
std::optional<ResultadoIncerteza> executarIncerteza(const PedidoIncerteza& pedido,
    const PoolTrabalho& pool, const ControleTrabalho& controle = {},
    const std::function<void()>& junto = {}, const AmostrasProntas& prontas = {});
