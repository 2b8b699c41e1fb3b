#pragma once

#include "canvas.h"
#include "curvafixada.h"
#include "estudo.h"
#include "incerteza.h"
#include "simulacao.h"

#include <QByteArray>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One --figura request: PAGINA:FORMATO:ARQUIVO, PAGINA being casos, infectados,
// suscetiveis, circulacao, barras or barras@K (the bars of sample K).
struct PedidoFigura {
    std::string pagina;
    std::optional<int> amostra;
    FormatoFigura formato;
    std::string arquivo;
};

// Raises ErroUso for a malformed request, an unknown page or format.
PedidoFigura lerPedidoFigura(std::string_view texto);

// Checks a request against the results of a run, without drawing: raises ErroUso when the
// sample of barras@K lies outside the run. Every request can so be checked before any file
// is written.
void verificarPedidoFigura(const Resultados& resultados, const PedidoFigura& pedido);

// The bytes of the request's figure for the simulation's last run, drawn offscreen exactly as
// the main window's figure export saves the page's home view at 300 dpi; with `faixas`, the
// page shows that ensemble's bands too, as the window does while bands are on. Raises ErroUso
// as verificarPedidoFigura does, or when the picture cannot be made. `observados` (day,
// cumulative cases) are drawn on "casos" as the window draws loaded data; other pages ignore
// them.
QByteArray renderizarFigura(Simulacao& simulacao, const PedidoFigura& pedido,
    const std::shared_ptr<const ResultadoIncerteza>& faixas = nullptr,
    const std::vector<std::pair<int, double>>& observados = {});

// The bytes of the request's page comparing several scenarios: each scenario's curve in its
// colour, in the order given, with a legend naming them, and no current run; the page's home
// view at 300 dpi, as renderizarFigura draws it. Raises ErroUso for barras, which has no
// comparison, or when the picture cannot be made.
QByteArray renderizarComparacao(
    const std::vector<CurvaFixada>& cenarios, const PedidoFigura& pedido);

// The request's figure as the study shows it: its current run with the bands, the pinned runs
// and, on "casos", the observed points; without a current run, its pinned runs compared as
// renderizarComparacao draws them.
QByteArray renderizarFigura(const Estudo& estudo, const PedidoFigura& pedido);
