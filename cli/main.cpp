#include "linhacomando.h"

#include <QApplication>
#include <cstdlib>
#include <iostream>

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

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(semDiagnosticos);
    // The runner never opens a window; figures are drawn offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_INIT_RESOURCE(res);
    QApplication app(argc, argv);
    std::ios::sync_with_stdio(false);
    const int status = executarLinhaComando(app.arguments(), std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout)
        return 2;
    return status;
}
