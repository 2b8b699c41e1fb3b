#include "canvas.h"
#include "curvafixada.h"
#include "pagegraphbars.h"
#include "pagegraphcasos.h"
#include "pagegraphcirculacao.h"
#include "pagegraphinfectados.h"
#include "pagegraphsuscetiveis.h"
#include "pagetable.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

// Q_INIT_RESOURCE declares the registration function in the enclosing namespace: call it at
// file scope.
static void registrarRecursos()
{
    Q_INIT_RESOURCE(res);
}

// The result pages over a run of 9999 days (39,997 samples), the longest the panel accepts.
// "Build" constructs a page, shows it the run and lays it out at 1000 x 700 until its first
// paint; "reload" is the run shown again and the repaint it causes.
namespace {
Simulacao& longa()
{
    static Simulacao simulacao = [] {
        registrarRecursos();
        Simulacao s;
        s.execute(9999);
        return s;
    }();
    return simulacao;
}

// Counts the paint events of a widget and its children, to show that a paint took place.
class ContadorDePinturas : public QObject {
public:
    int pinturas = 0;
    bool eventFilter(QObject*, QEvent* evento) override
    {
        pinturas += evento->type() == QEvent::Paint;
        return false;
    }
    void observar(QWidget* w)
    {
        w->installEventFilter(this);
        for (QWidget* filho : w->findChildren<QWidget*>())
            filho->installEventFilter(this);
    }
};

void mostrar(QWidget& pagina)
{
    pagina.resize(1000, 700);
    pagina.show();
    QApplication::processEvents();
}

// The parameters of the long run, as the window keeps them.
ParametrosExecucao parametrosDaLonga()
{
    return ParametrosExecucao::de(longa(), 9999);
}

PaginaResultados* novaPagina(int tipo)
{
    switch (tipo) {
    case 0:
        return new PageGraphCasos;
    case 1:
        return new PageGraphInfectados;
    case 2:
        return new PageGraphSuscetiveis;
    case 3:
        return new PageGraphCirculacao;
    case 4:
        return new PageGraphBars;
    default:
        return new PageTable;
    }
}

// A page of that type showing the long run.
std::unique_ptr<PaginaResultados> criarPagina(int tipo)
{
    std::unique_ptr<PaginaResultados> pagina(novaPagina(tipo));
    pagina->mostrarExecucao(longa().resultados(), parametrosDaLonga());
    return pagina;
}

void construir(benchmark::State& state, int tipo)
{
    Simulacao& s = longa();
    double pinturas = 0;
    for (auto _ : state) {
        std::unique_ptr<PaginaResultados> pagina = criarPagina(tipo);
        ContadorDePinturas contador;
        contador.observar(pagina.get());
        mostrar(*pagina);
        pinturas += contador.pinturas;
        state.PauseTiming();
        pagina.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["amostras"] = static_cast<double>(s.resultados().amostras());
    state.counters["pinturas"] = benchmark::Counter(pinturas, benchmark::Counter::kAvgIterations);
}

void recarregar(benchmark::State& state, PaginaResultados& pagina)
{
    mostrar(pagina);
    ContadorDePinturas contador;
    contador.observar(&pagina);
    const Resultados resultados = longa().resultados();
    const ParametrosExecucao parametros = parametrosDaLonga();
    for (auto _ : state) {
        pagina.mostrarExecucao(resultados, parametros);
        QApplication::processEvents();
    }
    state.counters["pinturas"]
        = benchmark::Counter(contador.pinturas, benchmark::Counter::kAvgIterations);
}

void BM_TableBuild(benchmark::State& state)
{
    construir(state, 5);
}

void BM_TableReload(benchmark::State& state)
{
    recarregar(state, *criarPagina(5));
}

const char* const nomes[] = { "Casos", "Infectados", "Suscetiveis", "Circulacao", "Barras" };

void BM_PlotPageBuild(benchmark::State& state)
{
    state.SetLabel(nomes[state.range(0)]);
    construir(state, static_cast<int>(state.range(0)));
}

void BM_PlotPageReload(benchmark::State& state)
{
    state.SetLabel(nomes[state.range(0)]);
    recarregar(state, *criarPagina(static_cast<int>(state.range(0))));
}

// Eight pinned runs of 9999 days, each with its own control share, in the palette's colours.
const std::vector<CurvaFixada>& oitoFixadas()
{
    static const std::vector<CurvaFixada> curvas = [] {
        std::vector<CurvaFixada> c;
        for (std::size_t i = 0; i < paletaComparacao().size(); ++i) {
            Simulacao s;
            s.setControle(0.01 + 0.01 * static_cast<double>(i));
            c.push_back({ QStringLiteral("Cenário %1").arg(i + 1), paletaComparacao()[i],
                s.execute(9999), true });
        }
        return c;
    }();
    return curvas;
}

// The reload of BM_PlotPageReload with eight pinned runs behind the current one.
void BM_ComparePlotReload(benchmark::State& state)
{
    state.SetLabel(nomes[state.range(0)]);
    const auto& fixadas = oitoFixadas();
    const std::unique_ptr<PaginaResultados> pagina = criarPagina(static_cast<int>(state.range(0)));
    pagina->setCurvasFixadas(fixadas);
    recarregar(state, *pagina);
}

void BM_BarsReload(benchmark::State& state)
{
    PageGraphBars pagina;
    pagina.mostrarExecucao(longa().resultados(), parametrosDaLonga());
    pagina.scrollBar()->setValue(20000);
    recarregar(state, pagina);
}

// One step of the animation: the next sample drawn.
void BM_BarsStep(benchmark::State& state)
{
    PageGraphBars pagina;
    pagina.mostrarExecucao(longa().resultados(), parametrosDaLonga());
    mostrar(pagina);
    for (auto _ : state) {
        pagina.scrollBar()->setValue((pagina.scrollBar()->value() + 1) % 39997);
        QApplication::processEvents();
    }
}
// The casos page of the default run (80 days), built, rendered and saved at 300 dpi.
void BM_SaveFigure(benchmark::State& state, FormatoFigura formato, const char* sufixo)
{
    registrarRecursos();
    Simulacao s;
    s.execute(80);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("casos.") + QLatin1String(sufixo));
    for (auto _ : state) {
        PageGraphCasos pagina;
        pagina.mostrarExecucao(s.resultados(), ParametrosExecucao::de(s, 80));
        pagina.canvas()->salvar(arquivo, formato, 300);
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(arquivo).size());
}
} // namespace

BENCHMARK_CAPTURE(BM_SaveFigure, png, FormatoFigura::Png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveFigure, pdf, FormatoFigura::Pdf, "pdf")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableReload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotPageBuild)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotPageReload)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComparePlotReload)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarsReload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarsStep)->Unit(benchmark::kMillisecond);
