#include "linha.h"

#include "dadosserie.h"

#include <QPen>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>

Linha::Linha(
    QwtPlot* figura, Serie x, Serie y, const QColor& cor, double largura, const QString& rotulo)
    : _figura(figura)
    , _curva(std::make_unique<QwtPlotCurve>(rotulo))
    , _largura(largura)
{
    _curva->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    _curva->setPaintAttribute(QwtPlotCurve::FilterPoints, false);
    _curva->setData(new DadosSerie(std::move(x), std::move(y)));
    atualizarCaneta(cor, Qt::SolidLine);
    _curva->attach(_figura);
}

Linha::~Linha() = default;

static const DadosSerie& dadosDe(const QwtPlotCurve& curva)
{
    return *static_cast<const DadosSerie*>(curva.data());
}

void Linha::setData(Serie x, Serie y)
{
    _curva->setData(new DadosSerie(std::move(x), std::move(y)));
}

void Linha::setXData(Serie x)
{
    setData(std::move(x), dadosDe(*_curva).y());
}

void Linha::setYData(Serie y)
{
    setData(dadosDe(*_curva).x(), std::move(y));
}

const Serie& Linha::x() const
{
    return dadosDe(*_curva).x();
}

const Serie& Linha::y() const
{
    return dadosDe(*_curva).y();
}

std::size_t Linha::tamanho() const
{
    return _curva->dataSize();
}

QRectF Linha::limites() const
{
    return dadosDe(*_curva).boundingRect();
}

QColor Linha::cor() const
{
    return _curva->pen().color();
}

void Linha::setCor(const QColor& cor)
{
    atualizarCaneta(cor, estilo());
}

void Linha::setLargura(double pontos)
{
    _largura = pontos;
    atualizarCaneta(cor(), estilo());
}

Qt::PenStyle Linha::estilo() const
{
    return _curva->pen().style();
}

void Linha::setEstilo(Qt::PenStyle estilo)
{
    atualizarCaneta(cor(), estilo);
}

QString Linha::rotulo() const
{
    return _curva->title().text();
}

void Linha::setRotulo(const QString& rotulo)
{
    _curva->setTitle(rotulo);
}

void Linha::atualizarCaneta(const QColor& cor, Qt::PenStyle estilo)
{
    // Widths are given in points; the pen takes pixels of the figure on screen, and the
    // renderer scales them with the resolution of a saved picture.
    QPen caneta(cor, _largura * _figura->logicalDpiX() / 72.0, estilo);
    caneta.setCapStyle(Qt::SquareCap);
    caneta.setJoinStyle(Qt::RoundJoin);
    _curva->setPen(caneta);
}
