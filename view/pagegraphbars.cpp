/*
 * Shows the population's state as bars, one sample at a time. The scroll bar holds the position
 * that the controls share: the timer raises its value, valueChanged leads to mostrarAmostra(), and
 * that has the figure draw. A call to mostrarAmostra() from elsewhere moves the bar with its
 * signals blocked, so the sample is drawn once. A new run resets the bar's range before the figure
 * draws it.
 */
#include "pagegraphbars.h"

#include "canvas.h"
#include "navbar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int intervalo = 250; // ms between two samples of the animation

QPushButton* botao(const QString& recurso, const QString& dica, QWidget* pagina)
{
    QIcon icone;
    icone.addPixmap(QPixmap(recurso), QIcon::Normal, QIcon::Off);
    auto* bt = new QPushButton(icone, QString(), pagina);
    bt->setFlat(true);
    bt->setMinimumSize(32, 32);
    bt->setMaximumSize(32, 32);
    bt->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    bt->setToolTip(dica);
    return bt;
}
} // namespace

PageGraphBars::PageGraphBars(QWidget* parent)
    : PaginaResultados(parent)
    , _canvas(new Canvas(this))
    , _navbar(new NavBar(_canvas, this))
    , _figura(std::make_unique<FiguraBarras>(*_canvas))
{
    _navbar->updateHelp();
    _btPlay
        = botao(QStringLiteral(":/toolbar/play.png"), QStringLiteral("Inicia a animação"), this);
    _btPause
        = botao(QStringLiteral(":/toolbar/pause.png"), QStringLiteral("Para a animação"), this);

    connect(_btPlay, &QPushButton::clicked, this, &PageGraphBars::on_btPlay_clicked);
    connect(_btPause, &QPushButton::clicked, this, &PageGraphBars::on_btPause_clicked);
    // The timer repeats but stays idle until play is clicked.
    _timer = new QTimer(this);
    connect(_timer, &QTimer::timeout, this, &PageGraphBars::on_timeout);
    _sbDias = new QScrollBar(this);
    _sbDias->setOrientation(Qt::Horizontal);
    connect(_sbDias, &QScrollBar::valueChanged, this, &PageGraphBars::on_sbDias_valueChanged);

    auto* barraAnim = new QHBoxLayout;
    barraAnim->addWidget(_btPlay);
    barraAnim->addWidget(_btPause);
    barraAnim->addWidget(_sbDias);

    auto* layout = new QVBoxLayout;
    layout->addWidget(_canvas);
    layout->addWidget(_navbar->linhaComLeitura());
    layout->addLayout(barraAnim);
    setLayout(layout);
}

// As a member, the figure is destroyed before the base class deletes the canvas it refers to.
PageGraphBars::~PageGraphBars() = default;

Eixos* PageGraphBars::eixos() const
{
    return _canvas->eixos();
}

void PageGraphBars::execucaoMostrada()
{
    // The range first: a value beyond the new end moves to the last sample, and what
    // valueChanged draws then is drawn over with the new run's sample 0.
    const int amostras = static_cast<int>(resultados().amostras());
    // 100 samples give the range 0 to 99; a run without samples gives 0 to 0 instead of an end of
    // -1.
    _sbDias->setRange(0, std::max(amostras - 1, 0));
    _figura->mostrarExecucao(resultados(), parametros());
}

void PageGraphBars::mostrarAmostra(int amostra)
{
    // This also covers the time before a run with samples is shown, when there is no valid sample
    // at all.
    if (amostra < 0 || amostra >= static_cast<int>(resultados().amostras()))
        return;
    {
        // The scroll bar follows without calling back.
        const QSignalBlocker bloqueio(_sbDias);
        // The blocker lives only in this block, so the bar's signals work again before the figure
        // draws.
        _sbDias->setValue(amostra);
    }
    _figura->mostrarAmostra(amostra);
}

void PageGraphBars::setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas)
{
    _figura->setFaixas(std::move(faixas));
}

// The bar already holds `value` when this runs, so the setValue() inside mostrarAmostra() changes
// nothing.
void PageGraphBars::on_sbDias_valueChanged(int value)
{
    mostrarAmostra(value);
}

// The animation goes on from the bar's present value, the first step coming after one interval.
// Clicking again while it runs just starts the interval anew.
void PageGraphBars::on_btPlay_clicked()
{
    _timer->start(intervalo);
}

void PageGraphBars::on_btPause_clicked()
{
    _timer->stop();
}

void PageGraphBars::on_timeout()
{
    // Setting the value draws the sample through valueChanged. With 3 samples from 0, two timeouts
    // show samples 1 and 2, and the third finds the maximum and stops the timer, leaving the last
    // sample on screen.
    if (_sbDias->value() < _sbDias->maximum())
        _sbDias->setValue(_sbDias->value() + 1);
    else
        _timer->stop();
}
