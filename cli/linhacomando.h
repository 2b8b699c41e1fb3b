#pragma once

#include <QStringList>
#include <ostream>

// The headless runner: reads the command line (arguments[0] is the program's name), runs
// the scenario or the sweep it describes and writes what it asks for. Returns the exit
// status: 0 on success, 2 for anything the user can mend, after one line on `erro`.
// Needs a QApplication when the command line asks for figures.
int executarLinhaComando(const QStringList& argumentos, std::ostream& saida, std::ostream& erro);

// Inside a catch block: the one line on `erro` for the exception being handled (nothing for a
// reader of standard output that went away), and the exit status, 2. Rethrows what is not a
// std::exception.
int comunicarFalha(std::ostream& erro);
