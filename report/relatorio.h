#pragma once

#include "parametrosexecucao.h"
#include "resumo.h"
#include "simulacao.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QString>
#include <string>
#include <vector>

// A pinned run shown beside the current one: its name, colour, series and summary.
struct CenarioRelatorio {
    QString nome;
    QColor cor;
    Resultados resultados;
    Resumo resumo;
    bool visivel = true; // drawn in the figures; the comparison table lists every run
};

// What the report shows: one run and when the report was made.
struct DadosRelatorio {
    // The simulation as its run left it: the run's result series and events (the arrays are
    // shared, never copied). Its parameters may have changed since; the report draws with
    // `parametros`.
    Simulacao execucao;
    // The ten numbers the run used.
    ParametrosExecucao parametros;
    QDateTime geracao;
    // Pinned runs to compare with; empty, the report has no comparison section.
    std::vector<CenarioRelatorio> comparacao;

    // The run the simulation has just completed over `dias` days.
    static DadosRelatorio daExecucao(
        const Simulacao& simulacao, int dias, const QDateTime& geracao);
};

// "18/12/2026 14:30", whatever the locale.
QString textoDataHora(const QDateTime& momento);

// The summary's facts as sentences a reader without the model's terms follows.
std::vector<std::string> frasesResumo(const Resumo& resumo);

// The sample of the peak of infected (the first, if several), where the report's bar chart is
// drawn; 0 for a run without samples.
int amostraDoPico(const Resultados& resultados);

// The report as the bytes of an A4 PDF in Portuguese: the program and the date, the ten
// parameters as the panel writes them, the summary, the four plots and the bar chart at the
// peak of infected, each figure in its home view and captioned, page numbers. Raises
// std::runtime_error when the document cannot be drawn.
QByteArray gerarRelatorio(const DadosRelatorio& dados);

// Writes gerarRelatorio(dados) to `arquivo` through the program's one file write: the file is
// replaced whole or left as it was. Raises ErroGravacao naming the file.
void salvarRelatorio(const DadosRelatorio& dados, const std::string& arquivo);
