#pragma once

#include "parametrocenario.h"
#include "parametrosexecucao.h"
#include "simulacao.h"

#include <string_view>

// One scenario: the simulation's parameters and the number of days to simulate.
struct Cenario {
    Simulacao simulacao;
    int dias = 80;

    // The scenario of a snapshot (a scenario file's, say), set without checking the set of
    // persons, which verificar() does once the command line's own values are in.
    static Cenario de(const ParametrosExecucao& parametros);

    // Reads `texto` as the panel reads the field of parameter `nome` (parametrosCenario) and
    // assigns it. Raises ErroUso for an unknown name or a text that does not parse, and the
    // std::invalid_argument of verificarLimites for a value outside the parameter's limits.
    void atribuir(std::string_view nome, std::string_view texto);

    // Checks the complete scenario, once every parameter given is assigned: raises ErroUso
    // with the message of Simulacao::verificarConjunto for persons who cannot exist together.
    void verificar() const;
};
