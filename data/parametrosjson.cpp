/*
 * Turns JSON into scenario parameters, hospital settings and control phases, and writes these back
 * as JSON. Reading a parameter object walks a table: the entry gives the key, type and decimals,
 * the JSON value is checked and converted to the engine's units, and the result is stored by table
 * index in a copy of `base`, so a refusal leaves the caller's set untouched. Phases travel apart
 * from the scenario's parameters: lerParametros hands back those of `base` as they were, and
 * lerFases reads a new list. Writing goes through the panel's own text, so the numbers come out as
 * displayed.
 */
#include "parametrosjson.h"

#include "leitura.h"
#include "parametrocenario.h"
#include "simulacao.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

using Tipo = ParametroCenario::Tipo;

// `motivo` continues the sentence after the parameter's name, so it starts with a verb and has no
// final period. Callers go on as if the value were good, relying on this never returning.
[[noreturn]] void recusar(const ParametroCenario& p, const std::string& motivo)
{
    throw ErroParametros(fmt::format("o parâmetro \"{}\" {}", p.nome, motivo));
}

// A setter's message without its final period: the caller closes the sentence.
std::string semPonto(std::string mensagem)
{
    while (!mensagem.empty() && (mensagem.back() == '.' || mensagem.back() == ' '))
        mensagem.pop_back();
    return mensagem;
}

// Zero counts as one digit, since the loop does not run: 0 gives 1, 999 gives 3, 1000 gives 4.
int algarismos(std::uint64_t valor)
{
    int n = 1;
    while (valor >= 10) {
        valor /= 10;
        ++n;
    }
    return n;
}

// A whole-number parameter: a JSON integer that fits the field (or an int).
int lerInteiroJson(
    const ParametroCenario& p, std::int64_t valor, std::uint64_t absoluto, RegrasParametros regras)
{
    // Comes before the range test so that a long number is refused in terms of the field's width.
    // The sign is not counted: -120 has three digits.
    if (regras.comoOPainel && algarismos(absoluto) > p.largura)
        recusar(p, fmt::format("tem mais algarismos do que o campo aceita ({})", p.largura));
    if (valor > std::numeric_limits<int>::max() || valor < std::numeric_limits<int>::min())
        recusar(p, "é grande demais");
    return static_cast<int>(valor);
}

// A decimal number as the panel reads it: the digits of its shortest text, a sign put on
// afterwards, so that the limits refuse a negative value in their own words; in the engine's
// units (a percentage as a fraction). With `casas`, more decimals than that are refused.
// `recusar` raises with the reason and does not return.
template <typename Recusar>
double decimalDoPainel(
    double numero, std::optional<int> casas, bool percentual, const Recusar& recusar)
{
    if (!std::isfinite(numero))
        recusar("é grande demais");
    // The shortest text is what makes the count of decimals meaningful: the exact binary expansion
    // of 0.1 would have dozens. For "2.75" the size is 4 and the point is at 1, so `escritas` is 4
    // - 1 - 1 = 2.
    const std::string texto = textoDecimalCurto(std::fabs(numero));
    const std::size_t ponto = texto.find('.');
    const int escritas
        = ponto == std::string::npos ? 0 : static_cast<int>(texto.size() - ponto - 1);
    if (casas && escritas > *casas)
        recusar(fmt::format("tem mais casas decimais do que o campo aceita ({})", *casas));
    // The 2 goes with percentages, which the engine holds as fractions: 62.5 is read as 0.625.
    const auto lido = lerDecimal(texto, percentual ? 2 : 0);
    if (!lido)
        recusar("não é um número válido");
    // signbit, unlike a test for less than zero, also keeps the sign of -0.0.
    return std::signbit(numero) ? -*lido : *lido;
}

// A number the panel wrote as text, as a JSON number.
double numeroDoTexto(const std::string& texto)
{
    double valor = 0.0;
    // from_chars takes "." as the decimal mark whatever the locale. Text that does not begin with
    // a number leaves `valor` at 0.0.
    std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return valor;
}

// Each parameter of `tabela` under its name as the panel writes it: whole numbers as integers,
// the others as the number of their text.
template <typename Tabela, typename Valores>
nlohmann::ordered_json jsonDoPainel(const Tabela& tabela, const Valores& valores)
{
    // An ordered_json keeps insertion order, so the keys come out in the order of the table.
    nlohmann::ordered_json objeto = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < tabela.size(); ++i) {
        const std::string nome(tabela[i].nome);
        // lround takes the nearest whole number, where a bare cast would turn 13.9999999 into 13.
        if (tabela[i].tipo == Tipo::Inteiro)
            objeto[nome] = static_cast<int>(std::lround(valores.valorPainel(i)));
        else
            objeto[nome] = numeroDoTexto(valores.textoPainel(i));
    }
    return objeto;
}

