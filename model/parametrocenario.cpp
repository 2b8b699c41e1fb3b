#include "parametrocenario.h"

#include "leitura.h"
#include "simulacao.h"

#include <fmt/format.h>

namespace {

using Tipo = ParametroCenario::Tipo;

template <void (Simulacao::*Guardar)(int), int (Simulacao::*Ler)() const>
constexpr ParametroCenario inteiro(std::string_view nome, std::string_view descricao,
    std::string_view rotulo, int largura, int casas)
{
    return { nome, Tipo::Inteiro, descricao, rotulo, largura, casas,
        [](Simulacao& s, int&, std::string_view texto) {
            const auto v = lerInteiro(texto);
            if (v)
                (s.*Guardar)(*v);
            return v.has_value();
        },
        [](const Simulacao& s, int) { return static_cast<double>((s.*Ler)()); } };
}

template <void (Simulacao::*Guardar)(double), double (Simulacao::*Ler)() const>
constexpr ParametroCenario decimal(std::string_view nome, std::string_view descricao,
    std::string_view rotulo, int largura, int casas)
{
    return { nome, Tipo::Decimal, descricao, rotulo, largura, casas,
        [](Simulacao& s, int&, std::string_view texto) {
            const auto v = lerDecimal(texto);
            if (v)
                (s.*Guardar)(*v);
            return v.has_value();
        },
        [](const Simulacao& s, int) { return (s.*Ler)(); } };
}

template <void (Simulacao::*Guardar)(double), double (Simulacao::*Ler)() const>
constexpr ParametroCenario percentual(std::string_view nome, std::string_view descricao,
    std::string_view rotulo, int largura, int casas)
{
    return { nome, Tipo::Percentual, descricao, rotulo, largura, casas,
        [](Simulacao& s, int&, std::string_view texto) {
            const auto v = lerDecimal(texto, 2);
            if (v)
                (s.*Guardar)(*v);
            return v.has_value();
        },
        [](const Simulacao& s, int) { return (s.*Ler)() * 100.0; } };
}

constexpr ParametroCenario dias(
    std::string_view nome, std::string_view descricao, std::string_view rotulo)
{
    return { nome, Tipo::Inteiro, descricao, rotulo, 4, 0,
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
        "habitantes", "Número de habitantes da cidade ou região", "Nº de habitantes", 8, 0),
    inteiro<&Simulacao::setConfirmados, &Simulacao::confirmados>(
        "confirmados", "Número de casos confirmados no dia zero", "Nº de casos confirmados", 8, 0),
    decimal<&Simulacao::setIndiceReproducaoBasal, &Simulacao::indiceReproducaoBasal>(
        "r0", "Índice de reprodução basal", "Índice de reprodução basal", 5, 2),
    decimal<&Simulacao::setTInfeccao, &Simulacao::tInfeccao>(
        "tempo-infeccao", "Tempo de infecção, em dias", "Tempo de infecção", 5, 1),
    inteiro<&Simulacao::setRecuperados, &Simulacao::recuperados>("recuperados",
        "Número de recuperados (curados e óbitos) no dia zero", "Nº de recuperados", 8, 0),
    percentual<&Simulacao::setCirculacao, &Simulacao::circulacao>(
        "circulacao", "Percentual de circulação, de 0 a 100", "Percentual de circulação", 5, 1),
    dias("dias", "Tempo de simulação, em dias", "Tempo de simulação"),
    percentual<&Simulacao::setControle, &Simulacao::controle>("controle",
        "Circulação de controle, de 0 a 100 (0 = sem controle)", "Circulação de controle", 5, 1),
    inteiro<&Simulacao::setInicioControle, &Simulacao::inicioControle>(
        "inicio-controle", "Dia de início do controle", "Início do controle", 3, 0),
    inteiro<&Simulacao::setDeltaT, &Simulacao::deltaT>(
        "efetivacao", "Tempo de efetivação do controle, em dias", "Tempo de efetivação", 3, 0),
} };

std::string textoPainel(const ParametroCenario& parametro, double valor)
{
    return fmt::format("{:.{}f}", valor, parametro.casas);
}

std::string textoCampo(const ParametroCenario& parametro, double valor)
{
    return fmt::format("{:{}.{}f}", valor, parametro.largura, parametro.casas);
}

const ParametroCenario* parametroCenario(std::string_view nome)
{
    for (const auto& p : parametrosCenario)
        if (p.nome == nome)
            return &p;
    return nullptr;
}

std::size_t indiceParametro(std::string_view nome)
{
    const ParametroCenario* parametro = parametroCenario(nome);
    return parametro ? static_cast<std::size_t>(parametro - parametrosCenario.data())
                     : parametrosCenario.size();
}
