// The job runner: long work behind one window-modal progress dialog, on a worker thread with
// "Cancelar" (the window's events handled meanwhile, progress reaching the dialog on the GUI
// thread) or on this thread with "Aguarde", and how a job ends.
#include "grupos.h"
#include "trabalho.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <stdexcept>

Q_DECLARE_METATYPE(Trabalho::Fim)

namespace {

// Waits, on the worker, until `condicao` holds; false after ten seconds.
template <typename Condicao> bool esperar(Condicao condicao)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > 10000)
            return false;
        QThread::msleep(1);
    }
    return true;
}

// What the GUI thread saw of the job's dialog while it ran.
struct Visto {
    QString botao;
    QString titulo;
    Qt::WindowModality modalidade = Qt::NonModal;
    QWidget* pai = nullptr;
    QStringList rotulos;
    QList<int> valores;
    bool foraDaThreadDaJanela = false;
};

} // namespace

class TesteTrabalho : public QObject {
    Q_OBJECT

    std::unique_ptr<QMainWindow> janela;

private slots:
    void init()
    {
        janela = std::make_unique<QMainWindow>();
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    }
    void cleanup() { janela.reset(); }

    void desfechos_data()
    {
        QTest::addColumn<bool>("segundoPlano");
        QTest::addColumn<QString>("trabalho"); // conclui, esperaCancelar, ignoraCancelar, falha
        QTest::addColumn<bool>("clicar"); // the dialog's button, as soon as it is seen
        QTest::addColumn<Trabalho::Fim>("fim");
        QTest::newRow("segundo plano, concluído")
            << true << "conclui" << false << Trabalho::Fim::Concluido;
        QTest::newRow("segundo plano, cancelado")
            << true << "esperaCancelar" << true << Trabalho::Fim::Cancelado;
        // The user's answer counts even when the work went on to its end.
        QTest::newRow("segundo plano, cancelado e concluído")
            << true << "ignoraCancelar" << true << Trabalho::Fim::Cancelado;
        QTest::newRow("segundo plano, falha") << true << "falha" << false << Trabalho::Fim::Falhou;
        // "Aguarde" only hides the dialog: the run goes on and completes.
        QTest::newRow("aqui, Aguarde não cancela")
            << false << "conclui" << true << Trabalho::Fim::Concluido;
        QTest::newRow("aqui, falha") << false << "falha" << false << Trabalho::Fim::Falhou;
    }
    void desfechos()
    {
        QFETCH(bool, segundoPlano);
        QFETCH(QString, trabalho);
        QFETCH(bool, clicar);
        QFETCH(Trabalho::Fim, fim);

        AspectoTrabalho aspecto;
        aspecto.titulo = QStringLiteral("Trabalho de teste");
        aspecto.texto = QStringLiteral("Começando...");
        aspecto.total = 5;
        aspecto.emSegundoPlano = segundoPlano;
        Trabalho job(janela.get(), aspecto);

        // The GUI thread looks at the dialog every millisecond (on this thread's own work, only
        // while the dialog handles events).
        Visto visto;
        std::atomic<bool> clicou { false };
        std::atomic<bool> dialogoVisto { false };
        std::atomic<bool> ultimoVisto { false };
        QProgressBar* barra = nullptr;
        QTimer olhar;
        connect(&olhar, &QTimer::timeout, this, [&] {
            QProgressDialog* d = job.dialogo();
            if (!d)
                return;
            if (!barra) {
                barra = d->findChild<QProgressBar*>();
                visto.botao = d->findChild<QPushButton*>()->text();
                visto.titulo = d->windowTitle();
                visto.modalidade = d->windowModality();
                visto.pai = d->parentWidget();
                connect(
                    barra, &QProgressBar::valueChanged, this,
                    [&](int valor) {
                        visto.foraDaThreadDaJanela |= QThread::currentThread() != janela->thread();
                        visto.valores << valor;
                        visto.rotulos << job.dialogo()->labelText();
                        if (valor == 5)
                            ultimoVisto = true;
                    },
                    Qt::DirectConnection);
                dialogoVisto = true;
            }
            if (clicar && !clicou.exchange(true))
                d->findChild<QPushButton*>()->click();
        });
        olhar.start(1);

        const Trabalho::Fim obtido = job.executar([&](Andamento& andamento) {
            // On the worker, the GUI thread finds the dialog meanwhile.
            if (segundoPlano && !esperar([&] { return dialogoVisto.load(); }))
                return false;
            if (trabalho == "falha") {
                if (!segundoPlano)
                    QThread::msleep(2);
                andamento.informar(1, 0, QStringLiteral("Passo 1"));
                throw std::runtime_error("falhou no passo 2");
            }
            for (int passo = 1; passo <= 5; ++passo) {
                if (!segundoPlano)
                    QThread::msleep(2); // lets the look's timer come due
                andamento.informar(passo, 0, QStringLiteral("Passo %1").arg(passo));
            }
            if (trabalho == "esperaCancelar")
                return esperar([&] { return andamento.cancelado(); }) ? false : true;
            if (trabalho == "ignoraCancelar")
                esperar([&] { return andamento.cancelado(); });
            // On the worker, wait for the GUI thread to show the last step: the window's
            // events go on meanwhile.
            return !segundoPlano || esperar([&] { return ultimoVisto.load(); });
        });
        olhar.stop();

        QCOMPARE(obtido, fim);
        QCOMPARE(job.fim(), fim);
        QVERIFY(!job.emAndamento());
        QVERIFY(!job.dialogo());
        QCOMPARE(bool(job.erro()), fim == Trabalho::Fim::Falhou);
        QCOMPARE(job.mensagemErro(),
            fim == Trabalho::Fim::Falhou ? QStringLiteral("falhou no passo 2") : QString());
        // One dialog, gone with the job.
        QVERIFY(janela->findChildren<QProgressDialog*>().isEmpty());
        QCOMPARE(
            visto.botao, segundoPlano ? QStringLiteral("Cancelar") : QStringLiteral("Aguarde"));
        QCOMPARE(visto.titulo, aspecto.titulo);
        QCOMPARE(visto.modalidade, Qt::WindowModal);
        QCOMPARE(visto.pai, static_cast<QWidget*>(janela.get()));
        QVERIFY(!visto.foraDaThreadDaJanela);
        if (trabalho == "conclui" && segundoPlano) {
            // Progress in order, the label of the latest step.
            QVERIFY(!visto.valores.isEmpty());
            QCOMPARE(visto.valores.last(), 5);
            QCOMPARE(visto.rotulos.last(), QStringLiteral("Passo 5"));
            for (int i = 1; i < visto.valores.size(); ++i)
                QVERIFY(visto.valores[i - 1] < visto.valores[i]);
        }
    }

    // The fit dialog's way: started, the caller going on, `terminado` at the end; destroyed
    // while running, the job is cancelled and waited for.
    void iniciarTerminaPorSinal()
    {
        Trabalho job(janela.get(), AspectoTrabalho {});
        QSignalSpy terminado(&job, &Trabalho::terminado);
        std::atomic<bool> soltar { false };
        job.iniciar([&](Andamento&) { return esperar([&] { return soltar.load(); }); });
        QVERIFY(job.emAndamento());
        QVERIFY(job.dialogo());
        QCOMPARE(terminado.count(), 0);
        soltar = true;
        QVERIFY(terminado.wait(10000));
        QCOMPARE(job.fim(), Trabalho::Fim::Concluido);

        std::atomic<bool> viuCancelar { false };
        {
            Trabalho outro(janela.get(), AspectoTrabalho {});
            outro.iniciar([&](Andamento& andamento) {
                viuCancelar = esperar([&] { return andamento.cancelado(); });
                return false;
            });
        }
        QVERIFY(viuCancelar);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(janela->findChildren<QProgressDialog*>().isEmpty());
    }
};

std::unique_ptr<QObject> criarTesteTrabalho()
{
    return std::make_unique<TesteTrabalho>();
}

#include "test_trabalho.moc"
