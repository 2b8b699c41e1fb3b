#pragma once

#include "simulacao.h"

#include <array>
#include <string_view>

// The ten numbers of the parameter panel, under the names of the command-line options, in the
// order in which the panel reads them. Percentages are given as on the panel (0 to 100).
struct ParametroCenario {
    enum class Tipo { Inteiro, Decimal, Percentual };
    std::string_view nome;
    Tipo tipo;
    std::string_view descricao;
};

inline constexpr std::array<ParametroCenario, 10> parametrosCenario { {
    { "habitantes", ParametroCenario::Tipo::Inteiro, "Número de habitantes da cidade ou região" },
    { "confirmados", ParametroCenario::Tipo::Inteiro, "Número de casos confirmados no dia zero" },
    { "r0", ParametroCenario::Tipo::Decimal, "Índice de reprodução basal" },
    { "tempo-infeccao", ParametroCenario::Tipo::Decimal, "Tempo de infecção, em dias" },
    { "recuperados", ParametroCenario::Tipo::Inteiro,
        "Número de recuperados (curados e óbitos) no dia zero" },
    { "circulacao", ParametroCenario::Tipo::Percentual, "Percentual de circulação, de 0 a 100" },
    { "dias", ParametroCenario::Tipo::Inteiro, "Tempo de simulação, em dias" },
    { "controle", ParametroCenario::Tipo::Percentual,
        "Circulação de controle, de 0 a 100 (0 = sem controle)" },
    { "inicio-controle", ParametroCenario::Tipo::Inteiro, "Dia de início do controle" },
    { "efetivacao", ParametroCenario::Tipo::Inteiro, "Tempo de efetivação do controle, em dias" },
} };

// The parameter of that name, or nullptr.
const ParametroCenario* parametroCenario(std::string_view nome);

// One scenario: the simulation's parameters and the number of days to simulate.
struct Cenario {
    static constexpr int diasMaximos = 9999;

    Simulacao simulacao;
    int dias = 80;

    // Reads `texto` as the panel reads the field of parameter `nome` and assigns it through
    // the simulation's setter. Raises ErroUso for an unknown name or a text that does not
    // parse, and the setter's std::invalid_argument for a value it refuses.
    void atribuir(std::string_view nome, std::string_view texto);
};
