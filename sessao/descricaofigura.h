#pragma once

#include "datacivil.h"
#include "incerteza.h"
#include "parametrosleitos.h"
#include "simulacao.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A figure as plain data: which page, what it draws and how it is named. The same description
// is drawn on screen inside a page, to a file by the runner and into the report.

enum class PaginaFigura { Casos, Infectados, Suscetiveis, Circulacao, Barras, Leitos };

// A colour as 0xRRGGBB.
using CorRgb = std::uint32_t;

// The colours of pinned runs, in the order they are handed out. Each can be told apart with the
// common colour-vision deficiencies (after Okabe and Ito, and Tol), keeps a contrast of at least
// 3:1 on the white figure, and stays away from the pages' own red, blue and green.
const std::array<CorRgb, 8>& paletaFixadas();

// A pinned run as a figure draws it: its name in the legend, its colour and its own series.
struct CurvaDescrita {
    std::string nome;
    CorRgb cor = 0;
    Resultados resultados;
    bool visivel = true;
    // The run's hospital part, whose occupancy the beds page draws; none: off.
    std::optional<ParametrosLeitos> leitos = std::nullopt;
};

struct DescricaoFigura {
    PaginaFigura pagina = PaginaFigura::Casos;
    // The current run; none for a figure of pinned or compared runs alone.
    std::optional<Resultados> atual;
    // The run's inhabitants and control, which the bar page's shares, colours and titles need.
    ParametrosExecucao parametros;
    // What happened to the run's circulation (the circulation page names the phases never begun).
    EventosExecucao eventos;
    std::vector<CurvaDescrita> fixadas;
    // Uncertainty bands over the page's series (whiskers on the bars); none while they are off.
    std::shared_ptr<const ResultadoIncerteza> faixas;
    // Observed cumulative cases (day, cases), drawn on the cases page only.
    std::vector<std::pair<int, double>> observados;
    // The current run's hospital part (the beds page); none: off.
    std::optional<ParametrosLeitos> leitos;
    // The sample the bar page shows; none for the page's first look at a run (red bars of
    // sample 0 under the title of day 0).
    std::optional<int> amostra;
    // The date of day 0: the line figures' time axis then shows dates; none shows days.
    std::optional<DataCivil> dataInicial;
};
