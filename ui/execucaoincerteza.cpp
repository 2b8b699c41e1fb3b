/*
 * Runs the ensemble on its own thread while a local event loop keeps the window alive. The two
 * sides share a cancel flag and a counter, both atomic; the result and the error text are plain
 * locals that the thread writes and this function reads only after wait().
 */
#include "execucaoincerteza.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>

DesfechoIncerteza executarIncertezaComProgresso(const PedidoIncerteza& pedido, QWidget* janela)
{
    const int total = pedido.sorteios;
    QProgressDialog progresso(
        QStringLiteral("Sorteando cenários..."), QStringLiteral("Cancelar"), 0, total, janela);
    progresso.setWindowTitle(QStringLiteral("Incerteza"));
    progresso.setWindowModality(Qt::WindowModal);
    // Without these two, reaching the last draw would reset and hide the dialog while the thread
    // may still be working.
    progresso.setAutoClose(false);
    progresso.setAutoReset(false);
    progresso.setMinimumDuration(0);
    // forceShow() is a protected slot of QProgressDialog, so it is called by name.
    QMetaObject::invokeMethod(&progresso, "forceShow", Qt::DirectConnection);

    // The workers only touch these two counters; the dialog reads them on a timer.
    std::atomic<bool> cancelar { false };
    std::atomic<std::size_t> feitos { 0 };
    QObject::connect(&progresso, &QProgressDialog::canceled, [&cancelar] { cancelar = true; });

    DesfechoIncerteza desfecho;
    std::optional<ResultadoIncerteza> resultado;
    std::string erro;
    // An exception must not leave the thread's function, as that would end the program; its text
    // is kept in `erro` instead.
    std::unique_ptr<QThread> trabalho(QThread::create([&] {
        const ControleTrabalho controle { [&cancelar] { return cancelar.load(); },
            [&feitos](std::size_t n) { feitos = n; } };
        try {
            resultado = executarIncerteza(pedido, PoolTrabalho(0), controle);
        } catch (const std::exception& e) {
            erro = e.what();
        }
    }));

    QEventLoop espera;
    QTimer relogio;
    const auto mostrar = [&] {
        const int n = static_cast<int>(feitos.load());
        progresso.setLabelText(QStringLiteral("Sorteios concluídos: %1 de %2").arg(n).arg(total));
        progresso.setValue(n);
    };
    QObject::connect(&relogio, &QTimer::timeout, &progresso, mostrar);
    // Connected before start(). The signal comes from the other thread and is queued to this one,
    // so a run that ends before exec() still stops the loop.
    QObject::connect(trabalho.get(), &QThread::finished, &espera, &QEventLoop::quit);
    relogio.start(50);
    trabalho->start();
    espera.exec();
    trabalho->wait();
    relogio.stop();
    progresso.reset();
    progresso.close();

    if (!erro.empty())
        desfecho.erro = QString::fromStdString(erro);
    else if (resultado && !cancelar)
        desfecho.faixas = std::make_shared<const ResultadoIncerteza>(std::move(*resultado));
    return desfecho;
}
