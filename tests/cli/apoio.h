#pragma once

#include "linhacomando.h"

#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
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
    QStringList lista { "vastrel-sim" };
    for (const auto& a : argumentos)
        lista << QString::fromStdString(a);
    std::ostringstream saida, erro;
    const int status = executarLinhaComando(lista, saida, erro);
    return { status, saida.str(), erro.str() };
}

inline std::string lerArquivo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void escreverArquivo(const std::string& caminho, const std::string& dados)
{
    std::ofstream(caminho, std::ios::binary) << dados;
}

// Standard output of a shell command.
inline std::string saidaDoComando(const std::string& comando, int* status = nullptr)
{
    std::string texto;
    FILE* processo = ::popen(comando.c_str(), "r");
    if (!processo)
        return texto;
    char bloco[4096];
    std::size_t lidos;
    while ((lidos = std::fread(bloco, 1, sizeof bloco, processo)) > 0)
        texto.append(bloco, lidos);
    const int fim = ::pclose(processo);
    if (status)
        *status = WIFEXITED(fim) ? WEXITSTATUS(fim) : -1;
    return texto;
}
