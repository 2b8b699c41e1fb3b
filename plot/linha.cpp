/*
 * Draws a line on a Qwt plot from two shared series and lets its data, pen, label and visibility
 * change later. Linha owns the curve, which owns a DadosSerie with the series; the getters read
 * from these, and the width in points is kept apart because the pen holds pixels. Changes of
 * colour, width or style rebuild the pen through atualizarCaneta. A reduced line uses
 * CurvaReduzida, whose drawLines thins the points each time it paints.
 */
#include "linha.h"

#include "dadosserie.h"

#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_map.h>

namespace {
// A curve that draws, of many points falling on one pixel column, only the first, the lowest,
// the highest and the last: the same line to the eye, a small part of the work. The points
// must come in increasing x.
class CurvaReduzida : public QwtPlotCurve {
public:
    using QwtPlotCurve::QwtPlotCurve;

protected:
    void drawLines(QPainter* pintor, const QwtScaleMap& mx, const QwtScaleMap& my,
        const QRectF& area, int de, int ate) const override
    {
        if (ate - de < 1)
            return;
        QPolygonF pontos;
        // Points off the area gather in one column on each side: for an area from 10 to 110,
        // columns 9 and 111. Only the column number is clamped, so the points keep their true
        // positions and lines entering the area keep their slope.
        const double esquerda = std::floor(area.left()) - 1.0;
        const double direita = std::ceil(area.right()) + 1.0;
        // The points of the column being gathered: first, lowest, highest, last.
        double coluna = 0.0;
        int primeiro = -1, menor = -1, maior = -1, ultimo = -1;
        std::vector<QPointF> tela(static_cast<std::size_t>(ate - de + 1));
        auto emitir = [&] {
            if (primeiro < 0)
                return;
            // The extremes are put in index order, so the line runs through them as the data do.
            // Repeated indices are dropped: first 10, lowest 12, highest 10 and last 14 give 10,
            // 12, 14.
            int ordem[4] = { primeiro, std::min(menor, maior), std::max(menor, maior), ultimo };
            int anterior = -1;
            for (const int k : ordem)
                if (k != anterior) {
                    pontos << tela[static_cast<std::size_t>(k - de)];
                    anterior = k;
                }
        };
        for (int i = de; i <= ate; ++i) {
            const QPointF ponto = sample(static_cast<std::size_t>(i));
            const QPointF p(mx.transform(ponto.x()), my.transform(ponto.y()));
            tela[static_cast<std::size_t>(i - de)] = p;
            const double c = std::clamp(std::floor(p.x()), esquerda, direita);
            if (primeiro < 0 || c != coluna) {
                emitir();
                coluna = c;
                primeiro = menor = maior = ultimo = i;
                continue;
            }
            ultimo = i;
            if (p.y() < tela[static_cast<std::size_t>(menor - de)].y())
                menor = i;
            if (p.y() > tela[static_cast<std::size_t>(maior - de)].y())
                maior = i;
        }
        // No later point closes the last column, so it is emitted here.
        emitir();
        QwtPainter::drawPolyline(pintor, pontos);
    }
};
} // namespace

Linha::Linha(QwtPlot* figura, Serie x, Serie y, const QColor& cor, double largura,
    const QString& rotulo, bool reduzida)
    : _figura(figura)
    , _curva(reduzida ? std::make_unique<CurvaReduzida>(rotulo)
                      : std::make_unique<QwtPlotCurve>(rotulo))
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
    // Linha gives its curve no data but DadosSerie, from the constructor on, so the cast holds.
    return *static_cast<const DadosSerie*>(curva.data());
}

void Linha::setData(Serie x, Serie y)
{
    _curva->setData(new DadosSerie(std::move(x), std::move(y)));
}

void Linha::setXData(Serie x)
{
    // The other series is copied into setData's by-value parameter before the old data object
    // goes; the copy shares the numbers.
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
    // Stored first, because atualizarCaneta takes the width from the member.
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
    // The legend entry follows the visibility, which replaces what an earlier setNaLegenda chose.
    _curva->setItemAttribute(QwtPlotItem::Legend, visivel);
    _figura->updateLegend(_curva.get());
}

void Linha::setOrdem(double ordem)
{
    _curva->setZ(ordem);
}

void Linha::setNaLegenda(bool naLegenda)
{
    _curva->setItemAttribute(QwtPlotItem::Legend, naLegenda);
    _figura->updateLegend(_curva.get());
}

double Linha::distancia(const QPoint& ponto) const
{
    double distancia = std::numeric_limits<double>::infinity();
    if (!visivel() || _curva->dataSize() == 0)
        return distancia;
    // Measured to the samples, not to the segments between them; a negative index means none was
    // found.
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
    // Round joins keep sharp peaks from growing spikes beyond their points.
    caneta.setJoinStyle(Qt::RoundJoin);
    _curva->setPen(caneta);
}
