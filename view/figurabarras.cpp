/*
 * Draws the population on one day as three bars, each a share of the inhabitants, with the title
 * and colour telling the control's stage. A run comes in through mostrarExecucao, which stores it
 * and goes back to sample 0; mostrarAmostra then moves `_dia` along that run. Both redraw from the
 * stored results and parameters, so bar heights, title and whiskers refer to the same sample.
 * Uncertainty bands arrive separately through setFaixas and appear as whiskers, which
 * atualizarBigodes refills whenever the sample, the run or the bands change.
 */
#include "figurabarras.h"

#include "barras.h"
#include "canvas.h"
#include "eixos.h"
#include "faixa.h"
#include "figuracurva.h"

#include <algorithm>
#include <fmt/format.h>
#include <vector>

namespace {
const QColor vermelho(255, 0, 0);
const QColor verde(0, 128, 0);
const QColor azul(0, 0, 255);
} // namespace

FiguraBarras::FiguraBarras(Canvas& canvas)
    : _canvas(canvas)
    , _ax(canvas.eixos())
{
    // The order matters: bar i takes its height from column i of the run's result, and the
    // whiskers count on the first two places.
    const QStringList categorias { QStringLiteral("Suscetíveis"), QStringLiteral("Infectados"),
        QStringLiteral("Removidos") };
    // No run yet: bars of no height, which the first run shown raises and scales.
    _plot = _ax->bar(categorias, std::vector<double>(categorias.size(), 0.0), vermelho);
    _ax->setTitle(QStringLiteral("Estado da população no dia 0"), 16);
}

FiguraBarras::~FiguraBarras() = default;

// Both ends of the ramp count as being implemented: with t0 = 20 and d = 10, day 19 is red, days
// 20 to 30 are blue and day 31 is green. A control below 1e-05 stays red on every day.
FiguraBarras::Fase FiguraBarras::faseDoControle(double t, double c, int t0, int d)
{
    const std::string dia = fmt::format("Estado da população no dia {:.0f}", t);
    if (c < 1e-05 || t < t0)
        return { vermelho, QString::fromStdString(dia) };
    if (t > t0 + d)
        return { verde, QString::fromStdString(dia + " - Controle estabelecido") };
    return { azul, QString::fromStdString(dia + " - Controle em implantação") };
}

FiguraBarras::Fase FiguraBarras::faseDoPlano(double t, const ParametrosExecucao& p)
{
    if (p.fases.empty() || p.controle < 1e-05)
        return faseDoControle(t, p.controle, p.inicioControle, p.deltaT);
    const std::string dia = fmt::format("Estado da população no dia {:.0f}", t);
    if (t < p.inicioControle)
        return { vermelho, QString::fromStdString(dia) };
    std::size_t numero = 1;
    int inicio = p.inicioControle;
    int rampa = p.deltaT;
    // Finds the last phase begun by `t`; stopping at the first one not begun relies on the phases
    // being in order of start. With control from day 20 and one phase from day 50 with a ramp of
    // 5, day 52 gives phase 2, still blue since 52 is not past 55; day 56 is green.
    for (const FaseControle& fase : p.fases) {
        if (t < fase.inicio)
            break;
        ++numero;
        inicio = fase.inicio;
        rampa = fase.efetivacao;
    }
    if (t > inicio + rampa)
        return { verde,
            QString::fromStdString(fmt::format("{} - Fase {} estabelecida", dia, numero)) };
    return { azul,
        QString::fromStdString(fmt::format("{} - Fase {} em implantação", dia, numero)) };
}

void FiguraBarras::mostrarExecucao(
    const Resultados& resultados, const ParametrosExecucao& parametros)
{
    _resultados = resultados;
    _parametros = parametros;
    _dia = 0;
    if (_escalada) {
        desenharAmostra();
        return;
    }
    // The first run: red bars of sample 0, the value axis scaled to them here once and kept.
    _escalada = true;
    // A run without samples has no row 0 to read, so its bars stay at zero.
    const bool temAmostras = _resultados.amostras() > 0;
    for (int i = 0; i < _plot->quantidade(); ++i)
        _plot->setAltura(
            i, temAmostras ? (*_resultados.result)(0, i) / _parametros.habitantes : 0.0);
    _ax->relim();
    _ax->autoscaleView();
    atualizarBigodes();
}

