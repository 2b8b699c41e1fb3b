#pragma once

#include <QApplication>
#include <QObject>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// One Qt Test class of a test program that runs several.
struct GrupoDeTeste {
    const char* nome;
    std::function<std::unique_ptr<QObject>()> criar;
};

// The main() of such a program: runs every group, or only the one the first argument names
// (the remaining arguments go to Qt Test); 0 when all passed.
inline int executarGrupos(int argc, char* argv[], const std::vector<GrupoDeTeste>& grupos)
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
    for (const GrupoDeTeste& grupo : grupos) {
        if (escolhido && std::strcmp(escolhido, grupo.nome) != 0)
            continue;
        auto objeto = grupo.criar();
        falhas += QTest::qExec(objeto.get(), int(argumentos.size()), argumentos.data());
    }
    return falhas == 0 ? 0 : 1;
}
