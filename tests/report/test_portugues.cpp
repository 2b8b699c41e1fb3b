// Qt's own texts in Portuguese, and the window's titles that the form left as defaults.
#include "apoiojanela.h"
#include "grupos.h"
#include "traducaoqt.h"

#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>

// Has no init(): each test that needs a window builds its own.
class TestePortugues : public QObject {
    Q_OBJECT

private slots:
    void traducaoDoQt_data()
    {
        QTest::addColumn<int>("botao");
        QTest::addColumn<QString>("texto");
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "Cancelar";
        QTest::newRow("Save") << int(QDialogButtonBox::Save) << "Salvar";
        QTest::newRow("Close") << int(QDialogButtonBox::Close) << "Fechar";
    }
    void traducaoDoQt()
    {
        QFETCH(int, botao);
        QFETCH(QString, texto);
        // A default-constructed QLocale copies the program's default locale, so it has to be taken
        // before the translation is installed.
        const QLocale antes;
        QVERIFY(instalarTraducaoQt(*qApp));
        // The box is built after the translator is installed, because its standard buttons get
        // their texts when they are created.
        QDialogButtonBox caixa { QDialogButtonBox::StandardButtons(botao) };
        QCOMPARE(caixa.button(QDialogButtonBox::StandardButton(botao))->text(), texto);
        // Numbers in Qt's own fields keep the locale the program had.
        QCOMPARE(QLocale().name(), antes.name());
        QCOMPARE(QLocale().decimalPoint(), antes.decimalPoint());
    }

    // The title and the action's text are separate columns since only the action carries the "&"
    // of the mnemonic: "Ajuda" against "Aj&uda".
    void titulosDasDocas_data()
    {
        QTest::addColumn<QString>("doca");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("acao");
        QTest::newRow("parâmetros") << "dkParametros"
                                    << "Parâmetros da Simulação"
                                    << "&Parâmetros da Simulação";
        QTest::newRow("ajuda") << "dkAjuda"
                               << "Ajuda"
                               << "Aj&uda";
        QTest::newRow("cenários") << "dkCenarios"
                                  << "Cenários"
                                  << "&Cenários";
    }
    void titulosDasDocas()
    {
        QFETCH(QString, doca);
        QFETCH(QString, titulo);
        QFETCH(QString, acao);
        WndPrincipal janela;
        QVERIFY(mostrarJanela(janela));
        auto* dock = janela.findChild<QDockWidget*>(doca);
        QVERIFY(dock);
        QCOMPARE(dock->windowTitle(), titulo);
        QCOMPARE(dock->toggleViewAction()->text(), acao);
        // The main window's context menu offers the dock by its action, with the mnemonic.
        std::unique_ptr<QMenu> menu(janela.createPopupMenu());
        QVERIFY(menu);
        QVERIFY(menu->actions().contains(dock->toggleViewAction()));
        // The action still shows and hides the dock.
        const bool visivel = dock->isVisible();
        dock->toggleViewAction()->trigger();
        QCOMPARE(dock->isVisible(), !visivel);
    }

    // A toolbar's entry in the menu takes its text from the window title, so both places are
    // checked. The object name "toolBar" must not appear as an entry. The window need not be shown
    // for this.
    void tituloDaBarraDeFerramentas()
    {
        WndPrincipal janela;
        QCOMPARE(
            filho<QToolBar>(janela, "toolBar")->windowTitle(), QString("Barra de ferramentas"));
        std::unique_ptr<QMenu> menu(janela.createPopupMenu());
        QStringList textos;
        for (const QAction* acao : menu->actions())
            textos << acao->text();
        QVERIFY2(textos.contains("Barra de ferramentas"), qPrintable(textos.join(" | ")));
        QVERIFY2(!textos.contains("toolBar"), qPrintable(textos.join(" | ")));
    }
};

std::unique_ptr<QObject> criarTestePortugues()
{
    return std::make_unique<TestePortugues>();
}

#include "test_portugues.moc"
