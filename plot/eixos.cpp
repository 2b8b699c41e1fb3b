/*
 * Keeps the items, data limits and view of one QwtPlot. Data flows one way: relim() joins the
 * items' rectangles into _dados, autoscaleView() widens that range with comMargem(), and aplicar()
 * hands the result to Qwt. Each change of view made here ends in aplicar(), which depends on
 * _logX, _logY, _dia0X and _barras, so those members must be set before it runs. The view is not
 * stored here but read back from the plot's scale divisions. plot(), scatter() and bar() rescale
 * by themselves; after faixa() or a removal that is left to the caller.
 */
#include "eixos.h"

#include "barras.h"
#include "escalacategorias.h"
#include "escaladatas.h"
#include "escalanumerica.h"
#include "faixa.h"
#include "linha.h"
#include "marcadores.h"

#include <QAbstractScrollArea>
#include <algorithm>
#include <cmath>
#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>

namespace {
// A font set on a QwtText wins over the font of the widget that shows it, so this size and weight
// hold whatever the plot's own title fonts are.
QwtText textoComFonte(const QString& texto, const QFont& base, double pontos)
{
    QwtText t(texto);
    QFont fonte = base;
    fonte.setBold(false);
    fonte.setPointSizeF(pontos);
    t.setFont(fonte);
    return t;
}
constexpr double tamanhoRotulo = 10.0;

// Takes an item the axes own off their list, deleting it.
template <typename Item> void removerDe(std::vector<std::unique_ptr<Item>>& itens, Item* item)
{
    // The item is destroyed here, so the caller's pointer dangles afterwards. The others keep
    // their order, and a pointer that is not in the list changes nothing.
    itens.erase(std::remove_if(itens.begin(), itens.end(),
                    [item](const std::unique_ptr<Item>& i) { return i.get() == item; }),
        itens.end());
}
} // namespace

Eixos::Eixos(QwtPlot* figura)
    : QObject(figura)
    , _figura(figura)
    , _dados(0.0, 0.0, 1.0, 1.0)
{
    // The plot takes ownership of a scale draw and deletes the one it replaces, so each axis needs
    // an object of its own.
    for (const int eixo : { QwtPlot::xBottom, QwtPlot::yLeft })
        _figura->setAxisScaleDraw(eixo, new EscalaNumerica);
    aplicar(QwtPlot::xBottom, 0.0, 1.0);
    aplicar(QwtPlot::yLeft, 0.0, 1.0);
}

// Defined here because unique_ptr cannot delete an incomplete type, and the header only
// forward-declares the item classes.
Eixos::~Eixos() = default;

Linha* Eixos::plot(
    Serie x, Serie y, const QColor& cor, double largura, const QString& rotulo, bool reduzida)
{
    _linhas.push_back(std::make_unique<Linha>(
        _figura, std::move(x), std::move(y), cor, largura, rotulo, reduzida));
    // The order matters: autoscaleView() reads the limits that relim() has just stored.
    relim();
    autoscaleView();
    return _linhas.back().get();
}

void Eixos::removerLinha(Linha* linha)
{
    removerDe(_linhas, linha);
}

Marcadores* Eixos::scatter(
    Serie x, Serie y, const QColor& cor, double diametro, const QString& rotulo)
{
    _marcadores.push_back(
        std::make_unique<Marcadores>(_figura, std::move(x), std::move(y), cor, diametro, rotulo));
    relim();
    autoscaleView();
    return _marcadores.back().get();
}

void Eixos::removerMarcadores(Marcadores* marcadores)
{
    removerDe(_marcadores, marcadores);
}

Faixa* Eixos::faixa(
    Serie x, Serie baixo, Serie alto, const QColor& cor, const QString& rotulo, bool bigodes)
{
    // _dados is not recomputed here, so relim() has to run before autoscaleView() for the new
    // edges to count; the next plot(), scatter() or bar() does both.
    _faixas.push_back(std::make_unique<Faixa>(_figura, std::move(x), std::move(baixo),
        std::move(alto), cor, rotulo, bigodes ? Faixa::Forma::Bigodes : Faixa::Forma::Area));
    return _faixas.back().get();
}

void Eixos::removerFaixa(Faixa* faixa)
{
    removerDe(_faixas, faixa);
}

