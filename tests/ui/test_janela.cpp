// The main window's behaviour after start: help dock, export actions, tab area, quitting, the
// institutions' pages and the about dialog.
#include "apoiojanela.h"
#include "grupos.h"
#include "wndsobre.h"

#include <QDesktopServices>
#include <QTabBar>
#include <QTimer>

// Stands in for the system's web browser.
class Navegador : public QObject {
    Q_OBJECT

public:
    // URLs in the order they arrived. They are compared as a whole list, so a page opened twice or
    // out of order fails the test too.
    QList<QUrl> abertos;

public slots:
    // QDesktopServices calls this by the name passed to setUrlHandler, so it must stay a slot
    // taking one QUrl. A rename compiles and fails only at run time.
    void abrir(const QUrl& url) { abertos << url; }
};

// Checks the main window by triggering its actions and buttons and reading back the widgets. Qt
// Test runs init and cleanup around each test, so no test sees a window another one changed. Tests
// that look at visibility or send keys call mostrar first; the others work on a window that was
// not shown.
class TesteJanela : public QObject {
    Q_OBJECT

    std::unique_ptr<WndPrincipal> janela;

    // Searches the whole tree under the window. A dialog that was closed still counts until its
    // deferred deletion has run.
    int dialogosSobre() const { return janela->findChildren<WndSobre*>().size(); }

    // Shows the window and waits until it is active, which key clicks meant for shortcuts depend
    // on. A failed QVERIFY here leaves only this helper, not the calling test.
    void mostrar()
    {
        janela->show();
        QApplication::setActiveWindow(janela.get());
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
    }

private slots:
    void init() { janela = std::make_unique<WndPrincipal>(); }
    void cleanup() { janela.reset(); }

    void ajudaEscondidaEMostrada()
    {
        mostrar();
        QVERIFY(filho<QDockWidget>(*janela, "dkAjuda")->isHidden());
        QVERIFY(filho<QDockWidget>(*janela, "dkParametros")->isVisible());
        acaoDe(*janela, "actionAjuda")->trigger();
        QVERIFY(filho<QDockWidget>(*janela, "dkAjuda")->isVisible());
        QCOMPARE(janela->dockWidgetArea(filho<QDockWidget>(*janela, "dkAjuda")),
            Qt::RightDockWidgetArea);
        // The action never hides the dock.
        acaoDe(*janela, "actionAjuda")->trigger();
        QVERIFY(filho<QDockWidget>(*janela, "dkAjuda")->isVisible());
        // Closed with its own button, the action brings it back.
        filho<QDockWidget>(*janela, "dkAjuda")->close();
        QVERIFY(!filho<QDockWidget>(*janela, "dkAjuda")->isVisible());
        acaoDe(*janela, "actionAjuda")->trigger();
        QVERIFY(filho<QDockWidget>(*janela, "dkAjuda")->isVisible());
        QCOMPARE(filho<QTextBrowser>(*janela, "tbAjuda")->documentTitle(),
            QString("Vastrel - Simulador da Epidemia Covid-19"));
    }

    void abasVaziasESemBarra()
    {
        mostrar();
        QCOMPARE(abas(*janela)->count(), 0);
        // A child of a window that is not shown is never visible, so without mostrar this would
        // pass whatever the tab area did.
        QVERIFY(!abas(*janela)->tabBar()->isVisible());
    }

