#pragma once

#include "arquivocenario.h"
#include "cenario.h"
#include "figura.h"
#include "opcoes.h"
#include "parametrosleitos.h"

#include <optional>
#include <string>
#include <vector>

// The scenarios of every --cenario, in the order given; a name that an earlier file already
// used gets " (2)", " (3)", as pinned runs do in the window.
struct CenariosLidos {
    std::vector<CenarioNomeado> cenarios;
    bool comparacao = false; // a comparison set, or more than one scenario
};

// The command line with the values it names read: the cores, the figures asked for and the
// scenario files. The parameter options are read too (each over the default scenario, so that
// a value that does not parse is told here), and applied over every scenario they hold in by
// aplicarOpcoes.
struct ComandoLido {
    OpcoesDadas opcoes;
    unsigned nucleos = 0; // 0: every core
    std::vector<PedidoFigura> figuras;
    CenariosLidos cenarios;
    // --data-inicial, over the date of day 0 of every scenario.
    std::optional<DataCivil> dataInicial;
};

// Raises ErroUso for a value that does not parse, a scenario file that cannot be read.
ComandoLido lerComando(OpcoesDadas opcoes);

// `base` with the command line's parameter values, read in the order of the parameter panel.
// Raises ErroUso as Cenario::atribuir does; a value outside its limits is named by its option:
// "O valor \"150\" de --r0 não é aceito: " and the message of verificarLimites.
Cenario aplicarOpcoes(const OpcoesDadas& opcoes, Cenario base);

// `base` (none: the hospital part off) with the command line's hospital options over it; any
// of them turns the part on over the defaults. Raises ErroUso naming the option for a value
// that does not parse or lies outside its limits.
std::optional<ParametrosLeitos> aplicarOpcoesLeitos(
    const OpcoesDadas& opcoes, std::optional<ParametrosLeitos> base);

// The one scenario of the command: the file's, or the default, with the options over it.
Cenario cenarioDoComando(const ComandoLido& comando);
// The date of day 0 of the command's scenario `indice` (the first by default): --data-inicial,
// else the file's, none without either.
std::optional<DataCivil> dataDoComando(const ComandoLido& comando, std::size_t indice = 0);

// The short names of the parameters the command line gives, in the panel's order.
std::vector<std::string> parametrosDoUsuario(const OpcoesDadas& opcoes);
