/*
 * Describes the hospital parameters in one table, parametrosLeitos, and answers questions about
 * them through it. A table row ties a name, texts, panel limits and number of decimals to a pair
 * of functions that read and write one member of ParametrosLeitos. Access by index, comparison and
 * lookup by name go through these rows, so a member without a row would be invisible to them.
 * Members hold engine units, while limits and texts use panel units; painel converts from the
 * first to the second.
 */
#include "parametrosleitos.h"

#include <stdexcept>

namespace {

using Tipo = ParametroLeitos::Tipo;
using Limite = ParametroLeitos::Limite;
using P = ParametrosLeitos;

template <typename T, T P::*Membro> double lerMembro(const P& p)
{
    return static_cast<double>(p.*Membro);
}

// The cast drops the fraction for int members, so 7.9 is stored as 7. The value must fit the
// member's type, as converting a larger double to int is undefined.
template <typename T, T P::*Membro> void gravarMembro(P& p, double valor)
{
    p.*Membro = static_cast<T>(valor);
}

// The four texts share one type, so swapping two of them in a row still compiles; their order here
// is the order in the table.
struct Campo {
    std::string_view nome;
    std::string_view descricao;
    std::string_view rotulo;
    std::string_view sujeito;
    int largura;
    int casas;
};

// The member pointer is a template argument, so each row gets its own plain functions and the
// record needs no captured state.
template <typename T, T P::*Membro>
constexpr ParametroLeitos membro(Tipo tipo, Campo c, double minimo, double maximo)
{
    return { c.nome, tipo, c.descricao, c.rotulo, c.sujeito, c.largura, c.casas, { minimo, true },
        { maximo, true }, &lerMembro<T, Membro>, &gravarMembro<T, Membro> };
}

constexpr double milhoes10 = 10000000;

} // namespace

// Limits are in panel units: the default internacao of 0.025 is compared as 2.5 with 0.01 and 100.
// The row order fixes the indices that callers pass.
const std::array<ParametroLeitos, 9> parametrosLeitos { {
    membro<double, &P::internacao>(Tipo::Percentual,
        { "internacao", "Percentual dos casos do modelo (infecções) que precisam de internação",
            "Casos que precisam de internação (%)", "O percentual de casos internados", 6, 2 },
        0.01, 100),
    membro<double, &P::uti>(Tipo::Percentual,
        { "uti", "Percentual dos internados que vão para a UTI em vez da enfermaria",
            "Internados que precisam de UTI (%)", "O percentual de internados em UTI", 5, 1 },
        0, 100),
    membro<double, &P::atrasoInternacao>(Tipo::Decimal,
        { "atraso-internacao", "Dias entre o contágio e a internação",
            "Dias do contágio à internação", "O número de dias do contágio à internação", 5, 1 },
        0, 60),
    membro<double, &P::permanencia>(Tipo::Decimal,
        { "permanencia", "Dias que um paciente ocupa um leito de enfermaria",
            "Dias de internação em enfermaria", "O número de dias de internação em enfermaria", 5,
            1 },
        1, 120),
    membro<double, &P::permanenciaUti>(Tipo::Decimal,
        { "permanencia-uti", "Dias que um paciente ocupa um leito de UTI",
            "Dias de internação em UTI", "O número de dias de internação em UTI", 5, 1 },
        1, 120),
    membro<int, &P::internadosInicio>(Tipo::Inteiro,
        { "internados-inicio", "Pacientes já internados em enfermaria no dia 0",
            "Internados em enfermaria no dia 0", "O número de internados em enfermaria no dia 0", 8,
            0 },
        0, milhoes10),
    membro<int, &P::utiInicio>(Tipo::Inteiro,
        { "uti-inicio", "Pacientes já internados em UTI no dia 0", "Internados em UTI no dia 0",
            "O número de internados em UTI no dia 0", 8, 0 },
        0, milhoes10),
    membro<int, &P::leitos>(Tipo::Inteiro,
        { "leitos", "Leitos de enfermaria para Covid-19 (0 = não informado)",
            "Leitos de enfermaria disponíveis", "O número de leitos de enfermaria", 8, 0 },
        0, milhoes10),
    membro<int, &P::leitosUti>(Tipo::Inteiro,
        { "leitos-uti", "Leitos de UTI para Covid-19 (0 = não informado)",
            "Leitos de UTI disponíveis", "O número de leitos de UTI", 8, 0 },
        0, milhoes10),
} };

double ParametrosLeitos::valorMotor(std::size_t i) const
{
    return parametrosLeitos.at(i).lerRegistro(*this);
}

void ParametrosLeitos::definirMotor(std::size_t i, double valor)
{
    parametrosLeitos.at(i).gravarRegistro(*this, valor);
}

double ParametrosLeitos::valorPainel(std::size_t i) const
{
    return parametrosLeitos.at(i).painel(valorMotor(i));
}

std::string ParametrosLeitos::textoPainel(std::size_t i) const
{
    // The leading :: is needed because the member of the same name hides the free function.
    return ::textoPainel(parametrosLeitos.at(i), valorPainel(i));
}

bool ParametrosLeitos::operator==(const ParametrosLeitos& o) const
{
    // Values are compared exactly, without tolerance; int members convert to double without loss.
    for (const ParametroLeitos& p : parametrosLeitos)
        if (p.lerRegistro(*this) != p.lerRegistro(o))
            return false;
    return true;
}

std::optional<double> ParametroLeitos::lerTexto(std::string_view texto) const
{
    // Only the kind is passed on, so the limits are not applied here.
    return lerTextoDoTipo(tipo, texto);
}

std::string textoPainel(const ParametroLeitos& parametro, double valorPainel)
{
    return textoComCasas(valorPainel, parametro.casas);
}

bool dentroDosLimites(const ParametroLeitos& parametro, double valorPainel)
{
    return dentroDosLimites(parametro.minimo, parametro.maximo, valorPainel);
}

std::string mensagemLimites(const ParametroLeitos& parametro)
{
    return mensagemEntre(parametro.sujeito, parametro.minimo, parametro.maximo);
}

void verificarLimites(const ParametroLeitos& parametro, double valorPainel)
{
    // Expects panel units: a uti share of 0.30 passed unconverted would count as 0.3 percent and
    // still be accepted.
    if (!dentroDosLimites(parametro, valorPainel))
        throw std::invalid_argument(mensagemLimites(parametro));
}

const ParametroLeitos* parametroLeitos(std::string_view nome)
{
    return parametroDeNome(parametrosLeitos, nome);
}

std::size_t indiceParametroLeitos(std::string_view nome)
{
    const ParametroLeitos* p = parametroLeitos(nome);
    // The pointer's distance from the table's start is the index: "uti" gives 1. An unknown name
    // gives 9, which the access methods reject with std::out_of_range.
    return p ? static_cast<std::size_t>(p - parametrosLeitos.data()) : parametrosLeitos.size();
}
