// The main window's widget tree as the form builds it: names, types, parents, texts, masks, tips,
// actions, menus, tool bar, docks and the tab area; and the form's masks against the parameter
// table's limits.
#include "apoiojanela.h"
#include "grupos.h"
#include "leitura.h"
#include "parametrocenario.h"

#include <QDockWidget>
#include <QFile>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextBrowser>
#include <QXmlStreamReader>
#include <cmath>
#include <map>
#include <optional>

namespace {

// The paragraph wrapper the form puts around its rich texts. The tests compare these strings
// character by character, so the markup has to match exactly.
QString rico(const QString& frase)
{
    return "<html><head/><body><p>" + frase + "</p></body></html>";
}
// Builds the labels that begin with an "N" and a raised "o". The rest follows directly, so it must
// bring its own leading space, as in " de habitantes".
QString numeroDe(const QString& resto)
{
    return rico("N<span style=\" vertical-align:super;\">o</span>" + resto);
}

// Object names of a widget's actions; "-" for a separator, the menu's name for a sub-menu.
QStringList nomesDasAcoes(const QWidget* widget)
{
    QStringList nomes;
    // A sub-menu is listed in its parent as the action that opens it, so menu() is used to get
    // back to the menu and its name. The order is kept, because the menu tests compare order as
    // well as content.
    for (const QAction* acao : widget->actions()) {
        if (acao->isSeparator())
            nomes << "-";
        else if (acao->menu())
            nomes << acao->menu()->objectName();
        else
            nomes << acao->objectName();
    }
    return nomes;
}

// The input mask of every QLineEdit in the form file, by object name; nothing when the file
// cannot be read as XML.
std::optional<std::map<QString, QString>> mascarasDoArquivo(const QString& arquivo)
{
    // Walks the XML while keeping a stack of the open widget elements, so that a mask is credited
    // to the widget that directly holds it. For a line edit "edP" inside a frame, the stack ends
    // in "" and "edP" when the mask is met, and the mask is stored under "edP".
    QFile ui(arquivo);
    if (!ui.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&ui);
    std::vector<QString> abertos; // the open <widget> elements: a line edit's name, or ""
    std::map<QString, QString> mascaras;
    // readNext() gives Invalid on an error, and atEnd() turns true at the end of the document;
    // hasError() after the loop tells the two apart.
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        const auto atributo = [&](const char* nome) { return xml.attributes().value(nome); };
        if (xml.isStartElement() && xml.name() == QLatin1String("widget")) {
            // Other widgets are pushed too, as an empty name: each closing tag pops one entry, so
            // skipping them here would unbalance the stack.
            abertos.push_back(atributo("class") == QLatin1String("QLineEdit")
                    ? atributo("name").toString()
                    : QString());
        } else if (xml.isEndElement() && xml.name() == QLatin1String("widget")) {
            // The reader reports badly nested tags as an error, so a closing widget tag has a
            // matching entry to pop.
            abertos.pop_back();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("property")
            && atributo("name") == QLatin1String("inputMask") && !abertos.empty()
            && !abertos.back().isEmpty()) {
            // The mask is the text of the string element inside the property. readElementText()
            // moves on to that element's closing tag, so the main loop carries on from there.
            if (xml.readNextStartElement() && xml.name() == QLatin1String("string"))
                mascaras[abertos.back()] = xml.readElementText();
        }
    }
    // A file that breaks off in the middle would leave a partial map; nothing is returned instead,
    // so the caller cannot take it for the whole form.
    if (xml.hasError())
        return std::nullopt;
    return mascaras;
}

// What a mask of digits ("0" or "9") with at most one "." takes; nothing for any other mask.
struct Mascara {
    // Digits before the point; those after it are counted in casas. "00.009" gives 2 and 3.
    int inteiros = 0;
    int casas = 0;
    QString maior; // its largest value: "99.999"
};

// In a Qt mask "0" is an optional digit and "9" a required one; both take up to 9, so they count
// alike. "000.0" becomes 3 whole digits, 1 decimal place and the largest value "999.9". An empty
// mask gives zero digits and an empty maior, not nothing.
std::optional<Mascara> lerMascara(const QString& mascara)
{
    Mascara m;
    bool ponto = false;
    for (const QChar c : mascara) {
        // Only the first point is accepted here; a second one falls through to the last branch and
        // the whole mask is refused.
        if (c == QLatin1Char('.') && !ponto) {
            ponto = true;
            m.maior += c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('9')) {
            // The conditional yields the counter itself, so the increment goes to the decimal
            // places once the point has been passed and to the whole digits before that.
            ++(ponto ? m.casas : m.inteiros);
            m.maior += QLatin1Char('9');
        } else {
            return std::nullopt;
        }
    }
    return m;
}

// Whole-number digits of a positive value: 99.999 has 2, 100 has 3.
int algarismosInteiros(double valor)
{
    // Counts the characters of the floored value, so it is meant for values that are not negative:
    // a minus sign would count as a digit. A value below 1 gives "0" and therefore 1.
    return static_cast<int>(std::to_string(static_cast<long long>(std::floor(valor))).size());
}

} // namespace

// Checks the window as it is right after construction; it is never shown here, so sizes and states
// are those set by the form and the constructor. Most checks are driven by tables in which the
// row's name is also the object name to look up.
class TesteFormulario : public QObject {
    Q_OBJECT

    std::unique_ptr<WndPrincipal> janela;

    // Searches the whole tree below the window and returns nullptr when the name is missing or has
    // another type, so the callers verify the result before using it.
    template <typename T> T* objeto(const char* nome)
    {
        return janela->findChild<T*>(QString::fromLatin1(nome));
    }

private slots:
    // Runs before each row of a table as well as before each plain slot, so no check sees a window
    // changed by another.
    void init() { janela = std::make_unique<WndPrincipal>(); }
    void cleanup() { janela.reset(); }

