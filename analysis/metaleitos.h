#pragma once

#include "parametrosexecucao.h"
#include "parametrosleitos.h"
#include "pooltrabalho.h"

#include <optional>
#include <stdexcept>
#include <string_view>

// The restriction that keeps the occupancy of one kind of bed within its capacity over the
// whole run: the mildest control (the highest "Circulação de controle", a multiple of 0.1 %)
// with the scenario's start and ramp, or the latest start day with its control and ramp.

enum class AlvoMetaLeitos { Uti, Enfermaria };
enum class AjusteMetaLeitos { Controle, InicioControle };

struct PedidoMetaLeitos {
    ParametrosExecucao base;
    ParametrosLeitos leitos;
    AlvoMetaLeitos alvo = AlvoMetaLeitos::Uti;
    AjusteMetaLeitos ajustar = AjusteMetaLeitos::Controle;
};

struct ResultadoMetaLeitos {
    enum class Tipo { Encontrado, SemRestricao, Impossivel };
    Tipo tipo = Tipo::Impossivel;
    // The value found in the panel's units (percent, or the day); none unless found.
    std::optional<double> valor;
    // The target's peak occupancy: of the value found, without restriction, or the least one
    // reached by any candidate.
    double pico = 0.0;
    int leitos = 0;
    // The scenario found (the base with the value), or the base.
    ParametrosExecucao parametros;
};

// A search that cannot run: no capacity given for the target. what() is in Portuguese.
class ErroMetaLeitos : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// "uti", "enfermaria"; "controle", "inicio-controle"; "encontrado", "sem-restricao",
// "impossivel".
std::string_view nomeAlvo(AlvoMetaLeitos alvo);
std::string_view nomeAjuste(AjusteMetaLeitos ajustar);
std::string_view nomeResultado(ResultadoMetaLeitos::Tipo tipo);

// The candidates in order from the mildest restriction's opposite: for the control 0.1 %,
// 0.2 % ... up to the circulation (as the panel reads "0.1" ... in percent), for the start the
// days 0, 1 ... up to the last simulated day. Candidate k as the engine's value.
std::size_t candidatosMeta(const PedidoMetaLeitos& pedido);
double candidatoMeta(const PedidoMetaLeitos& pedido, std::size_t k);
// The base with candidate k.
ParametrosExecucao cenarioCandidato(const PedidoMetaLeitos& pedido, std::size_t k);
// The target's peak occupancy of a scenario, and whether it stays within the capacity at
// every sample.
struct AvaliacaoMeta {
    double pico = 0.0;
    bool cabe = false;
};
AvaliacaoMeta avaliarMeta(const PedidoMetaLeitos& pedido, const ParametrosExecucao& parametros);

// Raises ErroMetaLeitos when the plan in phases of the base does not hold over the whole range
// of the candidates: a search over the start must end before phase 2's start, one over the
// control start at the phases' least circulation ("A busca por \"Início do controle\" não é
// aceita: ..."). Nothing without phases.
void verificarFasesDaMeta(const PedidoMetaLeitos& pedido);

// First without restriction (control 0, and no later phase): when that fits, SemRestricao. Then
// every tenth candidate (and the last) from the strongest restriction's end, the highest that fits
// refined candidate by candidate up to the next coarse one; the value found fits and the next
// candidate does not. Occupancy need not be monotone in the control, so a fitting candidate above a
// coarse one that failed may be missed. Progress counts the runs; nothing when cancelled.
// Raises ErroMetaLeitos without a capacity for the target, or when verificarFasesDaMeta does,
// before anything runs.
std::optional<ResultadoMetaLeitos> procurarMetaLeitos(
    const PedidoMetaLeitos& pedido, const ControleTrabalho& controle = {});
