#pragma once

#include <stdexcept>

// A command line that cannot be carried out: an unknown option, a value that does not parse,
// a value the simulation refuses, an output that cannot be written. what() is the one line
// the user sees.
class ErroUso : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Standard output whose reader went away (a pipe into head, say): the runner ends with
// status 2 without a word, as the shell's own tools do.
class SaidaFechada : public std::exception {
public:
    const char* what() const noexcept override { return "saída padrão fechada"; }
};