// One JSON value in the engine's units, with its type and written form checked but not its limits;
// ler checks those afterwards.
template <typename Json>
double valorMotor(const ParametroCenario& p, const Json& valor, RegrasParametros regras)
{
    if (valor.is_string())
        recusar(p, "deve ser um número, não um texto");
    if (!valor.is_number())
        recusar(p, "deve ser um número");
    if (p.tipo == Tipo::Inteiro) {
        // The library stores 3.0 as a float, so it is refused here although its value is whole.
        if (valor.is_number_float())
            recusar(p, "deve ser um número inteiro");
        if (valor.is_number_unsigned()) {
            const auto absoluto = valor.template get<std::uint64_t>();
            // Above the signed maximum the cast below could not keep the value, so it is refused
            // first, in the words that fit the rules in force.
            if (absoluto > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                recusar(p,
                    regras.comoOPainel
                        ? fmt::format("tem mais algarismos do que o campo aceita ({})", p.largura)
                        : std::string("é grande demais"));
            return lerInteiroJson(p, static_cast<std::int64_t>(absoluto), absoluto, regras);
        }
        const auto inteiro = valor.template get<std::int64_t>();
        // Adding 1 before negating avoids overflow at the smallest int64, whose positive
        // counterpart does not exist in that type. For -5: -(-5 + 1) is 4, plus 1 gives 5.
        const std::uint64_t absoluto = inteiro < 0 ? static_cast<std::uint64_t>(-(inteiro + 1)) + 1
                                                   : static_cast<std::uint64_t>(inteiro);
        return lerInteiroJson(p, inteiro, absoluto, regras);
    }
    return decimalDoPainel(valor.template get<double>(),
        regras.comoOPainel ? std::optional<int>(p.casas) : std::nullopt, p.tipo == Tipo::Percentual,
        [&](const std::string& motivo) { recusar(p, motivo); });
}

// The phases of `base` stay out of the checks of the ten: a plan is checked as a whole once the
// scenario's own phases are read.
template <typename Json>
ParametrosExecucao ler(
    const Json& parametros, const ParametrosExecucao& base, RegrasParametros regras)
{
    if (!parametros.is_object())
        throw ErroParametros("\"parametros\" deve ser um objeto com os dez parâmetros");
    ParametrosExecucao lidos = base;
    // Taken out so that applying the set below does not test old phases against new values; they
    // return just before the set is handed back.
    lidos.fases.clear();
    for (std::size_t i = 0; i < parametrosCenario.size(); ++i) {
        const ParametroCenario& p = parametrosCenario[i];
        const auto campo = parametros.find(std::string(p.nome));
        if (campo == parametros.end()) {
            if (regras.todosObrigatorios)
                throw ErroParametros(fmt::format("falta o parâmetro \"{}\"", p.nome));
            continue;
        }
        // Must stay outside the try: ErroParametros is itself an invalid_argument, so a refusal
        // raised here would be caught below and wrapped in a second message.
        const double valor = valorMotor(p, *campo, regras);
        // The value alone against its limits and its setter, the others as the base has them.
        ParametrosExecucao so = base;
        so.fases.clear();
        so.definirMotor(i, valor);
        // A clash with the base's other values is ignored at this point, because a later key may
        // replace the value it clashes with. Any other refusal can be blamed on this parameter,
        // the only one changed in `so`.
        try {
            verificarLimites(p, p.painel(valor));
            Simulacao simulacao;
            so.aplicar(simulacao);
        } catch (const ConjuntoImpossivel&) {
            // The set as a whole is checked below, once every value is in.
        } catch (const std::invalid_argument& e) {
            recusar(p, "foi recusado: " + semPonto(e.what()));
        }
        lidos.definirMotor(i, valor);
    }
    // Applies the finished set to a throwaway simulation, only to learn whether its values go
    // together.
    try {
        Simulacao simulacao;
        lidos.aplicar(simulacao);
    } catch (const ConjuntoImpossivel& e) {
        throw ErroParametros(fmt::format(
            "o parâmetro \"{}\" não combina com os demais: {}", e.parametro(), semPonto(e.what())));
    }
    lidos.fases = base.fases;
    return lidos;
}

// The three keys of a phase, as the first phase's parameters.
constexpr std::array<std::string_view, 3> chavesFase { "inicio-controle", "controle",
    "efetivacao" };

template <typename Json> FaseControle lerFase(const Json& objeto, RegrasParametros regras)
{
    if (!objeto.is_object())
        throw ErroParametros("deve ser um objeto com \"inicio-controle\", \"controle\" e "
                             "\"efetivacao\"");
    std::array<double, 3> valores {};
    for (std::size_t k = 0; k < chavesFase.size(); ++k) {
        // The result is dereferenced at once, so every name in `chavesFase` must also be in the
        // scenario's table.
        const ParametroCenario& p = *parametroCenario(chavesFase[k]);
        const auto campo = objeto.find(std::string(p.nome));
        if (campo == objeto.end())
            throw ErroParametros(fmt::format("falta \"{}\"", p.nome));
        valores[k] = valorMotor(p, *campo, regras);
    }
    // The order of `chavesFase` decides which value goes to which field, so the two must change
    // together.
    return { static_cast<int>(valores[0]), valores[1], static_cast<int>(valores[2]) };
}

template <typename Json>
std::vector<FaseControle> lerListaFases(const Json& lista, RegrasParametros regras)
{
    if (!lista.is_array())
        throw ErroParametros("\"fases\" deve ser uma lista de fases");
    std::vector<FaseControle> fases;
    for (std::size_t i = 0; i < lista.size(); ++i) {
        try {
            fases.push_back(lerFase(lista[i], regras));
        } catch (const ErroParametros& e) {
            // The list starts at the plan's second phase, so item 0 is reported as "na fase 2".
            throw ErroParametros(fmt::format("na fase {}, {}", i + 2, e.what()));
        }
    }
    return fases;
}

} // namespace

