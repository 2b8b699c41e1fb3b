/*
 * Draws a band or a set of whiskers on a Qwt plot from three shared series. A Faixa owns one
 * CurvaFaixa attached to the plot, and the curve owns a DadosFaixa that holds the series and their
 * precomputed bounds. Setters change the curve, and getters read back from it or from its data, so
 * colour, label and series are not stored twice. The constructor sets style and symbol before the
 * data arrive and the curve is attached.
 */
#include "faixa.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <qwt_graphic.h>
#include <qwt_interval_symbol.h>
#include <qwt_plot.h>
#include <qwt_plot_intervalcurve.h>
#include <qwt_scale_map.h>
#include <qwt_series_data.h>

namespace {
// Intervals read straight from three shared series: x, the lower and the upper edge.
class DadosFaixa : public QwtSeriesData<QwtIntervalSample> {
public:
    DadosFaixa(Serie x, Serie baixo, Serie alto)
        : _x(std::move(x))
        , _baixo(std::move(baixo))
        , _alto(std::move(alto))
        , _tamanho(std::min({ _x.tamanho, _baixo.tamanho, _alto.tamanho }))
    {
        // Asked for often while drawing and scaling: computed once.
        if (_tamanho == 0) {
            // A negative width and height make the rectangle invalid, which Qwt's autoscaling
            // leaves out.
            d_boundingRect = QRectF(0.0, 0.0, -1.0, -1.0);
            return;
        }
        double x0 = _x[0], x1 = _x[0], y0 = _baixo[0], y1 = _alto[0];
        for (std::size_t i = 0; i < _tamanho; ++i) {
            x0 = std::min(x0, _x[i]);
            x1 = std::max(x1, _x[i]);
            // Both edges enter both bounds, so a point whose edges come swapped still fits: with
            // baixo 5 and alto 3 the bounds reach down to 3 and up to 5.
            y0 = std::min({ y0, _baixo[i], _alto[i] });
            y1 = std::max({ y1, _baixo[i], _alto[i] });
        }
        d_boundingRect = QRectF(x0, y0, x1 - x0, y1 - y0);
    }

    size_t size() const override { return _tamanho; }
    QwtIntervalSample sample(size_t i) const override { return { _x[i], _baixo[i], _alto[i] }; }
    QRectF boundingRect() const override { return d_boundingRect; }

    Serie _x, _baixo, _alto;
    // Declared after the series because members are initialised in this order and its value is
    // computed from theirs.
    std::size_t _tamanho;
};

// Whiskers whose caps keep a width in units of x, whatever the scale.
class CurvaFaixa : public QwtPlotIntervalCurve {
public:
    using QwtPlotIntervalCurve::QwtPlotIntervalCurve;
    double larguraCapa = 0.0;

    // Whiskers name themselves in the legend by a stroke as wide as their cap: vertical with
    // a cap at each end, or a horizontal one for marks of no height (a median).
    QwtGraphic legendIcon(int, const QSizeF& tamanho) const override
    {
        if (style() != NoCurve || !symbol())
            return QwtPlotIntervalCurve::legendIcon(0, tamanho);
        QwtGraphic icone;
        icone.setDefaultSize(tamanho);
        icone.setRenderHint(QwtGraphic::RenderPensUnscaled, true);
        QPainter pintor(&icone);
        pintor.setPen(symbol()->pen());
        const double meio = tamanho.height() / 2.0;
        if (marca) {
            pintor.drawLine(QPointF(2.0, meio), QPointF(tamanho.width() - 2.0, meio));
            return icone;
        }
        const QRectF area(QPointF(0.0, 0.0), tamanho);
        QwtIntervalSymbol simbolo(*symbol());
        // An icon 24 pixels wide gets a cap of 12; whiskers set to no cap show a bare stroke.
        simbolo.setWidth(larguraCapa > 0.0 ? static_cast<int>(tamanho.width() / 2.0) : 0);
        simbolo.draw(&pintor, Qt::Vertical, QPointF(area.center().x(), 1.0),
            QPointF(area.center().x(), tamanho.height() - 1.0));
        return icone;
    }
    bool marca = false;

protected:
    void drawSymbols(QPainter* pintor, const QwtIntervalSymbol& simbolo, const QwtScaleMap& mx,
        const QwtScaleMap& my, const QRectF& area, int de, int ate) const override
    {
        QwtIntervalSymbol capa(simbolo);
        // The distance in pixels between 0 and the cap's width, rounded: a width of 0.2 on an axis
        // with 50 pixels per unit gives 10. The absolute value covers an inverted axis.
        capa.setWidth(
            static_cast<int>(std::lround(std::abs(mx.transform(larguraCapa) - mx.transform(0.0)))));
        QwtPlotIntervalCurve::drawSymbols(pintor, capa, mx, my, area, de, ate);
    }
};

const DadosFaixa& dadosDe(const QwtPlotIntervalCurve& curva)
{
    // The cast holds because Faixa::setData is the one place that gives the curve its data, and
    // the constructor calls it.
    return *static_cast<const DadosFaixa*>(curva.data());
}
} // namespace

