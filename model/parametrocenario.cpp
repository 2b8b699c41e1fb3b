/*
 * Keeps the ten scenario numbers in one constant table, so that parsing, range checks, messages
 * and storage run over the same entries. Templates that take member pointers give the entries
 * plain function pointers to the record and to the simulation. Typed text is parsed into engine
 * units, converted by painel() for the check against the limits, and only then stored through
 * gravarSimulacao. Limits and messages are in panel units; the two units differ only for
 * percentages, by a factor of 100.
 */
#include "parametrocenario.h"

#include "leitura.h"
#include "parametrosexecucao.h"
#include "simulacao.h"

#include <fmt/format.h>
#include <stdexcept>

namespace {

using Tipo = ParametroCenario::Tipo;
using Limite = ParametroCenario::Limite;

// What the panel shows of a parameter.
struct Campo {
    // The table fills these members by position, so their order matters: in r0's 5, 2, 3 the field
    // is 5 characters wide, writes 2 decimals and takes 3.
    std::string_view nome;
    std::string_view descricao;
    std::string_view rotulo;
    std::string_view unidade;
    int largura;
    int casas;
    int casasCampo;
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

// The member pointer is a template argument, not a captured value, so each instantiation is an
// ordinary function whose address fits the function pointer in ParametroCenario.
template <typename T, T ParametrosExecucao::*Membro> double lerMembro(const ParametrosExecucao& p)
{
    return static_cast<double>(p.*Membro);
}

template <typename T, T ParametrosExecucao::*Membro>
void gravarMembro(ParametrosExecucao& p, double valor)
{
    // For int members the cast drops the fraction, so 2.9 is stored as 2; the value must fit in an
    // int, since nothing is checked here.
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
    // Initialisers go by position, in the declaration order of ParametroCenario. Neighbours of the
    // same type, such as minimo and maximo, would still compile if swapped.
    return { campo.nome, tipo, campo.descricao, campo.rotulo, campo.unidade, campo.largura,
        campo.casas, campo.casasCampo, minimo, maximo, &lerMembro<T, Membro>,
        &gravarMembro<T, Membro>, &lerDaSimulacao<T, Ler>, &gravarNaSimulacao<T, Guardar> };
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

// Stores a plain double as decimal does; the Percentual tag alone makes lerTextoDoTipo and
// painel() apply the factor of 100. The limits given here stay in percent.
template <double ParametrosExecucao::*Membro, void (Simulacao::*Guardar)(double),
    double (Simulacao::*Ler)() const>
constexpr ParametroCenario percentual(Campo campo, Limite minimo, Limite maximo)
{
    return membro<double, Membro, Guardar, Ler>(Tipo::Percentual, campo, minimo, maximo);
}

// The days, which the simulation does not hold: they go to execute().
constexpr ParametroCenario dias(Campo campo, Limite minimo, Limite maximo)
{
    // The lambdas capture nothing, so they convert to function pointers. They work on the caller's
    // dias and ignore the simulation.
    return { campo.nome, Tipo::Inteiro, campo.descricao, campo.rotulo, campo.unidade, campo.largura,
        campo.casas, campo.casasCampo, minimo, maximo, &lerMembro<int, &ParametrosExecucao::dias>,
        &gravarMembro<int, &ParametrosExecucao::dias>,
        [](const Simulacao&, int dias) { return static_cast<double>(dias); },
        [](Simulacao&, int& dias, double valor) { dias = static_cast<int>(valor); } };
}

using P = ParametrosExecucao;
using S = Simulacao;

} // namespace

// The limits are the panel's fields': the largest value each input mask takes (the shares
// up to 100 %), and the setters' lower ends. The setters accept at least as much.
const std::array<ParametroCenario, 10> parametrosCenario { {
    inteiro<&P::habitantes, &S::setHabitantes, &S::habitantes>(
        { "habitantes", "Número de habitantes da cidade ou região", "Nº de habitantes", "pessoas",
            8, 0, 0 },
        fechado(1), fechado(99999999)),
    inteiro<&P::confirmados, &S::setConfirmados, &S::confirmados>(
        { "confirmados", "Número de casos confirmados no dia zero", "Nº de casos confirmados",
            "pessoas", 8, 0, 0 },
        fechado(0), fechado(99999999)),
    decimal<&P::indiceReproducaoBasal, &S::setIndiceReproducaoBasal, &S::indiceReproducaoBasal>(
        { "r0", "Índice de reprodução basal", "Índice de reprodução basal", "", 5, 2, 3 },
        aberto(0), fechado(99.999)),
    decimal<&P::tInfeccao, &S::setTInfeccao, &S::tInfeccao>(
        { "tempo-infeccao", "Tempo de infecção, em dias", "Tempo de infecção", "dias", 5, 1, 2 },
        aberto(0), fechado(999.99)),
    inteiro<&P::recuperados, &S::setRecuperados, &S::recuperados>(
        { "recuperados", "Número de recuperados (curados e óbitos) no dia zero",
            "Nº de recuperados", "pessoas", 8, 0, 0 },
        fechado(0), fechado(99999999)),
    percentual<&P::circulacao, &S::setCirculacao, &S::circulacao>(
        { "circulacao", "Percentual de circulação, de 0 a 100", "Percentual de circulação", "%", 5,
            1, 1 },
        fechado(0), fechado(100)),
    dias({ "dias", "Tempo de simulação, em dias", "Tempo de simulação", "dias", 4, 0, 0 },
        fechado(0), fechado(9999)),
    percentual<&P::controle, &S::setControle, &S::controle>(
        { "controle", "Circulação de controle, de 0 a 100 (0 = sem controle)",
            "Circulação de controle", "%", 5, 1, 1 },
        fechado(0), fechado(100)),
    inteiro<&P::inicioControle, &S::setInicioControle, &S::inicioControle>(
        { "inicio-controle", "Dia de início do controle", "Início do controle", "dia", 3, 0, 0 },
        fechado(0), fechado(9999)),
    inteiro<&P::deltaT, &S::setDeltaT, &S::deltaT>(
        { "efetivacao", "Tempo de efetivação do controle, em dias", "Tempo de efetivação", "dias",
            3, 0, 0 },
        fechado(0), fechado(999)),
} };

std::optional<double> lerTextoDoTipo(ParametroCenario::Tipo tipo, std::string_view texto)
{
    if (tipo == Tipo::Inteiro) {
        const std::optional<int> v = lerInteiro(texto);
        return v ? std::optional<double>(*v) : std::nullopt;
    }
    // The scaling is part of the parse rather than a later division, which keeps a single
    // rounding: "45" as Percentual gives the double nearest to 0.45.
    return lerDecimal(texto, tipo == Tipo::Percentual ? 2 : 0);
}

std::optional<double> ParametroCenario::lerTexto(std::string_view texto) const
{
    return lerTextoDoTipo(tipo, texto);
}

bool ParametroCenario::atribuir(Simulacao& simulacao, int& dias, std::string_view texto) const
{
    const std::optional<double> v = lerTexto(texto);
    if (!v)
        return false;
    // The parsed value is in engine units and the limits in panel units, hence painel(): "45" for
    // circulacao is read as 0.45 and compared as 45. Checking before storing means that a value
    // outside the limits changes neither the simulation nor dias.
    verificarLimites(*this, painel(*v));
    gravarSimulacao(simulacao, dias, *v);
    return true;
}

namespace {

bool comecaCom(std::string_view texto, std::string_view inicio)
{
    return texto.substr(0, inicio.size()) == inicio;
}

bool terminaCom(std::string_view texto, std::string_view fim)
{
    // The length test must come first: for a shorter text the unsigned subtraction would wrap and
    // substr would throw.
    return texto.size() >= fim.size() && texto.substr(texto.size() - fim.size()) == fim;
}

// The label as the subject of a sentence: "Nº de habitantes" becomes "O número de habitantes",
// "Índice de reprodução basal" "O índice de reprodução basal", "Circulação de controle"
// "A circulação de controle" (a noun in -ção is feminine).
std::string sujeito(std::string_view rotulo)
{
    // "Nº" and "Í" take more than one byte in UTF-8, so they are replaced by the length of the
    // literal; the last branch lowers ASCII capitals only.
    std::string texto(rotulo);
    if (comecaCom(texto, "Nº"))
        texto.replace(0, std::string_view("Nº").size(), "número");
    else if (comecaCom(texto, "Í"))
        texto.replace(0, std::string_view("Í").size(), "í");
    else if (!texto.empty() && texto[0] >= 'A' && texto[0] <= 'Z')
        texto[0] = static_cast<char>(texto[0] - 'A' + 'a');
    // Only the first word decides the gender: "tempo de efetivação" ends in -ção but gets "O",
    // while "circulação de controle" gets "A". For a single word find returns npos and the whole
    // text is tested.
    const bool feminina = terminaCom(std::string_view(texto).substr(0, texto.find(' ')), "ção");
    return (feminina ? "A " : "O ") + texto;
}

bool acima(const ParametroCenario::Limite& minimo, double valor)
{
    // NaN fails both comparisons, so it counts as outside the limits.
    return minimo.incluido ? valor >= minimo.valor : valor > minimo.valor;
}

bool abaixo(const ParametroCenario::Limite& maximo, double valor)
{
    return maximo.incluido ? valor <= maximo.valor : valor < maximo.valor;
}

} // namespace

bool dentroDosLimites(Limite minimo, Limite maximo, double valorPainel)
{
    return acima(minimo, valorPainel) && abaixo(maximo, valorPainel);
}

bool dentroDosLimites(const ParametroCenario& parametro, double valorPainel)
{
    return dentroDosLimites(parametro.minimo, parametro.maximo, valorPainel);
}

std::string mensagemEntre(std::string_view sujeito, Limite minimo, Limite maximo)
{
    // The ends are written in their shortest form, not with the parameter's casas: two decimals
    // would turn r0's 99.999 into 100.00.
    return fmt::format("{} deve estar entre {} e {}.", sujeito, textoDecimalCurto(minimo.valor),
        textoDecimalCurto(maximo.valor));
}

std::string mensagemLimites(const ParametroCenario& parametro)
{
    return mensagemEntre(sujeito(parametro.rotulo), parametro.minimo, parametro.maximo);
}

void verificarLimites(const ParametroCenario& parametro, double valorPainel)
{
    if (!dentroDosLimites(parametro, valorPainel))
        throw std::invalid_argument(mensagemLimites(parametro));
}

std::string textoComCasas(double valor, int casas)
{
    return fmt::format("{:.{}f}", valor, casas);
}

std::string textoPainel(const ParametroCenario& parametro, double valor)
{
    return textoComCasas(valor, parametro.casas);
}

std::string textoCampo(const ParametroCenario& parametro, double valor)
{
    // The arguments are used in the order value, width, precision. The width is a minimum: shorter
    // numbers are padded on the left, longer ones are not cut.
    return fmt::format("{:{}.{}f}", valor, parametro.largura, parametro.casas);
}

const ParametroCenario* parametroCenario(std::string_view nome)
{
    return parametroDeNome(parametrosCenario, nome);
}

std::size_t indiceParametro(std::string_view nome)
{
    const ParametroCenario* parametro = parametroCenario(nome);
    // The subtraction is valid because parametroDeNome returns the address of an element of this
    // same array. The array's size stands for "not found", so compare with it before indexing.
    return parametro ? static_cast<std::size_t>(parametro - parametrosCenario.data())
                     : parametrosCenario.size();
}
