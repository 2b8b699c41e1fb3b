/*
 * Checks a control plan and stops at the first broken rule, raising an exception that carries the
 * phase's number. The overloads all end in the one taking plain values, which walks the later
 * phases in order and hands each start day to the next check. A plan without later phases passes
 * unexamined, whatever its first phase holds.
 */
#include "fasecontrole.h"

#include "parametrocenario.h"
#include "parametrosexecucao.h"

#include <fmt/format.h>

namespace {

// Lets a share read from text as a percentage and divided by 100 pass its limit.
constexpr double folgaPercentual = 1e-9;

// `inicioAnterior` is the start of the phase before; starting on that same day is refused too.
void verificarFase(const FaseControle& fase, std::size_t numero, int inicioAnterior)
{
    if (fase.inicio <= inicioAnterior)
        throw FasesInvalidas(
            fmt::format("A fase {} deve começar depois do dia {}", numero, inicioAnterior), numero);
    if (fase.inicio > inicioMaximoFase)
        throw FasesInvalidas(
            fmt::format("A fase {} deve começar até o dia {}", numero, inicioMaximoFase), numero);
    const double percentual = fase.controle * 100.0;
    // Written as a negated "inside the limits" so that NaN, for which every comparison is false,
    // is refused as well.
    if (!(percentual >= controleMinimoFase - folgaPercentual
            && percentual <= controleMaximoFase + folgaPercentual))
        throw FasesInvalidas(fmt::format("A circulação da fase {} deve estar entre {} e {}.",
                                 numero, controleMinimoFase, controleMaximoFase),
            numero);
    if (fase.efetivacao < 0 || fase.efetivacao > efetivacaoMaximaFase)
        throw FasesInvalidas(
            fmt::format("O tempo de efetivação da fase {} deve estar entre 0 e {}.", numero,
                efetivacaoMaximaFase),
            numero);
}

} // namespace

void verificarFases(double controle, int inicioControle, const std::vector<FaseControle>& fases)
{
    if (fases.empty())
        return;
    // The list leaves out the first phase, hence the 1 added: 19 later phases pass and 20 do not.
    if (fases.size() + 1 > maximoFases)
        throw FasesInvalidas(
            fmt::format(
                "Um plano de controle tem no máximo {} fases, a primeira incluída.", maximoFases),
            0);
    if (controle == 0.0)
        throw FasesInvalidas(
            "Para usar fases, defina a circulação de controle da primeira fase", 1);
    // The first phase's start opens the chain, and index 0 of the list is phase 2. With
    // `inicioControle` 95, phase 2 may start on day 96 at the earliest, and phase 3 after that.
    int anterior = inicioControle;
    for (std::size_t i = 0; i < fases.size(); ++i) {
        verificarFase(fases[i], i + 2, anterior);
        anterior = fases[i].inicio;
    }
}

void verificarFases(const ParametrosExecucao& parametros, const std::vector<FaseControle>& fases)
{
    verificarFases(parametros.controle, parametros.inicioControle, fases);
}

void verificarFases(const ParametrosExecucao& parametros)
{
    verificarFases(parametros, parametros.fases);
}

void verificarFasesEntre(
    const ParametrosExecucao& parametros, std::size_t indice, double minimo, double maximo)
{
    if (parametros.fases.empty())
        return;
    // The plan check refuses a first control of exactly 0 only, so the low end of a range gets the
    // later phases' minimum here: 0.0005 is 0.05 %, below 0.1 %, and is refused.
    if (parametrosCenario.at(indice).nome == "controle"
        && minimo * 100.0 < controleMinimoFase - folgaPercentual)
        throw FasesInvalidas(fmt::format("Com fases, a circulação de controle deve começar em {} "
                                         "ou mais",
                                 controleMinimoFase),
            1);
    // Each end is tried on a copy, leaving `parametros` as it was. If the parameter is the
    // control's start, with phase 2 on day 100 and a range of 50 to 120, the low end passes and
    // the high end raises.
    for (const double valor : { minimo, maximo }) {
        ParametrosExecucao candidato = parametros;
        candidato.definirMotor(indice, valor);
        verificarFases(candidato);
    }
}

std::string textoControleFase(const FaseControle& fase)
{
    return fmt::format("{:.1f}", fase.controle * 100.0);
}
