#pragma once

#include "parametrosexecucao.h"
#include "pooltrabalho.h"

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Fitting chosen parameters of the model to a place's observed cumulative cases: the maximum of
// the quasi-Poisson likelihood of the new cases between observed days (started from least squares
// of log(1 + cases)), each evaluation a real run of the engine. The reported cases may lag the
// contagions by a fixed number of days and be a fixed share of them.

// The parameters that can be fitted, by short name (parametrosCenario), in the panel's order.
inline constexpr std::array<std::string_view, 4> parametrosAjuste { "r0", "circulacao", "controle",
    "inicio-controle" };

// One parameter to fit and its bounds, in the panel's units (percent for the circulation
// shares, whole days for "inicio-controle").
struct LimitesAjuste {
    std::string nome;
    double minimo = 0.0;
    double maximo = 0.0;
};

// The default bounds of a parameter: R0 0.5 to 10, circulation 1 to 100 %, control 0.1 to
// 100 %, start of control 0 to the last observed day.
LimitesAjuste limitesPadrao(std::string_view nome, int ultimoDia);

// What a fit uses: the panel's snapshot (the parameters not fitted keep its values), the
// observed points (day from day 0, cumulative cases; increasing days) and the parameters to fit.
// The model's day 0 is the observed day 0; the observed count O(d) is compared with s·C(d − δ)
// for the observed days d ≥ δ, δ the days from contagion to report and s the share of cases
// reported, and then the model starts from O(δ)/s confirmed cases (O linear between observed
// days). With δ 0 and s 1 the model starts from the snapshot's confirmed cases.
struct PedidoAjuste {
    ParametrosExecucao base;
    std::vector<std::pair<int, double>> pontos;
    std::vector<LimitesAjuste> parametros;
    int atrasoNotificacao = 0; // δ, whole days
    double notificados = 1.0; // s, a fraction in (0, 1]
};

// The options of the report delay and share, as the runner and the JSON line name them, and
// their labels in the fit dialog.
inline constexpr std::string_view opcaoAtraso = "atraso-notificacao";
inline constexpr std::string_view opcaoNotificados = "notificados";
inline constexpr std::string_view rotuloAtraso = "Dias do contágio à notificação";
inline constexpr std::string_view rotuloNotificados = "Casos notificados (%)";

// The delay and the share as the user gives them, δ in whole days from 0 and s in percent above
// 0 and at most 100 ("." or "," as the decimal point), s returned as a fraction. Raise
// ErroAjuste with a message in Portuguese for anything else, naming the value as `quem`
// ("--notificados", or the dialog's label in quotes).
int lerAtrasoNotificacao(std::string_view texto, std::string_view quem);
double lerNotificados(std::string_view texto, std::string_view quem);

// The snapshot the fit's runs start from: the request's base, with O(δ)/s confirmed cases
// (rounded) when δ or s is not the default.
ParametrosExecucao baseDoAjuste(const PedidoAjuste& pedido);

// A fit that cannot be done, with a message in Portuguese for the user.
class ErroAjuste : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Raises ErroAjuste when the request cannot be fitted: no parameter or one given twice or
// unknown, bounds outside the parameter's limits (verificarLimites) or that the fit does not
// accept, a pair the data cannot tell apart (R0 with "Percentual de circulação"), a delay or
// share out of range, fewer points from day δ on than parameters plus two, all-constant data.
void verificarAjuste(const PedidoAjuste& pedido);

// One fitted parameter in the panel's units, with its 95 % profile-likelihood interval, which
// holds the estimate. An end that reaches a bound is absent; a parameter the data do not
// determine has neither end and is flagged.
struct ValorAjustado {
    std::string nome;
    double valor = 0.0;
    std::optional<double> inferior;
    std::optional<double> superior;
    bool identificavel = true;
};

struct ResultadoAjuste {
    // In the order of pedido.parametros.
    std::vector<ValorAjustado> valores;
    // The base the runs used (baseDoAjuste) with the fitted values, unrounded.
    ParametrosExecucao ajustados;
    // Root mean square of the log(1 + cases) residuals at the estimate, and the points used
    // (the observed days from δ on).
    double rmseLog = 0.0;
    int pontos = 0;
    // The quasi-Poisson scale φ of the intervals: Pearson's statistic over its degrees of
    // freedom, at least 1.
    double dispersao = 1.0;
    // Engine runs the fit needed.
    long long execucoes = 0;
};

// How many progress steps ajustar reports for the request (its ControleTrabalho::progresso
// counts up to this).
std::size_t etapasAjuste(const PedidoAjuste& pedido);

// Fits the request (checked first with verificarAjuste). Nothing when cancelled. Raises
// ErroAjuste when the optimizer fails. The pool, when given, runs independent evaluations
// (starts, profile points) in parallel; the result is the same whatever its threads.
std::optional<ResultadoAjuste> ajustar(const PedidoAjuste& pedido,
    const ControleTrabalho& controle = {}, const PoolTrabalho* pool = nullptr);

// The snapshot the fit used with every fitted value rounded to its panel field's places, as
// "Aplicar" writes it, and the simulated days raised to at least the last observed day.
ParametrosExecucao aplicarAjuste(const ResultadoAjuste& resultado, const PedidoAjuste& pedido);
