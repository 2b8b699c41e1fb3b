// Uncertainty bands through the real window: the dialog and its refusals, the ensemble behind
// its progress dialog, cancelling, the pages, table and dock while bands are on, recomputing
// on "Atualizar Simulação", "Remover incerteza" and the percentile exports.
#include "apoiojanela.h"
#include "canvas.h"
#include "dialogoincerteza.h"
#include "eixos.h"
#include "faixa.h"
#include "grupos.h"
#include "leitura.h"
#include "linha.h"
#include "pagegraph.h"
#include "pagegraphbars.h"
#include "pagetable.h"
#include "resumoincerteza.h"
#include "tablemodel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <qwt_plot.h>

namespace {

// R0 from 2.0 to 2.5 around the panel's 2.25.
PedidoIncerteza pedidoR0(int sorteios = 40)
{
    // The base parameters stay at their defaults. With the fixed seed, two calls with the same
    // count describe the same ensemble, which atualizarRecalcula relies on when it runs one copy
    // in the window and another by itself.
    PedidoIncerteza pedido;
    pedido.faixas = { { "r0", 2.0, 2.5 } };
    pedido.sorteios = sorteios;
    pedido.semente = 7;
    return pedido;
}

// Where each row's widgets, the draws, the seed and the buttons are in the dialog.
QList<QRect> lugaresDasLinhas(const DialogoIncerteza& dialogo)
{
    // Three rectangles per row come first, then the draws, the seed and the buttons, in the same
    // order on each call, so two lists can be compared item by item. The error label is left out
    // because its own text is what changes between the two calls.
    QList<QRect> lugares;
    for (const auto& l : dialogo.linhas())
        for (const QWidget* w :
            std::initializer_list<const QWidget*> { l.marcada, l.minimo, l.maximo })
            lugares << w->geometry();
    for (const QWidget* w : std::initializer_list<const QWidget*> {
             dialogo.sbSorteios, dialogo.edSemente, dialogo.bbIncerteza })
        lugares << w->geometry();
    return lugares;
}

// Clicks "Cancelar" on the ensemble's progress dialog as soon as it is shown.
class Cancelador : public QObject {
public:
    // Build it before starting the ensemble: executarComIncerteza() returns only when the run has
    // ended, so the click has to come from a timer that fires while events are processed during
    // the run.
    explicit Cancelador(QWidget* janela)
        : _janela(janela)
    {
        connect(&_relogio, &QTimer::timeout, this, [this] {
            for (QProgressDialog* d : _janela->findChildren<QProgressDialog*>()) {
                // A dialog can exist before it is shown, so only a visible one with this title
                // counts.
                if (d->isVisible() && d->windowTitle() == QLatin1String("Incerteza")) {
                    // The label and maximum are copied before the click, because the progress
                    // dialog is gone by the time the test reads them.
                    rotulo = d->labelText();
                    maximo = d->maximum();
                    for (QPushButton* botao : d->findChildren<QPushButton*>())
                        if (botao->text() == QLatin1String("Cancelar"))
                            botao->click();
                    // One click is enough. Until a matching dialog turns up, the timer keeps
                    // polling.
                    _relogio.stop();
                }
            }
        });
        _relogio.start(5);
    }
    QString rotulo;
    // Stays 0 if no progress dialog was ever seen, so comparing it with the number of draws also
    // proves that the dialog appeared.
    int maximo = 0;

private:
    // Not owned, and read on each tick, so the window must outlive this object. In the test this
    // is a local, destroyed before cleanup() drops the window.
    QWidget* _janela;
    QTimer _relogio;
};

} // namespace

class TesteIncerteza : public QObject {
    Q_OBJECT

    std::unique_ptr<WndPrincipal> janela;
    // Collects the warnings in avisos and supplies nomeArquivo to the export actions.
    DialogosDeTeste dialogos;

    QList<PageGraph*> graficos() const
    {
        // Kept in tab order, so front() is the first graph page; removerVoltaAExecucaoUnica
        // expects that one to plot "Casos".
        QList<PageGraph*> lista;
        for (int i = 0; i < abas(*janela)->count(); ++i)
            if (auto* g = qobject_cast<PageGraph*>(abas(*janela)->widget(i)))
                lista << g;
        return lista;
    }
    template <typename Pagina> Pagina* pagina() const
    {
        // Gives the first tab of the requested type, or null when no tab has it.
        for (int i = 0; i < abas(*janela)->count(); ++i)
            if (auto* p = qobject_cast<Pagina*>(abas(*janela)->widget(i)))
                return p;
        return nullptr;
    }

