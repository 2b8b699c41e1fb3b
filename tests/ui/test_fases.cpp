// Plans in phases through real widgets: the editor "Fases do controle..." (the panel's phase 1
// greyed at the top, adding and removing phases, the masks' decimal comma, its refusals), and
// the window around it (the panel's "Controle" title, the run, the circulation page's plan, the
// comparison's last column, the scenario file and the quit question).
#include "apoiojanela.h"
#include "dialogofases.h"
#include "figuracurva.h"
#include "grupos.h"
#include "leitura.h"
#include "linha.h"
#include "modelocomparacao.h"
#include "pagecomparacao.h"
#include "pagegraphcirculacao.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The editor's table, found by object name; row 0 is the panel's phase and each later row is an
// added one.
QTableWidget* tabela(const DialogoFases& d)
{
    return filho<QTableWidget>(d, "twFases");
}

// The line edit of an added phase: column 0 is the start, 1 the circulation, 2 the days to take
// effect. Row 0 holds plain items without widgets, so it gives nullptr there.
QLineEdit* celula(const DialogoFases& d, int linha, int coluna)
{
    return qobject_cast<QLineEdit*>(tabela(d)->cellWidget(linha, coluna));
}

// Types `texto` into a cell as a user does: the field emptied, then key by key.
void digitar(QLineEdit* campo, const QString& texto)
{
    // Real key events are sent, instead of setText, so that the input mask and the decimal comma
    // are exercised. home() puts the cursor on the mask's first position, from which the keys fill
    // it. With an empty text the field simply stays empty, which the "campo vazio" row relies on.
    campo->setFocus();
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Backspace);
    campo->home(false);
    QTest::keyClicks(campo, texto);
}

// Fills the editor's last row.
void preencher(
    DialogoFases& d, const QString& inicio, const QString& circulacao, const QString& efetivacao)
{
    // The caller clicks "btAdicionarFase" first: the new row is the last one, and without it the
    // last row would be phase 1, which has no line edits.
    const int linha = tabela(d)->rowCount() - 1;
    digitar(celula(d, linha, 0), inicio);
    digitar(celula(d, linha, 1), circulacao);
    digitar(celula(d, linha, 2), efetivacao);
}

// Answers the next "Fases do controle..." of the window with `preencher` and "OK".
void responderEditor(std::function<void(DialogoFases&)> preencher)
{
    // Must be called before the action is triggered. The editor holds up the caller while it is
    // open, so the answer is queued as a zero timer that fires inside the editor's own event loop.
    // The callback is captured by copy because this function has returned by then.
    QTimer::singleShot(0, [preencher] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<DialogoFases*>(w); d && d->isVisible()) {
                preencher(*d);
                d->accept();
                // accept() leaves the editor open when it refuses the plan. Rejecting it then lets
                // the trigger() call return; otherwise the test would wait for ever.
                if (d->isVisible())
                    d->reject();
                return;
            }
    });
}

} // namespace

// The slots keep no shared state: each builds its own editor or window, the simpler ones testing
// DialogoFases alone and the others going through the window's action.
class TesteFases : public QObject {
    Q_OBJECT

private slots:
    void primeiraFaseEhOPainelEmCinza()
    {
        // Only the controlled circulation is set here. The 28 and the 5 expected in row 0 are the
        // defaults of ParametrosExecucao for the start and the days to take effect.
        ParametrosExecucao p;
        p.controle = *lerDecimal("30", 2);
        p.fases = { { 90, *lerDecimal("60", 2), 7 } };
        DialogoFases d(p);
        QTableWidget* t = tabela(d);
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(t->columnCount(), 3);
        QCOMPARE(t->horizontalHeaderItem(0)->text(), QString("Início"));
        QCOMPARE(t->horizontalHeaderItem(1)->text(), QString("Circulação (%)"));
        QCOMPARE(t->horizontalHeaderItem(2)->text(), QString("Efetivação (dias)"));
        QCOMPARE(t->item(0, 0)->text(), QString("28"));
        QCOMPARE(t->item(0, 1)->text(), QString("30.0"));
        QCOMPARE(t->item(0, 2)->text(), QString("5"));
        // Phase 1 can be changed only in the panel, so its cells are disabled items and carry no
        // edit widget.
        for (int c = 0; c < 3; ++c) {
            QVERIFY(!(t->item(0, c)->flags() & Qt::ItemIsEnabled));
            QVERIFY(!t->cellWidget(0, c));
        }
        QCOMPARE(celula(d, 1, 0)->text(), QString("90"));
        QCOMPARE(celula(d, 1, 1)->text(), QString("60.0"));
        QCOMPARE(celula(d, 1, 1)->inputMask(), QString("000.0"));
        QCOMPARE(celula(d, 1, 2)->text(), QString("7"));
    }

