/*
 * Shows two shared series as unconnected circles on a Qwt plot. The constructor does the setup: it
 * sizes the symbol from the screen's resolution, hands symbol and data to the curve, which owns
 * both, and attaches it. Afterwards the getters read from the curve or its data, and the setters
 * touch just the stacking order and the legend entry.
 */
#include "marcadores.h"

#include "dadosserie.h"

#include <QPen>
#include <algorithm>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

Marcadores::Marcadores(
    QwtPlot* figura, Serie x, Serie y, const QColor& cor, double diametro, const QString& rotulo)
    : _figura(figura)
    , _curva(std::make_unique<QwtPlotCurve>(rotulo))
{
    // Sizes in points become pixels of the figure on screen; the renderer scales them with
    // the resolution of a saved picture, as it does the lines' pens.
    const double pixels = diametro * _figura->logicalDpiX() / 72.0;
    // Rounded to whole pixels, at least 3: at 96 dpi, 4 points give 5.33 and so 5, while 1 point
    // gives 1.33 and so 3.
    const int lado = std::max(3, static_cast<int>(pixels + 0.5));
    auto* simbolo
        = new QwtSymbol(QwtSymbol::Ellipse, QBrush(QColor(cor.red(), cor.green(), cor.blue(), 96)),
            QPen(cor, std::max(1.0, pixels / 6.0)), QSize(lado, lado));
    _curva->setSymbol(simbolo);
    _curva->setStyle(QwtPlotCurve::NoCurve);
    _curva->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    _curva->setPaintAttribute(QwtPlotCurve::FilterPoints, false);
    _curva->setLegendAttribute(QwtPlotCurve::LegendShowSymbol, true);
    _curva->setLegendIconSize(QSize(24, lado));
    _curva->setData(new DadosSerie(std::move(x), std::move(y)));
    _curva->attach(_figura);
}

Marcadores::~Marcadores() = default;

static const DadosSerie& dadosDe(const QwtPlotCurve& curva)
{
    // The constructor installs a DadosSerie and nothing here replaces it.
    return *static_cast<const DadosSerie*>(curva.data());
}

const Serie& Marcadores::x() const
{
    return dadosDe(*_curva).x();
}

const Serie& Marcadores::y() const
{
    return dadosDe(*_curva).y();
}

std::size_t Marcadores::tamanho() const
{
    return _curva->dataSize();
}

QRectF Marcadores::limites() const
{
    return dadosDe(*_curva).boundingRect();
}

QString Marcadores::rotulo() const
{
    return _curva->title().text();
}

void Marcadores::setOrdem(double ordem)
{
    _curva->setZ(ordem);
}

void Marcadores::setNaLegenda(bool naLegenda)
{
    _curva->setItemAttribute(QwtPlotItem::Legend, naLegenda);
    _figura->updateLegend(_curva.get());
}