    // Every page, the dock and the action show the bands `faixas` (or none).
    void esperarFaixas(const std::shared_ptr<const ResultadoIncerteza>& faixas)
    {
        // The count is checked first because the loop below would pass on an empty list. A failed
        // check here returns from this helper only: the test is marked as failed, but its caller
        // carries on.
        QCOMPARE(graficos().size(), 4);
        for (PageGraph* g : graficos()) {
            // Shared pointers compare by address, so each page must hold the very object passed
            // in, not an equal copy.
            QCOMPARE(g->faixas(), faixas);
            QCOMPARE(g->eixos()->faixas().size(), std::size_t(faixas ? 2 : 0));
            // With bands a graph has two lines and two bands; a single run leaves one line, no
            // band and no legend.
            QCOMPARE(g->eixos()->linhas().size(), std::size_t(faixas ? 2 : 1));
            QCOMPARE(bool(g->canvas()->figura()->legend()), bool(faixas));
        }
        QCOMPARE(pagina<PageGraphBars>()->faixas(), faixas);
        QCOMPARE(pagina<PageTable>()->tableModel()->columnCount(), faixas ? 12 : 6);
        // A widget counts as visible only when its parents are shown too, so this depends on
        // init() having shown the window.
        QCOMPARE(janela->resumoIncerteza()->isVisible(), bool(faixas));
        QCOMPARE(acaoDe(*janela, "actionRemoverIncerteza")->isEnabled(), bool(faixas));
    }

private slots:
    void init()
    {
        janela = std::make_unique<WndPrincipal>();
        // Reset before installing, so that warnings and the file name from the previous case do
        // not leak into this one. The window must already exist, since the replacements are
        // installed on it.
        dialogos = DialogosDeTeste {};
        dialogos.instalar(*janela);
        QVERIFY(mostrarJanela(*janela));
    }
    void cleanup() { janela.reset(); }

