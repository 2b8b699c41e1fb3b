#pragma once

#include "canvas.h"
#include "descricaofigura.h"

#include <QByteArray>
#include <QRectF>

class QPainter;

// A description's figure drawn without a page: the canvas, its axes and the items the page
// would draw, through the same figure the page draws with, in the page's home view.

// The bytes of its file in `formato` at the saved figures' 8 x 6 inches and `dpi`, as a page
// showing it saves them. Throws ErroFigura (with no file name) when the picture cannot be made.
QByteArray renderizarFigura(const DescricaoFigura& descricao, FormatoFigura formato, int dpi = 300);

// Draws it into `area` of `pintor`, laid out as Canvas::desenhar lays a page's figure out, and
// returns the box its legend's entries take (empty without a legend).
QRectF desenharFigura(const DescricaoFigura& descricao, QPainter& pintor, const QRectF& area);
