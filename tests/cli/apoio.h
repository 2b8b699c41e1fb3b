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

// The lines of a text, without their line breaks.
inline std::vector<std::string> linhas(const std::string& texto)
{
    std::vector<std::string> todas;
    std::istringstream entrada(texto);
    for (std::string linha; std::getline(entrada, linha);)
        todas.push_back(linha);
    return todas;
}

// The fields of a line of semicolon text (a last empty field is dropped).
inline std::vector<std::string> campos(const std::string& linha)
{
    std::vector<std::string> todos;
    std::istringstream entrada(linha);
    for (std::string campo; std::getline(entrada, campo, ';');)
        todos.push_back(campo);
    return todos;
}

// The arguments `base` followed by `mais`.
inline std::vector<std::string> com(
    std::vector<std::string> base, const std::vector<std::string>& mais)
{
    base.insert(base.end(), mais.begin(), mais.end());
    return base;
}

using apoio::escreverArquivo;
using apoio::lerArquivo;
using apoio::saidaDoComando;