ParametrosExecucao lerParametros(
    const nlohmann::json& parametros, const ParametrosExecucao& base, RegrasParametros regras)
{
    return ler(parametros, base, regras);
}

ParametrosExecucao lerParametros(const nlohmann::ordered_json& parametros,
    const ParametrosExecucao& base, RegrasParametros regras)
{
    return ler(parametros, base, regras);
}

// Covers the table's parameters only; the set's phases are left out and are written by jsonFases.
nlohmann::ordered_json jsonParametros(const ParametrosExecucao& parametros)
{
    return jsonDoPainel(parametrosCenario, parametros);
}

namespace {

[[noreturn]] void recusarLeitos(const ParametroLeitos& p, const std::string& motivo)
{
    throw ErroParametros(fmt::format("o parâmetro de leitos \"{}\" {}", p.nome, motivo));
}

template <typename Json> double valorLeitos(const ParametroLeitos& p, const Json& valor)
{
    if (!valor.is_number())
        recusarLeitos(p, "deve ser um número");
    double lido = 0.0;
    if (p.tipo == Tipo::Inteiro) {
        if (valor.is_number_float())
            recusarLeitos(p, "deve ser um número inteiro");
        // Reading as a double takes signed and unsigned integers alike. The bound of 1e9 is below
        // the largest int, 2147483647, so what passes fits one; negative values go on to the
        // limits check.
        const double numero = valor.template get<double>();
        if (!(std::fabs(numero) <= 1e9))
            recusarLeitos(p, "é grande demais");
        lido = numero;
    } else {
        // The limit on decimals applies here always, with no RegrasParametros to lift it.
        lido = decimalDoPainel(valor.template get<double>(), p.casas, p.percentual(),
            [&](const std::string& motivo) { recusarLeitos(p, motivo); });
    }
    // The limits are in the dialog's units, so the value is converted back before the comparison.
    if (!dentroDosLimites(p, p.painel(lido)))
        recusarLeitos(p, "foi recusado: " + semPonto(mensagemLimites(p)));
    return lido;
}

// `base` is taken by value and serves as the working copy. Values are checked one by one, not as a
// combination.
template <typename Json> ParametrosLeitos lerLeitosDe(const Json& leitos, ParametrosLeitos base)
{
    if (!leitos.is_object())
        throw ErroParametros("\"leitos\" deve ser um objeto com os parâmetros dos leitos");
    for (std::size_t i = 0; i < parametrosLeitos.size(); ++i) {
        const ParametroLeitos& p = parametrosLeitos[i];
        const auto campo = leitos.find(std::string(p.nome));
        if (campo != leitos.end())
            base.definirMotor(i, valorLeitos(p, *campo));
    }
    return base;
}

} // namespace

ParametrosLeitos lerLeitos(const nlohmann::json& leitos, const ParametrosLeitos& base)
{
    return lerLeitosDe(leitos, base);
}

ParametrosLeitos lerLeitos(const nlohmann::ordered_json& leitos, const ParametrosLeitos& base)
{
    return lerLeitosDe(leitos, base);
}

nlohmann::ordered_json jsonLeitos(const ParametrosLeitos& leitos)
{
    return jsonDoPainel(parametrosLeitos, leitos);
}

std::vector<FaseControle> lerFases(const nlohmann::json& fases, RegrasParametros regras)
{
    return lerListaFases(fases, regras);
}

std::vector<FaseControle> lerFases(const nlohmann::ordered_json& fases, RegrasParametros regras)
{
    return lerListaFases(fases, regras);
}

nlohmann::ordered_json jsonFases(const std::vector<FaseControle>& fases)
{
    // Made an array explicitly so that a plan without further phases gives [] and not null, which
    // lerFases would refuse.
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    for (const FaseControle& fase : fases)
        lista.push_back({ { "inicio-controle", fase.inicio },
            { "controle", numeroDoTexto(textoControleFase(fase)) },
            { "efetivacao", fase.efetivacao } });
    return lista;
}
