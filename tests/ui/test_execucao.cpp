// The run button: the progress dialog, the six result tabs of the first run, the refresh of
// every page on later runs, and the runs that cannot start or do not finish.
#include "apoiojanela.h"
#include "barras.h"
#include "eixos.h"
#include "grupos.h"
#include "linha.h"
#include "pagegraph.h"
#include "pagegraphbars.h"
#include "pagegraphcasos.h"
#include "pagegraphcirculacao.h"
#include "pagegraphinfectados.h"
#include "pagegraphsuscetiveis.h"
#include "pagetable.h"
#include "simulacao.h"
#include "tablemodel.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>

namespace {

// Both the order in which the first run creates the tabs and the order in which later runs reload
// the pages.
const QStringList titulosEsperados
    = { "Casos", "Infectados", "Suscetíveis", "Circulação", "Tabela", "Barras" };

// Records each page's reload, by tab title, in the order they happen. A plot page announces
// its rescale, the table its change of layout; the bar page sets its scroll bar's range, which
// is narrowed again after every reload so that the next one shows as a change too.
class RegistroDeRecargas : public QObject {
public:
    // One title for each reload, so a page reloaded twice appears twice and a skipped one is
    // missing.
    QStringList ordem;

    // The tabs must exist already. Each title is tied to its page here, so the record does not
    // depend on where the tab stands.
    void observar(WndPrincipal& janela)
    {
        for (int i = 0; i < abas(janela)->count(); ++i) {
            QWidget* pagina = abas(janela)->widget(i);
            const QString titulo = abas(janela)->tabText(i);
            if (auto* grafico = qobject_cast<PageGraph*>(pagina)) {
                connect(grafico->eixos(), &Eixos::vistaRedefinida, this,
                    [this, titulo] { ordem << titulo; });
            } else if (auto* tabela = qobject_cast<PageTable*>(pagina)) {
                connect(tabela->tableModel(), &QAbstractItemModel::layoutChanged, this,
                    [this, titulo] { ordem << titulo; });
            } else if (auto* barras = qobject_cast<PageGraphBars*>(pagina)) {
                QScrollBar* rolagem = barras->scrollBar();
                // Narrowed before connecting too: the first run has already set the range, and
                // setting the same one again would emit nothing.
                estreitar(rolagem);
                connect(rolagem, &QScrollBar::rangeChanged, this, [this, titulo, rolagem] {
                    ordem << titulo;
                    estreitar(rolagem);
                });
            }
        }
    }

private:
    static void estreitar(QScrollBar* rolagem)
    {
        // Without the blocker, narrowing the range inside the rangeChanged handler would emit the
        // signal again and record the page twice.
        const QSignalBlocker bloqueio(rolagem);
        rolagem->setRange(0, 0);
    }
};

// The run the page shows now, told by the time grid it holds (compared by address).
const void* gradeDaPagina(QWidget* pagina)
{
    // The line's x values refer to the run's time grid; its address tells one run from another
    // even when the numbers are equal.
    if (auto* grafico = qobject_cast<PageGraph*>(pagina))
        return grafico->linha()->x().dono.get();
    // The table and the bar page give null; verificarPaginasAtuais() checks those two by their
    // contents.
    return nullptr;
}

} // namespace

// Most tests press the run button and then check the whole window through the helpers. A failed
// check inside a helper leaves only the helper, so the test goes on, marked as failed.
class TesteExecucao : public QObject {
    Q_OBJECT

    std::unique_ptr<WndPrincipal> janela;
    // Collects the warnings in place of message boxes, which would stop the test waiting for an
    // answer.
    DialogosDeTeste dialogos;

    // Returns when the run is over, finished or refused, so the checks can follow directly.
    void clicar() { botao(*janela, "btAtualizacao")->click(); }

