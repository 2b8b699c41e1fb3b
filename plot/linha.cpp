#include "linha.h"

#include "dadosserie.h"

#include <QPen>
#include <limits>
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
    _curva->setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
    _curva->setLegendIconSize(QSize(24, 8));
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

bool Linha::visivel() const
{
    return _curva->isVisible();
}

void Linha::setVisivel(bool visivel)
{
    _curva->setVisible(visivel);
    _curva->setItemAttribute(QwtPlotItem::Legend, visivel);
    _figura->updateLegend(_curva.get());
}

void Linha::setOrdem(double ordem)
{
    _curva->setZ(ordem);
}

double Linha::distancia(const QPoint& ponto) const
{
    double distancia = std::numeric_limits<double>::infinity();
    if (!visivel() || _curva->dataSize() == 0)
        return distancia;
    if (_curva->closestPoint(ponto, &distancia) < 0)
        return std::numeric_limits<double>::infinity();
    return distancia;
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
