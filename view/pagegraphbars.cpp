#include "pagegraphbars.h"

#include "barras.h"
#include "canvas.h"
#include "eixos.h"
#include "faixa.h"
#include "navbar.h"
#include "pagegraph.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <fmt/format.h>

namespace {
const QColor vermelho(255, 0, 0);
const QColor verde(0, 128, 0);
const QColor azul(0, 0, 255);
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
{
    _canvas = new Canvas(this);
    _navbar = new NavBar(_canvas, this);
    _navbar->updateHelp();
    _ax = _canvas->eixos();
    _dia = 0;
    _labels = QStringList { QStringLiteral("Suscetíveis"), QStringLiteral("Infectados"),
        QStringLiteral("Removidos") };
    // No run yet: bars of no height, which the first run shown raises and scales.
    _plot = _ax->bar(_labels, std::vector<double>(_labels.size(), 0.0), vermelho);
    _ax->setTitle(QStringLiteral("Estado da população no dia 0"), 16);

    _btPlay
        = botao(QStringLiteral(":/toolbar/play.png"), QStringLiteral("Inicia a animação"), this);
    _btPause
        = botao(QStringLiteral(":/toolbar/pause.png"), QStringLiteral("Para a animação"), this);

    connect(_btPlay, &QPushButton::clicked, this, &PageGraphBars::on_btPlay_clicked);
    connect(_btPause, &QPushButton::clicked, this, &PageGraphBars::on_btPause_clicked);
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

PageGraphBars::Fase PageGraphBars::faseDoControle(double t, double c, int t0, int d)
{
    const std::string dia = fmt::format("Estado da população no dia {:.0f}", t);
    if (c < 1e-05 || t < t0)
        return { vermelho, QString::fromStdString(dia) };
    if (t > t0 + d)
        return { verde, QString::fromStdString(dia + " - Controle estabelecido") };
    return { azul, QString::fromStdString(dia + " - Controle em implantação") };
}

void PageGraphBars::execucaoMostrada()
{
    const Resultados& r = resultados();
    // A value beyond the new end is moved to the last sample, which valueChanged draws before
    // sample 0 is drawn below.
    const int amostras = static_cast<int>(r.amostras());
    _sbDias->setRange(0, std::max(amostras - 1, 0));
    _dia = 0;

    if (!_escalada) {
        // The first run: red bars of sample 0, the value axis scaled to them here once and
        // kept for the page's life.
        _escalada = true;
        const double habitantes = parametros().habitantes;
        for (int i = 0; i < _plot->quantidade(); ++i)
            _plot->setAltura(i, amostras > 0 ? (*r.result)(0, i) / habitantes : 0.0);
        _ax->relim();
        _ax->autoscaleView();
        updateBigodes();
        return;
    }
    updateBars();
}

void PageGraphBars::mostrarAmostra(int amostra)
{
    if (amostra < 0 || amostra >= static_cast<int>(resultados().amostras()))
        return;
    _dia = amostra;
    {
        // The scroll bar follows without calling back.
        const QSignalBlocker bloqueio(_sbDias);
        _sbDias->setValue(amostra);
    }
    updateBars();
}

void PageGraphBars::updateBars()
{
    const Resultados& r = resultados();
    if (_dia < 0 || _dia >= static_cast<int>(r.amostras()))
        return;
    const ParametrosExecucao& p = parametros();
    const double t = (*r.periodo)[_dia];
    const Fase fase = faseDoControle(t, p.controle, p.inicioControle, p.deltaT);
    _ax->setTitle(fase.titulo, 16);
    for (int i = 0; i < _plot->quantidade(); ++i) {
        _plot->setAltura(i, (*r.result)(_dia, i) / p.habitantes);
        _plot->setCor(i, fase.cor);
    }
    updateBigodes();
    _canvas->draw();
}

void PageGraphBars::setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas)
{
    if (!faixas && !_faixas)
        return;
    _faixas = std::move(faixas);
    if (_faixas && !_bigode90) {
        const QColor preto(0, 0, 0);
        _bigode90 = _ax->faixa({}, {}, {}, preto, PageGraph::rotuloFaixa90(), true);
        _bigode90->setBigodes(0.3, 1.0);
        _bigode50 = _ax->faixa({}, {}, {}, preto, PageGraph::rotuloFaixa50(), true);
        _bigode50->setBigodes(0.0, 4.0);
        _mediana = _ax->faixa({}, {}, {}, QColor(150, 150, 150), PageGraph::rotuloMediana(), true);
        _mediana->setBigodes(0.4, 2.0);
        _mediana->setMarca(true);
        // Over the bars (Qwt draws a bar chart at order 19).
        _bigode90->setOrdem(40.0);
        _bigode50->setOrdem(41.0);
        _mediana->setOrdem(42.0);
    } else if (!_faixas && _bigode90) {
        for (Faixa* f : { _bigode90, _bigode50, _mediana })
            _ax->removerFaixa(f);
        _bigode90 = _bigode50 = _mediana = nullptr;
    }
    _ax->setLegenda(_faixas != nullptr);
    updateBigodes();
    _canvas->draw();
}

void PageGraphBars::updateBigodes()
{
    if (!_bigode90)
        return;
    const std::size_t dia = static_cast<std::size_t>(std::max(_dia, 0));
    const bool existe = _faixas->periodo && dia < _faixas->periodo->size();
    const double habitantes = parametros().habitantes;
    // Susceptible and infected at the sample shown, as shares of the inhabitants.
    auto aoDia = [&](std::shared_ptr<const std::vector<double>> PercentisSerie::*p) {
        auto v = std::make_shared<std::vector<double>>();
        if (existe)
            for (const PercentisSerie* s : { &_faixas->suscetiveis, &_faixas->infectados })
                v->push_back((*(s->*p))[dia] / habitantes);
        return std::shared_ptr<const std::vector<double>>(std::move(v));
    };
    const Serie x
        = Serie::de(std::make_shared<const std::vector<double>>(std::vector<double> { 0.0, 1.0 }));
    const auto mediana = Serie::de(aoDia(&PercentisSerie::p50));
    _bigode90->setData(
        x, Serie::de(aoDia(&PercentisSerie::p5)), Serie::de(aoDia(&PercentisSerie::p95)));
    _bigode50->setData(
        x, Serie::de(aoDia(&PercentisSerie::p25)), Serie::de(aoDia(&PercentisSerie::p75)));
    _mediana->setData(x, mediana, mediana);
}

void PageGraphBars::on_sbDias_valueChanged(int value)
{
    mostrarAmostra(value);
}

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
    if (_sbDias->value() < _sbDias->maximum())
        _sbDias->setValue(_sbDias->value() + 1);
    else
        _timer->stop();
}