    // Each page shows the simulation's current series of `amostras` samples.
    void verificarPaginasAtuais(int amostras)
    {
        // The tests expect 321 samples for 80 days and 1 for 0 days, which fits four a day and one
        // at the start: 4 x 80 + 1 = 321.
        const Resultados r = resultadosAtuais(*janela);
        QCOMPARE(int(r.amostras()), amostras);
        for (int i = 0; i < abas(*janela)->count(); ++i) {
            QWidget* pagina = abas(*janela)->widget(i);
            const QByteArray titulo = abas(*janela)->tabText(i).toUtf8();
            // Every page holds the run and what it used; each draws it its own way.
            const auto* mostrada = qobject_cast<const PaginaResultados*>(pagina);
            // The macros that take a message are used so that a failure names the tab it came
            // from.
            QVERIFY2(mostrada, titulo);
            // Compares the handle to the time grid, not its numbers: a page still holding an
            // earlier run with the same values would fail.
            QVERIFY2(mostrada->resultados().periodo == r.periodo, titulo);
            QVERIFY2(mostrada->parametros() == janela->estudo().execucao()->parametros, titulo);
            if (auto* grafico = qobject_cast<PageGraph*>(pagina)) {
                QVERIFY2(gradeDaPagina(pagina) == r.periodo.get(), titulo);
                QCOMPARE(int(grafico->linha()->tamanho()), amostras);
            } else if (auto* tabela = qobject_cast<PageTable*>(pagina)) {
                QCOMPARE(tabela->tableModel()->rowCount(), amostras);
                // The last row is compared with the last value of the series, as a table left with
                // old rows would differ there.
                QCOMPARE(tabela->tableModel()->valor(amostras - 1, 1), r.casos->back());
            } else if (auto* barras = qobject_cast<PageGraphBars*>(pagina)) {
                // A reload takes the bar page to day 0, wherever it stood before.
                QCOMPARE(barras->dia(), 0);
                const double habitantes = parametrosDaExecucao(*janela)->habitantes;
                // The bars show fractions of the population: row 0 of the result, the first
                // sample, divided by the number of inhabitants.
                for (int k = 0; k < 3; ++k)
                    QCOMPARE(barras->barras()->altura(k), (*r.result)(0, k) / habitantes);
            } else {
                // A new kind of page must get a branch of its own here, or every test that calls
                // this fails.
                QFAIL("página de tipo desconhecido");
            }
        }
    }

    // The window before any run, and also after a first run that was refused or failed: no tabs,
    // nothing to export.
    void verificarEstadoInicial()
    {
        QCOMPARE(abas(*janela)->count(), 0);
        for (QAction* acao : acoesDeExportacao(*janela))
            QVERIFY2(!acao->isEnabled(), qPrintable(acao->objectName()));
    }

    void verificarPrimeiraExecucao()
    {
        // The titles are compared first, so the accesses by index below find six tabs.
        QCOMPARE(titulosDasAbas(*janela), titulosEsperados);
        // The local name hides the function, hence the :: in the call.
        auto* abas = ::abas(*janela);
        QVERIFY(qobject_cast<PageGraphCasos*>(abas->widget(0)));
        QVERIFY(qobject_cast<PageGraphInfectados*>(abas->widget(1)));
        QVERIFY(qobject_cast<PageGraphSuscetiveis*>(abas->widget(2)));
        QVERIFY(qobject_cast<PageGraphCirculacao*>(abas->widget(3)));
        QVERIFY(qobject_cast<PageTable*>(abas->widget(4)));
        QVERIFY(qobject_cast<PageGraphBars*>(abas->widget(5)));
        QCOMPARE(abas->currentIndex(), 0);
        for (QAction* acao : acoesDeExportacao(*janela))
            QVERIFY2(acao->isEnabled(), qPrintable(acao->objectName()));
        // Each run's dialog is gone with the run.
        QVERIFY(janela->findChildren<QProgressDialog*>().isEmpty());
    }

private slots:
    // A new window and an empty list of warnings for every test, so a test's first click is a
    // first run.
    void init()
    {
        janela = std::make_unique<WndPrincipal>();
        dialogos = DialogosDeTeste {};
        dialogos.instalar(*janela);
        QVERIFY(mostrarJanela(*janela));
    }
    void cleanup() { janela.reset(); }