void FiguraBarras::mostrarAmostra(int amostra)
{
    // An index outside the run is ignored, and the sample shown before stays current.
    if (amostra < 0 || amostra >= static_cast<int>(_resultados.amostras()))
        return;
    _dia = amostra;
    desenharAmostra();
}

void FiguraBarras::desenharAmostra()
{
    // Needed besides the check in mostrarAmostra, because mostrarExecucao comes here with `_dia` =
    // 0 even for a run without samples.
    if (_dia < 0 || _dia >= static_cast<int>(_resultados.amostras()))
        return;
    const double t = (*_resultados.periodo)[static_cast<std::size_t>(_dia)];
    const Fase fase = faseDoPlano(t, _parametros);
    _ax->setTitle(fase.titulo, 16);
    for (int i = 0; i < _plot->quantidade(); ++i) {
        _plot->setAltura(i, (*_resultados.result)(_dia, i) / _parametros.habitantes);
        _plot->setCor(i, fase.cor);
    }
    atualizarBigodes();
    _canvas.draw();
}

void FiguraBarras::setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas)
{
    if (!faixas && !_faixas)
        return;
    _faixas = std::move(faixas);
    // The whiskers are created empty once and reused for later bands; atualizarBigodes fills them.
    if (_faixas && !_bigode90) {
        const QColor preto(0, 0, 0);
        _bigode90 = _ax->faixa({}, {}, {}, preto, FiguraCurva::rotuloFaixa90(), true);
        _bigode90->setBigodes(0.3, 1.0);
        _bigode50 = _ax->faixa({}, {}, {}, preto, FiguraCurva::rotuloFaixa50(), true);
        _bigode50->setBigodes(0.0, 4.0);
        _mediana
            = _ax->faixa({}, {}, {}, QColor(150, 150, 150), FiguraCurva::rotuloMediana(), true);
        _mediana->setBigodes(0.4, 2.0);
        _mediana->setMarca(true);
        // Over the bars (Qwt draws a bar chart at order 19).
        _bigode90->setOrdem(40.0);
        _bigode50->setOrdem(41.0);
        _mediana->setOrdem(42.0);
    } else if (!_faixas && _bigode90) {
        for (Faixa* f : { _bigode90, _bigode50, _mediana })
            _ax->removerFaixa(f);
        // Null again, since `_bigode90` is what tells atualizarBigodes that `_faixas` can be
        // dereferenced.
        _bigode90 = _bigode50 = _mediana = nullptr;
    }
    _ax->setLegenda(_faixas != nullptr);
    atualizarBigodes();
    _canvas.draw();
}

void FiguraBarras::atualizarBigodes()
{
    if (!_bigode90)
        return;
    const std::size_t dia = static_cast<std::size_t>(std::max(_dia, 0));
    // The bands have their own time series; where it is missing or ends before this sample, the
    // whiskers get no values.
    const bool existe = _faixas->periodo && dia < _faixas->periodo->size();
    const double habitantes = _parametros.habitantes;
    // Susceptible and infected at the sample shown, as shares of the inhabitants.
    auto aoDia = [&](std::shared_ptr<const std::vector<double>> PercentisSerie::*p) {
        auto v = std::make_shared<std::vector<double>>();
        if (existe)
            for (const PercentisSerie* s : { &_faixas->suscetiveis, &_faixas->infectados })
                v->push_back((*(s->*p))[dia] / habitantes);
        return std::shared_ptr<const std::vector<double>>(std::move(v));
    };
    // Positions 0 and 1 are the susceptible and infected bars, in the order aoDia pushes them; the
    // removed bar has no whisker.
    const Serie x
        = Serie::de(std::make_shared<const std::vector<double>>(std::vector<double> { 0.0, 1.0 }));
    const auto mediana = Serie::de(aoDia(&PercentisSerie::p50));
    _bigode90->setData(
        x, Serie::de(aoDia(&PercentisSerie::p5)), Serie::de(aoDia(&PercentisSerie::p95)));
    _bigode50->setData(
        x, Serie::de(aoDia(&PercentisSerie::p25)), Serie::de(aoDia(&PercentisSerie::p75)));
    // The median is both lower and upper end, which leaves a flat mark: 500 infected among 10000
    // inhabitants puts it at 0.05.
    _mediana->setData(x, mediana, mediana);
}
