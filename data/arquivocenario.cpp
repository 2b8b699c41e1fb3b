#include "arquivocenario.h"

#include "gravacaoatomica.h"
#include "leitorlinhas.h"
#include "leiturajson.h"
#include "parametrosjson.h"
#include "utf8.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

namespace {

using Json = nlohmann::json;

constexpr const char* formato = "vastrel-cenario";
// Version 1 files hold the ten parameters alone; a file that holds more (a plan in phases, a
// hospital part, a date of day 0) is written as version 2, so that a program that only knows
// version 1 refuses it.
constexpr int versao = 1;
constexpr int versaoMaxima = 2;
// The key of a version 2 scenario's date of day 0.
constexpr const char* chaveData = "data-inicial";
// Far beyond any scenario file; a device that never ends (/dev/zero) stops here.
constexpr std::size_t tamanhoMaximo = 16 * 1024 * 1024;

// A rule of the file broken; the reader adds the file's name.
class Motivo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Adds the final period itself, so every reason passed in comes without one.
[[noreturn]] void falhar(const std::string& arquivo, const std::string& motivo)
{
    throw ErroCenario(fmt::format("O cenário \"{}\" não pôde ser lido: {}.", arquivo, motivo));
}

// Line and column (from 1) of byte `posicao`, counting characters, not bytes, in the line.
std::pair<std::size_t, std::size_t> linhaColuna(std::string_view texto, std::size_t posicao)
{
    std::size_t linha = 1, coluna = 1;
    for (std::size_t k = 0; k < posicao && k < texto.size(); ++k) {
        if (texto[k] == '\n') {
            ++linha;
            coluna = 1;
        } else if ((static_cast<unsigned char>(texto[k]) & 0xC0) != 0x80) {
            ++coluna;
        }
    }
    return { linha, coluna };
}

// Reading and writing share this test, so a name that is accepted for writing is not refused as
// blank when read back. Only spaces and tabs count as blank.
bool vazio(const std::string& nome)
{
    return nome.find_first_not_of(" \t") == std::string::npos;
}

// The name of one scenario: a text, not blank, not seen before in the file.
std::string lerNome(const Json& cenario, std::set<std::string>& vistos, const std::string& onde)
{
    const auto nome = cenario.find("nome");
    if (nome == cenario.end())
        throw Motivo(fmt::format("falta o \"nome\" {}", onde));
    if (!nome->is_string())
        throw Motivo(fmt::format("o \"nome\" {} deve ser um texto", onde));
    const std::string texto = nome->get<std::string>();
    if (vazio(texto))
        throw Motivo(fmt::format("o \"nome\" {} está vazio", onde));
    // Names are compared byte by byte: "A" and "a" are two different names.
    if (!vistos.insert(texto).second)
        throw Motivo(
            fmt::format("o nome \"{}\" se repete; cada cenário precisa de um nome só seu", texto));
    return texto;
}

// The hospital part beside "parametros", when the scenario has one.
std::optional<ParametrosLeitos> lerLeitosDoCenario(const Json& cenario)
{
    const auto leitos = cenario.find("leitos");
    if (leitos == cenario.end())
        return std::nullopt;
    return lerLeitos(*leitos, ParametrosLeitos {});
}

// The "data-inicial" of a scenario, "AAAA-MM-DD", which only version 2 knows.
std::optional<DataCivil> lerDataInicial(
    const Json& cenario, const std::string& onde, int versaoLida)
{
    const auto data = cenario.find(chaveData);
    if (data == cenario.end())
        return std::nullopt;
    if (versaoLida < versaoMaxima)
        throw Motivo(fmt::format("a \"{}\" {} pede a versão {} do formato, não a {}", chaveData,
            onde, versaoMaxima, versaoLida));
    if (!data->is_string())
        throw Motivo(fmt::format("a \"{}\" {} deve ser um texto AAAA-MM-DD", chaveData, onde));
    const std::string texto = data->get<std::string>();
    if (const std::optional<std::string> motivo = motivoDataInvalida(texto))
        throw Motivo(fmt::format("a \"{}\" {} não é aceita: {}", chaveData, onde, *motivo));
    return DataCivil::lerIso(texto);
}

// A message of the engine as a reason to place in a sentence: its first letter in lower case.
std::string motivoDe(std::string mensagem)
{
    if (!mensagem.empty() && mensagem.front() >= 'A' && mensagem.front() <= 'Z')
        mensagem.front() = static_cast<char>(mensagem.front() - 'A' + 'a');
    while (!mensagem.empty() && mensagem.back() == '.')
        mensagem.pop_back();
    return mensagem;
}

// The scenario's "fases" (phases 2..m of its plan) onto `parametros`, whose own phases stay
// when the scenario gives none; then the plan against its first phase.
void lerPlano(const Json& cenario, ParametrosExecucao& parametros, RegrasParametros regras)
{
    const auto fases = cenario.find("fases");
    if (fases != cenario.end())
        parametros.fases = lerFases(*fases, regras);
    try {
        verificarFases(parametros);
    } catch (const FasesInvalidas& e) {
        throw ErroParametros(motivoDe(e.what()));
    }
}

// `onde` places the scenario in the file for the messages; a set also names it.
CenarioNomeado lerCenario(const Json& cenario, std::set<std::string>& vistos,
    const std::string& onde, bool noConjunto, const ParametrosExecucao& base,
    RegrasParametros regras, int versaoLida)
{
    CenarioNomeado lido;
    lido.nome = lerNome(cenario, vistos, onde);
    const auto parametros = cenario.find("parametros");
    if (parametros == cenario.end())
        throw Motivo(fmt::format("falta \"parametros\" {}", onde));
    try {
        lido.parametros = lerParametros(*parametros, base, regras);
        lerPlano(cenario, lido.parametros, regras);
        // Version 1 knows no hospital part: such a file reads as it always did.
        if (versaoLida >= versaoMaxima)
            lido.leitos = lerLeitosDoCenario(cenario);
    } catch (const ErroParametros& e) {
        if (!noConjunto)
            throw Motivo(e.what());
        throw Motivo(fmt::format("no cenário \"{}\", {}", lido.nome, e.what()));
    }
    lido.dataInicial = lerDataInicial(cenario, onde, versaoLida);
    return lido;
}

// The scenario in `documento`; `base` and `regras` say what a parameter left out becomes.
ArquivoCenario lerDocumento(
    const Json& documento, const ParametrosExecucao& base = {}, RegrasParametros regras = {})
{
    if (!documento.is_object())
        throw Motivo("o texto não é um objeto JSON");
    const auto tipo = documento.find("formato");
    if (tipo == documento.end())
        throw Motivo(fmt::format("falta \"formato\": \"{}\"", formato));
    if (!tipo->is_string() || tipo->get<std::string>() != formato)
        throw Motivo(fmt::format("o \"formato\" não é \"{}\"", formato));
    const auto numero = documento.find("versao");
    if (numero == documento.end())
        throw Motivo("falta a \"versao\" do formato");
    if (!numero->is_number_integer())
        throw Motivo("a \"versao\" deve ser um número inteiro");
    if (numero->get<std::int64_t>() < versao || numero->get<std::int64_t>() > versaoMaxima)
        throw Motivo(fmt::format(
            "a versão {} do formato não é conhecida (este programa lê as versões {} e {})",
            numero->dump(), versao, versaoMaxima));
    const int versaoLida = static_cast<int>(numero->get<std::int64_t>());

    const bool um = documento.contains("parametros");
    const bool conjunto = documento.contains("cenarios");
    if (um && conjunto)
        throw Motivo("há \"parametros\" e \"cenarios\"; um arquivo tem um ou o outro");
    if (!um && !conjunto)
        throw Motivo("falta \"parametros\" (um cenário) ou \"cenarios\" (um conjunto)");

    ArquivoCenario arquivo;
    arquivo.conjunto = conjunto;
    std::set<std::string> vistos;
    if (um) {
        arquivo.cenarios.push_back(
            lerCenario(documento, vistos, "do cenário", false, base, regras, versaoLida));
        return arquivo;
    }
    const Json& lista = documento["cenarios"];
    if (!lista.is_array())
        throw Motivo("\"cenarios\" deve ser uma lista de cenários");
    if (lista.empty())
        throw Motivo("a lista \"cenarios\" está vazia");
    for (std::size_t k = 0; k < lista.size(); ++k) {
        const std::string onde = fmt::format("do {}º cenário da lista", k + 1);
        if (!lista[k].is_object())
            throw Motivo(fmt::format("o {}º cenário da lista não é um objeto", k + 1));
        arquivo.cenarios.push_back(
            lerCenario(lista[k], vistos, onde, true, base, regras, versaoLida));
    }
    return arquivo;
}

// The whole file, or the reason it cannot be read.
std::string lerBytes(const std::string& arquivo)
{
    try {
        // Not waiting for a FIFO's writer; once open, a FIFO is read to its end. "-" is a file
        // of that name: a scenario never comes from standard input, which a batch may read.
        LeitorLinhas leitor(arquivo == "-" ? "./-" : arquivo, OpcoesLeitor { 0, false });
        if (std::optional<std::string> bytes = leitor.resto(tamanhoMaximo))
            return std::move(*bytes);
    } catch (const ErroLeitura& e) {
        falhar(arquivo, e.what());
    }
    falhar(arquivo, "o arquivo é grande demais para um cenário");
}

// Raises std::invalid_argument, not ErroCenario: a bad list here comes from the calling program
// and not from a file.
void verificarNomes(const std::vector<CenarioNomeado>& cenarios)
{
    if (cenarios.empty())
        throw std::invalid_argument("Não há cenário para gravar.");
    std::set<std::string> vistos;
    for (const CenarioNomeado& c : cenarios) {
        if (vazio(c.nome))
            throw std::invalid_argument("Um cenário sem nome não pode ser gravado.");
        if (!vistos.insert(c.nome).second)
            throw std::invalid_argument(
                fmt::format("Dois cenários se chamam \"{}\"; os nomes devem ser únicos.", c.nome));
    }
}

} // namespace