    void primeiraExecucaoCriaAsSeisAbas()
    {
        verificarEstadoInicial();
        clicar();
        QVERIFY(dialogos.avisos.isEmpty());
        verificarPrimeiraExecucao();
        verificarPaginasAtuais(321);
        // Every page lives inside the main window, none as a window of its own.
        for (int i = 0; i < 6; ++i)
            QVERIFY(abas(*janela)->widget(i)->window() == janela.get());
    }

    void dialogoDeProgresso()
    {
        // The first change of value lets timers fire, so this looks at the dialog during the
        // run, then presses its button.
        bool visto = false;
        // The reference to visto is valid because the timer fires while clicar() has not yet
        // returned.
        QTimer::singleShot(0, this, [this, &visto] {
            const auto dialogos = janela->findChildren<QProgressDialog*>();
            // A failed check in here leaves only the lambda; visto is then still false, and the
            // test stops after the run.
            QCOMPARE(dialogos.size(), 1);
            QProgressDialog* d = dialogos.front();
            visto = true;
            QCOMPARE(d->parentWidget(), janela.get());
            QCOMPARE(d->labelText(), QString("Processando simulação..."));
            QCOMPARE(d->minimum(), 0);
            QCOMPARE(d->maximum(), 100);
            QCOMPARE(d->minimumDuration(), 1000);
            // A modal QProgressDialog processes events when its value is set, which is what lets
            // this timer fire in the middle of a run.
            QCOMPARE(d->windowModality(), Qt::WindowModal);
            QVERIFY(d->autoReset());
            QVERIFY(d->autoClose());
            QVERIFY(d->isVisible());
            const auto botoes = d->findChildren<QPushButton*>();
            QCOMPARE(botoes.size(), 1);
            QCOMPARE(botoes.front()->text(), QString("Aguarde"));
            // "Aguarde" neither stops nor shortens the run.
            botoes.front()->click();
        });
        clicar();
        // Tells a dialog that was checked from one that never appeared, in which case none of the
        // checks above would have run.
        QVERIFY(visto);
        verificarPrimeiraExecucao();
        // All 321 samples are there although the button was pressed during the run.
        verificarPaginasAtuais(321);
    }

    void segundaExecucaoRecarregaCadaPagina_data()
    {
        // ordemDasAbas is the order the tabs are dragged into, and abaAtual the one left in front
        // before the second run.
        QTest::addColumn<QStringList>("ordemDasAbas");
        QTest::addColumn<QString>("abaAtual");
        QTest::newRow("abas no lugar") << titulosEsperados << "Casos";
        QTest::newRow("barras arrastada para o início") << QStringList { "Barras", "Casos",
            "Infectados", "Suscetíveis", "Circulação", "Tabela" }
                                                        << "Tabela";
        QTest::newRow("ordem invertida") << QStringList { "Barras", "Tabela", "Circulação",
            "Suscetíveis", "Infectados", "Casos" }
                                         << "Barras";
        QTest::newRow("misturadas") << QStringList { "Suscetíveis", "Tabela", "Casos", "Barras",
            "Infectados", "Circulação" }
                                    << "Infectados";
    }

