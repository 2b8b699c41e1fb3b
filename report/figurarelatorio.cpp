/*
 * Draws a figure at its natural size in inches and lets the painter's transform shrink it, so
 * fonts and lines keep their proportions. The legend box comes back in natural coordinates and is
 * mapped by hand, since the transform is already undone.
 */
#include "figurarelatorio.h"

#include "canvas.h"
#include "renderizacao.h"

#include <QPaintDevice>
#include <QPainter>

QRectF desenharFiguraNoRelatorio(const DescricaoFigura& d, QPainter& pintor, const QRectF& area)
{
    const double dpi = pintor.device()->logicalDpiX();
    const QRectF natural(0, 0, Canvas::larguraPolegadas * dpi, Canvas::alturaPolegadas * dpi);
    // At 120 mm for 8 inches (203.2 mm) the scale is about 0.59.
    const double escala = area.width() / natural.width();
    pintor.save();
    pintor.translate(area.topLeft());
    pintor.scale(escala, escala);
    const QRectF quadro = desenharFigura(d, pintor, natural);
    pintor.restore();
    if (quadro.isEmpty())
        return {};
    return QRectF(area.left() + quadro.left() * escala, area.top() + quadro.top() * escala,
        quadro.width() * escala, quadro.height() * escala);
}
