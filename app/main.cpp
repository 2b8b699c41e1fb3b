#include "argumentocenario.h"
#include "resourcepath.h"
#include "traducaoqt.h"
#include "wndprincipal.h"

#include <QApplication>
#include <QHash>
#include <QMessageBox>

#if defined(Q_OS_WIN) && defined(VASTREL_WINEXTRAS)
#include <QtWin>
#endif

int main(int argc, char* argv[])
{
    // The same hash order in every run: a report's bytes depend only on its study.
    qSetGlobalQHashSeed(0);
#if defined(Q_OS_WIN) && defined(VASTREL_WINEXTRAS)
    // Groups the program's task bar buttons under its own identifier.
    QtWin::setCurrentProcessExplicitAppUserModelID(QStringLiteral("tolmneru.vastrel.2005050020"));
#endif
    Q_INIT_RESOURCE(res);
    QApplication app(argc, argv);
    // Qt's own dialogs and buttons in Portuguese; without the translation they stay English.
    instalarTraducaoQt(app);
    WndPrincipal janela;

    const QString caminho = resource_path(QStringLiteral("darkgraystyle.qss"));
    const auto estilo = read_style_sheet(caminho);
    if (!estilo) {
        QMessageBox::critical(nullptr, QStringLiteral("Vastrel"),
            QStringLiteral("Não foi possível ler a folha de estilos do programa:\n%1\n\n"
                           "O Vastrel será encerrado.")
                .arg(caminho));
        return 1;
    }
    app.setStyleSheet(*estilo);

    janela.show();
    // A scenario file given on the command line fills the panel; every other argument was
    // Qt's.
    if (const auto cenario = argumentoDeCenario(QApplication::arguments()))
        janela.abrirCenario(*cenario);
    return app.exec();
}