    void recusasDoDialogo_data()
    {
        // The expected message is matched as a prefix, so a row may give just the opening of a
        // long text.
        QTest::addColumn<QString>("linha"); // the row's short name, or "" for none
        QTest::addColumn<QString>("minimo");
        QTest::addColumn<QString>("maximo");
        QTest::addColumn<int>("dias");
        QTest::addColumn<int>("sorteios");
        QTest::addColumn<QString>("semente");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("nenhuma faixa") << ""
                                       << ""
                                       << "" << 80 << 500 << "1"
                                       << "Marque ao menos um parâmetro";
        QTest::newRow("mínimo não numérico")
            << "r0"
            << "dois"
            << "2.5" << 80 << 500 << "1"
            << "O mínimo de \"Índice de reprodução basal\" não é um número válido.";
        QTest::newRow("máximo vazio") << "tempo-infeccao"
                                      << "5"
                                      << "" << 80 << 500 << "1"
                                      << "O máximo de \"Tempo de infecção\" não é um número";
        // 2.25 is not between 2.5 and 2.0 either, so this row also fixes that the order of the
        // ends is reported ahead of the missing panel value.
        QTest::newRow("mínimo acima do máximo")
            << "r0"
            << "2.5"
            << "2.0" << 80 << 500 << "1"
            << "Na faixa de incerteza de \"Índice de reprodução basal\", o mínimo (2.5) é maior";
        // The range is valid in itself, 2.3 being below 2.5, but the panel's 2.25 falls just under
        // it.
        QTest::newRow("faixa sem o valor do painel")
            << "r0"
            << "2.3"
            << "2.5" << 80 << 500 << "1"
            << "A faixa de incerteza de \"Índice de reprodução basal\" (2.3 a 2.5) não contém o "
               "valor do cenário (2.25).";
        // The panel shows 1.2 for this parameter, below the minimum of 2. The message quotes the
        // ends as typed, in percent.
        QTest::newRow("percentual sem o valor do painel")
            << "controle"
            << "2"
            << "5" << 80 << 500 << "1"
            << "A faixa de incerteza de \"Circulação de controle\" (2 a 5) não contém";
        QTest::newRow("dia com fração")
            << "inicio-controle"
            << "20.5"
            << "30" << 80 << 500 << "1"
            << "A faixa de incerteza de \"Início do controle\" aceita só números inteiros.";
        // 2 to 150 does contain 2.25, so the parameter's upper limit is the only reason left to
        // refuse it.
        QTest::newRow("índice acima do limite")
            << "r0"
            << "2"
            << "150" << 80 << 500 << "1"
            << "Na faixa de incerteza de \"Índice de reprodução basal\", o máximo (150) não é "
               "aceito: O índice de reprodução basal deve estar entre 0 e 99.999.";
        // Zero is refused although the text names it as the lower end; the smallest value tried in
        // limitesAceitosNoDialogo is 0.01.
        QTest::newRow("tempo zero")
            << "tempo-infeccao"
            << "0"
            << "6" << 80 << 500 << "1"
            << "Na faixa de incerteza de \"Tempo de infecção\", o mínimo (0) não é aceito: O "
               "tempo de infecção deve estar entre 0 e 999.99.";
        QTest::newRow("percentual acima de 100")
            << "circulacao"
            << "90"
            << "100.1" << 80 << 500 << "1"
            << "Na faixa de incerteza de \"Percentual de circulação\", o máximo (100.1) não é "
               "aceito: O percentual de circulação deve estar entre 0 e 100.";
        // Each number is acceptable alone, and 100000 is the spin box's maximum, so it is not
        // clamped. Together they ask for 9999 x 100000, almost a thousand million values per
        // series, and it is the product that is refused.
        QTest::newRow("acima do limite de memória") << "r0"
                                                    << "2"
                                                    << "2.5" << 9999 << 100000 << "1"
                                                    << "Sorteios demais para 9999 dias";
        QTest::newRow("semente negativa") << "r0"
                                          << "2"
                                          << "2.5" << 80 << 500 << "-1"
                                          << "A semente deve ser um número inteiro de 0 a";
        // The text begins with a valid digit, so a reader that stopped at the first bad character
        // would take it as 1.
        QTest::newRow("semente com letras") << "r0"
                                            << "2"
                                            << "2.5" << 80 << 500 << "1a"
                                            << "A semente deve ser um número inteiro";
    }
    void recusasDoDialogo()
    {
        QFETCH(QString, linha);
        QFETCH(QString, minimo);
        QFETCH(QString, maximo);
        QFETCH(int, dias);
        QFETCH(int, sorteios);
        QFETCH(QString, semente);
        QFETCH(QString, mensagem);
        // The dialog checks each range against these parameters. All but the days stay at their
        // defaults, and the days matter to the memory limit.
        ParametrosExecucao base;
        base.dias = dias;
        DialogoIncerteza dialogo(base, std::nullopt, janela.get());
        // open() returns at once, unlike exec(), so the test can fill in the form and click the
        // button itself.
        dialogo.open();
        for (const auto& l : dialogo.linhas())
            if (linha == QLatin1String(l.nome)) {
                // The two ends can be edited only while their row is ticked.
                QVERIFY(!l.minimo->isEnabled());
                l.marcada->setChecked(true);
                QVERIFY(l.minimo->isEnabled() && l.maximo->isEnabled());
                l.minimo->setText(minimo);
                l.maximo->setText(maximo);
            }
        dialogo.sbSorteios->setValue(sorteios);
        dialogo.edSemente->setText(semente);
        // The layout is settled only once the window is exposed; positions taken earlier could
        // differ for reasons unrelated to the message.
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
        const auto lugares = lugaresDasLinhas(dialogo);
        const QSize tamanho = dialogo.size();
        dialogo.bbIncerteza->button(QDialogButtonBox::Ok)->click();
        QVERIFY(dialogo.isVisible());
        // Rejected is also the result of a dialog that has not finished, so it is the visibility
        // check above that tells a refusal from a closed dialog.
        QCOMPARE(dialogo.result(), int(QDialog::Rejected));
        QVERIFY(dialogo.lbErro->isVisible());
        QVERIFY2(dialogo.lbErro->text().startsWith(mensagem), qPrintable(dialogo.lbErro->text()));
        // The message had its room: nothing moved, and it shows whole.
        QCoreApplication::sendPostedEvents();
        // Layout changes travel as posted events, delivered by the call above. Without that call,
        // a shift caused by the message might not have happened yet and would go unnoticed.
        QCOMPARE(lugaresDasLinhas(dialogo), lugares);
        QCOMPARE(dialogo.size(), tamanho);
        // heightForWidth() is the height the wrapped text needs at the label's present width, so a
        // smaller label would cut the message.
        QVERIFY(
            dialogo.lbErro->height() >= dialogo.lbErro->heightForWidth(dialogo.lbErro->width()));
    }