    void adicionarERemoverAte20Fases()
    {
        DialogoFases d(ParametrosExecucao {});
        d.show();
        QPushButton* adicionar = filho<QPushButton>(d, "btAdicionarFase");
        QPushButton* remover = filho<QPushButton>(d, "btRemoverFase");
        // With only the panel's phase in the table there is nothing to remove.
        QVERIFY(!remover->isEnabled());
        // The limit of 20 counts phase 1, so 19 clicks add a row; the button is then disabled, and
        // click() on a disabled button does nothing for the other six.
        for (int i = 0; i < 25; ++i)
            adicionar->click();
        QCOMPARE(tabela(d)->rowCount(), 20);
        QVERIFY(!adicionar->isEnabled());
        // Each new phase a month after the one before: the plan they make is accepted.
        QCOMPARE(celula(d, 1, 0)->text(), QString("58"));
        // Starts go up by 30 from the panel's 28: row 1 has 28 + 30 = 58 and row 19 has 28 + 19 *
        // 30 = 598.
        QCOMPARE(celula(d, 19, 0)->text(), QString("598"));
        std::vector<FaseControle> fases;
        // ler() returns the refusal message, or nothing when the plan is good, and fills the
        // vector with the added phases only: 19, not 20.
        QCOMPARE(d.ler(fases), std::optional<QString>());
        QCOMPARE(fases.size(), std::size_t(19));
        // The table scrolls inside the editor rather than growing it.
        QVERIFY(tabela(d)->verticalScrollBar()->maximum() > 0);
        // The phase whose field is being edited is the one removed.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();
        celula(d, 3, 1)->setFocus();
        // Kept before the removal, because the row below moves up: what was in row 4 must then be
        // found in row 3.
        const QString depois = celula(d, 4, 0)->text();
        // click() from code does not move the focus, so the cell in row 3 still has it and marks
        // the phase to remove.
        remover->click();
        QCOMPARE(tabela(d)->rowCount(), 19);
        QCOMPARE(celula(d, 3, 0)->text(), depois);
        QVERIFY(adicionar->isEnabled());
        // The row headers are numbered from 1 and have to stay consecutive after a removal in the
        // middle.
        QCOMPARE(tabela(d)->verticalHeaderItem(3)->text(), QString("4"));
        // Ends when the button disables itself, which must happen with phase 1 still in the table.
        while (remover->isEnabled())
            remover->click();
        QCOMPARE(tabela(d)->rowCount(), 1);
    }

