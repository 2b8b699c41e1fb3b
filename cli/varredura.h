#pragma once

#include "cenario.h"

#include <string>
#include <string_view>
#include <vector>

// One parameter run over a range of values: NOME=INICIO:FIM:PASSO.
struct Varredura {
    std::string nome;
    // Each value as text, read by the same rule as a single value of the option.
    std::vector<std::string> valores;
};

// Reads "nome=inicio:fim:passo"; the values go from inicio to fim (included, up to rounding)
// in steps of passo. Raises ErroUso for a malformed text, an unknown name, a step that is
// not positive, an end before the start, or a fraction for a whole-number parameter.
Varredura lerVarredura(std::string_view especificacao);

struct LinhaVarredura {
    std::string valor;
    double picoInfectados;
    double diaPico;
    double casosFim;
};

// Runs one scenario per value, each `base` with the value assigned, on up to `nucleos`
// threads (0: one per core). The lines come in the order of the values and are exactly those
// of running each value alone. A value outside the parameter's limits (verificarLimites) or
// that the simulation refuses, alone or with the rest of the scenario, raises ErroUso before
// anything runs: "O valor V de --varrer NOME: " and the refusal's own message.
std::vector<LinhaVarredura> varrer(
    const Cenario& base, const Varredura& varredura, unsigned nucleos = 0);

// One line per value: "valor;pico;dia do pico;casos no fim", LF-terminated.
std::string textoVarredura(const std::vector<LinhaVarredura>& linhas);
