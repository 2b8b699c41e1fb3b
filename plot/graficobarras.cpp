/*
 * Bar chart that keeps one colour per bar beside the heights and applies it through
 * specialSymbol(), which Qwt calls for each bar it draws.
 */
#include "graficobarras.h"

#include <QPalette>
#include <qwt_column_symbol.h>

GraficoBarras::GraficoBarras(const QVector<double>& alturas, const QColor& cor)
    : _cores(alturas.size(), cor)
{
    setSamples(alturas);
    setLayoutPolicy(QwtPlotBarChart::ScaleSamplesToAxes);
    // In units of the axis: the bar at 2 covers 1.6 to 2.4.
    setLayoutHint(0.8);
    setSpacing(0);
}

void GraficoBarras::setCor(int indice, const QColor& cor)
{
    // The index must be that of an existing bar.
    _cores[indice] = cor;
    itemChanged();
}

QwtColumnSymbol* GraficoBarras::specialSymbol(int indice, const QPointF&) const
{
    // The plot item takes ownership of the symbol it asked for.
    auto* simbolo = new QwtColumnSymbol(QwtColumnSymbol::Box);
    simbolo->setLineWidth(0);
    simbolo->setFrameStyle(QwtColumnSymbol::NoFrame);
    QPalette paleta;
    paleta.setColor(QPalette::Window, _cores.value(indice));
    simbolo->setPalette(paleta);
    return simbolo;
}
