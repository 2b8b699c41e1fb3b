// Where the program finds its style sheet, and the compiled-in images and page it uses.
#include "grupos.h"
#include "resourcepath.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// Restores the working directory a test changed.
class DiretorioAtual {
public:
    // The old path is read in the initializer, before the body changes directory, so the
    // destructor has somewhere to go back to.
    explicit DiretorioAtual(const QString& novo)
        : _anterior(QDir::currentPath())
    {
        QDir::setCurrent(novo);
    }
    // This also runs when a failing QCOMPARE or QVERIFY returns early from the test, so the tests
    // after it don't inherit a temporary directory.
    ~DiretorioAtual() { QDir::setCurrent(_anterior); }

private:
    QString _anterior;
};

// Creates or truncates the file and reports success only if all bytes were accepted; write() gives
// -1 on error, which never equals the size. A missing parent directory makes the open fail. The
// QFile closes on return, which flushes the content before the caller reads it back.
bool escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly) && arquivo.write(conteudo) == conteudo.size();
}

// Qt's message handler is a plain function pointer with no context argument, so the previous
// handler and the target list live at namespace scope.
QtMessageHandler anterior = nullptr;
QStringList* avisosCapturados = nullptr;
// Collects warnings while a list is set. Other message types, and warnings when no list is set, go
// on to the previous handler.
void capturar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    if (avisosCapturados && tipo == QtWarningMsg)
        *avisosCapturados << texto;
    else if (anterior)
        anterior(tipo, contexto, texto);
}

} // namespace

// Slots ending in _data fill a table, and Qt Test runs the slot of the same name once per row.
class TesteRecursos : public QObject {
    Q_OBJECT

private slots:
    // A development build: the test program has no share/vastrel beside it, so the base is the
    // working directory at the time of the call.
    void desenvolvimentoUsaDiretorioAtual()
    {
        // Two directories in turn show that the base is looked up at each call: a base remembered
        // from the first would fail the second comparison. Both outlive the DiretorioAtual
        // objects, so each is left before it is deleted.
        QTemporaryDir um, dois;
        {
            DiretorioAtual aqui(um.path());
            // canonicalPath() resolves symbolic links, since the system may report the working
            // directory by its real path when the temporary path goes through a link.
            QCOMPARE(resource_path("darkgraystyle.qss"),
                QDir::toNativeSeparators(QDir(um.path()).canonicalPath() + "/darkgraystyle.qss"));
        }
        DiretorioAtual aqui(dois.path());
        QCOMPARE(resource_path("sub/arquivo.txt"),
            QDir::toNativeSeparators(QDir(dois.path()).canonicalPath() + "/sub/arquivo.txt"));
    }

    void instalado_data()
    {
        QTest::addColumn<bool>("comFolha");
        QTest::newRow("share/vastrel com a folha de estilos") << true;
        QTest::newRow("share/vastrel sem a folha de estilos") << false;
    }
    void instalado()
    {
        QFETCH(bool, comFolha);
        QTemporaryDir prefixo, trabalho;
        QDir raiz(prefixo.path());
        // Both rows create share/vastrel, so what decides the base is the sheet inside it, not the
        // directory.
        QVERIFY(raiz.mkpath("bin") && raiz.mkpath("share/vastrel"));
        if (comFolha)
            QVERIFY(escrever(raiz.filePath("share/vastrel/darkgraystyle.qss"), "QWidget {}"));
        // Working outside the prefix keeps the two possible bases apart; otherwise the fallback
        // could not be told from the installed path.
        DiretorioAtual aqui(trabalho.path());
        const QString base = comFolha ? QDir(raiz.filePath("share/vastrel")).absolutePath()
                                      : QDir(trabalho.path()).canonicalPath();
        QCOMPARE(resource_path_from(raiz.filePath("bin"), "darkgraystyle.qss"),
            QDir::toNativeSeparators(base + "/darkgraystyle.qss"));
    }

    void folhaDeEstilos()
    {
        QTemporaryDir dir;
        const QString arquivo = QDir(dir.path()).filePath("darkgraystyle.qss");
        // The file does not exist yet: the result is an empty optional, not an empty string.
        QVERIFY(!read_style_sheet(arquivo));
        QVERIFY(escrever(arquivo, "QWidget { color: #e0e0e0; }\n"));
        QCOMPARE(
            read_style_sheet(arquivo), std::optional<QString>("QWidget { color: #e0e0e0; }\n"));
        QVERIFY(!read_style_sheet(dir.path())); // a directory is no style sheet
    }

