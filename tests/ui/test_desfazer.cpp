// "Editar › Desfazer" through the real window: a pinned run removed from the Cenários dock
// comes back at its place with its name, colour, visibility and run, until the next pin or run;
// Ctrl+Z in a text field stays the field's.
#include "apoiojanela.h"
#include "curvafixada.h"
#include "grupos.h"
#include "linha.h"
#include "modelocomparacao.h"
#include "pagecomparacao.h"
#include "pagegraph.h"

#include <QDockWidget>
#include <QListWidget>
#include <QMenu>

namespace {

// What the dock and the study show of one pinned run.
struct Fixada {
    // The four things a restored run must have kept. Its results are not among them, so
    // remocaoDesfeita() compares those on its own.
    std::string nome;
    CorRgb cor;
    bool visivel;
    ParametrosExecucao parametros;

    // Exact on all four fields; comparing two vectors of these compares the order of the runs too.
    bool operator==(const Fixada& outra) const
    {
        return nome == outra.nome && cor == outra.cor && visivel == outra.visivel
            && parametros == outra.parametros;
    }
};

// Copies the values out of the study, so a snapshot taken before a removal stays as it was while
// the study changes under it.
std::vector<Fixada> fixadasDe(const WndPrincipal& janela)
{
    std::vector<Fixada> fixadas;
    for (const ExecucaoFixada& f : janela.estudo().fixadas())
        fixadas.push_back({ f.nome, f.cor, f.visivel, f.execucao.parametros });
    return fixadas;
}

} // namespace

// Each test works on a new window made in init(). The helpers below drive it through its widgets,
// and the checks read both the study and what the window shows.
class TesteDesfazer : public QObject {
    Q_OBJECT

    std::unique_ptr<WndPrincipal> janela;
    // Receives the warnings the window would have shown, so that a run refused by the panel
    // appears in avisos.
    DialogosDeTeste dialogos;

    // The widgets are looked up at each call rather than kept, because janela is replaced before
    // every test.
    QListWidget* lista() const { return filho<QListWidget>(*janela, "lwCenarios"); }
    QAction* desfazer() const { return acaoDe(*janela, "actionDesfazer"); }
    // Null when the first tab is missing or is not a plot, so it may be used only after a run.
    PageGraph* casos() const { return qobject_cast<PageGraph*>(abas(*janela)->widget(0)); }

    // Types the value, runs and pins, in that order: the pin takes the run that the click before
    // it has just made.
    void executarEFixar(const char* controle)
    {
        campo(*janela, "edP")->setText(QString::fromLatin1(controle));
        botao(*janela, "btAtualizacao")->click();
        // A failure here leaves only this helper; the calling test goes on, already marked as
        // failed.
        QVERIFY(dialogos.avisos.isEmpty());
        botao(*janela, "btFixar")->click();
    }

    // Three pinned runs, the second renamed and hidden.
    void tresFixadas()
    {
        // The rows of the dock are 0, 1 and 2 in the order of pinning.
        executarEFixar("2.0");
        executarEFixar("5.0");
        executarEFixar("7.0");
        // The name and the check mark are changed on the list's item, as a user would do it, and
        // the study has to follow; the last check below confirms that for the visibility.
        lista()->item(1)->setText("Plano B");
        lista()->item(1)->setCheckState(Qt::Unchecked);
        // Comes before the access to index 1, which needs at least two runs.
        QCOMPARE(janela->estudo().fixadas().size(), std::size_t(3));
        QVERIFY(!janela->estudo().fixadas()[1].visivel);
    }

    // The button acts on the current row, so the row is selected first. The rows below the removed
    // one move up, and a later call must count with that.
    void removerLinha(int linha)
    {
        lista()->setCurrentRow(linha);
        botao(*janela, "btRemoverCenario")->click();
    }

private slots:
    // The recorder is emptied before it is installed; warnings left by an earlier test would
    // otherwise fail the check in executarEFixar().
    void init()
    {
        janela = std::make_unique<WndPrincipal>();
        dialogos = DialogosDeTeste {};
        dialogos.instalar(*janela);
        QVERIFY(mostrarJanela(*janela));
    }
    void cleanup() { janela.reset(); }

