#include "execucaoincerteza.h"

#include "parametrocenario.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <fmt/format.h>

QString comRotulos(std::string mensagem)
{
    for (const std::string_view nome : parametrosIncerteza) {
        const std::string curto = fmt::format("\"{}\"", nome);
        const std::string rotulo = fmt::format("\"{}\"", parametroCenario(nome)->rotulo);
        for (auto onde = mensagem.find(curto); onde != std::string::npos;
             onde = mensagem.find(curto, onde + rotulo.size()))
            mensagem.replace(onde, curto.size(), rotulo);
    }
    return QString::fromStdString(mensagem);
}

DesfechoIncerteza executarIncertezaComProgresso(const PedidoIncerteza& pedido, QWidget* janela)
{
    const int total = pedido.sorteios;
    QProgressDialog progresso(
        QStringLiteral("Sorteando cenários..."), QStringLiteral("Cancelar"), 0, total, janela);
    progresso.setWindowTitle(QStringLiteral("Incerteza"));
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setAutoClose(false);
    progresso.setAutoReset(false);
    progresso.setMinimumDuration(0);
    QMetaObject::invokeMethod(&progresso, "forceShow", Qt::DirectConnection);

    // The workers only touch these two counters; the dialog reads them on a timer.
    std::atomic<bool> cancelar { false };
    std::atomic<std::size_t> feitos { 0 };
    QObject::connect(&progresso, &QProgressDialog::canceled, [&cancelar] { cancelar = true; });

    DesfechoIncerteza desfecho;
    std::optional<ResultadoIncerteza> resultado;
    std::string erro;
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
        if (progresso.wasCanceled())
            cancelar = true;
    };
    QObject::connect(&relogio, &QTimer::timeout, &progresso, mostrar);
    QObject::connect(trabalho.get(), &QThread::finished, &espera, &QEventLoop::quit);
    mostrar();
    relogio.start(50);
    trabalho->start();
    espera.exec();
    trabalho->wait();
    relogio.stop();
    // Closing the dialog announces a cancel too: the user's answer is the one read now.
    const bool cancelado = cancelar;
    progresso.disconnect();
    progresso.reset();
    progresso.close();

    if (!erro.empty())
        desfecho.erro = comRotulos(erro);
    else if (resultado && !cancelado)
        desfecho.faixas = std::make_shared<const ResultadoIncerteza>(std::move(*resultado));
    return desfecho;
}