    // Every row takes its parameter's limits as the ends of its range.
    void limitesAceitosNoDialogo_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("minimo");
        QTest::addColumn<QString>("maximo");
        QTest::newRow("índice") << "r0"
                                << "0.001"
                                << "99.999";
        QTest::newRow("tempo") << "tempo-infeccao"
                               << "0.01"
                               << "999.99";
        QTest::newRow("circulação") << "circulacao"
                                    << "0"
                                    << "100";
        QTest::newRow("controle") << "controle"
                                  << "0"
                                  << "100";
        QTest::newRow("início") << "inicio-controle"
                                << "0"
                                << "9999";
        QTest::newRow("efetivação") << "efetivacao"
                                    << "0"
                                    << "999";
    }
    void limitesAceitosNoDialogo()
    {
        QFETCH(QString, linha);
        QFETCH(QString, minimo);
        QFETCH(QString, maximo);
        // The dialog is never shown here: pedido() reads the fields directly and hands back either
        // a request or the reason for refusing.
        DialogoIncerteza dialogo(ParametrosExecucao {}, std::nullopt, janela.get());
        for (const auto& l : dialogo.linhas())
            if (linha == QLatin1String(l.nome)) {
                l.marcada->setChecked(true);
                l.minimo->setText(minimo);
                l.maximo->setText(maximo);
            }
        QString motivo;
        const auto pedido = dialogo.pedido(&motivo);
        QVERIFY2(pedido, qPrintable(motivo));
        QCOMPARE(pedido->faixas.size(), std::size_t(1));
        // The end stays in the unit typed: a maximum of 100 percent is stored as 100, not as 1.
        QCOMPARE(pedido->faixas[0].maximo, lerDecimal(maximo.toStdString()).value());
    }

    void dialogoAceitaEGuardaOPedido()
    {
        DialogoIncerteza dialogo(ParametrosExecucao {}, std::nullopt, janela.get());
        // Unchecked rows show the panel's values, in the panel's unit.
        QCOMPARE(dialogo.edMinIndRepBasal->text(), QString("2.25"));
        QCOMPARE(dialogo.edMaxP->text(), QString("1.2"));
        QCOMPARE(dialogo.sbSorteios->value(), 500);
        QCOMPARE(dialogo.sbSorteios->minimum(), 2);
        QCOMPARE(dialogo.sbSorteios->maximum(), 100000);
        QCOMPARE(dialogo.edSemente->text(), QString("1"));
        dialogo.open();
        dialogo.cbIndRepBasal->setChecked(true);
        // A decimal comma is accepted as well as a point; the request below holds 2.0.
        dialogo.edMinIndRepBasal->setText("2,0");
        dialogo.edMaxIndRepBasal->setText("2.5");
        dialogo.cbP->setChecked(true);
        dialogo.edMinP->setText("0.5");
        dialogo.edMaxP->setText("5");
        // The largest unsigned 64-bit value, 2^64 - 1. It would not fit a signed integer and would
        // be rounded by a double, so it shows that the seed keeps all its digits both ways.
        dialogo.edSemente->setText("18446744073709551615");
        dialogo.sbSorteios->setValue(300);
        dialogo.bbIncerteza->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        const PedidoIncerteza& aceito = dialogo.aceito();
        // Only ticked rows enter the request, in the order r0 then controle, which the indexes
        // below depend on.
        QCOMPARE(aceito.faixas.size(), std::size_t(2));
        QCOMPARE(aceito.faixas[0].nome, std::string("r0"));
        QCOMPARE(aceito.faixas[0].minimo, 2.0);
        QCOMPARE(aceito.faixas[1].nome, std::string("controle"));
        QCOMPARE(aceito.faixas[1].maximo, 5.0);
        QCOMPARE(aceito.sorteios, 300);
        QCOMPARE(aceito.semente, std::numeric_limits<std::uint64_t>::max());

        // Opened again, the form starts from that request.
        DialogoIncerteza outra(ParametrosExecucao {}, aceito, janela.get());
        QVERIFY(outra.cbIndRepBasal->isChecked() && outra.cbP->isChecked());
        QVERIFY(!outra.cbTempoInfeccao->isChecked());
        // The field is written from the stored number, not from the text typed before: "2,0" comes
        // back as "2".
        QCOMPARE(outra.edMinIndRepBasal->text(), QString("2"));
        QCOMPARE(outra.edMaxP->text(), QString("5"));
        QCOMPARE(outra.sbSorteios->value(), 300);
        QCOMPARE(outra.edSemente->text(), QString("18446744073709551615"));
    }

    // The button opens the dialog; its Executar runs the ensemble and the panel's run.
    void botaoAbreEExecuta()
    {
        bool aberto = false;
        // Queued before the click because click() does not return while the modal dialog is open;
        // the dialog's own event loop runs this function.
        QTimer::singleShot(0, this, [&] {
            auto* dialogo = qobject_cast<DialogoIncerteza*>(QApplication::activeModalWidget());
            QVERIFY(dialogo);
            aberto = true;
            dialogo->cbIndRepBasal->setChecked(true);
            dialogo->edMinIndRepBasal->setText("2.0");
            dialogo->edMaxIndRepBasal->setText("2.5");
            dialogo->sbSorteios->setValue(30);
            // Accepting closes the dialog and lets the blocked click() go on to the ensemble, so
            // everything is finished when it returns.
            dialogo->bbIncerteza->button(QDialogButtonBox::Ok)->click();
        });
        botao(*janela, "btIncerteza")->click();
        // A failed check inside the queued function leaves only that function, so this flag
        // confirms here that the right dialog was reached.
        QVERIFY(aberto);
        QVERIFY(dialogos.avisos.isEmpty());
        QVERIFY(janela->estudo().faixas());
        QCOMPARE(janela->estudo().faixas()->sorteios, 30);
        QVERIFY(parametrosDaExecucao(*janela));
        esperarFaixas(janela->estudo().faixas());
        // The dock's summary: median inside its 90 % interval.
        const QTableWidget* tabela = janela->resumoIncerteza()->tabela();
        QCOMPARE(tabela->verticalHeaderItem(0)->text(), QString("Pico de\ninfectados"));
        // The dock shows the median rounded to a whole number, so the expected text is rounded the
        // same way.
        QCOMPARE(tabela->item(0, 0)->text(),
            QString::number(std::lround(janela->estudo().faixas()->pico.mediana)));
        QVERIFY(janela->estudo().faixas()->pico.p5 <= janela->estudo().faixas()->pico.mediana);
        QVERIFY(janela->estudo().faixas()->pico.mediana <= janela->estudo().faixas()->pico.p95);
    }

    void panelInvalidoNaoAbreODialogo()
    {
        campo(*janela, "edConfirmados")->setText("999999");
        bool aberto = false;
        // If a dialog did open, closing it here lets trigger() return, so the test fails instead
        // of hanging.
        QTimer::singleShot(0, this, [&] {
            if (auto* d = QApplication::activeModalWidget()) {
                aberto = true;
                d->close();
            }
        });
        acaoDe(*janela, "actionIncerteza")->trigger();
        // With no modal loop the queued function has not run yet. It must run now, while the local
        // flag it captures by reference still exists.
        QCoreApplication::processEvents();
        QVERIFY(!aberto);
        QCOMPARE(dialogos.avisos.size(), 1);
        QVERIFY(!janela->estudo().faixas());
    }

    // The bands of the window are those of the request run alone, and "Atualizar Simulação"
    // makes them again from the panel's new values with the same ranges, draws and seed.
    void atualizarRecalcula()
    {
        QVERIFY(janela->executarComIncerteza(pedidoR0()));
        const auto primeiras = janela->estudo().faixas();
        PedidoIncerteza sozinho = pedidoR0();
        // The series are compared by content, since the two runs own separate objects. This one
        // uses a pool built with 1 and the later one a pool built with 3, so the results must not
        // depend on that number.
        QCOMPARE(*primeiras->casos.p50, *executarIncerteza(sozinho, PoolTrabalho(1))->casos.p50);

        campo(*janela, "edTempoInfeccao")->setText("6.0");
        botao(*janela, "btAtualizacao")->click();
        QVERIFY(dialogos.avisos.isEmpty());
        // A different address shows that new bands were made instead of the old ones being kept.
        QVERIFY(janela->estudo().faixas() != primeiras);
        QCOMPARE(janela->estudo().incerteza()->base.tInfeccao, 6.0);
        QCOMPARE(janela->estudo().incerteza()->sorteios, 40);
        sozinho.base.tInfeccao = 6.0;
        const auto esperado = executarIncerteza(sozinho, PoolTrabalho(3));
        QCOMPARE(*janela->estudo().faixas()->infectados.p95, *esperado->infectados.p95);
        // Guards the comparison above: had the new infection time no effect, stale bands could
        // match as well.
        QVERIFY(*janela->estudo().faixas()->infectados.p95 != *primeiras->infectados.p95);
        esperarFaixas(janela->estudo().faixas());
        QCOMPARE(parametrosDaExecucao(*janela)->tInfeccao, 6.0);
    }

    // A panel value outside its range: nothing runs, the user is told, all stays.
    void atualizarForaDaFaixaMantem()
    {
        QVERIFY(janela->executarComIncerteza(pedidoR0()));
        const auto faixas = janela->estudo().faixas();
        const auto casos = resultadosAtuais(*janela).casos;
        // 3.0 lies above the range of 2.0 to 2.5 that the stored request still carries.
        campo(*janela, "edIndRepBasal")->setText("3.0");
        botao(*janela, "btAtualizacao")->click();
        QCOMPARE(dialogos.avisos.size(), 1);
        QVERIFY(dialogos.avisos[0].texto.contains(
            "A faixa de incerteza de \"Índice de reprodução basal\" (2 a 2.5) não contém o valor "
            "do cenário (3.00)."));
        QVERIFY(dialogos.avisos[0].texto.contains("Os resultados anteriores foram mantidos"));
        // The same object is still held, so the bands were neither recomputed nor copied.
        QCOMPARE(janela->estudo().faixas(), faixas);
        QCOMPARE(resultadosAtuais(*janela).casos, casos);
        // The panel now reads 3.0, but the parameters kept with the results are those of the last
        // run that completed.
        QCOMPARE(parametrosDaExecucao(*janela)->indiceReproducaoBasal, 2.25);
        esperarFaixas(faixas);
    }

    void cancelarMantemOsResultados_data()
    {
        QTest::addColumn<bool>("comFaixas");
        QTest::newRow("sem faixas antes") << false;
        QTest::newRow("com faixas antes") << true;
    }
    void cancelarMantemOsResultados()
    {
        QFETCH(bool, comFaixas);
        // A plain run comes first so that both rows have results that cancelling could lose.
        botao(*janela, "btAtualizacao")->click();
        if (comFaixas)
            QVERIFY(janela->executarComIncerteza(pedidoR0()));
        const auto faixas = janela->estudo().faixas();
        const auto casos = resultadosAtuais(*janela).casos;
        const auto periodo = resultadosAtuais(*janela).periodo;
        const auto pedido = janela->estudo().incerteza();

        // Far more draws than run before the first look at the dialog.
        Cancelador cancelador(janela.get());
        // 2.3 stays inside the range but differs from the last run's 2.25, so the checks below can
        // tell the panel's text from the parameters of the results on show.
        campo(*janela, "edIndRepBasal")->setText("2.3");
        QStringList painel;
        for (const char* nome : camposDoPainel)
            painel << campo(*janela, nome)->text();
        PedidoIncerteza grande = pedidoR0(10000);
        // A cancelled ensemble is reported as false.
        QVERIFY(!janela->executarComIncerteza(grande));
        // The panel as the user left it, the pages as the last completed run drew them.
        for (int i = 0; i < painel.size(); ++i)
            QCOMPARE(campo(*janela, camposDoPainel[i])->text(), painel[i]);
        // The address of the data behind each line's x values must be that of the earlier period
        // series, so no page was redrawn from another run.
        for (PageGraph* g : graficos())
            QCOMPARE(g->linha()->x().dono.get(), static_cast<const void*>(periodo.get()));
        // Progress is counted in draws, so the maximum equals the number requested.
        QCOMPARE(cancelador.maximo, 10000);
        QVERIFY2(
            cancelador.rotulo.startsWith("Sorteios concluídos: "), qPrintable(cancelador.rotulo));
        QVERIFY(dialogos.avisos.isEmpty());
        // The progress dialog must be destroyed by now, not merely hidden.
        QVERIFY(janela->findChildren<QProgressDialog*>().isEmpty());
        QCOMPARE(janela->estudo().faixas(), faixas);
        QCOMPARE(resultadosAtuais(*janela).casos, casos);
        QCOMPARE(parametrosDaExecucao(*janela)->indiceReproducaoBasal, 2.25);
        // Presence is compared before the contents because there may have been no request. The
        // cancelled one, with its 10000 draws, must not take the place of the earlier state.
        QCOMPARE(bool(janela->estudo().incerteza()), bool(pedido));
        if (pedido)
            QCOMPARE(janela->estudo().incerteza()->sorteios, pedido->sorteios);
        esperarFaixas(faixas);
    }

    // Back to the single run: the pages as the panel's run alone draws them, and the next
    // "Atualizar Simulação" runs without bands.
    void removerVoltaAExecucaoUnica()
    {
        QVERIFY(janela->executarComIncerteza(pedidoR0()));
        esperarFaixas(janela->estudo().faixas());
        acaoDe(*janela, "actionRemoverIncerteza")->trigger();
        QVERIFY(!janela->estudo().faixas());
        QVERIFY(!janela->estudo().incerteza());
        esperarFaixas(nullptr);

        Simulacao sozinha;
        // The comparison holds only while these arguments match the values the panel starts with;
        // a change to those defaults has to be repeated here.
        const Resultados unica = sozinha.execute(80, 35, 1.4, 10, 0.25);
        const Linha* linha = graficos().front()->linha();
        QCOMPARE(linha->rotulo(), QString("Casos"));
        // Checked before the loop so that indexing cannot run past a shorter line.
        QCOMPARE(linha->tamanho(), unica.amostras());
        for (std::size_t i = 0; i < unica.amostras(); ++i)
            QCOMPARE(linha->y()[i], (*unica.casos)[i]);

        // A stored request would be run again by this button, so this shows that removing the
        // bands also dropped the request.
        botao(*janela, "btAtualizacao")->click();
        QVERIFY(dialogos.avisos.isEmpty());
        esperarFaixas(nullptr);
    }

    // Data exports of a run with bands write the percentile series; without, the run's own.
    void exportacaoDasFaixas()
    {
        // The folder and both exported files are deleted when this object goes out of scope.
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        QVERIFY(janela->executarComIncerteza(pedidoR0()));
        // Set before the action is triggered, because the replaced file dialog answers with this
        // name.
        dialogos.nomeArquivo = pasta.filePath("faixas.csv");
        acaoDe(*janela, "actionExportar_como_CSV")->trigger();
        QFile arquivo(dialogos.nomeArquivo);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = arquivo.readAll().split('\n');
        // 21 columns: the period, then five percentiles for each of four series.
        QCOMPARE(linhas.front(),
            QByteArray("periodo;casos_p5;casos_p25;casos_p50;casos_p75;casos_p95;"
                       "infectados_p5;infectados_p25;infectados_p50;infectados_p75;"
                       "infectados_p95;suscetiveis_p5;suscetiveis_p25;suscetiveis_p50;"
                       "suscetiveis_p75;suscetiveis_p95;circulacao_p5;circulacao_p25;"
                       "circulacao_p50;circulacao_p75;circulacao_p95"));
        // Splitting at line ends gives the header, one piece per period and an empty piece after
        // the final line end. Three periods would give 3 + 2 = 5 pieces.
        QCOMPARE(linhas.size(), int(janela->estudo().faixas()->periodo->size()) + 2);

        janela->removerIncerteza();
        // A second name keeps this export apart from the first file, which is still open.
        dialogos.nomeArquivo = pasta.filePath("unica.csv");
        acaoDe(*janela, "actionExportar_como_CSV")->trigger();
        QFile unica(dialogos.nomeArquivo);
        QVERIFY(unica.open(QIODevice::ReadOnly));
        QVERIFY(!unica.readLine().startsWith("periodo;casos_p5"));
        QVERIFY(dialogos.avisos.isEmpty());
    }
};

// Hands the test object over as a plain QObject, so the caller needs no declaration of the class.
// No window is built until init() runs.
std::unique_ptr<QObject> criarTesteIncerteza()
{
    return std::make_unique<TesteIncerteza>();
}

#include "test_incerteza.moc"
