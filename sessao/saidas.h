#pragma once

#include "ajuste.h"
#include "estudo.h"
#include "incerteza.h"
#include "pooltrabalho.h"
#include "resumo.h"
#include "serieobservada.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The study's outputs as bytes: what every data export writes, for the runner and the window's
// menus alike. The callers write the bytes through io/; none picks a writer of its own.
//
// The bytes functions raise what the exports raise: std::domain_error for a value the format
// cannot hold (JSON, the workbook) and ErroPlanilha for a workbook that cannot be built;
// bytesPara (exportacao.h) turns both into the ErroGravacao of the file they were meant for.

enum class FormatoDados { Csv, Xlsx, Jsonl };

inline constexpr std::array<FormatoDados, 3> formatosDados { FormatoDados::Csv, FormatoDados::Xlsx,
    FormatoDados::Jsonl };

// "csv", "xlsx" or "jsonl": the runner's option and the usual extension.
std::string_view nomeFormato(FormatoDados formato);

// An output the study cannot give yet: no run, no bands, no fit. what() says why, in
// Portuguese.
class SaidaIndisponivel : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------- what the outputs hold

// A run's series, one row a sample (TabelaExportacao); with a date of day 0, each row ends with
// its date.
std::string bytesExecucao(const ExecucaoEstudo& execucao, FormatoDados formato,
    const std::optional<DataCivil>& dia0 = {});
// The bands' percentile series, one row a sample (colunasIncerteza, then "data" with a date of
// day 0); with a pool, the text formats' rows are formatted on its threads, the same bytes.
std::string bytesFaixas(const ResultadoIncerteza& faixas, FormatoDados formato,
    const PoolTrabalho* pool = nullptr, const std::optional<DataCivil>& dia0 = {});
// The summary table of these rows, one a run (colunasResumo).
std::string bytesComparacao(const std::vector<LinhaResumo>& linhas, FormatoDados formato);

// ---------------------------------------------------------------- of a study

// The study's data: the bands' series while it has bands (formatted on the pool when one is
// given), else its current run's series, with the study's date of day 0. Raises
// SaidaIndisponivel before the first run.
std::string bytesDados(
    const Estudo& estudo, FormatoDados formato, const PoolTrabalho* pool = nullptr);
// The study's comparison table (Estudo::linhasComparacao). Raises SaidaIndisponivel with
// neither a current run nor a pinned one.
std::string bytesComparacao(const Estudo& estudo, FormatoDados formato);

// The summary as text, one fact a line: with bands, the medians and 90 % intervals over the
// draws (with the seed of the study's ranges); else the current run's summary (textoResumo);
// with the study's date of day 0 beside every day.
// Raises SaidaIndisponivel before the first run.
std::string textoResumoEstudo(const Estudo& estudo);
// The medians and 90 % intervals of the bands' summary quantities, one a line.
std::string textoResumoIncerteza(const ResultadoIncerteza& faixas, std::uint64_t semente,
    const std::optional<DataCivil>& dia0 = {});
// Per capacity given, the share of the draws that run out of beds at some sample, one a line
// ("Chance de faltar leitos de UTI: 37% (dos 500 sorteios)"); empty without the hospital part.
std::string textoChanceFalta(const ResultadoIncerteza& faixas);

// The one JSON line of a fit: {"ajuste": {nome: {"valor", "ic95"}, ...}, "fixos", "populacao",
// "rmse_log", "pontos", "dia0", "correcoes"}, LF-terminated: the values in the panel's units
// rounded as the JSON lines export rounds them (whole days for "inicio-controle"), [null, null]
// for a parameter the data do not determine and null for an end at its bound. "fixos" holds
// every parameter of the ten the fit did not estimate, by its short name, as the fit's runs held
// it (valoresFixos), then "atraso-notificacao" and "notificados", and with a plan in phases
// its "fases" (phases 2..m, held by the fit) as the scenario files write them; "populacao" the
// inhabitants the fit used and the file's column that gave them, null when they did not come from
// the file.
std::string linhaJsonAjuste(const AjusteEstudo& ajuste, const SerieObservada& serie);
// The held values of a fit, in the panel's order, each with its value in the panel's units
// (percent for the shares): the ten parameters less the fitted ones, then the delay from
// contagion to report in days and the share of cases reported in percent.
std::vector<std::pair<std::string_view, double>> valoresFixos(const AjusteEstudo& ajuste);
// Whether the fit's population came from the observed file: the column's name, or empty.
std::string colunaDaPopulacaoUsada(const AjusteEstudo& ajuste, const SerieObservada& serie);
// The line of the study's fit and observed series. Raises SaidaIndisponivel without a fit.
std::string linhaJsonAjuste(const Estudo& estudo);
