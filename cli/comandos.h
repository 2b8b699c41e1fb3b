#pragma once

#include "comando.h"
#include "opcoes.h"

#include <ostream>

// The runner's modes, each given a command line already read and checked (the batch reads and
// checks its own, once it knows whether it is rank 0 of an MPI run). Each returns the exit
// status and raises ErroUso for what the user can mend.

// One scenario: its run, its bands (--incerteza), its fit (--ajustar) or its sweep (--varrer).
// Standard error gets the notes of a fit (a population the file does not give).
int executarCenarioUnico(const ComandoLido& comando, std::ostream& saida, std::ostream& erro);

// Several scenarios compared: the summary table, one data file per scenario, the figures and
// the report of them all.
int executarComparacao(const ComandoLido& comando, std::ostream& saida);

// --lote: the base from the command line, every line of the input run on the threads (and the
// other ranks when launched by mpirun or srun), the output lines in input order.
int executarModoLote(const OpcoesDadas& opcoes, std::ostream& saida, std::ostream& erro);
