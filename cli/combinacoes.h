#pragma once

#include "comando.h"
#include "saidas.h"

#include <cstddef>
#include <string>
#include <vector>

// The one place where the runner refuses options that do not go together: an option given
// twice, one that needs another, two modes at once, more than one output on standard output,
// the files of a comparison. It runs on the command line as lerComando read it (a value that
// does not parse has been told already), before anything runs or is written, its checks always
// in the same order; raises ErroUso with the message of the first that fails.
void verificarCombinacoes(const ComandoLido& comando);

// One file of a comparison of several scenarios: a scenario's data in a format, a figure or
// the report.
struct DestinoComparacao {
    enum class Tipo { Dados, Figura, Relatorio };
    Tipo tipo = Tipo::Dados;
    std::string arquivo;
    FormatoDados formato = FormatoDados::Csv;
    std::size_t indice = 0; // the scenario's, or the figure's among comando.figuras
};

// Every file of a comparison in the order it is written: each data option's file per scenario,
// the figures, the report. verificarCombinacoes has refused what these could not name.
std::vector<DestinoComparacao> destinosComparacao(const ComandoLido& comando);

// "No cenário \"nome\": " and the message.
std::string noCenario(const std::string& nome, const std::string& mensagem);
