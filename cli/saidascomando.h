#pragma once

#include "gravacaoatomica.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// One output of a command: a file, or standard output for "-".
struct Saida {
    std::string arquivo;
    std::string dados;
};

// Writes every output or none, through io/'s joint write: the files to their temporaries
// first, then standard output, and only then are the files put in place. `gravada`, when
// given, is a file written already, the first of them. Raises ErroUso naming the file that
// could not be written, SaidaFechada or ErroUso for standard output.
void gravarSaidas(
    std::vector<Saida> saidas, std::ostream& saida, std::unique_ptr<GravacaoAtomica> gravada = {});