ArquivoCenario lerArquivoCenario(const std::string& arquivo)
{
    return lerTextoCenario(lerBytes(arquivo), arquivo);
}

ArquivoCenario lerTextoCenario(std::string_view texto, const std::string& arquivo)
{
    // The whole text, outside strings too.
    if (!utf8Valido(texto))
        falhar(arquivo, "o texto não está em UTF-8");
    Json documento;
    try {
        documento = analisarJson<Json>(texto);
    } catch (const Json::parse_error& e) {
        // The parser counts bytes from 1, while linhaColuna wants an offset from 0; a reported 0
        // stays at the start of the text.
        const auto [linha, coluna] = linhaColuna(texto, e.byte > 0 ? e.byte - 1 : 0);
        falhar(
            arquivo, fmt::format("o texto não é JSON válido (linha {}, coluna {})", linha, coluna));
    } catch (const NumeroForaDoIntervalo& e) {
        falhar(arquivo, e.what());
    }
    try {
        // Uses the default rules: every parameter must be present and in the form the panel
        // accepts.
        return lerDocumento(documento);
    } catch (const Motivo& e) {
        falhar(arquivo, e.what());
    }
}

CenarioNomeado lerCenarioDoLote(const nlohmann::json& documento, const ParametrosExecucao& base)
{
    try {
        // Refused before lerDocumento, which would accept a set; front() below would then quietly
        // take its first scenario and drop the others.
        if (documento.is_object() && documento.contains("cenarios"))
            throw Motivo("uma linha do lote tem um só cenário, não um conjunto \"cenarios\"");
        return std::move(lerDocumento(documento, base, { false, true }).cenarios.front());
    } catch (const Motivo& e) {
        throw ErroCenario(e.what());
    }
}

