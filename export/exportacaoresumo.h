#pragma once

#include "resumo.h"

#include <string>
#include <vector>

// Data exports of the summary table (one row per scenario, the columns colunasResumo), each
// with a header row. Every file goes through the program's one file write; a failure raises
// ErroGravacao, whose what() names the file and the reason.

// Semicolon-separated text, exactly textoTabelaResumo.
std::string textoCsvResumo(const std::vector<LinhaResumo>& linhas);

// A workbook with the one sheet nomePlanilhaResumo: a header row of texts, then one row per
// scenario: the name as text, the numbers as valorResumo gives them, an empty cell where a
// quantity does not exist.
std::string bytesXlsxResumo(const std::vector<LinhaResumo>& linhas);

// JSON lines: the first line is the array of the column names, then one object per row with
// those keys in that order, the numbers as valorResumo gives them and null where a quantity
// does not exist; every line ended by LF.
std::string textoJsonlResumo(const std::vector<LinhaResumo>& linhas);

void exportarCsvResumo(const std::vector<LinhaResumo>& linhas, const std::string& arquivo);
void exportarXlsxResumo(const std::vector<LinhaResumo>& linhas, const std::string& arquivo);
void exportarJsonlResumo(const std::vector<LinhaResumo>& linhas, const std::string& arquivo);

inline constexpr const char* nomePlanilhaResumo = "Comparação";