    void exportacaoDesabilitada()
    {
        const QList<QAction*> exportar = { acaoDe(*janela, "actionExportar_como_PDF"),
            acaoDe(*janela, "actionExportar_como_PNG"), acaoDe(*janela, "actionExportar_como_JPG"),
            acaoDe(*janela, "actionExportar_como_SVG"), acaoDe(*janela, "actionExportar_como_CSV"),
            acaoDe(*janela, "actionExportar_como_Excel"),
            acaoDe(*janela, "actionExportar_como_JSON"), acaoDe(*janela, "actionRelatorio_PDF"),
            // Nothing to fit or remove before data are imported.
            acaoDe(*janela, "actionAjustar_dados"), acaoDe(*janela, "actionRemover_dados") };
        // Nothing to pin before the first run, and the tool tip says so.
        QVERIFY(!acaoDe(*janela, "actionFixar")->isEnabled());
        QVERIFY(!botao(*janela, "btFixar")->isEnabled());
        QVERIFY(
            acaoDe(*janela, "actionFixar")->toolTip().startsWith("Execute uma simulação antes"));
        QCOMPARE(botao(*janela, "btFixar")->toolTip(), acaoDe(*janela, "actionFixar")->toolTip());
        // Nor bands to remove, nor a removal to undo.
        QVERIFY(!acaoDe(*janela, "actionRemoverIncerteza")->isEnabled());
        QVERIFY(!acaoDe(*janela, "actionDesfazer")->isEnabled());
        // Each named action must be enabled exactly when it is not in the list: a listed one that
        // is enabled gives true != true and fails. Actions without a name are skipped, and so are
        // the three asserted above. A new action that starts disabled has to join the list.
        for (QAction* acao : janela->findChildren<QAction*>()) {
            if (acao->objectName().isEmpty() || acao == acaoDe(*janela, "actionFixar")
                || acao == acaoDe(*janela, "actionRemoverIncerteza")
                || acao == acaoDe(*janela, "actionDesfazer"))
                continue;
            QVERIFY2(acao->isEnabled() != exportar.contains(acao), qPrintable(acao->objectName()));
        }
    }

    void sairTerminaOLaco()
    {
        // The zero timer fires once exec() is running the event loop. Triggered directly, the
        // action would ask to quit a loop that has not started, which has no effect.
        QTimer::singleShot(0, acaoDe(*janela, "actionSair"), &QAction::trigger);
        QTimer guarda;
        guarda.setSingleShot(true);
        // If the action does not quit, the loop ends after ten seconds with 99, so the comparison
        // with 0 fails instead of the test hanging.
        connect(&guarda, &QTimer::timeout, [] { QApplication::exit(99); });
        guarda.start(10000);
        QCOMPARE(QApplication::exec(), 0);
    }

    void paginasDasInstituicoes()
    {
        Navegador navegador;
        QDesktopServices::setUrlHandler("https", &navegador, "abrir");
        acaoDe(*janela, "acNERU")->trigger();
        acaoDe(*janela, "acTOLM")->trigger();
        // Handlers are registered for the whole application. This one is removed before the
        // comparison, which may return early, and before navegador goes out of scope.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(navegador.abertos,
            QList<QUrl>({ QUrl("https://neru.example/coronavirus/"),
                QUrl("https://tolm.example/coronavirus") }));
    }

    void botaoLeUmaVez()
    {
        int avisos = 0;
        janela->dialogos().warning = [&](QWidget*, const QString&, const QString&) { ++avisos; };
        // An empty field makes the reading fail with a warning, so the number of warnings tells
        // how often one click reads the panel.
        filho<QLineEdit>(*janela, "edP")->clear();
        QTest::mouseClick(botao(*janela, "btAtualizacao"), Qt::LeftButton);
        QCOMPARE(avisos, 1);
        botao(*janela, "btAtualizacao")->click();
        QCOMPARE(avisos, 2);
    }

    void sobrePeloAtalho()
    {
        mostrar();
        QCOMPARE(dialogosSobre(), 0);
        QTest::keyClick(janela.get(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(dialogosSobre(), 1);
        WndSobre* sobre = janela->findChild<WndSobre*>();
        QVERIFY(sobre->isVisible());
        QCOMPARE(sobre->parentWidget(), janela.get());
        QCOMPARE(sobre->windowModality(), Qt::WindowModal);
        // Ctrl+W opens; it closes nothing.
        QVERIFY(janela->isVisible());

        sobre->reject();
        // Closing leaves the dialog waiting for a deferred delete. Sending those events here
        // destroys it now; otherwise it would still be counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(dialogosSobre(), 0);
        QTest::keyClick(janela.get(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(dialogosSobre(), 1);
        janela->findChild<WndSobre*>()->accept();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(dialogosSobre(), 0);
    }

    // The second trigger runs while the first dialog is open, so the action neither blocks nor
    // reuses a dialog.
    void sobreUmPorAcionamento()
    {
        acaoDe(*janela, "actionSobre")->trigger();
        acaoDe(*janela, "actionSobre")->trigger();
        QCOMPARE(dialogosSobre(), 2);
    }
};

// Hands the test out as a plain QObject, so the class stays local to this source. The caller owns
// it.
std::unique_ptr<QObject> criarTesteJanela()
{
    return std::make_unique<TesteJanela>();
}

#include "test_janela.moc"