    void virgulaDecimal()
    {
        DialogoFases d(ParametrosExecucao {});
        d.show();
        filho<QPushButton>(d, "btAdicionarFase")->click();
        // The comma is typed where the mask "000.0" has its point, and the field must then read
        // "60.5".
        preencher(d, "90", "60,5", "7");
        QCOMPARE(celula(d, 1, 1)->text(), QString("60.5"));
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.fases().size(), std::size_t(1));
        QCOMPARE(d.fases()[0].inicio, 90);
        QCOMPARE(d.fases()[0].controle, *lerDecimal("60.5", 2));
        QCOMPARE(d.fases()[0].efetivacao, 7);
    }

    void recusas_data()
    {
        // "segunda" and "terceira" hold the three cell texts of phases 2 and 3; an empty list
        // means that the phase is not added. "linha" and "coluna" are table indices from 0, so
        // phase 2 is row 1.
        QTest::addColumn<QStringList>("segunda");
        QTest::addColumn<QStringList>("terceira");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("coluna");
        // Day 28 is exactly the start of phase 1: an equal start is refused too, not just an
        // earlier one.
        QTest::newRow("antes da primeira") << QStringList { "28", "60", "7" } << QStringList {}
                                           << "A fase 2 deve começar depois do dia 28" << 1 << 0;
        // Phase 2 is valid here, since 90 comes after 28, so the message must name phase 3 and the
        // day it has to pass, 90.
        QTest::newRow("inicios decrescentes")
            << QStringList { "90", "60", "7" } << QStringList { "80", "20", "7" }
            << "A fase 3 deve começar depois do dia 90" << 2 << 0;
        QTest::newRow("alvo zero")
            << QStringList { "90", "0", "7" } << QStringList {}
            << "A circulação da fase 2 deve estar entre 0.1 e 100." << 1 << 1;
        QTest::newRow("campo vazio")
            << QStringList { "90", "60", "" } << QStringList {}
            << "Na fase 2, o campo \"Efetivação (dias)\" não contém um número válido." << 1 << 2;
    }
    void recusas()
    {
        QFETCH(QStringList, segunda);
        QFETCH(QStringList, terceira);
        QFETCH(QString, mensagem);
        QFETCH(int, linha);
        QFETCH(int, coluna);
        DialogoFases d(ParametrosExecucao {});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Phases are added in order because preencher() writes to the last row only.
        for (const QStringList& fase : { segunda, terceira }) {
            if (fase.isEmpty())
                continue;
            filho<QPushButton>(d, "btAdicionarFase")->click();
            preencher(d, fase[0], fase[1], fase[2]);
        }
        d.accept();
        // A refusal keeps the editor open, shows the message in its label and puts the focus in
        // the cell at fault.
        QVERIFY(d.isVisible());
        QCOMPARE(filho<QLabel>(d, "lbErroFases")->text(), mensagem);
        QCOMPARE(QApplication::focusWidget(), celula(d, linha, coluna));
    }

    void semControleNaJanela()
    {
        WndPrincipal janela;
        DialogosDeTeste dialogos;
        dialogos.instalar(janela);
        QVERIFY(mostrarJanela(janela));
        // The panel's control is what the editor takes as phase 1; at zero there is no first phase
        // for the new one to follow.
        campo(janela, "edP")->setText("0.0");
        responderEditor([](DialogoFases& d) {
            filho<QPushButton>(d, "btAdicionarFase")->click();
            preencher(d, "90", "60", "7");
        });
        acaoDe(janela, "actionFases")->trigger();
        // Refused in the editor: the plan stays as it was.
        QVERIFY(janela.estudo().parametros().fases.empty());
        // With the plan unchanged, the title has no "(+n fases)" ending.
        QCOMPARE(filho<QLabel>(janela, "lbControle")->text(), QString("Controle"));
    }

    void painelQueQuebraOPlano_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        // The plan is made while the start is still before day 90; moving the panel's start to 95
        // then puts phase 1 after phase 2.
        QTest::newRow("início depois da fase 2") << "edT"
                                                 << "95"
                                                 << "A fase 2 deve começar depois do dia 95";
        QTest::newRow("sem controle")
            << "edP"
            << "0.0"
            << "Para usar fases, defina a circulação de controle da primeira fase";
    }
    void painelQueQuebraOPlano()
    {
        // This variable hides the helper of the same name, which is why the calls below are
        // written ::campo.
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        WndPrincipal janela;
        DialogosDeTeste dialogos;
        dialogos.instalar(janela);
        QVERIFY(mostrarJanela(janela));
        responderEditor([](DialogoFases& d) {
            filho<QPushButton>(d, "btAdicionarFase")->click();
            preencher(d, "90", "60", "7");
        });
        acaoDe(janela, "actionFases")->trigger();
        // The plan is accepted first, so the later refusal can come only from the change in the
        // panel.
        QCOMPARE(janela.estudo().parametros().fases.size(), std::size_t(1));
        ::campo(janela, qPrintable(campo))->setText(valor);
        botao(janela, "btAtualizacao")->click();
        // One warning is given, the field that broke the plan gets the focus, and no run is
        // stored.
        QCOMPARE(dialogos.avisos.size(), 1);
        QCOMPARE(dialogos.avisos.front().texto, mensagem);
        QCOMPARE(janela.focusWidget(), ::campo(janela, qPrintable(campo)));
        QVERIFY(!janela.estudo().execucao());
    }

    void janelaComTresFases()
    {
        WndPrincipal janela;
        DialogosDeTeste dialogos;
        dialogos.instalar(janela);
        QVERIFY(mostrarJanela(janela));
        campo(janela, "edP")->setText("30.0");
        botao(janela, "btAtualizacao")->click();
        // Pins the run while it still has one phase, so that the comparison has a second row with
        // a different number of phases.
        botao(janela, "btFixar")->click();
        responderEditor([](DialogoFases& d) {
            filho<QPushButton>(d, "btAdicionarFase")->click();
            preencher(d, "90", "60", "7");
            filho<QPushButton>(d, "btAdicionarFase")->click();
            preencher(d, "150", "10,5", "5");
        });
        acaoDe(janela, "actionFases")->trigger();
        QCOMPARE(janela.estudo().parametros().fases.size(), std::size_t(2));
        QCOMPARE(filho<QLabel>(janela, "lbControle")->text(), QString("Controle (+2 fases)"));
        // The run has to go past day 150, where phase 3 starts; in a shorter one its event would
        // have no start day.
        campo(janela, "edTempoTotalSimulacao")->setText("200");
        botao(janela, "btAtualizacao")->click();
        QVERIFY2(dialogos.avisos.isEmpty(), qPrintable(dialogos.avisos.value(0).texto));
        const EventosExecucao& eventos = janela.estudo().execucao()->eventos;
        // The events list only the added phases, so index 1 is phase 3.
        QCOMPARE(eventos.fases.size(), std::size_t(2));
        QVERIFY(eventos.fases[1].inicio);

        // The circulation page draws the plan beside the run.
        const PageGraphCirculacao* circulacao = nullptr;
        for (PaginaResultados* p : janela.paginas())
            if (auto* g = qobject_cast<PageGraphCirculacao*>(p))
                circulacao = g;
        QVERIFY(circulacao);
        QVERIFY(circulacao->linhaPlano());
        QCOMPARE(circulacao->linhaPlano()->rotulo(), QString("Plano de controle"));

        // The comparison with the one-phase run gets the last column.
        const ModeloComparacao* modelo = janela.paginaComparacao()->modelo();
        // The column for the phases comes on top of those in colunasResumo, which is why the
        // expected count is one more.
        QCOMPARE(modelo->columnCount(), int(colunasResumo.size()) + 1);
        QCOMPARE(modelo->headerData(modelo->columnCount() - 1, Qt::Horizontal).toString(),
            QString("Fases"));
        // Row 0 is the current run, with the panel's phase and two added ones; row 1 is the pinned
        // run.
        QCOMPARE(modelo->index(0, modelo->columnCount() - 1).data().toString(), QString("3"));
        QCOMPARE(modelo->index(1, modelo->columnCount() - 1).data().toString(), QString("1"));

        // Saved and opened again, the plan comes back; changing it makes the quit ask.
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath("tres.vastrel");
        QVERIFY(janela.salvarCenario(arquivo));
        // A second window shows that the plan comes from the file and not from state left in the
        // first.
        WndPrincipal outra;
        DialogosDeTeste outros;
        outros.instalar(outra);
        QVERIFY(outra.abrirCenario(arquivo));
        QCOMPARE(outra.estudo().parametros().fases, janela.estudo().parametros().fases);
        QCOMPARE(filho<QLabel>(outra, "lbControle")->text(), QString("Controle (+2 fases)"));
        // Removing one of the two phases makes the plan differ from the file just opened, which is
        // enough to count as an unsaved change.
        responderEditor([](DialogoFases& d) { filho<QPushButton>(d, "btRemoverFase")->click(); });
        acaoDe(outra, "actionFases")->trigger();
        QCOMPARE(outra.estudo().parametros().fases.size(), std::size_t(1));
        // Cancel must keep the window open: close() returns false after asking exactly once.
        outros.resposta = Dialogos::Resposta::Cancelar;
        QVERIFY(!outra.close());
        QCOMPARE(outros.perguntas.size(), 1);
        // Set before closing, so that a quit question would be answered without holding up the
        // test.
        dialogos.resposta = Dialogos::Resposta::Descartar;
        janela.close();
    }
};

std::unique_ptr<QObject> criarTesteFases()
{
    return std::make_unique<TesteFases>();
}

#include "test_fases.moc"
