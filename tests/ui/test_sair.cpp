// Quitting through the real window: closing it or "Arquivo › Sair" asks whether to save the
// scenarios when the panel or the pinned runs differ from the last scenario file opened or
// saved (with none, when anything is pinned), the plan in phases included, and "Salvar",
// "Descartar" and "Cancelar" do what they say.
#include "apoiojanela.h"
#include "arquivocenario.h"
#include "dialogofases.h"
#include "grupos.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A scenario of the panel's defaults with the control share `controle` (a fraction).
CenarioNomeado cenarioComControle(const std::string& nome, double controle)
{
    // Only controle is changed afterwards, so the files init() writes from this differ in names,
    // number of scenarios and control share alone.
    CenarioNomeado cenario { nome, {} };
    cenario.parametros.controle = controle;
    return cenario;
}

} // namespace

// The data tables name steps, fazer() plays each one on the real widgets, and the tests then close
// the window and read what dialogos recorded. init() runs before each table row, so no row sees
// the window, answers or files of another.
class TesteSair : public QObject {
    Q_OBJECT

    std::unique_ptr<WndPrincipal> janela;
    // Answers the window's dialogs in the user's place. resposta and nomeArquivo must be set
    // before the action that opens a dialog; perguntas, avisos and gravacoes are read after it.
    DialogosDeTeste dialogos;
    // Held by pointer so that init() can make a new folder for each row; destroying a
    // QTemporaryDir deletes it with its files.
    std::unique_ptr<QTemporaryDir> pasta;

    // Only builds the path: the file need not exist, and respostas() relies on that for its absent
    // folder.
    QString caminho(const QString& nome) const { return pasta->filePath(nome); }
    QListWidget* lista() const { return filho<QListWidget>(*janela, "lwCenarios"); }

    // One thing the user does, by its name in the tables below.
    void fazer(const QString& passo)
    {
        if (passo == "executar") {
            botao(*janela, "btAtualizacao")->click();
        } else if (passo == "fixar") {
            // Runs the panel's present values first, so the step works on its own, with no
            // "executar" before it.
            botao(*janela, "btAtualizacao")->click();
            botao(*janela, "btFixar")->click();
        } else if (passo == "salvar") {
            dialogos.nomeArquivo = caminho("salvo");
            acaoDe(*janela, "actionSalvar_cenario")->trigger();
        } else if (passo == "abrir um" || passo == "abrir conjunto") {
            dialogos.nomeArquivo = caminho(passo == "abrir um" ? "um.vastrel" : "conjunto.vastrel");
            acaoDe(*janela, "actionAbrir_cenario")->trigger();
        } else if (passo == "mudar o painel") {
            // Only the text changes, with no run after it: an edited but never executed panel must
            // already count as a difference.
            campo(*janela, "edT")->setText("45");
        } else if (passo == "voltar o painel") {
            // 28 has to be the value a new window shows in edT, since the row that goes to 45 and
            // back expects no question.
            campo(*janela, "edT")->setText("28");
        } else if (passo == "mudar as fases") {
            // The editor answered as it opens: one phase more, "OK".
            QTimer::singleShot(0, [] {
                // The dialog is created inside the action, so no pointer to it is at hand here and
                // it is looked up among the top-level windows.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<DialogoFases*>(w); d && d->isVisible()) {
                        filho<QPushButton>(*d, "btAdicionarFase")->click();
                        d->accept();
                    }
            });
            // Triggered after the timer is queued, so that the lambda fires from the event loop
            // while the dialog is open; queued later, nothing would answer the dialog.
            acaoDe(*janela, "actionFases")->trigger();
        } else if (passo == "campo recusado") {
            campo(*janela, "edHabitantes")->clear();
        } else if (passo == "renomear") {
            // Setting the text emits the list's itemChanged signal, as an edit by hand does.
            // Changing the check state below emits the same signal, yet only the new name may lead
            // to the question.
            lista()->item(0)->setText("Plano A");
        } else if (passo == "ocultar") {
            lista()->item(0)->setCheckState(Qt::Unchecked);
        } else if (passo == "remover") {
            lista()->setCurrentRow(0);
            botao(*janela, "btRemoverCenario")->click();
        } else if (passo == "desfazer") {
            acaoDe(*janela, "actionDesfazer")->trigger();
        } else {
            // QFAIL returns from fazer() alone, so the caller goes on with its next step, but the
            // test is already marked as failed.
            QFAIL(qPrintable("passo desconhecido: " + passo));
        }
    }