    // The repository's style sheet parses, and the images it names are compiled in.
    void folhaDoRepositorio()
    {
        const auto estilo = read_style_sheet(VASTREL_STYLE_SHEET);
        QVERIFY(estilo && !estilo->trimmed().isEmpty());
        // Captures resource paths up to a quote, bracket or space: url(":/toolbar/play.png") gives
        // :/toolbar/play.png. Paths that don't begin with ":/" are not matched.
        const QRegularExpression url(QStringLiteral("url\\(\\s*[\"']?(:/[^\"')\\s]+)"));
        for (auto it = url.globalMatch(*estilo); it.hasNext();) {
            const QString caminho = it.next().captured(1);
            QVERIFY2(!QImage(caminho).isNull(), qPrintable(caminho));
        }
        QStringList avisos;
        // The list is set before the handler is installed and cleared after it is removed. The
        // check on it waits until the end, because a failed QVERIFY returns at once and would
        // leave the handler pointing at a destroyed local.
        avisosCapturados = &avisos;
        anterior = qInstallMessageHandler(capturar);
        qApp->setStyleSheet(*estilo);
        QWidget amostra;
        // Polishing applies the application's sheet to the widget without showing it.
        amostra.ensurePolished();
        // An empty sheet removes the styling, so later tests' widgets are not affected.
        qApp->setStyleSheet(QString());
        qInstallMessageHandler(anterior);
        avisosCapturados = nullptr;
        // Only warnings containing "style" fail the test, but the failure message lists all those
        // captured.
        QVERIFY2(avisos.filter("style").isEmpty(), qPrintable(avisos.join('\n')));
    }

    void imagens_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<bool>("transparente");
        QTest::newRow(":/icones/coronaLogo128.png") << QSize(128, 128) << true;
        QTest::newRow(":/icones/coronaLogo.ico") << QSize(128, 128) << true;
        QTest::newRow(":/icones/marca.png") << QSize(14, 14) << true;
        QTest::newRow(":/toolbar/expPDF.png") << QSize(330, 435) << false;
        QTest::newRow(":/toolbar/expJpg.png") << QSize(420, 375) << false;
        QTest::newRow(":/toolbar/expPng.png") << QSize(420, 375) << false;
        QTest::newRow(":/toolbar/expSVG.png") << QSize(420, 375) << false;
        QTest::newRow(":/toolbar/expCSV.png") << QSize(330, 435) << false;
        QTest::newRow(":/toolbar/expExcel.png") << QSize(330, 435) << false;
        QTest::newRow(":/toolbar/expJSON.png") << QSize(330, 435) << false;
        QTest::newRow(":/toolbar/ajuda.png") << QSize(69, 69) << false;
        QTest::newRow(":/toolbar/sobre.png") << QSize(69, 69) << false;
        QTest::newRow(":/toolbar/play.png") << QSize(100, 100) << false;
        QTest::newRow(":/toolbar/pause.png") << QSize(100, 100) << false;
        QTest::newRow(":/toolbar/close.png") << QSize(64, 64) << false;
        QTest::newRow(":/toolbar/undock.png") << QSize(64, 64) << false;
        QTest::newRow(":/instituicoes/neru.png") << QSize(212, 419) << false;
        QTest::newRow(":/instituicoes/tolmTransp.png") << QSize(418, 419) << true;
    }
    void imagens()
    {
        QFETCH(QSize, tamanho);
        QFETCH(bool, transparente);
        // The row's name doubles as the resource path to load.
        const QImage imagem(QTest::currentDataTag());
        QVERIFY(!imagem.isNull());
        QCOMPARE(imagem.size(), tamanho);
        // The top left pixel stands for the transparent background. Rows with false leave the
        // alpha channel unchecked.
        if (transparente) {
            QVERIFY(imagem.hasAlphaChannel());
            QCOMPARE(qAlpha(imagem.pixel(0, 0)), 0);
        }
    }

    void paginaDeAjuda()
    {
        QFile pagina(":/instituicoes/ajuda.html");
        QVERIFY(pagina.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(pagina.readAll());
        // setHtml() also accepts text without tags, so the markup is checked separately from the
        // title.
        QVERIFY(html.contains("<html", Qt::CaseInsensitive));
        QTextDocument documento;
        documento.setHtml(html);
        QCOMPARE(documento.metaInformation(QTextDocument::DocumentTitle),
            QString("Vastrel - Simulador da Epidemia Covid-19"));
    }
};

std::unique_ptr<QObject> criarTesteRecursos()
{
    return std::make_unique<TesteRecursos>();
}

#include "test_recursos.moc"