    void arvore_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("pai");
        // Each entry is object name, exact class and name of the direct parent. A nested layout
        // has the enclosing layout as its parent, not the widget: "fmControle" belongs to
        // "horizontalLayout_2", which in turn belongs to "frame".
        const char* linhas[][3] = {
            { "wVisualizacao", "QWidget", "wPrincipal" },
            { "verticalLayout", "QVBoxLayout", "wVisualizacao" },
            { "tabVisualizacao", "QTabWidget", "wVisualizacao" },
            { "menu", "QMenuBar", "wPrincipal" },
            { "menuArquivo", "QMenu", "menu" },
            { "menuExportar", "QMenu", "menuArquivo" },
            { "menuGrafico", "QMenu", "menuExportar" },
            { "menuDados", "QMenu", "menuExportar" },
            { "menuEditar", "QMenu", "menu" },
            { "menuSimulacao", "QMenu", "menu" },
            { "menuAjuda", "QMenu", "menu" },
            { "statusbar", "QStatusBar", "wPrincipal" },
            { "dkParametros", "QDockWidget", "wPrincipal" },
            { "wParametros", "QWidget", "dkParametros" },
            { "gridLayout", "QGridLayout", "wParametros" },
            { "lbHabitantes", "QLabel", "wParametros" },
            { "edHabitantes", "QLineEdit", "wParametros" },
            { "lbConfirmados", "QLabel", "wParametros" },
            { "edConfirmados", "QLineEdit", "wParametros" },
            { "lbRecuperados", "QLabel", "wParametros" },
            { "edRecuperados", "QLineEdit", "wParametros" },
            { "lbTempoInfeccao", "QLabel", "wParametros" },
            { "edTempoInfeccao", "QLineEdit", "wParametros" },
            { "lbIndRepBasal", "QLabel", "wParametros" },
            { "edIndRepBasal", "QLineEdit", "wParametros" },
            { "lbPercentualCirculacao", "QLabel", "wParametros" },
            { "edPercentualCirculacao", "QLineEdit", "wParametros" },
            { "lbTempoTotalSimulacao", "QLabel", "wParametros" },
            { "edTempoTotalSimulacao", "QLineEdit", "wParametros" },
            { "lbControle", "QLabel", "wParametros" },
            { "frame", "QFrame", "wParametros" },
            { "horizontalLayout_2", "QHBoxLayout", "frame" },
            { "fmControle", "QFormLayout", "horizontalLayout_2" },
            { "lbP", "QLabel", "frame" },
            { "edP", "QLineEdit", "frame" },
            { "lbT", "QLabel", "frame" },
            { "edT", "QLineEdit", "frame" },
            { "lbDt", "QLabel", "frame" },
            { "edDt", "QLineEdit", "frame" },
            { "frAcoes", "QFrame", "wParametros" },
            { "vlAcoes", "QVBoxLayout", "frAcoes" },
            { "btAtualizacao", "QPushButton", "frAcoes" },
            { "btIncerteza", "QPushButton", "frAcoes" },
            { "btFixar", "QPushButton", "frAcoes" },
            { "toolBar", "QToolBar", "wPrincipal" },
            { "dkAjuda", "QDockWidget", "wPrincipal" },
            { "dockWidgetContents", "QWidget", "dkAjuda" },
            { "verticalLayout_2", "QVBoxLayout", "dockWidgetContents" },
            { "tbAjuda", "QTextBrowser", "dockWidgetContents" },
            { "dkCenarios", "QDockWidget", "wPrincipal" },
            { "wCenarios", "QWidget", "dkCenarios" },
            { "vlCenarios", "QVBoxLayout", "wCenarios" },
            { "lwCenarios", "QListWidget", "wCenarios" },
            { "btRemoverCenario", "QPushButton", "wCenarios" },
            { "actionAbrir_cenario", "QAction", "wPrincipal" },
            { "actionSalvar_cenario", "QAction", "wPrincipal" },
            { "actionImportar_dados", "QAction", "wPrincipal" },
            { "actionAjustar_dados", "QAction", "wPrincipal" },
            { "actionRemover_dados", "QAction", "wPrincipal" },
            { "actionFixar", "QAction", "wPrincipal" },
            { "actionSair", "QAction", "wPrincipal" },
            { "actionExportar_como_PDF", "QAction", "wPrincipal" },
            { "actionExportar_como_JPG", "QAction", "wPrincipal" },
            { "actionExportar_como_PNG", "QAction", "wPrincipal" },
            { "actionExportar_como_CSV", "QAction", "wPrincipal" },
            { "actionExportar_como_Excel", "QAction", "wPrincipal" },
            { "actionExportar_como_JSON", "QAction", "wPrincipal" },
            { "actionSobre", "QAction", "wPrincipal" },
            { "acNERU", "QAction", "wPrincipal" },
            { "acTOLM", "QAction", "wPrincipal" },
            { "actionExportar_como_SVG", "QAction", "wPrincipal" },
            { "actionAjuda", "QAction", "wPrincipal" },
            { "actionFases", "QAction", "wPrincipal" },
            { "actionIncerteza", "QAction", "wPrincipal" },
            { "actionRemoverIncerteza", "QAction", "wPrincipal" },
            { "actionDesfazer", "QAction", "wPrincipal" },
        };
        // The object name becomes the row's name, which arvore() reads back through
        // currentDataTag().
        for (const auto& linha : linhas)
            QTest::newRow(linha[0]) << linha[1] << linha[2];
    }
    void arvore()
    {
        QFETCH(QString, classe);
        QFETCH(QString, pai);
        const QString nome = QTest::currentDataTag();
        const QList<QObject*> achados = janela->findChildren<QObject*>(nome);
        // Exactly one match is required, so a name used twice fails as well as a missing one;
        // lookups by name elsewhere depend on that.
        QCOMPARE(achados.size(), 1);
        // Compares the class name itself, so a subclass put in the form in place of the plain Qt
        // class would fail, although qobject_cast would accept it.
        QCOMPARE(QString(achados[0]->metaObject()->className()), classe);
        // Guards the next line, which reads the parent's name.
        QVERIFY(achados[0]->parent());
        QCOMPARE(achados[0]->parent()->objectName(), pai);
    }

    // The twenty-five actions are the window's only actions and are created in this order.
    void ordemDasAcoes()
    {
        QStringList nomes;
        // children() keeps the order in which the objects were added, so the list shows the order
        // of creation. Only direct children count, and actions without a name are left out.
        for (const QObject* filho : janela->children())
            if (qobject_cast<const QAction*>(filho) && !filho->objectName().isEmpty())
                nomes << filho->objectName();
        QCOMPARE(nomes,
            QStringList({ "actionSair", "actionExportar_como_PDF", "actionExportar_como_JPG",
                "actionExportar_como_PNG", "actionExportar_como_CSV", "actionExportar_como_Excel",
                "actionExportar_como_JSON", "actionRelatorio_PDF", "actionSobre", "acNERU",
                "acTOLM", "actionExportar_como_SVG", "actionAjuda", "actionAbrir_cenario",
                "actionSalvar_cenario", "actionImportar_dados", "actionAjustar_dados",
                "actionRemover_dados", "actionFixar", "actionFases", "actionIncerteza",
                "actionRemoverIncerteza", "actionLeitos", "actionMetaLeitos", "actionDesfazer" }));
    }

    void janelaPrincipal()
    {
        QCOMPARE(janela->objectName(), QString("wPrincipal"));
        // The window has not been shown, so this is the form's own size, before any adjustment by
        // the desktop.
        QCOMPARE(janela->size(), QSize(1078, 636));
        QCOMPARE(janela->windowTitle(), QString("Vastrel - Simulador da Epidemia Covid-19"));
        QVERIFY(!janela->windowIcon().isNull());
        // The icon must come from a single 128 x 128 image, with no other sizes added to it.
        QCOMPARE(janela->windowIcon().availableSizes(), QList<QSize>({ QSize(128, 128) }));
        QCOMPARE(janela->centralWidget(), filho<QWidget>(*janela, "wVisualizacao"));
        QCOMPARE(janela->menuWidget(), filho<QMenuBar>(*janela, "menu"));
        // The status bar, empty until a file is saved.
        QCOMPARE(janela->statusBar(), filho<QStatusBar>(*janela, "statusbar"));
        QVERIFY(janela->statusBar()->currentMessage().isEmpty());
        QVERIFY(janela->windowFlags() & Qt::WindowContextHelpButtonHint);
        QVERIFY(janela->isDockNestingEnabled());
        QCOMPARE(janela->toolBarArea(filho<QToolBar>(*janela, "toolBar")), Qt::TopToolBarArea);
        QVERIFY(filho<QToolBar>(*janela, "toolBar")->isEnabled());
        QCOMPARE(
            filho<QToolBar>(*janela, "toolBar")->windowTitle(), QString("Barra de ferramentas"));
        // The menu bar is as wide as the form's window, 1078.
        QCOMPARE(filho<QMenuBar>(*janela, "menu")->geometry(), QRect(0, 0, 1078, 32));
    }

    void areaDeAbas()
    {
        // The local name hides the helper function, hence the leading colons.
        QTabWidget* abas = ::abas(*janela);
        QCOMPARE(filho<QWidget>(*janela, "wVisualizacao")->minimumSize(), QSize(448, 559));
        QCOMPARE(filho<QVBoxLayout>(*janela, "verticalLayout")->count(), 1);
        // Together with the count of 1 above, this makes the tab area the only content of the
        // central widget.
        QCOMPARE(filho<QVBoxLayout>(*janela, "verticalLayout")->itemAt(0)->widget(), abas);
        QCOMPARE(abas->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(abas->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(abas->tabPosition(), QTabWidget::West);
        QCOMPARE(abas->tabShape(), QTabWidget::Rounded);
        QCOMPARE(abas->elideMode(), Qt::ElideNone);
        QVERIFY(abas->documentMode());
        QVERIFY(!abas->tabsClosable());
        QVERIFY(abas->isMovable());
        // With automatic hiding Qt shows the tab bar only when there are at least two tabs.
        QVERIFY(abas->tabBarAutoHide());
        // A new window has no pages yet, and Qt reports -1 as the current index of an empty tab
        // widget.
        QCOMPARE(abas->count(), 0);
        QCOMPARE(abas->currentIndex(), -1);
    }

    void menusEBarra_data()
    {
        // "itens" uses the notation of nomesDasAcoes(): "-" for a separator and the menu's own
        // name for a sub-menu. The menu bar and the tool bar have an empty "titulo", which is not
        // compared because they are not QMenu objects.
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("itens");
        QTest::newRow("menu") << QString()
                              << QStringList(
                                     { "menuArquivo", "menuEditar", "menuSimulacao", "menuAjuda" });
        QTest::newRow("menuEditar") << "&Editar" << QStringList({ "actionDesfazer" });
        QTest::newRow("menuArquivo")
            << "&Arquivo"
            << QStringList({ "actionAbrir_cenario", "actionSalvar_cenario", "actionImportar_dados",
                   "-", "menuExportar", "-", "actionSair" });
        QTest::newRow("menuSimulacao")
            << "&Simulação"
            << QStringList({ "actionFixar", "actionFases", "-", "actionAjustar_dados",
                   "actionRemover_dados", "-", "actionIncerteza", "actionRemoverIncerteza", "-",
                   "actionLeitos", "actionMetaLeitos" });
        QTest::newRow("menuExportar")
            << "&Exportar..." << QStringList({ "menuGrafico", "menuDados", "actionRelatorio_PDF" });
        QTest::newRow("menuGrafico")
            << "&Gráfico..."
            << QStringList({ "actionExportar_como_PDF", "actionExportar_como_JPG",
                   "actionExportar_como_PNG", "actionExportar_como_SVG" });
        QTest::newRow("menuDados")
            << "&Dados..."
            << QStringList({ "actionExportar_como_CSV", "actionExportar_como_Excel",
                   "actionExportar_como_JSON" });
        // The mnemonic is the J, since Alt+A already belongs to "&Arquivo" in the same bar.
        QTest::newRow("menuAjuda") << "A&juda" << QStringList({ "actionAjuda", "actionSobre" });
        // The tool bar holds the same action objects as the menus, so a state set on one of them
        // shows in both places; its order and separators are its own.
        QTest::newRow("toolBar") << QString()
                                 << QStringList({ "actionExportar_como_PDF",
                                        "actionExportar_como_JPG", "actionExportar_como_PNG",
                                        "actionExportar_como_SVG", "-", "actionExportar_como_CSV",
                                        "actionExportar_como_Excel", "actionExportar_como_JSON",
                                        "-", "actionRelatorio_PDF", "-", "actionAjuda", "acTOLM",
                                        "acNERU", "actionSobre" });
    }
    void menusEBarra()
    {
        QFETCH(QString, titulo);
        QFETCH(QStringList, itens);
        // Asking for a plain QWidget lets one lookup serve the menu bar, the menus and the tool
        // bar.
        const QWidget* widget = objeto<QWidget>(QTest::currentDataTag());
        QVERIFY(widget);
        QCOMPARE(nomesDasAcoes(widget), itens);
        if (const auto* menu = qobject_cast<const QMenu*>(widget))
            QCOMPARE(menu->title(), titulo);
    }

    void acoes_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("dica");
        QTest::addColumn<QString>("oQueE");
        QTest::addColumn<QString>("icone");
        QTest::addColumn<QString>("atalho");
        QTest::addColumn<int>("papel");
        QTest::addColumn<bool>("habilitada");
        // Qt's default role, under which macOS guesses an item's place from its text. Only
        // "actionSair" and "actionSobre" expect a role of their own, which sends them to the
        // application menu there.
        const int padrao = QAction::TextHeuristicRole;
        // The tip is the text without the mnemonic mark, which is what Qt returns when no tip is
        // set.
        QTest::newRow("actionSair") << "&Sair"
                                    << "Sair"
                                    << ""
                                    << ""
                                    << "" << int(QAction::QuitRole) << true;
        // The export actions and the report are expected to be disabled: a new window has no page
        // to export.
        QTest::newRow("actionExportar_como_PDF") << "&como PDF"
                                                 << "Salva uma cópia do gráfico atual como PDF"
                                                 << ""
                                                 << ":/toolbar/expPDF.png"
                                                 << "" << padrao << false;
        QTest::newRow("actionExportar_como_JPG") << "como &JPG"
                                                 << "Salva uma cópia do gráfico atual como JPG"
                                                 << ""
                                                 << ":/toolbar/expJpg.png"
                                                 << "" << padrao << false;
        QTest::newRow("actionExportar_como_PNG") << "como &PNG"
                                                 << "Salva uma cópia do gráfico atual como PNG"
                                                 << ""
                                                 << ":/toolbar/expPng.png"
                                                 << "" << padrao << false;
        QTest::newRow("actionExportar_como_CSV")
            << "&como CSV"
            << "Exporta os dados em um arquivo texto no formato CSV"
            << ""
            << ":/toolbar/expCSV.png"
            << "" << padrao << false;
        QTest::newRow("actionExportar_como_Excel")
            << "como &Excel"
            << "Exporta os dados em um arquivo no formato .xlsx"
            << ""
            << ":/toolbar/expExcel.png"
            << "" << padrao << false;
        QTest::newRow("actionExportar_como_JSON")
            << "como &JSON"
            << "Exporta os dados em um arquivo texto no formato json"
            << ""
            << ":/toolbar/expJSON.png"
            << "" << padrao << false;
        QTest::newRow("actionRelatorio_PDF")
            << "&Relatório PDF..."
            << "Salva um relatório da simulação em PDF: parâmetros, resumo e figuras"
            << ""
            << ":/toolbar/relatorio.png"
            << "" << padrao << false;
        // One of the two shortcuts in this table; the other is Ctrl+Z for "actionDesfazer". The
        // remaining rows expect none.
        QTest::newRow("actionSobre") << "&Sobre"
                                     << "Sobre o aplicativo"
                                     << ""
                                     << ":/toolbar/sobre.png"
                                     << "Ctrl+W" << int(QAction::AboutRole) << true;
        QTest::newRow("acNERU")
            << "NERU"
            << "Núcleo Experimental de Redes Urbanas da Universidade do Vale Imaginário"
            << ""
            << ":/instituicoes/neru.png"
            << "" << padrao << true;
        // The only row with a "what's this" text, so it is also the one that needs the rico()
        // wrapper.
        QTest::newRow("acTOLM") << "TOLM"
                                << "TOLM" << rico("Tecnologia em Otimização e Lógica")
                                << ":/instituicoes/tolmTransp.png"
                                << "" << padrao << true;
        // No tool tip of its own: Qt's default, the text without the mnemonic.
        QTest::newRow("actionExportar_como_SVG") << "como &SVG"
                                                 << "como SVG"
                                                 << ""
                                                 << ":/toolbar/expSVG.png"
                                                 << "" << padrao << false;
        QTest::newRow("actionAjuda") << "&Ajuda"
                                     << "Informações de uso do simulador"
                                     << ""
                                     << ":/toolbar/ajuda.png"
                                     << "" << padrao << true;
        QTest::newRow("actionFases") << "Fases do &controle..."
                                     << "Acrescenta ao controle do painel outras fases, cada uma "
                                        "com início, circulação e tempo de efetivação"
                                     << ""
                                     << ""
                                     << "" << padrao << true;
        // Enabled from the start, unlike "actionRemoverIncerteza" in the next row, which needs a
        // result to act on.
        QTest::newRow("actionIncerteza")
            << "&Incerteza..."
            << "Dá faixas aos parâmetros incertos e mostra a mediana e as faixas de 50 % e 90 % "
               "dos cenários sorteados"
            << ""
            << ""
            << "" << padrao << true;
        // Nothing to remove before bands are shown.
        QTest::newRow("actionRemoverIncerteza")
            << "&Remover incerteza"
            << "Volta a mostrar só a simulação dos valores do painel"
            << ""
            << ""
            << "" << padrao << false;
        // Nothing to undo before a pinned run is removed.
        QTest::newRow("actionDesfazer") << "&Desfazer"
                                        << "Traz de volta a simulação fixada removida por último"
                                        << ""
                                        << ""
                                        << "Ctrl+Z" << padrao << false;
    }
    void acoes()
    {
        QFETCH(QString, texto);
        QFETCH(QString, dica);
        QFETCH(QString, oQueE);
        QFETCH(QString, icone);
        QFETCH(QString, atalho);
        QFETCH(int, papel);
        QFETCH(bool, habilitada);
        const QAction* acao = objeto<QAction>(QTest::currentDataTag());
        QVERIFY(acao);
        QCOMPARE(acao->text(), texto);
        QCOMPARE(acao->toolTip(), dica);
        QCOMPARE(acao->whatsThis(), oQueE);
        // An empty string makes an empty key sequence, equal to that of an action without a
        // shortcut, so rows without one need no special case.
        QCOMPARE(acao->shortcut(), QKeySequence(atalho));
        QCOMPARE(int(acao->menuRole()), papel);
        QCOMPARE(acao->isEnabled(), habilitada);
        QVERIFY(!acao->isCheckable());
        // An empty path means that the action must have no icon at all, not merely that the icon
        // goes unchecked.
        if (icone.isEmpty()) {
            QVERIFY(acao->icon().isNull());
        } else {
            // Loaded straight from the resources as the reference. Checking it first makes a wrong
            // path fail with the path as its message instead of as a difference in sizes.
            const QImage imagem(icone);
            QVERIFY2(!imagem.isNull(), qPrintable(icone));
            const QList<QSize> tamanhos = acao->icon().availableSizes();
            QCOMPARE(tamanhos, QList<QSize>({ imagem.size() }));
            // Asking for the image's own size avoids scaling. Both sides are converted to one
            // format because images in different formats compare as unequal even when they look
            // the same; after that the comparison is pixel by pixel.
            QCOMPARE(acao->icon()
                         .pixmap(imagem.size())
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                imagem.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }

    void grade_data()
    {
        // Row, column and column span in the panel's grid, then the minimum width and the word
        // wrap. The last one is checked only for labels, so its value in the rows of the input
        // fields has no effect.
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<int>("colunas");
        QTest::addColumn<int>("larguraMinima");
        QTest::addColumn<bool>("quebra");
        QTest::newRow("lbHabitantes") << 0 << 0 << 1 << 110 << false;
        QTest::newRow("edHabitantes") << 0 << 1 << 1 << 0 << false;
        QTest::newRow("lbConfirmados") << 1 << 0 << 1 << 0 << false;
        QTest::newRow("edConfirmados") << 1 << 1 << 1 << 0 << false;
        QTest::newRow("lbRecuperados") << 2 << 0 << 1 << 78 << true;
        QTest::newRow("edRecuperados") << 2 << 1 << 1 << 0 << false;
        QTest::newRow("lbTempoInfeccao") << 4 << 0 << 1 << 124 << false;
        QTest::newRow("edTempoInfeccao") << 4 << 1 << 1 << 0 << false;
        QTest::newRow("lbIndRepBasal") << 6 << 0 << 1 << 141 << true;
        QTest::newRow("edIndRepBasal") << 6 << 1 << 1 << 0 << false;
        QTest::newRow("lbPercentualCirculacao") << 9 << 0 << 1 << 160 << true;
        QTest::newRow("edPercentualCirculacao") << 9 << 1 << 1 << 0 << false;
        QTest::newRow("lbTempoTotalSimulacao") << 10 << 0 << 1 << 99 << true;
        QTest::newRow("edTempoTotalSimulacao") << 10 << 1 << 1 << 0 << false;
        // From here on the rows take both columns, because they hold headings and frames and not a
        // label with its field.
        QTest::newRow("lbControle") << 11 << 0 << 2 << 0 << false;
        QTest::newRow("frame") << 15 << 0 << 2 << 0 << false;
        QTest::newRow("frAcoes") << 17 << 0 << 2 << 0 << false;
    }
    void grade()
    {
        QFETCH(int, linha);
        QFETCH(int, coluna);
        QFETCH(int, colunas);
        QFETCH(int, larguraMinima);
        QFETCH(bool, quebra);
        QWidget* widget = objeto<QWidget>(QTest::currentDataTag());
        QVERIFY(widget);
        // indexOf() gives -1 for a widget outside this layout. The check below it matters, since
        // getItemPosition() fills the four variables only for a valid index.
        const int indice = filho<QGridLayout>(*janela, "gridLayout")->indexOf(widget);
        QVERIFY(indice >= 0);
        int l, c, ls, cs;
        filho<QGridLayout>(*janela, "gridLayout")->getItemPosition(indice, &l, &c, &ls, &cs);
        QCOMPARE(l, linha);
        QCOMPARE(c, coluna);
        QCOMPARE(ls, 1);
        QCOMPARE(cs, colunas);
        // The minimum height is expected to be 0 throughout, so only the width needs a column in
        // the table.
        QCOMPARE(widget->minimumSize(), QSize(larguraMinima, 0));
        if (const auto* rotulo = qobject_cast<QLabel*>(widget))
            QCOMPARE(rotulo->wordWrap(), quebra);
    }

    // Rows 3, 5, 7, 8, 12, 13 and 14 are empty; row 16 is the expanding spacer.
    void gradeVazia()
    {
        // The 17 widgets listed in grade_data() plus the spacer. An item added to the grid without
        // a row in that table shows up here.
        QCOMPARE(filho<QGridLayout>(*janela, "gridLayout")->count(), 18);
        for (int linha : { 3, 5, 7, 8, 12, 13, 14 })
            for (int coluna : { 0, 1 })
                QVERIFY(!filho<QGridLayout>(*janela, "gridLayout")->itemAtPosition(linha, coluna));
        // The spacer sits between the control frame in row 15 and the buttons in row 17. Being the
        // item that expands vertically, it takes up spare height and keeps the buttons at the
        // bottom.
        QLayoutItem* espaco = filho<QGridLayout>(*janela, "gridLayout")->itemAtPosition(16, 0);
        QVERIFY(espaco && espaco->spacerItem());
        QCOMPARE(espaco->sizeHint(), QSize(20, 40));
        QCOMPARE(espaco->expandingDirections(), Qt::Vertical);
        QCOMPARE(espaco->spacerItem()->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(espaco->spacerItem()->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        // The same item is found in column 1, so the spacer spans both columns.
        QCOMPARE(filho<QGridLayout>(*janela, "gridLayout")->itemAtPosition(16, 1), espaco);
    }

    void campos_data()
    {
        // The row's name is the field's object name without its "ed". "dica" is the tool tip and
        // "frase" the longer help text without its markup; often they differ only by the final
        // full stop, but "Confirmados" and "TempoTotalSimulacao" show that they are separate
        // texts.
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("textoRotulo");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("dica");
        QTest::addColumn<QString>("frase");
        // Seven optional digits and a required last one: up to eight digits, so 99999999 is the
        // largest number that can be typed.
        QTest::newRow("Habitantes") << "lbHabitantes" << numeroDe(" de habitantes") << "00000009"
                                    << "Número total de habitantes da cidade ou região"
                                    << "Número total de habitantes da cidade ou região.";
        QTest::newRow("Confirmados")
            << "lbConfirmados" << numeroDe(" de casos confirmados") << "00000009"
            << "Número total de casos no tempo inicial"
            << "Número total de casos no tempo inicial, considerando infectados, recuperados e "
               "falecidos, em valores acumulativos.";
        QTest::newRow("Recuperados")
            << "lbRecuperados" << numeroDe(" de recuperados") << "00000009"
            << "Número de pessoas que se recuperaram somado ao número dos que entraram em óbito."
            << "Número de pessoas que se recuperaram somado ao número dos que entraram em óbito.";
        QTest::newRow("TempoInfeccao")
            << "lbTempoInfeccao"
            << "Tempo de infecção"
            << "000.00"
            << "Número de dias nos quais o infectado pode transmitir o vírus a outros indivíduos "
               "(5,5 dias foi identificado em Hubei, China)"
            << "Número de dias nos quais o infectado pode transmitir o vírus a outros indivíduos "
               "(5,5 dias foi identificado em Hubei, China).";
        // Two whole digits and three decimal places, the last place being required: values go up
        // to 99.999.
        QTest::newRow("IndRepBasal")
            << "lbIndRepBasal"
            << "Índice de reprodução basal"
            << "00.009"
            << "Parâmetro relacionado à velocidade de propagação da contaminação (2,25 foi "
               "identificado para Hubei, China)"
            << "Parâmetro relacionado à velocidade de propagação da contaminação (2,25 foi "
               "identificado para Hubei, China).";
        QTest::newRow("PercentualCirculacao")
            << "lbPercentualCirculacao"
            << "Percentual de circulação"
            << "000.0"
            << "Valor informado de 0 a 100, relacionado ao percentual de pessoas que estão "
               "circulando livremente"
            << "Valor informado de 0 a 100, relacionado ao percentual de pessoas que estão "
               "circulando livremente.";
        QTest::newRow("TempoTotalSimulacao")
            << "lbTempoTotalSimulacao"
            << "Tempo de simulação"
            << "0009"
            << "Número total de dias da simulação"
            << "Corresponde ao número total de dias nos quais se deseja conhecer a evolução da "
               "epidemia.";
        // The same mask as for "PercentualCirculacao": both are percentages with one decimal
        // place, and both can be typed above 100.
        QTest::newRow("P") << "lbP"
                           << "Circulação de controle"
                           << "000.0"
                           << "Valor informado de 0 a 100, correspondente ao novo percentual de "
                              "circulação imposto à população"
                           << "Valor informado de 0 a 100, correspondente ao novo percentual de "
                              "circulação imposto à população.";
        QTest::newRow("T") << "lbT"
                           << "Início do controle"
                           << "0009"
                           << "Tempo em dias, relativo ao início da implantação do controle"
                           << "Tempo em dias, relativo ao início da implantação do controle.";
        QTest::newRow("Dt") << "lbDt"
                            << "Tempo de efetivação"
                            << "009"
                            << "Intervalo de tempo em dias, a fim de que o percentual de "
                               "circulação passe do valor inicial ao valor final especificado no "
                               "controle"
                            << "Intervalo de tempo em dias, a fim de que o percentual de "
                               "circulação passe do valor inicial ao valor final especificado no "
                               "controle.";
    }
    void campos()
    {
        QFETCH(QString, rotulo);
        QFETCH(QString, textoRotulo);
        QFETCH(QString, mascara);
        QFETCH(QString, dica);
        QFETCH(QString, frase);
        // The prefix is put back here: "Habitantes" leads to "edHabitantes". Label and field are
        // verified together before either is read.
        const QLineEdit* campo
            = objeto<QLineEdit>(qPrintable("ed" + QString(QTest::currentDataTag())));
        const QLabel* rot = objeto<QLabel>(qPrintable(rotulo));
        QVERIFY(campo && rot);
        QCOMPARE(rot->text(), textoRotulo);
        QCOMPARE(campo->inputMask(), mascara);
        // AlignTrailing is another name Qt gives to AlignRight, so it adds no further bit to the
        // comparison.
        QCOMPARE(campo->alignment(), Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
        QVERIFY(campo->hasFrame());
        // Label and field must carry the same tip and the same help text, so that pointing at
        // either explains the parameter.
        QCOMPARE(campo->toolTip(), dica);
        QCOMPARE(rot->toolTip(), dica);
        QCOMPARE(campo->whatsThis(), rico(frase));
        QCOMPARE(rot->whatsThis(), rico(frase));
    }

    // Each panel field's mask holds exactly the digits of its parameter's maximum and the places
    // the table gives the field: its largest value is the maximum, except for the shares, whose
    // three digits take 100 and more (the panel's reading refuses more).
    void mascarasComoATabela_data()
    {
        QTest::addColumn<QString>("parametro");
        // Pairs each panel field with the key of its entry in the parameter table. The field's
        // name becomes the row's name and is used to find the mask.
        const char* campos[][2] = { { "edHabitantes", "habitantes" },
            { "edConfirmados", "confirmados" }, { "edIndRepBasal", "r0" },
            { "edTempoInfeccao", "tempo-infeccao" }, { "edRecuperados", "recuperados" },
            { "edPercentualCirculacao", "circulacao" }, { "edTempoTotalSimulacao", "dias" },
            { "edP", "controle" }, { "edT", "inicio-controle" }, { "edDt", "efetivacao" } };
        for (const auto& [campo, parametro] : campos)
            QTest::newRow(campo) << QString(parametro);
    }
    void mascarasComoATabela()
    {
        QFETCH(QString, parametro);
        // The masks come from the form file, whose path is a macro, and not from the window. That
        // gives the complete set of masked fields, including one that the pairs above might not
        // mention.
        const auto mascaras = mascarasDoArquivo(QStringLiteral(VASTREL_FORMULARIO_PRINCIPAL));
        QVERIFY(mascaras);
        // Every masked field of the form is one of the table's ten.
        QCOMPARE(mascaras->size(), parametrosCenario.size());
        const auto achada = mascaras->find(QString(QTest::currentDataTag()));
        QVERIFY(achada != mascaras->end());
        const ParametroCenario* p = parametroCenario(parametro.toStdString());
        QVERIFY(p);
        const std::optional<Mascara> m = lerMascara(achada->second);
        QVERIFY2(m, qPrintable(achada->second));
        // For "00.009" lerMascara() gives 3 places, 2 whole digits and the largest value "99.999".
        // The table must then give the field 3 places and a maximum with 2 whole digits, as 99.999
        // has.
        QCOMPARE(m->casas, p->casasCampo);
        QCOMPARE(m->inteiros, algarismosInteiros(p->maximo.valor));
        // The maximum has to be an allowed value, because for most fields it is exactly the
        // largest one that can be typed.
        QVERIFY(p->maximo.incluido);
        const std::string maximo = textoDecimalCurto(p->maximo.valor);
        const auto ponto = maximo.find('.');
        // The maximum itself must fit in the field's decimal places. In "99.999" the point is at
        // index 2 of 6 characters, which leaves 6 - 2 - 1 = 3 places; a maximum without a point
        // needs none.
        QVERIFY(ponto == std::string::npos || int(maximo.size() - ponto - 1) <= p->casasCampo);
        const std::optional<double> maior = lerDecimal(m->maior.toStdString());
        QVERIFY(maior);
        // A share takes three whole digits in order to reach 100, so its mask "000.0" also takes
        // up to 999.9, which is above the maximum. For the other fields the two values must agree;
        // QCOMPARE compares doubles with a small tolerance.
        if (p->percentual())
            QVERIFY(*maior > p->maximo.valor);
        else
            QCOMPARE(*maior, p->maximo.valor);
    }

    void controleEAcoes()
    {
        const QLabel* controle = filho<QLabel>(*janela, "lbControle");
        QCOMPARE(controle->text(), QString("Controle"));
        QCOMPARE(controle->font().pointSize(), 12);
        // The heading changes only the size of the application's font; comparing with QFont()
        // keeps the test independent of the fonts installed.
        QCOMPARE(controle->font().family(), QFont().family());
        QCOMPARE(controle->alignment(), Qt::AlignCenter);
        QCOMPARE(controle->toolTip(), QString("Parâmetros de controle de circulação"));
        QCOMPARE(controle->whatsThis(), QString("Parâmetros de controle de circulação"));

        for (const QFrame* moldura :
            { filho<QFrame>(*janela, "frame"), filho<QFrame>(*janela, "frAcoes") }) {
            QCOMPARE(moldura->frameShape(), QFrame::StyledPanel);
            QCOMPARE(moldura->frameShadow(), QFrame::Raised);
        }
        QCOMPARE(filho<QHBoxLayout>(*janela, "horizontalLayout_2")->count(), 1);
        // The frame's outer layout holds nothing but the form layout, so the three rows checked
        // below are all that the frame shows.
        QCOMPARE(filho<QHBoxLayout>(*janela, "horizontalLayout_2")->itemAt(0)->layout(),
            filho<QFormLayout>(*janela, "fmControle"));
        const QFormLayout* forma = filho<QFormLayout>(*janela, "fmControle");
        QCOMPARE(forma->fieldGrowthPolicy(), QFormLayout::FieldsStayAtSizeHint);
        QCOMPARE(forma->formAlignment(), Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
        QCOMPARE(forma->spacing(), 6);
        QCOMPARE(forma->rowCount(), 3);
        // The expected rows from top to bottom, each as a label and its field: the circulation,
        // the start and the time to take effect, the same order as the editor's columns.
        const QWidget* linhas[][2]
            = { { filho<QLabel>(*janela, "lbP"), filho<QLineEdit>(*janela, "edP") },
                  { filho<QLabel>(*janela, "lbT"), filho<QLineEdit>(*janela, "edT") },
                  { filho<QLabel>(*janela, "lbDt"), filho<QLineEdit>(*janela, "edDt") } };
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(forma->itemAt(i, QFormLayout::LabelRole)->widget(), linhas[i][0]);
            QCOMPARE(forma->itemAt(i, QFormLayout::FieldRole)->widget(), linhas[i][1]);
        }

        // The buttons are compared by position, so a change in their order fails even if all three
        // are still there.
        QCOMPARE(filho<QVBoxLayout>(*janela, "vlAcoes")->count(), 3);
        QCOMPARE(filho<QVBoxLayout>(*janela, "vlAcoes")->itemAt(0)->widget(),
            botao(*janela, "btAtualizacao"));
        QCOMPARE(filho<QVBoxLayout>(*janela, "vlAcoes")->itemAt(1)->widget(),
            botao(*janela, "btIncerteza"));
        QCOMPARE(
            filho<QVBoxLayout>(*janela, "vlAcoes")->itemAt(2)->widget(), botao(*janela, "btFixar"));
        QCOMPARE(botao(*janela, "btIncerteza")->text(), QString("Incerteza..."));
        // The button and the menu action offer the same thing, so their tips are compared with
        // each other and not with a second copy of the text.
        QCOMPARE(botao(*janela, "btIncerteza")->toolTip(),
            acaoDe(*janela, "actionIncerteza")->toolTip());
        QCOMPARE(botao(*janela, "btFixar")->text(), QString("Fixar para comparação"));
        QCOMPARE(botao(*janela, "btAtualizacao")->text(), QString("Atualizar Simulação"));
        QCOMPARE(botao(*janela, "btAtualizacao")->toolTip(),
            QString("Executa a simulação com os parâmetros atualizados"));
        QCOMPARE(botao(*janela, "btAtualizacao")->whatsThis(),
            QString("Executa a simulação com os parâmetros atualizados"));
    }

    void docas_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("dica");
        // Flags and enumerations are kept as int columns, and docas() casts the real values the
        // same way before comparing.
        QTest::addColumn<int>("recursos");
        QTest::addColumn<int>("area");
        QTest::addColumn<QSize>("minimo");
        QTest::addColumn<QSize>("maximo");
        QTest::addColumn<int>("politica");
        QTest::addColumn<QString>("conteudo");
        QTest::addColumn<QSize>("minimoConteudo");
        // Movable and floatable but not closable: the parameters cannot be dismissed by the user.
        // Its minimum of 304 x 566 is larger than that of its content, 300 x 500.
        QTest::newRow("dkParametros")
            << "Parâmetros da Simulação"
            << "Definição dos parâmetros da simulação"
            << int(QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetMovable)
            << int(Qt::LeftDockWidgetArea) << QSize(304, 566)
            << QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) << int(QSizePolicy::Preferred)
            << "wParametros" << QSize(300, 500);
        // This dock can be closed. Its size policy is MinimumExpanding, so it also takes extra
        // room, while the parameters dock stays at Preferred.
        QTest::newRow("dkAjuda") << "Ajuda"
                                 << ""
                                 << int(QDockWidget::DockWidgetClosable
                                        | QDockWidget::DockWidgetMovable
                                        | QDockWidget::DockWidgetFloatable)
                                 << int(Qt::RightDockWidgetArea) << QSize(324, 534)
                                 << QSize(524287, 524287) << int(QSizePolicy::MinimumExpanding)
                                 << "dockWidgetContents" << QSize(320, 500);
    }
    void docas()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, dica);
        QFETCH(int, recursos);
        QFETCH(int, area);
        QFETCH(QSize, minimo);
        QFETCH(QSize, maximo);
        QFETCH(int, politica);
        QFETCH(QString, conteudo);
        QFETCH(QSize, minimoConteudo);
        const QDockWidget* doca = objeto<QDockWidget>(QTest::currentDataTag());
        QVERIFY(doca);
        QCOMPARE(doca->windowTitle(), titulo);
        QCOMPARE(doca->toolTip(), dica);
        QCOMPARE(int(doca->features()), recursos);
        // Both docks may go to the left or the right side only, so this needs no column; "area"
        // tells on which side each of them starts.
        QCOMPARE(doca->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        // dockWidgetArea() takes a non-const pointer although it only looks the dock up, hence the
        // cast.
        QCOMPARE(int(janela->dockWidgetArea(const_cast<QDockWidget*>(doca))), area);
        QVERIFY(!doca->isFloating());
        QCOMPARE(doca->minimumSize(), minimo);
        QCOMPARE(doca->maximumSize(), maximo);
        QCOMPARE(int(doca->sizePolicy().horizontalPolicy()), politica);
        QCOMPARE(int(doca->sizePolicy().verticalPolicy()), politica);
        QVERIFY(doca->widget());
        QCOMPARE(doca->widget()->objectName(), conteudo);
        QCOMPARE(doca->widget()->minimumSize(), minimoConteudo);
    }

    void navegadorDeAjuda()
    {
        const QTextBrowser* ajuda = filho<QTextBrowser>(*janela, "tbAjuda");
        QCOMPARE(filho<QVBoxLayout>(*janela, "verticalLayout_2")->contentsMargins(),
            QMargins(1, 1, 1, 1));
        QCOMPARE(filho<QVBoxLayout>(*janela, "verticalLayout_2")->spacing(), 1);
        QCOMPARE(filho<QVBoxLayout>(*janela, "verticalLayout_2")->count(), 1);
        // The browser's minimum of 300 x 500 is smaller than the 320 x 500 of the dock's content
        // that surrounds it.
        QCOMPARE(ajuda->minimumSize(), QSize(300, 500));
        QCOMPARE(ajuda->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
        QCOMPARE(ajuda->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
        // Makes the browser pass web links on to the desktop instead of trying to load them as
        // help pages.
        QVERIFY(ajuda->openExternalLinks());
        // The address alone does not prove that the page was loaded, so its title and a sentence
        // from its text are checked too.
        QCOMPARE(ajuda->source(), QUrl("qrc:/instituicoes/ajuda.html"));
        // The form's texts empty the browser; the window loads the page again.
        QCOMPARE(ajuda->documentTitle(), QString("Vastrel - Simulador da Epidemia Covid-19"));
        QVERIFY(ajuda->toPlainText().contains("Parâmetros que devem ser informados pelo usuário"));
    }

    // The form's own texts, before the window overwrites the panel: masks first, then the
    // initial text fitted into them, and an empty document in the help browser.
    void textosDoFormulario()
    {
        // A plain main window with only setupUi() applied, so that nothing done by the constructor
        // of WndPrincipal can affect what is read.
        QMainWindow nua;
        Ui_wPrincipal formulario;
        formulario.setupUi(&nua);
        const std::pair<QLineEdit*, const char*> iniciais[] = { { formulario.edHabitantes, "0" },
            { formulario.edConfirmados, "0" }, { formulario.edRecuperados, "0" },
            { formulario.edTempoInfeccao, "0.00" }, { formulario.edIndRepBasal, "0.000" },
            { formulario.edPercentualCirculacao, "0.0" }, { formulario.edTempoTotalSimulacao, "0" },
            { formulario.edP, "0.0" }, { formulario.edT, "0" }, { formulario.edDt, "0" } };
        // text() leaves out the blank positions of a mask but keeps its point, so "0.00" in the
        // mask "000.00" reads back as "0.00".
        for (const auto& [campo, texto] : iniciais)
            QCOMPARE(campo->text(), QString(texto));
        QVERIFY(formulario.tbAjuda->toPlainText().trimmed().isEmpty());
        QCOMPARE(formulario.tabVisualizacao->currentIndex(), -1);
        // The bare window is never shown, so isVisible() would be false. isVisibleTo() tells
        // whether the dock would appear along with its window.
        QVERIFY(formulario.dkAjuda->isVisibleTo(&nua));
        // The pattern covers both the "action..." names and the "ac..." ones. The form leaves them
        // all enabled, so the disabled states expected in acoes_data() are set by WndPrincipal and
        // not by the form.
        for (QAction* acao : nua.findChildren<QAction*>(QRegularExpression("^ac")))
            QVERIFY2(acao->isEnabled(), qPrintable(acao->objectName()));
    }
};

std::unique_ptr<QObject> criarTesteFormulario()
{
    return std::make_unique<TesteFormulario>();
}

#include "test_formulario.moc"