void Eixos::setLegenda(bool legenda)
{
    if (legenda == _legenda)
        return;
    _legenda = legenda;
    if (!legenda) {
        _figura->insertLegend(nullptr);
        return;
    }
    // Created without a parent: insertLegend() below makes it a child of the plot, which then owns
    // it.
    auto* quadro = new QwtLegend;
    // Long scenario names go on as many columns as fit the figure's width.
    quadro->setMaxColumns(0);
    QPalette paleta = quadro->palette();
    paleta.setColor(QPalette::WindowText, Qt::black);
    paleta.setColor(QPalette::Text, Qt::black);
    quadro->setPalette(paleta);
    QFont fonte = _figura->font();
    fonte.setPointSizeF(tamanhoRotulo);
    quadro->setFont(fonte);
    // Under the axes, outside the plot area, with all the height its rows need: it never
    // scrolls, and the rows stay few because the entries fill every column that fits.
    for (QAbstractScrollArea* rolagem : quadro->findChildren<QAbstractScrollArea*>()) {
        rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    _figura->insertLegend(quadro, QwtPlot::BottomLegend, 1.0);
}

Barras* Eixos::bar(
    const QStringList& categorias, const std::vector<double>& alturas, const QColor& cor)
{
    // A second call deletes the previous chart, so a pointer from an earlier call is no longer
    // valid. The new chart is stored before autoscaleView() because both the category ticks and
    // the zero baseline depend on _barras.
    _barras = std::make_unique<Barras>(_figura, categorias, alturas, cor);
    _figura->setAxisScaleDraw(QwtPlot::xBottom, new EscalaCategorias(categorias));
    relim();
    autoscaleView();
    return _barras.get();
}

void Eixos::setTitle(const QString& titulo, double tamanhoFonte)
{
    _tamanhoTitulo = tamanhoFonte;
    // A title wider than the figure wraps onto a second line instead of being cut at both
    // ends (the bar page's titles at 16 points need about 700 pixels).
    QwtText texto = textoComFonte(titulo, _figura->font(), tamanhoFonte);
    texto.setRenderFlags(Qt::AlignCenter | Qt::TextWordWrap);
    _figura->setTitle(texto);
}

QString Eixos::title() const
{
    return _figura->title().text();
}

double Eixos::titleFontSize() const
{
    return _tamanhoTitulo;
}

void Eixos::setXLabel(const QString& rotulo)
{
    _figura->setAxisTitle(QwtPlot::xBottom, textoComFonte(rotulo, _figura->font(), tamanhoRotulo));
}

QString Eixos::xLabel() const
{
    return _figura->axisTitle(QwtPlot::xBottom).text();
}

void Eixos::setYLabel(const QString& rotulo)
{
    _figura->setAxisTitle(QwtPlot::yLeft, textoComFonte(rotulo, _figura->font(), tamanhoRotulo));
}

QString Eixos::yLabel() const
{
    return _figura->axisTitle(QwtPlot::yLeft).text();
}

void Eixos::relim()
{
    QRectF dados;
    bool algum = false;
    auto juntar = [&](const QRectF& r) {
        // A negative side is Qwt's mark of an invalid bounding rectangle; such a rectangle adds
        // nothing to the limits.
        if (r.width() < 0 || r.height() < 0)
            return;
        dados = algum ? dados.united(r) : r;
        // united() ignores rectangles of zero width or height; keep their edges too.
        dados.setLeft(std::min(dados.left(), r.left()));
        dados.setRight(std::max(dados.right(), r.right()));
        dados.setTop(std::min(dados.top(), r.top()));
        dados.setBottom(std::max(dados.bottom(), r.bottom()));
        algum = true;
    };
    for (const auto& linha : _linhas)
        if (linha->visivel())
            juntar(linha->limites());
    for (const auto& marcadores : _marcadores)
        juntar(marcadores->limites());
    for (const auto& faixa : _faixas)
        juntar(faixa->limites());
    if (_barras)
        juntar(_barras->limites());
    // With nothing to measure, the limits go back to the unit square that a new figure starts
    // with.
    _dados = algum ? dados : QRectF(0.0, 0.0, 1.0, 1.0);
}

double Eixos::passo(int eixo, double de, double ate) const
{
    // Other axes get 0. For dates, the engine first divides the view as a trial: ticks at 0, 0.5
    // and 1 give a step of 1, while ticks two days apart keep the engine's step. min and max allow
    // for a reversed view.
    if (eixo != QwtPlot::xBottom || !_dia0X || _logX)
        return 0.0;
    // Dates fall on whole days: a view of a few days would otherwise label one date twice.
    const QwtScaleDiv div = _figura->axisScaleEngine(eixo)->divideScale(std::min(de, ate),
        std::max(de, ate), _figura->axisMaxMajor(eixo), _figura->axisMaxMinor(eixo));
    const QList<double> marcas = div.ticks(QwtScaleDiv::MajorTick);
    return marcas.size() > 1 && marcas[1] - marcas[0] < 1.0 ? 1.0 : 0.0;
}

Eixos::Intervalo Eixos::comMargem(double de, double ate, bool log, bool fixarZero) const
{
    if (log) {
        // A logarithm needs positive ends: data from -5 to 10 starts at 0.01, a thousandth of the
        // top. The floor of 1e-300 serves when the top is not positive either.
        de = de > 0 ? de : std::max(ate * 1e-3, 1e-300);
        ate = ate > de ? ate : de * 10.0;
        // The margin is a factor, so that it covers the same length at both ends of a log axis: 1
        // to 100 gives m = 100^0.05, about 1.26, and a view from about 0.79 to 126.
        const double m = std::pow(ate / de, margem);
        return { de / m, ate * m };
    }
    // A single value has no width to take a share of, so the margin comes from its size, at least
    // 0.5: 100 becomes 95 to 105, and 3 becomes 2.5 to 3.5.
    if (!(ate > de)) {
        const double meia = std::max(std::abs(de) * margem, 0.5);
        return { de - meia, ate + meia };
    }
    const double m = (ate - de) * margem;
    // Bars from 0 to 40 give 0 to 42. The lower margin is dropped only at exactly zero, so
    // negative bars keep theirs.
    return { fixarZero && de == 0.0 ? 0.0 : de - m, ate + m };
}

void Eixos::autoscaleView()
{
    const auto [x0, x1] = comMargem(_dados.left(), _dados.right(), _logX, false);
    // top() is the smaller y, since QRectF's y grows towards bottom().
    const auto [y0, y1] = comMargem(_dados.top(), _dados.bottom(), _logY, _barras != nullptr);
    aplicar(QwtPlot::xBottom, x0, x1);
    aplicar(QwtPlot::yLeft, y0, y1);
    // Sent after both axes are set, so that a listener reading xLim() and yLim() gets the new
    // view. setXLim() and setYLim() do not send it.
    emit vistaRedefinida();
}

Eixos::Intervalo Eixos::xLim() const
{
    const QwtScaleDiv& div = _figura->axisScaleDiv(QwtPlot::xBottom);
    return { div.lowerBound(), div.upperBound() };
}

Eixos::Intervalo Eixos::yLim() const
{
    const QwtScaleDiv& div = _figura->axisScaleDiv(QwtPlot::yLeft);
    return { div.lowerBound(), div.upperBound() };
}

void Eixos::setXLim(double de, double ate)
{
    aplicar(QwtPlot::xBottom, de, ate);
}

void Eixos::setYLim(double de, double ate)
{
    aplicar(QwtPlot::yLeft, de, ate);
}

void Eixos::setDatasX(const std::optional<QDate>& dia0)
{
    // With bars the x axis belongs to the category names, so the request is dropped and datasX()
    // keeps its old value.
    if (dia0 == _dia0X || _barras)
        return;
    _dia0X = dia0;
    if (dia0)
        _figura->setAxisScaleDraw(QwtPlot::xBottom, new EscalaDatas(*dia0));
    else
        _figura->setAxisScaleDraw(QwtPlot::xBottom, new EscalaNumerica);
    // The range stays the same, but it is applied again because the tick step from passo() depends
    // on _dia0X.
    const auto [de, ate] = xLim();
    aplicar(QwtPlot::xBottom, de, ate);
}

QStringList Eixos::rotulosX() const
{
    QStringList rotulos;
    const QwtScaleDraw* escala = _figura->axisScaleDraw(QwtPlot::xBottom);
    for (const double marca : _figura->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick))
        rotulos << escala->label(marca).text();
    return rotulos;
}

