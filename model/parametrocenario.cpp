#include "parametrocenario.h"

#include "leitura.h"
#include "simulacao.h"

namespace {

using Tipo = ParametroCenario::Tipo;

template <void (Simulacao::*Guardar)(int), int (Simulacao::*Ler)() const>
constexpr ParametroCenario inteiro(std::string_view nome, std::string_view descricao)
{
    return { nome, Tipo::Inteiro, descricao,
        [](Simulacao& s, int&, std::string_view texto) {
            const auto v = lerInteiro(texto);
            if (v)
                (s.*Guardar)(*v);
            return v.has_value();
        },
        [](const Simulacao& s, int) { return static_cast<double>((s.*Ler)()); } };
}

template <void (Simulacao::*Guardar)(double), double (Simulacao::*Ler)() const>
constexpr ParametroCenario decimal(std::string_view nome, std::string_view descricao)
{
    return { nome, Tipo::Decimal, descricao,
        [](Simulacao& s, int&, std::string_view texto) {
            const auto v = lerDecimal(texto);
            if (v)
                (s.*Guardar)(*v);
            return v.has_value();
        },
        [](const Simulacao& s, int) { return (s.*Ler)(); } };
}

template <void (Simulacao::*Guardar)(double), double (Simulacao::*Ler)() const>
constexpr ParametroCenario percentual(std::string_view nome, std::string_view descricao)
{
    return { nome, Tipo::Percentual, descricao,
        [](Simulacao& s, int&, std::string_view texto) {
            const auto v = lerDecimal(texto, 2);
            if (v)
                (s.*Guardar)(*v);
            return v.has_value();
        },
        [](const Simulacao& s, int) { return (s.*Ler)() * 100.0; } };
}

constexpr ParametroCenario dias(std::string_view nome, std::string_view descricao)
{
    return { nome, Tipo::Inteiro, descricao,
        [](Simulacao&, int& dias, std::string_view texto) {
            const auto v = lerInteiro(texto);
            if (v)
                dias = *v;
            return v.has_value();
        },
        [](const Simulacao&, int dias) { return static_cast<double>(dias); } };
}

} // namespace

const std::array<ParametroCenario, 10> parametrosCenario { {
    inteiro<&Simulacao::setHabitantes, &Simulacao::habitantes>(
        "habitantes", "Número de habitantes da cidade ou região"),
    inteiro<&Simulacao::setConfirmados, &Simulacao::confirmados>(
        "confirmados", "Número de casos confirmados no dia zero"),
    decimal<&Simulacao::setIndiceReproducaoBasal, &Simulacao::indiceReproducaoBasal>(
        "r0", "Índice de reprodução basal"),
    decimal<&Simulacao::setTInfeccao, &Simulacao::tInfeccao>(
        "tempo-infeccao", "Tempo de infecção, em dias"),
    inteiro<&Simulacao::setRecuperados, &Simulacao::recuperados>(
        "recuperados", "Número de recuperados (curados e óbitos) no dia zero"),
    percentual<&Simulacao::setCirculacao, &Simulacao::circulacao>(
        "circulacao", "Percentual de circulação, de 0 a 100"),
    dias("dias", "Tempo de simulação, em dias"),
    percentual<&Simulacao::setControle, &Simulacao::controle>(
        "controle", "Circulação de controle, de 0 a 100 (0 = sem controle)"),
    inteiro<&Simulacao::setInicioControle, &Simulacao::inicioControle>(
        "inicio-controle", "Dia de início do controle"),
    inteiro<&Simulacao::setDeltaT, &Simulacao::deltaT>(
        "efetivacao", "Tempo de efetivação do controle, em dias"),
} };

const ParametroCenario* parametroCenario(std::string_view nome)
{
    for (const auto& p : parametrosCenario)
        if (p.nome == nome)
            return &p;
    return nullptr;
}
