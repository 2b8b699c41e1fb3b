#pragma once

#include "parametrosexecucao.h"
#include "parametrosleitos.h"

#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <vector>

// A `parametros` object that breaks a rule. what() is the reason in Portuguese, in lower case
// and without a final period ("o parâmetro \"r0\" deve ser um número"), so that the caller
// can say where it stands: the file, the scenario, the line.
class ErroParametros : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct RegrasParametros {
    // A parameter left out is an error; otherwise it keeps the base's value.
    bool todosObrigatorios = true;
    // No value with more decimals than the panel writes for its field, and no whole number
    // with more digits than the field holds, so the panel shows exactly what runs.
    bool comoOPainel = true;
};

// Reads a `parametros` object (the ten under their runner option names, in the panel's
// units, percent for the circulation shares) onto `base`. Whole-number parameters must be
// JSON integers, the others JSON numbers; each decimal is read from the shortest text of its
// number as the panel reads that text, so a file gives the same double as typing the value.
// Every value goes through verificarLimites and the simulation's setter, and the set through
// verificarConjunto.
// Keys it does not know are ignored. Raises ErroParametros.
ParametrosExecucao lerParametros(
    const nlohmann::json& parametros, const ParametrosExecucao& base, RegrasParametros regras);
ParametrosExecucao lerParametros(const nlohmann::ordered_json& parametros,
    const ParametrosExecucao& base, RegrasParametros regras);

// The `parametros` object of a run: the ten in the panel's order, each number as the panel
// writes it (whole numbers as integers), so it reads back under the panel's rules.
nlohmann::ordered_json jsonParametros(const ParametrosExecucao& parametros);

// Reads a `leitos` object (the nine hospital parameters under their option names, in the
// dialog's units, percent for the shares) onto `base`: whole numbers must be JSON integers,
// the others JSON numbers with no more decimals than the field takes, every value within its
// limits. A key left out keeps the base's value; keys it does not know are ignored. Raises
// ErroParametros ("o parâmetro de leitos \"leitos\" deve ser um número inteiro").
ParametrosLeitos lerLeitos(const nlohmann::json& leitos, const ParametrosLeitos& base);
ParametrosLeitos lerLeitos(const nlohmann::ordered_json& leitos, const ParametrosLeitos& base);

// The `leitos` object: the nine in the dialog's order, each as the dialog writes it.
nlohmann::ordered_json jsonLeitos(const ParametrosLeitos& leitos);

// Reads a `fases` list (phases 2..m of the plan, each an object with "inicio-controle",
// "controle" in percent and "efetivacao", read as the panel reads those fields). It does not
// check the plan against its first phase: verificarFases does, once the parameters are known.
// Raises ErroParametros naming the phase ("na fase 2, falta \"controle\"").
std::vector<FaseControle> lerFases(const nlohmann::json& fases, RegrasParametros regras);
std::vector<FaseControle> lerFases(const nlohmann::ordered_json& fases, RegrasParametros regras);
// The `fases` list of a plan, each number as the panel writes it.
nlohmann::ordered_json jsonFases(const std::vector<FaseControle>& fases);