void Eixos::setEscalaLogX(bool log)
{
    if (log == _logX || _barras)
        return;
    _logX = log;
    _figura->setAxisScaleEngine(QwtPlot::xBottom,
        log ? static_cast<QwtScaleEngine*>(new QwtLogScaleEngine) : new QwtLinearScaleEngine);
    // The limits still come from the old scale. Applying them again lets the new engine compute
    // its ticks and lets aplicar() replace a lower end that a log axis cannot show.
    const auto [de, ate] = xLim();
    aplicar(QwtPlot::xBottom, de, ate);
}

void Eixos::setEscalaLogY(bool log)
{
    if (log == _logY)
        return;
    _logY = log;
    _figura->setAxisScaleEngine(QwtPlot::yLeft,
        log ? static_cast<QwtScaleEngine*>(new QwtLogScaleEngine) : new QwtLinearScaleEngine);
    const auto [de, ate] = yLim();
    aplicar(QwtPlot::yLeft, de, ate);
}

void Eixos::aplicar(int eixo, double de, double ate)
{
    const bool log = eixo == QwtPlot::xBottom ? _logX : _logY;
    // The smallest data value is used if positive, otherwise a thousandth of the upper end: data
    // from 0 to 10 seen from -0.5 to 10.5 starts at 0.0105 once the axis is logarithmic.
    if (log && de <= 0) {
        const double menor = eixo == QwtPlot::xBottom ? _dados.left() : _dados.top();
        de = menor > 0 ? menor : std::max(ate * 1e-3, 1e-300);
    }
    if (eixo == QwtPlot::xBottom && _barras) {
        // Category axis: a tick and a name under each bar inside the view.
        QList<double> posicoes;
        // Bar i stands at x = i, so a view from 0.5 to 2.2 gets ticks at 1 and 2 only. The
        // comparison also holds for a reversed view.
        for (int i = 0; i < _barras->quantidade(); ++i)
            if (i >= std::min(de, ate) && i <= std::max(de, ate))
                posicoes.append(i);
        _figura->setAxisScaleDiv(eixo, QwtScaleDiv(de, ate, {}, {}, posicoes));
        return;
    }
    // This also turns off Qwt's own autoscaling of the axis, so new data cannot move the view by
    // itself.
    _figura->setAxisScale(eixo, de, ate, passo(eixo, de, ate));
    // Computes the ticks now, so that the limits read back at once are the ones just set.
    _figura->updateAxes();
}
