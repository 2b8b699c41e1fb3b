#pragma once

#include "datacivil.h"
#include "parametrosexecucao.h"
#include "parametrosleitos.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A scenario: the ten panel parameters and a name, the date of its day 0 when it has one
// and, when on, its hospital part.
struct CenarioNomeado {
    std::string nome;
    ParametrosExecucao parametros;
    std::optional<DataCivil> dataInicial = std::nullopt;
    std::optional<ParametrosLeitos> leitos = std::nullopt;
};

// What a scenario file holds: one scenario, or a comparison set of several.
struct ArquivoCenario {
    bool conjunto = false;
    std::vector<CenarioNomeado> cenarios;
};

// A scenario file that cannot be read. what() is one Portuguese message for the user that
// names the file and what is wrong in it.
class ErroCenario : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a scenario file (UTF-8 JSON, "formato": "vastrel-cenario", "versao": 1 or 2; a
// scenario may give "fases" beside "parametros", an empty list meaning none, and a version 2
// scenario a "leitos" object and "data-inicial": "AAAA-MM-DD"). Raises
// ErroCenario for a file that cannot be read, is not JSON, or breaks a rule of the format.
ArquivoCenario lerArquivoCenario(const std::string& arquivo);
// The same for a text already read; `arquivo` names it in the messages.
ArquivoCenario lerTextoCenario(std::string_view texto, const std::string& arquivo);

// One scenario object of a batch line, by the file's rules except that a parameter left out
// keeps the value of `base`. Raises ErroCenario whose what() is only the reason, in lower
// case and without a final period, for the caller to place ("falta o \"nome\" do cenário").
CenarioNomeado lerCenarioDoLote(const nlohmann::json& documento, const ParametrosExecucao& base);

// Whether the file of these scenarios is written as version 2 of the format: a plan in phases,
// a hospital part or a date of day 0.
bool precisaVersao2(const std::vector<CenarioNomeado>& cenarios);

// The file's text: one scenario as a single scenario, several as a comparison set; indent
// of 2 and a final newline. The names must be unique and not empty. Version 1 unless a
// scenario holds what only version 2 can (precisaVersao2), so that older programs refuse what
// they cannot run instead of ignoring it.
std::string textoArquivoCenario(const std::vector<CenarioNomeado>& cenarios);
// Writes textoArquivoCenario through the program's one file write (raises ErroGravacao).
void salvarArquivoCenario(const std::string& arquivo, const std::vector<CenarioNomeado>& cenarios);