bool precisaVersao2(const std::vector<CenarioNomeado>& cenarios)
{
    const bool comFases = std::any_of(cenarios.begin(), cenarios.end(),
        [](const CenarioNomeado& c) { return !c.parametros.fases.empty(); });
    const bool comData = std::any_of(cenarios.begin(), cenarios.end(),
        [](const CenarioNomeado& c) { return c.dataInicial.has_value(); });
    const bool comLeitos = std::any_of(cenarios.begin(), cenarios.end(),
        [](const CenarioNomeado& c) { return c.leitos.has_value(); });
    return comFases || comData || comLeitos;
}

namespace {

// "nome", "parametros" and, with a plan in phases, "fases", with the hospital part, "leitos",
// and, with a date of day 0, "data-inicial" of one scenario into `objeto`.
void escreverCenario(nlohmann::ordered_json& objeto, const CenarioNomeado& cenario)
{
    objeto["nome"] = cenario.nome;
    objeto["parametros"] = jsonParametros(cenario.parametros);
    if (!cenario.parametros.fases.empty())
        objeto["fases"] = jsonFases(cenario.parametros.fases);
    if (cenario.leitos)
        objeto["leitos"] = jsonLeitos(*cenario.leitos);
    if (cenario.dataInicial)
        objeto[chaveData] = cenario.dataInicial->iso();
}

} // namespace

std::string textoArquivoCenario(const std::vector<CenarioNomeado>& cenarios)
{
    verificarNomes(cenarios);
    nlohmann::ordered_json documento;
    documento["formato"] = formato;
    documento["versao"] = precisaVersao2(cenarios) ? versaoMaxima : versao;
    if (cenarios.size() == 1) {
        escreverCenario(documento, cenarios.front());
    } else {
        nlohmann::ordered_json lista = nlohmann::ordered_json::array();
        for (const CenarioNomeado& c : cenarios) {
            nlohmann::ordered_json objeto = nlohmann::ordered_json::object();
            escreverCenario(objeto, c);
            lista.push_back(std::move(objeto));
        }
        documento["cenarios"] = std::move(lista);
    }
    try {
        return documento.dump(2) + '\n';
    } catch (const nlohmann::ordered_json::type_error&) {
        throw std::invalid_argument("O nome de um cenário não está em UTF-8.");
    }
}

// The argument is evaluated first, so a refused name raises before gravarArquivo is called and the
// file at that path is left as it was.
void salvarArquivoCenario(const std::string& arquivo, const std::vector<CenarioNomeado>& cenarios)
{
    gravarArquivo(arquivo, textoArquivoCenario(cenarios));
}
