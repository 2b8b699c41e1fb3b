// The file dialogs the program opens show the files' dates in Brazilian Portuguese whatever the
// system's locale, and change no number: the program's locale stays as it was.
#include "apoiojanela.h"
#include "dialogoarquivo.h"
#include "grupos.h"
#include "navbar.h"
#include "pagegraph.h"

#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Answers the next file dialog shown: records how it was set up, then gives up.
class RespondeDialogo : public QObject {
public:
    // A modal dialog holds its caller until it closes, so the answer has to come from a timer,
    // which goes on firing in the dialog's own event loop.
    RespondeDialogo()
    {
        connect(&_relogio, &QTimer::timeout, this, [this] {
            auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // No dialog yet, or a modal widget of another kind: the timer keeps running and looks
            // again 10 ms later.
            if (!dialogo)
                return;
            // Stopped at the first dialog found, so a later one would neither be answered nor
            // overwrite what was recorded.
            _relogio.stop();
            datasEmPortugues = qobject_cast<DatasEmPortugues*>(dialogo->proxyModel()) != nullptr;
            modo = dialogo->acceptMode();
            arquivos = dialogo->fileMode();
            titulo = dialogo->windowTitle();
            // Last, once everything has been read: it closes the dialog, and the caller gets no
            // file name.
            dialogo->reject();
        });
        _relogio.start(10);
    }

    // Stays false if no dialog ever appears, which makes the test fail.
    bool datasEmPortugues = false;
    QFileDialog::AcceptMode modo = QFileDialog::AcceptOpen;
    QFileDialog::FileMode arquivos = QFileDialog::AnyFile;
    QString titulo;

private:
    QTimer _relogio;
};

} // namespace

class TesteDialogoArquivo : public QObject {
    Q_OBJECT

private slots:
    // The enumerators travel as int and are turned back where the dialog is created.
    void datasEmPortugues_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("abrir") << int(QFileDialog::AcceptOpen);
        QTest::newRow("salvar") << int(QFileDialog::AcceptSave);
    }
    void datasEmPortugues()
    {
        QFETCH(int, modo);
        // A default-constructed QLocale copies the program's locale of this moment, before the
        // dialog exists.
        const QLocale antes;
        const QString sistema = QLocale::system().name();
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        QFile arquivo(pasta.filePath("plano.vastrel"));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        // A day above 12 and an hour after noon make a swapped day and month, or a 12-hour clock,
        // visible in the text.
        const QDateTime quando(QDate(2020, 12, 18), QTime(15, 4, 5));
        // The file must be open for its time to be set.
        QVERIFY(arquivo.setFileTime(quando, QFileDevice::FileModificationTime));
        arquivo.close();

        const auto dialogo = criarDialogoDeArquivo(nullptr, "Abrir cenário", pasta.path(),
            "Cenário do Vastrel (*.vastrel)", QFileDialog::AcceptMode(modo));
        QCOMPARE(int(dialogo->acceptMode()), modo);
        QAbstractProxyModel* proxy = dialogo->proxyModel();
        // Checked before the proxy's source is asked for, since the dialog could have no proxy at
        // all.
        QVERIFY(qobject_cast<DatasEmPortugues*>(proxy));
        auto* sistemaDeArquivos = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
        QVERIFY(sistemaDeArquivos);
        // The path is looked up in the file system model and mapped to the proxy, as it is the
        // proxy's text that the dialog shows.
        const QModelIndex nome = proxy->mapFromSource(sistemaDeArquivos->index(arquivo.fileName()));
        QCOMPARE(nome.data().toString(), QString("plano.vastrel"));
        // Column 3 is the modification date. QFileSystemModel gathers file details in the
        // background, so the text is waited for; the seconds, 5 here, are not shown.
        QTRY_COMPARE(nome.sibling(nome.row(), 3).data().toString(), QString("18/12/2020 15:04"));
        // The other columns are the dialog's own.
        const QModelIndex tamanho = nome.sibling(nome.row(), 1);
        // The size must read the same through the proxy as in its source.
        QCOMPARE(tamanho.data().toString(),
            sistemaDeArquivos->data(proxy->mapToSource(tamanho)).toString());
        // Nothing else in the program changed its locale.
        QCOMPARE(QLocale().name(), antes.name());
        // Brazilian Portuguese writes 2,25 where the panel's fields are given 2.25, so a changed
        // default would reach the numbers.
        QCOMPARE(QLocale().decimalPoint(), antes.decimalPoint());
        QCOMPARE(QLocale::system().name(), sistema);
    }

    // The window's dialogs and the figure bar's Save use it.
    void dialogosDoPrograma_data()
    {
        // qual picks the call to make. Opening asks for an existing file, while both kinds of
        // saving accept a new name.
        QTest::addColumn<QString>("qual");
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("arquivos");
        QTest::newRow("abrir") << "abrir" << int(QFileDialog::AcceptOpen)
                               << int(QFileDialog::ExistingFile);
        QTest::newRow("salvar") << "salvar" << int(QFileDialog::AcceptSave)
                                << int(QFileDialog::AnyFile);
        QTest::newRow("barra da figura")
            << "barra" << int(QFileDialog::AcceptSave) << int(QFileDialog::AnyFile);
    }
    void dialogosDoPrograma()
    {
        QFETCH(QString, qual);
        QFETCH(int, modo);
        QFETCH(int, arquivos);
        WndPrincipal janela;
        QVERIFY(mostrarJanela(janela));
        // The plot page, whose bar the last case uses, exists only after a run.
        botao(janela, "btAtualizacao")->click();
        // Created before the call that opens the dialog, which does not return until the dialog is
        // answered.
        RespondeDialogo resposta;
        // Not empty at first, so the check below passes only if the call gave back an empty name.
        QString escolhido = "não respondido";
        if (qual == "abrir") {
            escolhido = janela.dialogos().openFileName(&janela, "Abrir cenário", ".", "*.vastrel");
        } else if (qual == "salvar") {
            escolhido = janela.dialogos().saveFileName(&janela, "Salvar cenário", ".", "*.vastrel");
        } else {
            auto* pagina = qobject_cast<PageGraph*>(abas(janela)->widget(0));
            QVERIFY(pagina);
            // Gives no name back, so escolhido is cleared by hand; that a dialog appeared is shown
            // by what resposta recorded.
            pagina->navbar()->saveFigure();
            escolhido.clear();
        }
        QVERIFY(escolhido.isEmpty());
        QVERIFY(resposta.datasEmPortugues);
        QCOMPARE(int(resposta.modo), modo);
        QCOMPARE(int(resposta.arquivos), arquivos);
        QVERIFY(!resposta.titulo.isEmpty());
    }
};

// Hands a new test object over to the caller.
std::unique_ptr<QObject> criarTesteDialogoArquivo()
{
    return std::make_unique<TesteDialogoArquivo>();
}

#include "test_dialogoarquivo.moc"
