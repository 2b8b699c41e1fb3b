#pragma once

#include "datacivil.h"
#include "incerteza.h"
#include "pooltrabalho.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Data exports of a run with uncertainty bands: one row per sample with the columns
// colunasIncerteza (periodo, then p5, p25, p50, p75, p95 of casos, infectados, suscetiveis and
// circulacao, circulation as a fraction), each percentile in its series' format of the single
// run's export. Every file goes through the program's one file write; a failure raises
// ErroGravacao, whose what() names the file and the reason. With a date of day 0, a last column
// "data" holds the date of floor(periodo) as "AAAA-MM-DD" (a text cell in the workbook).

// Semicolon-separated text with a header line of the column names.
std::string textoCsvIncerteza(const ResultadoIncerteza& resultado);
std::string textoCsvIncerteza(
    const ResultadoIncerteza& resultado, const std::optional<DataCivil>& dia0);
// A workbook with the one sheet nomePlanilhaIncerteza: a header row of the column names, then
// one row of numbers per sample.
std::string bytesXlsxIncerteza(const ResultadoIncerteza& resultado);
std::string bytesXlsxIncerteza(
    const ResultadoIncerteza& resultado, const std::optional<DataCivil>& dia0);
// JSON lines: one object per sample with the column names as keys, in order, the values
// rounded as the single run's JSON lines.
std::string textoJsonlIncerteza(const ResultadoIncerteza& resultado);
std::string textoJsonlIncerteza(
    const ResultadoIncerteza& resultado, const std::optional<DataCivil>& dia0);

// The same bytes as the two above, their rows formatted in blocks of linhasPorBlocoIncerteza
// on the pool's threads and joined in order.
std::string textoCsvIncertezaEmBlocos(
    const ResultadoIncerteza& resultado, const PoolTrabalho& pool);
std::string textoCsvIncertezaEmBlocos(const ResultadoIncerteza& resultado, const PoolTrabalho& pool,
    const std::optional<DataCivil>& dia0);
std::string textoJsonlIncertezaEmBlocos(
    const ResultadoIncerteza& resultado, const PoolTrabalho& pool);
std::string textoJsonlIncertezaEmBlocos(const ResultadoIncerteza& resultado,
    const PoolTrabalho& pool, const std::optional<DataCivil>& dia0);
inline constexpr std::size_t linhasPorBlocoIncerteza = 512;

// The pieces of textoCsvIncerteza, which is the header then the rows of every sample: the
// header line (its columns as the bands have them: with the hospital part, the occupancy's;
// with a date of day 0, "data"), and the rows of samples [de, ate). The rows read only those
// samples' percentiles (AmostrasProntas). Raises std::invalid_argument when a percentile series
// is missing or its length is not the period's.
std::string cabecalhoCsvIncerteza(
    const ResultadoIncerteza& resultado, const std::optional<DataCivil>& dia0 = {});
std::string linhasCsvIncerteza(const ResultadoIncerteza& resultado, std::size_t de, std::size_t ate,
    const std::optional<DataCivil>& dia0 = {});

void exportarCsvIncerteza(const ResultadoIncerteza& resultado, const std::string& arquivo);
void exportarXlsxIncerteza(const ResultadoIncerteza& resultado, const std::string& arquivo);
void exportarJsonlIncerteza(const ResultadoIncerteza& resultado, const std::string& arquivo);

inline constexpr std::array<std::string_view, 21> colunasIncerteza { "periodo", "casos_p5",
    "casos_p25", "casos_p50", "casos_p75", "casos_p95", "infectados_p5", "infectados_p25",
    "infectados_p50", "infectados_p75", "infectados_p95", "suscetiveis_p5", "suscetiveis_p25",
    "suscetiveis_p50", "suscetiveis_p75", "suscetiveis_p95", "circulacao_p5", "circulacao_p25",
    "circulacao_p50", "circulacao_p75", "circulacao_p95" };
// The last column with a date of day 0.
inline constexpr std::string_view colunaData = "data";

// With the hospital part, the occupancy's percentiles after the 21, persons like the cases.
inline constexpr std::array<std::string_view, 10> colunasIncertezaLeitos { "enfermaria_p5",
    "enfermaria_p25", "enfermaria_p50", "enfermaria_p75", "enfermaria_p95", "uti_p5", "uti_p25",
    "uti_p50", "uti_p75", "uti_p95" };

inline constexpr const char* nomePlanilhaIncerteza = "Incerteza";
