/*
 * Draws a described figure on a temporary canvas, either to file bytes or into a painter.
 */
#include "renderizacao.h"

#include "figuraresultados.h"

#include <memory>

namespace {
// A canvas of its own for the description, its figure drawn.
struct FiguraAvulsa {
    explicit FiguraAvulsa(const DescricaoFigura& descricao)
        : figura(criarFigura(descricao.pagina, canvas))
    {
        aplicarDescricao(*figura, descricao);
    }
    // Declared before figura because members are built in this order: criarFigura receives the
    // canvas, which also outlives the figure on destruction.
    Canvas canvas;
    std::unique_ptr<FiguraResultados> figura;
};
} // namespace

QByteArray renderizarFigura(const DescricaoFigura& descricao, FormatoFigura formato, int dpi)
{
    return FiguraAvulsa(descricao).canvas.renderizar(formato, dpi);
}

QRectF desenharFigura(const DescricaoFigura& descricao, QPainter& pintor, const QRectF& area)
{
    return FiguraAvulsa(descricao).canvas.desenhar(pintor, area);
}
