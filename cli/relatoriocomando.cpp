/*
 * Packs a finished run, with its observed series if there is one, into a study and renders that
 * study as report bytes.
 */
#include "relatoriocomando.h"

#include "relatorio.h"

#include <QDateTime>

ExecucaoEstudo execucaoDoCenario(const Cenario& executado)
{
    return { ParametrosExecucao::de(executado.simulacao, executado.dias),
        executado.simulacao.resultados(), executado.simulacao.eventos() };
}

Estudo estudoDoCenario(const Cenario& executado, const std::optional<SerieObservada>& serie)
{
    Estudo estudo;
    if (serie)
        estudo.definirObservados(
            { {}, serie->local.empty() ? std::nullopt : std::optional(serie->local), {}, *serie });
    ExecucaoEstudo execucao = execucaoDoCenario(executado);
    // Must come before the next line, which moves execucao away; the study's parameters are
    // thereby those of the run.
    estudo.definirParametros(execucao.parametros);
    estudo.definirExecucao(std::move(execucao));
    return estudo;
}

std::string bytesDoRelatorio(const Estudo& estudo)
{
    return gerarRelatorio(estudo, QDateTime::currentDateTime()).toStdString();
}