    void segundaExecucaoRecarregaCadaPagina()
    {
        QFETCH(QStringList, ordemDasAbas);
        QFETCH(QString, abaAtual);
        clicar();
        // Kept to show afterwards that the second run made a new time grid, although nothing in
        // the panel changed.
        const Resultados primeira = resultadosAtuais(*janela);
        reordenarAbas(*janela, ordemDasAbas);
        QCOMPARE(titulosDasAbas(*janela), ordemDasAbas);
        abas(*janela)->setCurrentIndex(indiceDaAba(*janela, abaAtual));
        // The page is remembered, not its index, so the check below is about the page itself.
        QWidget* atual = abas(*janela)->currentWidget();

        RegistroDeRecargas registro;
        // Attached after the first run and the reordering, so that only the reloads of the second
        // run are recorded.
        registro.observar(*janela);
        clicar();

        QVERIFY(dialogos.avisos.isEmpty());
        // The pages reload in the order of their creation, wherever the tabs stand: with the tabs
        // inverted, "Barras" comes first on screen and is still reloaded last.
        QCOMPARE(registro.ordem, titulosEsperados);
        QCOMPARE(titulosDasAbas(*janela), ordemDasAbas);
        // The page in front stays in front, and the user's order of the tabs is kept.
        QCOMPARE(abas(*janela)->currentWidget(), atual);
        QVERIFY(resultadosAtuais(*janela).periodo != primeira.periodo);
        verificarPaginasAtuais(321);
        QVERIFY(janela->findChildren<QProgressDialog*>().isEmpty());
    }

    // The shortest run allowed: zero is a valid duration, not an empty field, and gives the
    // starting sample alone.
    void zeroDiasDaUmaAmostra()
    {
        campo(*janela, "edTempoTotalSimulacao")->setText("0");
        clicar();
        QVERIFY(dialogos.avisos.isEmpty());
        QCOMPARE(janela->estudo().parametros().dias, 0);
        verificarPrimeiraExecucao();
        verificarPaginasAtuais(1);
        auto* barras = qobject_cast<PageGraphBars*>(abas(*janela)->widget(5));
        // With one sample there is no other day to scroll to.
        QCOMPARE(barras->scrollBar()->maximum(), 0);
        auto* tabela = qobject_cast<PageTable*>(abas(*janela)->widget(4));
        QCOMPARE(tabela->tableModel()->headerData(0, Qt::Vertical).toString(), QString("  0.00"));
    }

