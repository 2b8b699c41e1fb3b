#pragma once

#include "incerteza.h"

#include <cstdint>
#include <string>
#include <string_view>

// The command line's side of uncertainty bands: the ranges as given to --incerteza, the draws
// and the seed.

// Reads "NOME=MIN:MAX" with the numbers as the panel reads them ("." or "," as the decimal
// point, percentages in percent). Raises ErroUso for a malformed text; the name and the
// range itself are checked by verificarIncerteza.
FaixaIncerteza lerFaixaIncerteza(std::string_view texto);

// Reads --amostras: a whole number (its range is checked by verificarIncerteza). Raises
// ErroUso for anything else.
int lerSorteios(std::string_view texto);

// Reads --semente: a whole number from 0 to 2^64 - 1. Raises ErroUso for anything else.
std::uint64_t lerSemente(std::string_view texto);