    // In a new window nothing has been removed, so the action exists with its shortcut but is
    // disabled.
    void noMenuEditar()
    {
        const auto* editar = filho<QMenu>(*janela, "menuEditar");
        QCOMPARE(editar->menuAction()->text(), QString("&Editar"));
        QVERIFY(editar->actions().contains(desfazer()));
        QCOMPARE(desfazer()->shortcut(), QKeySequence(QKeySequence::Undo));
        QCOMPARE(desfazer()->shortcutContext(), Qt::WindowShortcut);
        QVERIFY(!desfazer()->isEnabled());
    }

    // One row for each place in the list, as a removal at either end or in the middle shifts
    // different neighbours.
    void remocaoDesfeita_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<bool>("comDelete");
        QTest::newRow("primeira, pelo botão") << 0 << false;
        QTest::newRow("do meio, oculta e renomeada, pelo botão") << 1 << false;
        QTest::newRow("última, com Delete") << 2 << true;
    }
    void remocaoDesfeita()
    {
        QFETCH(int, linha);
        QFETCH(bool, comDelete);
        tresFixadas();
        // Taken before the removal: it is both the expected final state and the source of the
        // removed run's name.
        const std::vector<Fixada> antes = fixadasDe(*janela);
        // The series itself, to be found again after the undo; equal parameters alone would not
        // show that the results came back.
        const auto casosAntes = janela->estudo().fixadas()[linha].execucao.resultados.casos;
        const std::size_t curvasAntes = casos()->linhasFixadas().size();

        lista()->setCurrentRow(linha);
        // The two ways of removing must leave the same thing to undo.
        if (comDelete) {
            lista()->setFocus();
            QTest::keyClick(lista(), Qt::Key_Delete);
        } else {
            botao(*janela, "btRemoverCenario")->click();
        }
        QCOMPARE(janela->estudo().fixadas().size(), std::size_t(2));
        QVERIFY(desfazer()->isEnabled());
        // The tooltip names the run that would come back.
        QVERIFY(desfazer()->toolTip().contains(QString::fromStdString(antes[linha].nome)));

        desfazer()->trigger();
        // With runs A, B, C and row 0 removed, B, C remain; the undo must give A, B, C. The same
        // three as B, C, A would fail.
        QVERIFY(fixadasDe(*janela) == antes);
        QCOMPARE(janela->estudo().fixadas()[linha].execucao.resultados.casos, casosAntes);
        QCOMPARE(lista()->count(), 3);
        // The run that came back is also the selected one, so the list's buttons act on it.
        QCOMPARE(lista()->currentRow(), linha);
        QCOMPARE(lista()->item(linha)->text(), QString::fromStdString(antes[linha].nome));
        QCOMPARE(
            lista()->item(linha)->checkState(), antes[linha].visivel ? Qt::Checked : Qt::Unchecked);
        QCOMPARE(casos()->linhasFixadas().size(), curvasAntes);
        // Three pinned runs are back, and the comparison has one row more than the dock's list.
        QCOMPARE(janela->paginaComparacao()->modelo()->linhas().size(), std::size_t(4));
        // There was one removal, so a single undo uses up all there was.
        QVERIFY(!desfazer()->isEnabled());
    }

    // Removed one after the other, they come back in the opposite order, each at its place;
    // the last one removed takes the comparison tab and the dock back with it.
    void variasRemocoesDesfeitasEmOrdem()
    {
        tresFixadas();
        const std::vector<Fixada> antes = fixadasDe(*janela);
        // Numbered by their first places, the runs go 0, 1, 2, then 0, 2, then 2, then none: row 0
        // is a different run in each of the last two calls.
        removerLinha(1);
        removerLinha(0);
        removerLinha(0);
        QVERIFY(janela->estudo().fixadas().empty());
        QVERIFY(!janela->paginaComparacao());
        // Closed by hand, so that its being visible further down can only come from the undo.
        filho<QDockWidget>(*janela, "dkCenarios")->close();

        desfazer()->trigger();
        QCOMPARE(fixadasDe(*janela).size(), std::size_t(1));
        // The last removed was the run first at index 2, and it returns alone at row 0. The next
        // undo puts run 0 before it, and the third puts run 1 between them.
        QVERIFY(fixadasDe(*janela)[0] == antes[2]);
        QVERIFY(janela->paginaComparacao());
        QVERIFY(filho<QDockWidget>(*janela, "dkCenarios")->isVisible());
        desfazer()->trigger();
        desfazer()->trigger();
        QVERIFY(fixadasDe(*janela) == antes);
        QVERIFY(!desfazer()->isEnabled());
    }

    // The words choose the branch in the test; one that is neither "fixar" nor "menu" would run
    // the simulation.
    void desabilitadoDepoisDe_data()
    {
        QTest::addColumn<QString>("depois");
        QTest::newRow("fixar") << "fixar";
        QTest::newRow("executar") << "executar";
        QTest::newRow("fixar pelo menu") << "menu";
    }
    void desabilitadoDepoisDe()
    {
        QFETCH(QString, depois);
        tresFixadas();
        removerLinha(1);
        QVERIFY(desfazer()->isEnabled());
        if (depois == "fixar")
            botao(*janela, "btFixar")->click();
        else if (depois == "menu")
            acaoDe(*janela, "actionFixar")->trigger();
        else
            botao(*janela, "btAtualizacao")->click();
        QVERIFY(!desfazer()->isEnabled());
        // Taken after the action, not before: a pin adds a run of its own, and only what the undo
        // attempts below might change is of interest.
        const std::vector<Fixada> agora = fixadasDe(*janela);
        // Both ways to the undo are tried while it is disabled, and neither may bring the removed
        // run back.
        desfazer()->trigger();
        QTest::keyClick(lista(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(fixadasDe(*janela) == agora);
    }

    // Ctrl+Z undoes the removal from the list, the dock's button or the plots; in a text
    // field it is the field's own undo.
    void ctrlZ_data()
    {
        // foco is the object name of the widget that gets the key; desfaz tells whether the key
        // undoes the removal.
        QTest::addColumn<QString>("foco");
        QTest::addColumn<bool>("desfaz");
        QTest::newRow("lista de cenários") << "lwCenarios" << true;
        QTest::newRow("botão Remover") << "btRemoverCenario" << true;
        QTest::newRow("campo do painel") << "edP" << false;
        QTest::newRow("outro campo do painel") << "edHabitantes" << false;
    }
    void ctrlZ()
    {
        QFETCH(QString, foco);
        QFETCH(bool, desfaz);
        tresFixadas();
        const std::vector<Fixada> antes = fixadasDe(*janela);
        removerLinha(0);
        auto* alvo = janela->findChild<QWidget*>(foco);
        QVERIFY(alvo);
        // The runs' progress boxes took the activation; the user is back in the window.
        QApplication::setActiveWindow(janela.get());
        // A widget gets the keyboard focus only in the active window, so the wait has to come
        // before setFocus().
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        alvo->setFocus();
        QCOMPARE(QApplication::focusWidget(), alvo);
        // Null for the list and the button, which have no text to restore.
        auto* texto = qobject_cast<QLineEdit*>(alvo);
        const QString textoAntes = texto ? texto->text() : QString();
        if (texto) {
            // Something typed, for the field's own undo to take back.
            texto->selectAll();
            // Replaces the selected text, so one undo in the field must give back the whole of
            // textoAntes.
            QTest::keyClicks(texto, "8");
        }
        QTest::keyClick(alvo, Qt::Key_Z, Qt::ControlModifier);
        // Three runs if the removal was undone, two if the field took the key.
        QCOMPARE(janela->estudo().fixadas().size(), desfaz ? std::size_t(3) : std::size_t(2));
        // A removal the key did not undo is still there to be undone.
        QCOMPARE(desfazer()->isEnabled(), !desfaz);
        if (desfaz)
            QVERIFY(fixadasDe(*janela) == antes);
        else
            QCOMPARE(texto->text(), textoAntes);
        // The menu undoes it whatever has the focus.
        if (!desfaz) {
            desfazer()->trigger();
            QVERIFY(fixadasDe(*janela) == antes);
        }
    }
};

// The class is known only in this file; the caller gets it as a plain QObject and owns it.
std::unique_ptr<QObject> criarTesteDesfazer()
{
    return std::make_unique<TesteDesfazer>();
}

#include "test_desfazer.moc"
