#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

class Simulacao;
struct ParametrosExecucao;

// One of the ten numbers that describe a scenario: a member of ParametrosExecucao, the
// simulation's setter and getter of it, and the field of the parameter panel that shows it
// (whole numbers, decimals, and the circulation fractions as percentages from 0 to 100).
struct ParametroCenario {
    enum class Tipo { Inteiro, Decimal, Percentual };

    // One end of the values every input accepts (the panel's field, the runner's options, files,
    // batch lines, uncertainty ranges, fit bounds, sweeps), in the panel's units.
    struct Limite {
        double valor;
        bool incluido; // the end itself is accepted
    };

    std::string_view nome; // short name, also the headless runner's option and the JSON key
    Tipo tipo;
    std::string_view descricao;
    std::string_view rotulo; // the label of the panel's field
    std::string_view unidade; // "pessoas", "dias", "%", or empty
    int largura; // characters of the panel's field (whole-number digits at most, for Inteiro)
    int casas; // decimals the panel writes
    int casasCampo; // decimals the panel's field takes (its input mask)
    Limite minimo;
    Limite maximo;

    // The member of the record in the engine's units, and its assignment without checks
    // (whole numbers truncated).
    double (*lerRegistro)(const ParametrosExecucao& parametros);
    void (*gravarRegistro)(ParametrosExecucao& parametros, double valor);
    // The same value in the simulation, or in `dias`; the assignment goes through the
    // simulation's setter, which raises its std::invalid_argument for a value it refuses.
    double (*lerSimulacao)(const Simulacao& simulacao, int dias);
    void (*gravarSimulacao)(Simulacao& simulacao, int& dias, double valor);

    // A share: percent in the panel, a fraction in the engine.
    bool percentual() const { return tipo == Tipo::Percentual; }
    // An engine value in the panel's units.
    double painel(double motor) const { return percentual() ? motor * 100.0 : motor; }
    // `texto` as the panel reads it, in the engine's units: "." or "," as the decimal point,
    // a percentage divided by 100. Nothing when the text is not a number.
    std::optional<double> lerTexto(std::string_view texto) const;
    // Reads `texto` as the panel does and stores it through the simulation's setter, or in
    // `dias`. False when the text is not a number; a value outside the limits raises the
    // std::invalid_argument of verificarLimites, and one the setter refuses the setter's.
    bool atribuir(Simulacao& simulacao, int& dias, std::string_view texto) const;
    // The value as the panel shows it (a percentage for the circulation fractions).
    double valor(const Simulacao& simulacao, int dias) const
    {
        return painel(lerSimulacao(simulacao, dias));
    }
};

// The ten, in the order in which the panel reads and writes them.
extern const std::array<ParametroCenario, 10> parametrosCenario;

// What every table of parameters shares: `texto` read as a number of kind `tipo` (as
// ParametroCenario::lerTexto), a value with `casas` decimals, whether a value in the panel's
// units lies between two ends, and the refusal of one that does not, "`sujeito` deve estar
// entre 0 e 99.999.".
std::optional<double> lerTextoDoTipo(ParametroCenario::Tipo tipo, std::string_view texto);
std::string textoComCasas(double valor, int casas);
bool dentroDosLimites(
    ParametroCenario::Limite minimo, ParametroCenario::Limite maximo, double valorPainel);
std::string mensagemEntre(
    std::string_view sujeito, ParametroCenario::Limite minimo, ParametroCenario::Limite maximo);

// The entry of that short name in a table of parameters, or nullptr.
template <typename Tabela>
const typename Tabela::value_type* parametroDeNome(const Tabela& tabela, std::string_view nome)
{
    for (const auto& p : tabela)
        if (p.nome == nome)
            return &p;
    return nullptr;
}

// The value as the panel writes it, without the field's padding: "2.25", "1.2", "211000".
std::string textoPainel(const ParametroCenario& parametro, double valor);
// The same padded to the field's width, as the field holds it: "  2.25".
std::string textoCampo(const ParametroCenario& parametro, double valor);

// Whether `valorPainel`, in the panel's units, lies within the parameter's limits.
bool dentroDosLimites(const ParametroCenario& parametro, double valorPainel);
// The one message of a value outside them, worded from the field's label: "O índice de
// reprodução basal deve estar entre 0 e 99.999."
std::string mensagemLimites(const ParametroCenario& parametro);
// Raises std::invalid_argument with mensagemLimites when `valorPainel` lies outside the limits.
void verificarLimites(const ParametroCenario& parametro, double valorPainel);

// The parameter of that short name, or nullptr.
const ParametroCenario* parametroCenario(std::string_view nome);
// Its index in parametrosCenario, or parametrosCenario.size() for a name that is none of the ten.
std::size_t indiceParametro(std::string_view nome);
