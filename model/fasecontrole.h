#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

struct ParametrosExecucao;

// A later phase of the control plan: from day `inicio` on, the circulation goes to `controle`
// (a fraction, as the engine holds the shares) over `efetivacao` days. Phase 1 is the panel's
// own control ("Circulação de controle", "Início do controle", "Tempo de efetivação").
struct FaseControle {
    int inicio = 0;
    double controle = 0.0;
    int efetivacao = 0;

    bool operator==(const FaseControle& outra) const
    {
        return inicio == outra.inicio && controle == outra.controle
            && efetivacao == outra.efetivacao;
    }
    bool operator!=(const FaseControle& outra) const { return !(*this == outra); }
};

// Phases of a plan, the panel's first included.
inline constexpr std::size_t maximoFases = 20;
// The limits of a later phase, in the panel's units.
inline constexpr int inicioMaximoFase = 9999;
inline constexpr double controleMinimoFase = 0.1; // percent: 0 would mean no control
inline constexpr double controleMaximoFase = 100.0;
inline constexpr int efetivacaoMaximaFase = 999;

// A plan that breaks a rule. `fase` is the number of the phase the message names (2 for the
// first of the list), 0 when it names the plan as a whole.
class FasesInvalidas : public std::invalid_argument {
public:
    FasesInvalidas(const std::string& mensagem, std::size_t fase)
        : std::invalid_argument(mensagem)
        , _fase(fase)
    { }
    std::size_t fase() const { return _fase; }

private:
    std::size_t _fase;
};

// Checks phases 2..m after a first phase of `controle` (a fraction) from day `inicioControle`:
// at most maximoFases in all, a control in phase 1 when there are more, start days strictly
// increasing up to 9999, targets from 0.1 % to 100 %, ramps from 0 to 999 days. Raises
// FasesInvalidas with a Portuguese message that names the phase ("A fase 2 deve começar depois
// do dia 95").
void verificarFases(double controle, int inicioControle, const std::vector<FaseControle>& fases);
// The same for the first phase of `parametros` and `fases` (any search or range that moves a
// parameter with the plan held calls it with its candidate).
void verificarFases(const ParametrosExecucao& parametros, const std::vector<FaseControle>& fases);
// The plan of `parametros` itself.
void verificarFases(const ParametrosExecucao& parametros);
// Checks the plan with parameter `indice` (parametrosCenario) at both ends of [minimo, maximo],
// in the engine's units: every rule of a plan is monotonic in each parameter, so a range, a
// sweep or a fit's bounds whose ends pass never moves the plan out of its rules.
void verificarFasesEntre(
    const ParametrosExecucao& parametros, std::size_t indice, double minimo, double maximo);

// A phase's circulation as the panel writes it ("60.0").
std::string textoControleFase(const FaseControle& fase);
