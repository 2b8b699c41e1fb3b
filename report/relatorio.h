#pragma once

#include "estudo.h"
#include "resumo.h"
#include "simulacao.h"

#include <QByteArray>
#include <QDateTime>
#include <QRectF>
#include <QString>
#include <optional>
#include <string>
#include <vector>

// "18/12/2026 14:30", whatever the locale.
QString textoDataHora(const QDateTime& momento);

// A number as the report's sentences and tables write it: `casas` decimals after a comma,
// whatever the locale ("31,85"). The parameter table keeps the panel's own text.
std::string comVirgula(double valor, int casas);

// The summary's facts as sentences a reader without the model's terms follows; with the date
// of day 0, each day is followed by its date ("no dia 34,50 (19/04/2020)").
std::vector<std::string> frasesResumo(
    const Resumo& resumo, const std::optional<DataCivil>& dia0 = {});
// The hospital part's sentences, the numbers with the comma: the peaks and their days, and per
// capacity given the first day over it or that the beds last; with the date of day 0, each day
// is followed by its date.
std::vector<std::string> frasesLeitos(
    const ResumoLeitos& leitos, const std::optional<DataCivil>& dia0 = {});

// The sample of the peak of infected (the first, if several), where the report's bar chart is
// drawn; 0 for a run without samples.
int amostraDoPico(const Resultados& resultados);

// The moment SOURCE_DATE_EPOCH gives (seconds since 1970, in UTC), none when it is unset or
// not a whole number: with it, a report's date and its bytes do not depend on when it is made.
std::optional<QDateTime> momentoFixado();

// One box the report laid out, in millimetres from its page's top left corner.
struct CaixaRelatorio {
    enum class Tipo {
        Texto, // a paragraph, a title, a bullet item, a footer
        Tabela, // a table, or the rows of one that a page holds
        Figura, // a figure's drawing
        Quadro, // the legend inside a figure, naming its curves
        Legenda, // the caption below a figure
    };
    Tipo tipo;
    int pagina; // from 1
    QRectF area;
};

// The report of the study's current run as the bytes of an A4 PDF in Portuguese: the program
// and the date, the parameters as the panel writes them, the summary (with the bands' medians
// and 90 % intervals while bands are on), the observed data and the fit to them, the
// comparison with the pinned runs, and the figures as the window shows them, two to a page,
// each captioned; page numbers. `geracao` is the date it shows, unless SOURCE_DATE_EPOCH is
// set (momentoFixado), which then is the date shown and the document's own, in UTC. Raises
// std::invalid_argument for a study without a completed run, std::runtime_error when the
// document cannot be drawn.
QByteArray gerarRelatorio(const Estudo& estudo, const QDateTime& geracao);

// The boxes gerarRelatorio lays out for the same study, page by page in the order drawn.
std::vector<CaixaRelatorio> caixasDoRelatorio(const Estudo& estudo, const QDateTime& geracao);

// Writes gerarRelatorio(estudo, geracao) to `arquivo` through the program's one file write:
// the file is replaced whole or left as it was. Raises ErroGravacao naming the file.
void salvarRelatorio(const Estudo& estudo, const QDateTime& geracao, const std::string& arquivo);
