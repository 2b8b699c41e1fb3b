#include "exportacao.h"

#include "errogravacao.h"
#include "gravacaoatomica.h"
#include "planilhaxlsx.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fmt/compile.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

// Longest line of an ordinary run: 6 + 5 + 4 * 6 characters, 5 separators and the line break.
constexpr std::size_t linhaCsvTipica = 41;

TabelaExportacao tabelaPara(const Resultados& resultados, const std::string& arquivo)
{
    try {
        return TabelaExportacao(resultados);
    } catch (const std::invalid_argument& erro) {
        throw ErroGravacao(arquivo, erro.what());
    }
}

} // namespace

double arredondadoJson(double valor)
{
    // Beyond 1e15 a double has no thousandths left to round.
    if (!(std::abs(valor) < 1e15))
        return valor;
    // Fast path. Below 1e12 every half n + 0.5 of a thousandth is a double, so v*1000
    // rounded to a double stays on the same side of it as the exact product: unless it lands
    // on one, rounding it gives the exact product's nearest whole n, and n/1000, one correctly
    // rounded division of exact numbers, is the double that the text of "%.3f" reads back as.
    if (std::abs(valor) < 1e12) {
        const double milesimos = valor * 1000.0;
        if (milesimos - std::floor(milesimos) != 0.5)
            return std::round(milesimos) / 1000.0 + 0.0; // + 0.0 turns -0 into 0
    }
    // "%.3f" rounds the exact value of the double, ties to even, and the text read back is
    // the double nearest that three-decimal number. At most 20 characters.
    char texto[32];
    const auto fim = fmt::format_to_n(texto, sizeof texto, FMT_COMPILE("{:.3f}"), valor).out;
    double arredondado = 0.0;
    std::from_chars(texto, fim, arredondado);
    return arredondado + 0.0; // no negative zero
}

void acrescentarLinhaJson(std::string& texto, nlohmann::ordered_json& objeto, const double* valores,
    std::size_t largura, IsoPorDia* datas)
{
    std::size_t coluna = 0;
    for (auto& campo : objeto) {
        if (coluna < largura)
            campo = arredondadoJson(valores[coluna++]);
        else
            campo = datas->texto(valores[0]);
    }
    texto += objeto.dump();
    texto += '\n';
}

namespace {

// Room for one line whatever the values: a double in "%6.2f" takes at most 313 characters.
constexpr std::size_t maiorLinhaCsv = 4096;

// Writes v as printf's "%6.0f" in the C locale would, preceded by ";". Below 2^53 every
// double rounds exactly to a whole number that an integer holds: nearbyint rounds half to
// even like printf, and a negative value that rounds to zero keeps its sign ("-0").
char* escreverInteiro(char* saida, double v)
{
    constexpr double limite = 9007199254740992.0; // 2^53
    if (!(std::abs(v) < limite))
        return fmt::format_to(saida, FMT_COMPILE(";{:6.0f}"), v);
    const double inteiro = std::nearbyint(v);
    if (inteiro == 0.0 && std::signbit(v))
        return fmt::format_to(saida, FMT_COMPILE(";{:>6}"), "-0");
    return fmt::format_to(saida, FMT_COMPILE(";{:6d}"), static_cast<std::int64_t>(inteiro));
}

} // namespace

std::string bytesPara(const std::string& arquivo, const std::function<std::string()>& gerar)
{
    try {
        return gerar();
    } catch (const std::domain_error& erro) {
        throw ErroGravacao(arquivo, erro.what());
    } catch (const ErroPlanilha& erro) {
        throw ErroGravacao(arquivo, erro.what());
    }
}

std::string textoCsv(const TabelaExportacao& tabela, const std::optional<DataCivil>& dia0)
{
    std::optional<IsoPorDia> datas;
    if (dia0)
        datas.emplace(*dia0);
    fmt::memory_buffer texto;
    texto.reserve(tabela.linhas() * linhaCsvTipica);
    char linha[maiorLinhaCsv];
    for (std::size_t k = 0; k < tabela.linhas(); ++k) {
        const double* v = tabela.linha(k);
        char* fim = fmt::format_to(linha, FMT_COMPILE("{:6.2f};{:5.3f}"), v[0], v[1]);
        for (std::size_t c = 2; c < tabela.largura(); ++c)
            fim = escreverInteiro(fim, v[c]);
        if (datas) {
            const std::string& data = datas->texto(v[0]);
            *fim++ = ';';
            fim = std::copy(data.begin(), data.end(), fim);
        }
        *fim++ = '\n';
        texto.append(linha, fim);
    }
    return fmt::to_string(texto);
}

std::string textoCsv(const Resultados& resultados)
{
    return textoCsv(TabelaExportacao(resultados));
}

std::string textoJsonl(const TabelaExportacao& tabela, const std::optional<DataCivil>& dia0)
{
    tabela.verificarFinitos();
    nlohmann::ordered_json objeto = nlohmann::ordered_json::object();
    for (std::size_t c = 0; c < tabela.largura(); ++c)
        objeto[std::string(tabela.nome(c))] = 0.0;
    std::optional<IsoPorDia> datas;
    if (dia0) {
        datas.emplace(*dia0);
        objeto["data"] = "";
    }

    std::string texto;
    texto.reserve(tabela.linhas() * 120);
    for (std::size_t k = 0; k < tabela.linhas(); ++k)
        acrescentarLinhaJson(
            texto, objeto, tabela.linha(k), tabela.largura(), datas ? &*datas : nullptr);
    return texto;
}

void exportarCsv(const TabelaExportacao& tabela, const std::string& arquivo)
{
    gravarArquivo(arquivo, textoCsv(tabela));
}

void exportarCsv(const Resultados& resultados, const std::string& arquivo)
{
    exportarCsv(tabelaPara(resultados, arquivo), arquivo);
}

void exportarJsonl(const TabelaExportacao& tabela, const std::string& arquivo)
{
    gravarArquivo(arquivo, bytesPara(arquivo, [&] { return textoJsonl(tabela); }));
}

void exportarJsonl(const Resultados& resultados, const std::string& arquivo)
{
    exportarJsonl(tabelaPara(resultados, arquivo), arquivo);
}

std::string bytesXlsx(const TabelaExportacao& tabela, const std::optional<DataCivil>& dia0)
{
    std::optional<IsoPorDia> datas;
    if (dia0)
        datas.emplace(*dia0);
    tabela.verificarFinitos();
    PlanilhaXlsx planilha(nomePlanilha);
    planilha.reservar(tabela.linhas() * tabela.largura());
    for (std::size_t k = 0; k < tabela.linhas(); ++k) {
        planilha.novaLinha();
        planilha.numeros(tabela.linha(k), tabela.largura());
        if (datas)
            planilha.texto(datas->texto(tabela.valor(k, 0)));
    }
    return planilha.bytes();
}

void exportarXlsx(const TabelaExportacao& tabela, const std::string& arquivo)
{
    gravarArquivo(arquivo, bytesPara(arquivo, [&] { return bytesXlsx(tabela); }));
}

void exportarXlsx(const Resultados& resultados, const std::string& arquivo)
{
    exportarXlsx(tabelaPara(resultados, arquivo), arquivo);
}
