#include "parametrocenario.h"

#include "leitura.h"
#include "parametrosexecucao.h"
#include "simulacao.h"

#include <fmt/format.h>
#include <limits>

namespace {

using Tipo = ParametroCenario::Tipo;
using Limite = ParametroCenario::Limite;

// What the panel shows of a parameter.
struct Campo {
    std::string_view nome;
    std::string_view descricao;
    std::string_view rotulo;
    std::string_view unidade;
    int largura;
    int casas;
};

// An end that is accepted, and one that is not.
constexpr Limite fechado(double valor)
{
    return { valor, true };
}
constexpr Limite aberto(double valor)
{
    return { valor, false };
}
constexpr Limite maiorInteiro = fechado(std::numeric_limits<int>::max());
constexpr Limite finito = aberto(std::numeric_limits<double>::infinity());

template <typename T, T ParametrosExecucao::*Membro> double lerMembro(const ParametrosExecucao& p)
{
    return static_cast<double>(p.*Membro);
}

template <typename T, T ParametrosExecucao::*Membro>
void gravarMembro(ParametrosExecucao& p, double valor)
{
    p.*Membro = static_cast<T>(valor);
}

template <typename T, T (Simulacao::*Ler)() const> double lerDaSimulacao(const Simulacao& s, int)
{
    return static_cast<double>((s.*Ler)());
}

template <typename T, void (Simulacao::*Guardar)(T)>
void gravarNaSimulacao(Simulacao& s, int&, double valor)
{
    (s.*Guardar)(static_cast<T>(valor));
}

// A member of the record of type T with the simulation's setter and getter of it.
template <typename T, T ParametrosExecucao::*Membro, void (Simulacao::*Guardar)(T),
    T (Simulacao::*Ler)() const>
constexpr ParametroCenario membro(Tipo tipo, Campo campo, Limite minimo, Limite maximo)
{
    return { campo.nome, tipo, campo.descricao, campo.rotulo, campo.unidade, campo.largura,
        campo.casas, minimo, maximo, &lerMembro<T, Membro>, &gravarMembro<T, Membro>,
        &lerDaSimulacao<T, Ler>, &gravarNaSimulacao<T, Guardar> };
}

template <int ParametrosExecucao::*Membro, void (Simulacao::*Guardar)(int),
    int (Simulacao::*Ler)() const>
constexpr ParametroCenario inteiro(Campo campo, Limite minimo, Limite maximo)
{
    return membro<int, Membro, Guardar, Ler>(Tipo::Inteiro, campo, minimo, maximo);
}

template <double ParametrosExecucao::*Membro, void (Simulacao::*Guardar)(double),
    double (Simulacao::*Ler)() const>
constexpr ParametroCenario decimal(Campo campo, Limite minimo, Limite maximo)
{
    return membro<double, Membro, Guardar, Ler>(Tipo::Decimal, campo, minimo, maximo);
}

template <double ParametrosExecucao::*Membro, void (Simulacao::*Guardar)(double),
    double (Simulacao::*Ler)() const>
constexpr ParametroCenario percentual(Campo campo, Limite minimo, Limite maximo)
{
    return membro<double, Membro, Guardar, Ler>(Tipo::Percentual, campo, minimo, maximo);
}

// The days, which the simulation does not hold: they go to execute().
constexpr ParametroCenario dias(Campo campo, Limite minimo, Limite maximo)
{
    return { campo.nome, Tipo::Inteiro, campo.descricao, campo.rotulo, campo.unidade, campo.largura,
        campo.casas, minimo, maximo, &lerMembro<int, &ParametrosExecucao::dias>,
        &gravarMembro<int, &ParametrosExecucao::dias>,
        [](const Simulacao&, int dias) { return static_cast<double>(dias); },
        [](Simulacao&, int& dias, double valor) { dias = static_cast<int>(valor); } };
}

using P = ParametrosExecucao;
using S = Simulacao;

} // namespace

// The limits are those of the simulation's setters, and of execute() for the days; the shares'
// setters take a little more than 100 %.
const std::array<ParametroCenario, 10> parametrosCenario { {
    inteiro<&P::habitantes, &S::setHabitantes, &S::habitantes>(
        { "habitantes", "Número de habitantes da cidade ou região", "Nº de habitantes", "pessoas",
            8, 0 },
        fechado(1), maiorInteiro),
    inteiro<&P::confirmados, &S::setConfirmados, &S::confirmados>(
        { "confirmados", "Número de casos confirmados no dia zero", "Nº de casos confirmados",
            "pessoas", 8, 0 },
        fechado(0), maiorInteiro),
    decimal<&P::indiceReproducaoBasal, &S::setIndiceReproducaoBasal, &S::indiceReproducaoBasal>(
        { "r0", "Índice de reprodução basal", "Índice de reprodução basal", "", 5, 2 }, aberto(0),
        finito),
    decimal<&P::tInfeccao, &S::setTInfeccao, &S::tInfeccao>(
        { "tempo-infeccao", "Tempo de infecção, em dias", "Tempo de infecção", "dias", 5, 1 },
        aberto(0), finito),
    inteiro<&P::recuperados, &S::setRecuperados, &S::recuperados>(
        { "recuperados", "Número de recuperados (curados e óbitos) no dia zero",
            "Nº de recuperados", "pessoas", 8, 0 },
        fechado(0), maiorInteiro),
    percentual<&P::circulacao, &S::setCirculacao, &S::circulacao>(
        { "circulacao", "Percentual de circulação, de 0 a 100", "Percentual de circulação", "%", 5,
            1 },
        fechado(0), fechado(100.001)),
    dias({ "dias", "Tempo de simulação, em dias", "Tempo de simulação", "dias", 4, 0 }, fechado(0),
        maiorInteiro),
    percentual<&P::controle, &S::setControle, &S::controle>(
        { "controle", "Circulação de controle, de 0 a 100 (0 = sem controle)",
            "Circulação de controle", "%", 5, 1 },
        fechado(0), aberto(100.001)),
    inteiro<&P::inicioControle, &S::setInicioControle, &S::inicioControle>(
        { "inicio-controle", "Dia de início do controle", "Início do controle", "dia", 3, 0 },
        fechado(0), maiorInteiro),
    inteiro<&P::deltaT, &S::setDeltaT, &S::deltaT>(
        { "efetivacao", "Tempo de efetivação do controle, em dias", "Tempo de efetivação", "dias",
            3, 0 },
        fechado(0), maiorInteiro),
} };

std::optional<double> ParametroCenario::lerTexto(std::string_view texto) const
{
    if (tipo == Tipo::Inteiro) {
        const std::optional<int> v = lerInteiro(texto);
        return v ? std::optional<double>(*v) : std::nullopt;
    }
    return lerDecimal(texto, percentual() ? 2 : 0);
}

bool ParametroCenario::atribuir(Simulacao& simulacao, int& dias, std::string_view texto) const
{
    const std::optional<double> v = lerTexto(texto);
    if (v)
        gravarSimulacao(simulacao, dias, *v);
    return v.has_value();
}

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
