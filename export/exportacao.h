#pragma once

#include "datacivil.h"
#include "planilhaxlsx.h"
#include "simulacao.h"
#include "tabelaexportacao.h"

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// Data exports of a run's result series. Each builds the export table once and writes it
// to `arquivo` through a temporary file, so an existing file is either replaced whole or
// left as it was. Every failure raises ErroGravacao, whose what() is a Portuguese message
// for the user that names the file and the reason.

// Semicolon-separated text: one line per sample, "%6.2f;%5.3f;%6.0f;%6.0f;%6.0f;%6.0f" as
// printf would write it in the C locale ("." as decimal point whatever the process locale),
// every line ended by LF, no header.
void exportarCsv(const Resultados& resultados, const std::string& arquivo);
void exportarCsv(const TabelaExportacao& tabela, const std::string& arquivo);

// XLSX workbook with the one sheet nomePlanilha: rows 1 to N, columns A to F hold the
// table's values as numbers that read back as exactly the same doubles; no header row.
void exportarXlsx(const Resultados& resultados, const std::string& arquivo);
void exportarXlsx(const TabelaExportacao& tabela, const std::string& arquivo);

// JSON lines: one object per sample with the keys TabelaExportacao::nomes in that order,
// every value rounded to three decimals; every line ended by LF.
void exportarJsonl(const Resultados& resultados, const std::string& arquivo);
void exportarJsonl(const TabelaExportacao& tabela, const std::string& arquivo);

// With a date of day 0, the three formats end each row with the date of floor(periodo) as
// "AAAA-MM-DD": a last field in the text file, a text cell after the numbers in the workbook,
// the key "data" after the others in the JSON lines. Without one, the bytes are those above.

// The exact bytes of the text file.
std::string textoCsv(const TabelaExportacao& tabela, const std::optional<DataCivil>& dia0 = {});
std::string textoCsv(const Resultados& resultados);

// The exact bytes of the JSON lines file; raises std::domain_error for a value that is
// infinite or not a number, which JSON cannot hold.
std::string textoJsonl(const TabelaExportacao& tabela, const std::optional<DataCivil>& dia0 = {});

// The exact bytes of the workbook; raises std::domain_error for a value that is infinite or
// not a number, and ErroPlanilha when the archive cannot be built.
std::string bytesXlsx(const TabelaExportacao& tabela, const std::optional<DataCivil>& dia0 = {});

// The bytes `gerar` makes for `arquivo`, with a value the format cannot hold
// (std::domain_error) or a workbook that cannot be built (ErroPlanilha) raised as the
// ErroGravacao of that file.
std::string bytesPara(const std::string& arquivo, const std::function<std::string()>& gerar);

// A value as the JSON lines file holds it: the double nearest the value's three-decimal
// rounding as printf's "%.3f" makes it (ties to even), without a negative zero.
double arredondadoJson(double valor);

// One JSON line appended to `texto`: `objeto` holds the keys in order, the first `largura` of
// them taking `valores` (rounded by arredondadoJson) and, with `datas`, a last one the date of
// the row's first value (its time).
void acrescentarLinhaJson(std::string& texto, nlohmann::ordered_json& objeto, const double* valores,
    std::size_t largura, IsoPorDia* datas);

inline constexpr const char* nomePlanilha = "Simulação";
