#pragma once

#include <array>
#include <string>
#include <string_view>

class Simulacao;

// One of the ten numbers that describe a scenario, as the parameter panel holds it: whole
// numbers, decimals, and the circulation fractions as percentages from 0 to 100.
struct ParametroCenario {
    enum class Tipo { Inteiro, Decimal, Percentual };

    std::string_view nome; // short name, also the headless runner's option
    Tipo tipo;
    std::string_view descricao;
    std::string_view rotulo; // the label of the panel's field
    int largura; // characters of the panel's field (whole-number digits at most, for Inteiro)
    int casas; // decimals the panel writes
    // Reads `texto` as the panel reads it ("." or "," as the decimal point, a percentage
    // divided by 100) and stores it through the simulation's setter, or in `dias`. False when the
    // text is not a number; a setter that refuses the value raises its std::invalid_argument.
    bool (*atribuir)(Simulacao& simulacao, int& dias, std::string_view texto);
    // The value as the panel shows it (a percentage for the circulation fractions).
    double (*valor)(const Simulacao& simulacao, int dias);
};

// The ten, in the order in which the panel reads and writes them.
extern const std::array<ParametroCenario, 10> parametrosCenario;

// The value as the panel writes it, without the field's padding: "2.25", "1.2", "211000".
std::string textoPainel(const ParametroCenario& parametro, double valor);
// The same padded to the field's width, as the field holds it: "  2.25".
std::string textoCampo(const ParametroCenario& parametro, double valor);

// The parameter of that short name, or nullptr.
const ParametroCenario* parametroCenario(std::string_view nome);
// Its index in parametrosCenario, or parametrosCenario.size() for a name that is none of the ten.
std::size_t indiceParametro(std::string_view nome);
