#include "simulacao.h"
#include "wndprincipal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <memory>

// Q_INIT_RESOURCE declares the registration function in the enclosing namespace: call it at
// file scope.
static void registrarRecursosDaJanela()
{
    Q_INIT_RESOURCE(res);
}

// A click of "Atualizar Simulação" after the first one, as the user makes it: the window shown
// at its normal size with the "Casos" tab current; the click reads the panel, runs behind the
// progress dialog and refreshes the six pages, and the events it leaves (the repaint of the
// visible page) are processed before the clock stops.
namespace {

QPushButton* botaoDeExecutar(const WndPrincipal& janela)
{
    return janela.findChild<QPushButton*>(QStringLiteral("btAtualizacao"));
}

struct JanelaPronta {
    std::unique_ptr<WndPrincipal> janela;
    std::shared_ptr<bool> falhou = std::make_shared<bool>(false); // a warning was shown
};

JanelaPronta janelaComResultados(int dias)
{
    registrarRecursosDaJanela();
    JanelaPronta pronta;
    pronta.janela = std::make_unique<WndPrincipal>();
    WndPrincipal& janela = *pronta.janela;
    janela.dialogos().warning
        = [falhou = pronta.falhou](QWidget*, const QString&, const QString&) { *falhou = true; };
    janela.findChild<QLineEdit*>(QStringLiteral("edTempoTotalSimulacao"))
        ->setText(QString::number(dias));
    janela.show();
    QApplication::processEvents();
    botaoDeExecutar(janela)->click();
    QApplication::processEvents();
    return pronta;
}

// Watches a click from outside: when the run's progress dialog hides itself (the run has
// reached 100 %), and what gets painted meanwhile, to show where the time of the click goes.
class ObservadorDoClique : public QObject {
public:
    QElapsedTimer relogio;
    qint64 fimDaExecucao = 0;
    int pinturasDoDialogo = 0;
    int pinturasDaJanela = 0;

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (!objeto->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(objeto);
        const bool doDialogo = qobject_cast<QProgressDialog*>(widget->window()) != nullptr;
        if (evento->type() == QEvent::Paint)
            ++(doDialogo ? pinturasDoDialogo : pinturasDaJanela);
        else if (evento->type() == QEvent::Hide && qobject_cast<QProgressDialog*>(widget)
            && fimDaExecucao == 0)
            fimDaExecucao = relogio.nsecsElapsed();
        return false;
    }
};

void BM_RunClick(benchmark::State& state)
{
    const int dias = static_cast<int>(state.range(0));
    JanelaPronta pronta = janelaComResultados(dias);
    WndPrincipal& janela = *pronta.janela;
    ObservadorDoClique observador;
    qApp->installEventFilter(&observador);
    double execucao = 0, paginas = 0, depois = 0;
    for (auto _ : state) {
        observador.fimDaExecucao = 0;
        observador.relogio.start();
        botaoDeExecutar(janela)->click();
        const qint64 clique = observador.relogio.nsecsElapsed();
        QApplication::processEvents();
        const qint64 total = observador.relogio.nsecsElapsed();
        execucao += observador.fimDaExecucao * 1e-6;
        paginas += (clique - observador.fimDaExecucao) * 1e-6;
        depois += (total - clique) * 1e-6;
    }
    qApp->removeEventFilter(&observador);
    if (*pronta.falhou
        || janela.findChild<QTabWidget*>(QStringLiteral("tabVisualizacao"))->count() != 6
        || !janela.estudo().execucao() || janela.estudo().execucao()->parametros.dias != dias)
        state.SkipWithError("a execução falhou");
    const double n = double(state.iterations());
    state.counters["amostras"] = double(janela.estudo().execucao()->resultados.amostras());
    // Panel reading, dialog and run, up to the dialog hiding itself at 100 %.
    state.counters["execucao_ms"] = execucao / n;
    // The refresh of the six pages, after the run.
    state.counters["paginas_ms"] = paginas / n;
    // Events left for the event loop once the slot has returned.
    state.counters["eventos_depois_ms"] = depois / n;
    state.counters["pinturas_dialogo"] = observador.pinturasDoDialogo / n;
    state.counters["pinturas_janela"] = observador.pinturasDaJanela / n;
}
BENCHMARK(BM_RunClick)->Arg(80)->Arg(9999)->Unit(benchmark::kMillisecond);

} // namespace
