#pragma once

#include "descricaofigura.h"

#include <QRectF>

class QPainter;

// Draws the figure of a description into `area` of `pintor` as the window's page draws it:
// laid out at the page's 8 x 6 inches and scaled to the area's width (an area of those
// proportions holds it exactly). Returns the box its legend's entries take, in the painter's
// coordinates; empty when it has no legend.
QRectF desenharFiguraNoRelatorio(
    const DescricaoFigura& figura, QPainter& pintor, const QRectF& area);
