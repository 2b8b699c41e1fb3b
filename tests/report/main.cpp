// Runs the report's and the window's Portuguese test groups; the first argument, when given,
// names the one group to run (the remaining arguments go to Qt Test).
#include "grupos.h"

#include <QApplication>
#include <cstring>
#include <vector>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_INIT_RESOURCE(res);
    QApplication app(argc, argv);

    std::vector<char*> argumentos(argv, argv + argc);
    const char* escolhido = nullptr;
    if (argumentos.size() > 1 && argumentos[1][0] != '-') {
        escolhido = argumentos[1];
        argumentos.erase(argumentos.begin() + 1);
    }
    int falhas = 0;
    for (const GrupoDeTeste& grupo : gruposDeTeste()) {
        if (escolhido && std::strcmp(escolhido, grupo.nome) != 0)
            continue;
        auto objeto = grupo.criar();
        falhas += QTest::qExec(objeto.get(), int(argumentos.size()), argumentos.data());
    }
    return falhas == 0 ? 0 : 1;
}
