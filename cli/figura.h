#pragma once

#include "canvas.h"
#include "simulacao.h"

#include <optional>
#include <string>
#include <string_view>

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

// Draws the page of the request for the simulation's last run, offscreen, as the main
// window's figure export would save it at 300 dpi. Raises ErroUso when the sample lies
// outside the run or the file cannot be written.
void salvarFigura(Simulacao& simulacao, const PedidoFigura& pedido);
