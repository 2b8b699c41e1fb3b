/*
 * Runs the command line inside the test process and hands back its exit status with the text of
 * both streams.
 */
#pragma once

#include "apoiocomum.h"
#include "linhacomando.h"

#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

// The runner called in-process, as its main() calls it.
struct Execucao {
    int status;
    std::string saida;
    std::string erro;
};

inline Execucao rodar(const std::vector<std::string>& argumentos)
{
    // Stands for the program name, so callers pass the options alone.
    QStringList lista { "vastrel-sim" };
    for (const auto& a : argumentos)
        lista << QString::fromStdString(a);
    std::ostringstream saida, erro;
    const int status = executarLinhaComando(lista, saida, erro);
    return { status, saida.str(), erro.str() };
}

using apoio::escreverArquivo;
using apoio::lerArquivo;
using apoio::saidaDoComando;