private slots:
    void init()
    {
        janela = std::make_unique<WndPrincipal>();
        dialogos = DialogosDeTeste {};
        dialogos.instalar(*janela);
        QVERIFY(mostrarJanela(*janela));
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
        salvarArquivoCenario(
            caminho("um.vastrel").toStdString(), { cenarioComControle("Um", 0.03) });
        salvarArquivoCenario(caminho("conjunto.vastrel").toStdString(),
            { cenarioComControle("Primeiro", 0.02), cenarioComControle("Segundo", 0.05),
                cenarioComControle("Terceiro", 0.07) });
    }
    void cleanup()
    {
        // The window goes first, so the folder outlives anything the window does while it is
        // destroyed.
        janela.reset();
        pasta.reset();
    }

    void pergunta_data()
    {
        QTest::addColumn<QStringList>("passos");
        QTest::addColumn<bool>("pergunta");
        QTest::newRow("nada fixado, nada aberto") << QStringList {} << false;
        QTest::newRow("nada fixado, painel mudado sem arquivo")
            << QStringList { "executar", "mudar o painel" } << false;
        QTest::newRow("fixadas sem arquivo") << QStringList { "fixar", "fixar" } << true;
        // Without a file the pins present at closing decide, not whether something was ever
        // pinned.
        QTest::newRow("fixada e removida sem arquivo")
            << QStringList { "fixar", "remover" } << false;
        QTest::newRow("fixadas e salvas") << QStringList { "fixar", "fixar", "salvar" } << false;
        QTest::newRow("salvas e outra fixada")
            << QStringList { "fixar", "salvar", "fixar" } << true;
        QTest::newRow("salvas e renomeada")
            << QStringList { "fixar", "salvar", "renomear" } << true;
        QTest::newRow("salvas e removida") << QStringList { "fixar", "salvar", "remover" } << true;
        // The state is compared with the saved one: undoing the removal brings back what the file
        // holds, and the question goes away again. The row that sets the panel back checks the
        // same for a field.
        QTest::newRow("salvas, removida e desfeita")
            << QStringList { "fixar", "salvar", "remover", "desfazer" } << false;
        // Whether a curve is shown is not in the file.
        QTest::newRow("salvas e ocultada") << QStringList { "fixar", "salvar", "ocultar" } << false;
        QTest::newRow("salvo e painel mudado")
            << QStringList { "fixar", "salvar", "mudar o painel" } << true;
        QTest::newRow("salvo, painel mudado e de volta")
            << QStringList { "fixar", "salvar", "mudar o painel", "voltar o painel" } << false;
        QTest::newRow("aberto sem mudança") << QStringList { "abrir um" } << false;
        QTest::newRow("aberto e painel mudado")
            << QStringList { "abrir um", "mudar o painel" } << true;
        QTest::newRow("salvo e fases mudadas")
            << QStringList { "fixar", "salvar", "mudar as fases" } << true;
        QTest::newRow("aberto e fases mudadas")
            << QStringList { "abrir um", "mudar as fases" } << true;
        QTest::newRow("aberto e campo recusado")
            << QStringList { "abrir um", "campo recusado" } << true;
        QTest::newRow("aberto e executado") << QStringList { "abrir um", "executar" } << false;
        QTest::newRow("aberto e fixada") << QStringList { "abrir um", "fixar" } << true;
        // The run pinned earlier is not in um.vastrel, so opening that file does not settle it.
        QTest::newRow("fixadas antes de abrir um cenário")
            << QStringList { "fixar", "abrir um" } << true;
        QTest::newRow("conjunto aberto sem mudança") << QStringList { "abrir conjunto" } << false;
        QTest::newRow("conjunto aberto e removida")
            << QStringList { "abrir conjunto", "remover" } << true;
    }
    void pergunta()
    {
        QFETCH(QStringList, passos);
        QFETCH(bool, pergunta);
        for (const QString& passo : passos)
            fazer(passo);
        // value(0) gives an empty entry when the list has none, so the message can be built even
        // when the check passes.
        QVERIFY2(dialogos.avisos.isEmpty(), qPrintable(dialogos.avisos.value(0).texto));
        dialogos.resposta = Dialogos::Resposta::Cancelar;

        // With "Cancelar" as the answer, one flag decides all three checks: when the question is
        // due, close() returns false, the window stays visible and one question is recorded;
        // otherwise it closes with none.
        QCOMPARE(janela->close(), !pergunta);
        QCOMPARE(janela->isVisible(), pergunta);
        QCOMPARE(dialogos.perguntas.size(), pergunta ? 1 : 0);
        if (pergunta) {
            const ChamadaDialogo& feita = dialogos.perguntas.front();
            QCOMPARE(feita.parent, janela.get());
            QCOMPARE(feita.titulo, QString("Sair"));
            QVERIFY(feita.texto.startsWith("Salvar os cenários antes de sair?"));
        }
    }

    void respostas_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("nomeArquivo"); // what the save dialog answers
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<bool>("salvo");
        const int salvar = int(Dialogos::Resposta::Salvar);
        QTest::newRow("Salvar") << salvar << "plano" << true << true;
        QTest::newRow("Salvar, gravação desistida") << salvar << "" << false << false;
        // The folder "nao" is never created, so the write fails, which must give one warning and
        // keep the window open.
        QTest::newRow("Salvar, gravação que falha") << salvar << "nao/existe" << false << false;
        QTest::newRow("Descartar")
            << int(Dialogos::Resposta::Descartar) << "plano" << true << false;
        QTest::newRow("Cancelar") << int(Dialogos::Resposta::Cancelar) << "plano" << false << false;
    }
    void respostas()
    {
        QFETCH(int, resposta);
        QFETCH(QString, nomeArquivo);
        QFETCH(bool, fecha);
        QFETCH(bool, salvo);
        fazer("fixar");
        fazer("fixar");
        dialogos.resposta = Dialogos::Resposta(resposta);
        // An empty name means the save dialog was dismissed. It must not pass through caminho(),
        // which would turn it into the folder's own path.
        dialogos.nomeArquivo = nomeArquivo.isEmpty() ? QString() : caminho(nomeArquivo);

        QCOMPARE(janela->close(), fecha);
        QCOMPARE(dialogos.perguntas.size(), 1);
        QCOMPARE(janela->isVisible(), !fecha);
        const bool pediuArquivo = resposta == int(Dialogos::Resposta::Salvar);
        QCOMPARE(dialogos.gravacoes.size(), pediuArquivo ? 1 : 0);
        QCOMPARE(QFile::exists(caminho("plano.vastrel")), salvo);
        QCOMPARE(dialogos.avisos.size(), nomeArquivo == "nao/existe" ? 1 : 0);
        if (salvo) {
            const ArquivoCenario lido = lerArquivoCenario(caminho("plano.vastrel").toStdString());
            // Two pinned runs and the panel's own scenario make three.
            QCOMPARE(lido.cenarios.size(), std::size_t(3));
        }
        // Kept open, the window asks again the next time.
        if (!fecha) {
            dialogos.resposta = Dialogos::Resposta::Descartar;
            QVERIFY(janela->close());
            QCOMPARE(dialogos.perguntas.size(), 2);
        }
    }

    // "Arquivo › Sair" asks the same question; the program ends only when the user lets it.
    void sairPeloMenu_data()
    {
        QTest::addColumn<bool>("fixar");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<int>("codigo"); // of the event loop; 99: it did not end
        QTest::addColumn<int>("perguntas");
        const int cancelar = int(Dialogos::Resposta::Cancelar);
        // "Cancelar" is the answer here too, so a question asked by mistake would keep the loop
        // running and give 99 instead of 0.
        QTest::newRow("nada fixado") << false << cancelar << 0 << 0;
        QTest::newRow("fixadas, Cancelar") << true << cancelar << 99 << 1;
        QTest::newRow("fixadas, Descartar") << true << int(Dialogos::Resposta::Descartar) << 0 << 1;
    }
    void sairPeloMenu()
    {
        QFETCH(bool, fixar);
        QFETCH(int, resposta);
        QFETCH(int, codigo);
        QFETCH(int, perguntas);
        if (fixar)
            fazer("fixar");
        dialogos.resposta = Dialogos::Resposta(resposta);
        // Queued rather than called, because a quit requested before exec() has no effect on the
        // loop started later.
        QTimer::singleShot(0, acaoDe(*janela, "actionSair"), &QAction::trigger);
        QTimer guarda;
        guarda.setSingleShot(true);
        // Ends the loop when the program rightly stays open, so the "Cancelar" row takes the full
        // second and yields 99.
        connect(&guarda, &QTimer::timeout, [] { QApplication::exit(99); });
        guarda.start(1000);
        QCOMPARE(QApplication::exec(), codigo);
        QCOMPARE(dialogos.perguntas.size(), perguntas);
    }
};

std::unique_ptr<QObject> criarTesteSair()
{
    return std::make_unique<TesteSair>();
}

#include "test_sair.moc"