Faixa::Faixa(QwtPlot* figura, Serie x, Serie baixo, Serie alto, const QColor& cor,
    const QString& rotulo, Forma forma)
    : _figura(figura)
    , _curva(std::make_unique<CurvaFaixa>(rotulo))
    , _forma(forma)
{
    _curva->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    _curva->setItemAttribute(QwtPlotItem::Legend, true);
    _curva->setLegendIconSize(QSize(24, 12));
    if (forma == Forma::Area) {
        _curva->setStyle(QwtPlotIntervalCurve::Tube);
        _curva->setPen(QPen(Qt::NoPen));
        _curva->setBrush(cor);
    } else {
        _curva->setStyle(QwtPlotIntervalCurve::NoCurve);
        // setCorBigodes copies the symbol the curve already has, so one must be in place first.
        _curva->setSymbol(new QwtIntervalSymbol(QwtIntervalSymbol::Bar));
        setCorBigodes(cor, 1.0);
        static_cast<CurvaFaixa&>(*_curva).larguraCapa = 0.2;
    }
    setData(std::move(x), std::move(baixo), std::move(alto));
    _curva->attach(_figura);
}

// Defined here, where the curve's type is complete; the header just declares it.
Faixa::~Faixa() = default;

void Faixa::setData(Serie x, Serie baixo, Serie alto)
{
    // The curve takes ownership and deletes the previous data, so references obtained from x(),
    // baixo() or alto() end here.
    _curva->setData(new DadosFaixa(std::move(x), std::move(baixo), std::move(alto)));
}

const Serie& Faixa::x() const
{
    return dadosDe(*_curva)._x;
}

const Serie& Faixa::baixo() const
{
    return dadosDe(*_curva)._baixo;
}

const Serie& Faixa::alto() const
{
    return dadosDe(*_curva)._alto;
}

std::size_t Faixa::tamanho() const
{
    return _curva->dataSize();
}

QRectF Faixa::limites() const
{
    return dadosDe(*_curva).boundingRect();
}

QColor Faixa::cor() const
{
    if (_forma == Forma::Area)
        return _curva->brush().color();
    return _curva->symbol()->pen().color();
}

QString Faixa::rotulo() const
{
    return _curva->title().text();
}

void Faixa::setBigodes(double larguraCapa, double espessura)
{
    if (_forma != Forma::Bigodes)
        return;
    static_cast<CurvaFaixa&>(*_curva).larguraCapa = larguraCapa;
    setCorBigodes(cor(), espessura);
}

void Faixa::setMarca(bool marca)
{
    // An area ignores the flag, since legendIcon looks at it for whiskers alone.
    static_cast<CurvaFaixa&>(*_curva).marca = marca;
    _curva->legendChanged();
}

void Faixa::setCorBigodes(const QColor& cor, double espessura)
{
    // Points, as Linha takes them; the renderer scales them with a saved picture's resolution.
    auto* simbolo = new QwtIntervalSymbol(*_curva->symbol());
    simbolo->setPen(
        QPen(cor, espessura * _figura->logicalDpiX() / 72.0, Qt::SolidLine, Qt::FlatCap));
    // symbol() gives read access only, hence the changed copy; the curve owns it and deletes the
    // old one.
    _curva->setSymbol(simbolo);
}

void Faixa::setOrdem(double ordem)
{
    _curva->setZ(ordem);
}

void Faixa::setNaLegenda(bool naLegenda)
{
    _curva->setItemAttribute(QwtPlotItem::Legend, naLegenda);
    _figura->updateLegend(_curva.get());
}