    // texto is what goes back into the field named by nome, so that the second click can run.
    void campoVazioNaoExecuta_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("texto");
        QTest::newRow("habitantes") << "edHabitantes"
                                    << "211000";
        QTest::newRow("tempo de simulação") << "edTempoTotalSimulacao"
                                            << "80";
        QTest::newRow("tempo de efetivação, o último") << "edDt"
                                                       << "5";
    }

    void campoVazioNaoExecuta()
    {
        QFETCH(QString, nome);
        QFETCH(QString, texto);
        QLineEdit* c = campo(*janela, nome.toLatin1().constData());
        QVERIFY(c);
        c->setText(QString());
        bool houveDialogo = false;
        // Set before the click. If a run began, its dialog would let the timer fire while it was
        // open, and houveDialogo would become true.
        QTimer::singleShot(0, this, [this, &houveDialogo] {
            houveDialogo = !janela->findChildren<QProgressDialog*>().isEmpty();
        });
        clicar();
        QCOMPARE(dialogos.avisos.size(), 1);
        QCOMPARE(dialogos.avisos.front().parent, janela.get());
        QVERIFY(!dialogos.avisos.front().texto.isEmpty());
        QVERIFY(resultadosAtuais(*janela).amostras() == 0);
        verificarEstadoInicial();
        // Lets the timer fire in the expected case, where no run has processed any events; it must
        // fire before houveDialogo goes out of scope.
        QApplication::processEvents();
        QVERIFY(!houveDialogo);

        // Filled in again, the next click is a first run.
        c->setText(texto);
        clicar();
        // Still the one warning of the first click; the second added none.
        QCOMPARE(dialogos.avisos.size(), 1);
        verificarPrimeiraExecucao();
        verificarPaginasAtuais(321);
    }

    // A failure must leave things as they were, and that means different things with and without
    // an earlier run.
    void execucaoQueFalha_data()
    {
        QTest::addColumn<bool>("houveExecucaoAntes");
        QTest::newRow("na primeira execução") << false;
        QTest::newRow("depois de uma execução") << true;
    }

    void execucaoQueFalha()
    {
        QFETCH(bool, houveExecucaoAntes);
        if (houveExecucaoAntes) {
            clicar();
            verificarPrimeiraExecucao();
        }
        // Holds no samples when there was no earlier run; the failed run must leave exactly this
        // behind.
        const Resultados antes = resultadosAtuais(*janela);
        // One address for each tab, in tab order, and an empty list when there are no tabs yet.
        QList<const void*> grades;
        for (int i = 0; i < abas(*janela)->count(); ++i)
            grades << gradeDaPagina(abas(*janela)->widget(i));

        parametrosQueFalham(*janela);
        // The panel accepts these values and they reach the study, as the next three checks show,
        // so the failure comes from the integration and not from reading the fields.
        QVERIFY(!janela->lerPainel());
        QCOMPARE(janela->estudo().parametros().circulacao, 0.0);
        QCOMPARE(janela->estudo().parametros().tInfeccao, 0.01);
        QCOMPARE(janela->estudo().parametros().indiceReproducaoBasal, 99.999);

        // True at first, so the check after the click also fails if no warning was given.
        bool progressoVisivelNoAviso = true;
        // Replaces the warning handler set in init(), so it has to fill dialogos.avisos itself for
        // the checks below.
        janela->dialogos().warning
            = [this, &progressoVisivelNoAviso](QWidget* p, const QString& t, const QString& x) {
                  // Cleared and then set again by any dialog still visible: the progress box must
                  // be out of the way when the warning appears.
                  progressoVisivelNoAviso = false;
                  for (QProgressDialog* d : janela->findChildren<QProgressDialog*>())
                      progressoVisivelNoAviso |= d->isVisible();
                  dialogos.avisos << ChamadaDialogo { p, t, x, {} };
              };
        clicar();

        QCOMPARE(dialogos.avisos.size(), 1);
        QCOMPARE(dialogos.avisos.front().parent, janela.get());
        QVERIFY2(dialogos.avisos.front().texto.contains("A integração numérica falhou"),
            qPrintable(dialogos.avisos.front().texto));
        QVERIFY(!progressoVisivelNoAviso);
        QVERIFY(janela->findChildren<QProgressDialog*>().isEmpty());
        // The same time grid as before: a failed run does not replace the results of the one
        // before it.
        QCOMPARE(resultadosAtuais(*janela).periodo, antes.periodo);
        // Without an earlier run there are no pages to compare, and the window must look as if it
        // had never run.
        if (!houveExecucaoAntes) {
            verificarEstadoInicial();
            return;
        }
        QCOMPARE(titulosDasAbas(*janela), titulosEsperados);
        for (QAction* acao : acoesDeExportacao(*janela))
            QVERIFY(acao->isEnabled());
        // The plot pages still draw the earlier run's grid.
        for (int i = 0; i < abas(*janela)->count(); ++i)
            QCOMPARE(gradeDaPagina(abas(*janela)->widget(i)), grades[i]);
        verificarPaginasAtuais(321);

        // The program goes on: with sound values the next click refreshes the pages.
        campo(*janela, "edPercentualCirculacao")->setText("100.0");
        campo(*janela, "edTempoInfeccao")->setText("5.5");
        campo(*janela, "edIndRepBasal")->setText("2.25");
        clicar();
        QCOMPARE(dialogos.avisos.size(), 1);
        // A new grid this time, so the click really ran and did not just keep the old results.
        QVERIFY(resultadosAtuais(*janela).periodo != antes.periodo);
        verificarPaginasAtuais(321);
    }
};

// Gives the caller a test object of its own, typed as QObject because the class stays in this
// file.
std::unique_ptr<QObject> criarTesteExecucao()
{
    return std::make_unique<TesteExecucao>();
}

#include "test_execucao.moc"
