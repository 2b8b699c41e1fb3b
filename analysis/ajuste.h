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

// Fitting chosen parameters of the model to a place's observed cumulative cases: least squares
// of log(1 + cases), model against data, on the observed days, each evaluation a real run of
// the engine over as many days as the last observed day.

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
struct PedidoAjuste {
    ParametrosExecucao base;
    std::vector<std::pair<int, double>> pontos;
    std::vector<LimitesAjuste> parametros;
};

// A fit that cannot be done, with a message in Portuguese for the user.
class ErroAjuste : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Raises ErroAjuste when the request cannot be fitted: no parameter or one given twice or
// unknown, bounds outside the parameter's limits (verificarLimites) or that the fit does not
// accept, a pair the data cannot tell apart (R0 with "Percentual de circulação"), fewer points
// than parameters plus two, all-constant data.
void verificarAjuste(const PedidoAjuste& pedido);

// One fitted parameter in the panel's units, with its 95 % interval. An end that reaches a
// bound is absent; a parameter the data do not determine has neither end and is flagged.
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
    // The base with the fitted values, unrounded.
    ParametrosExecucao ajustados;
    // Root mean square of the log(1 + cases) residuals, and the points used.
    double rmseLog = 0.0;
    int pontos = 0;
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

// The snapshot with every fitted value rounded to its panel field's places, as "Aplicar" writes
// it, and the simulated days raised to at least the last observed day.
ParametrosExecucao aplicarAjuste(const ResultadoAjuste& resultado, const PedidoAjuste& pedido);
