#include "distribuicao.h"
#include "errogravacao.h"
#include "gravacaoatomica.h"
#include "linhacomando.h"
#include "opcoes.h"
#include "saidadescritor.h"

#include <QApplication>
#include <QHash>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The runner's standard error carries its own one-line messages only; Qt's diagnostics
// (an unset runtime directory under offscreen drawing, say) are not for its users.
void semDiagnosticos(QtMsgType tipo, const QMessageLogContext&, const QString& mensagem)
{
    if (tipo == QtFatalMsg) {
        std::cerr << "vastrel-sim: " << mensagem.toStdString() << '\n';
        std::abort();
    }
}

// Ensembles, sweeps and batches free each run's series and allocate the next one's at once.
// glibc would hand the freed megabytes back to the system after every run (its thresholds
// follow the largest block freed), and the next run would fault them in again, each page
// cleared: the freed memory stays in the process instead, up to the size of a long run's
// series.
void guardarMemoriaLiberada()
{
#ifdef __GLIBC__
    constexpr int bytes = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, bytes);
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // glibc's largest
#endif
}

} // namespace

int main(int argc, char** argv)
{
    // The same hash order in every run: a report's bytes depend only on its study.
    guardarMemoriaLiberada();
    qSetGlobalQHashSeed(0);
    qInstallMessageHandler(semDiagnosticos);
    // The runner never opens a window; figures are drawn offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_INIT_RESOURCE(res);
    // The graphical application object only for the commands that draw: the others start
    // without its platform, the same arguments and messages.
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos.push_back(QString::fromLocal8Bit(argv[i]));
    const std::unique_ptr<QCoreApplication> app = precisaDeAplicacaoGrafica(argumentos)
        ? std::make_unique<QApplication>(argc, argv)
        : std::make_unique<QCoreApplication>(argc, argv);
    // An interrupted export leaves neither a temporary file nor half a target.
    instalarLimpezaAoInterromper();
    SaidaDescritor saidaPadrao(STDOUT_FILENO);
    std::ostream saida(&saidaPadrao);
    int status = executarLinhaComando(app->arguments(), saida, std::cerr);
    if (!saida.flush() && status == 0) {
        if (saidaPadrao.codigo() != EPIPE)
            std::cerr << "vastrel-sim: Não foi possível escrever na saída padrão: "
                      << ErroGravacao::motivoDoSistema(saidaPadrao.codigo()) << '\n';
        status = 2;
    }
    // A rank's last lines, written after MPI is finalised, reach the starter only while the
    // process lives on: there the usual teardown stays.
    if (lancadoPorMpi())
        return status;
    // Every file is in place and standard output flushed. Qt is left to the system: tearing
    // down its offscreen platform reads the whole font configuration only to free it.
    std::exit(status);
}
