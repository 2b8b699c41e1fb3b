#include "exportacaoincerteza.h"

#include "errogravacao.h"
#include "exportacao.h"
#include "gravacaoatomica.h"
#include "planilhaxlsx.h"

#include <algorithm>
#include <cmath>
#include <fmt/compile.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::size_t colunas = colunasIncerteza.size();
constexpr std::size_t porSerie = percentisBanda.size();

// The bands' series in the order of colunasIncerteza, read where they are.
class ColunasIncerteza {
public:
    // Raises std::invalid_argument when a percentile series is missing or its length is not
    // the period's.
    explicit ColunasIncerteza(const ResultadoIncerteza& r)
    {
        if (!r.periodo)
            return;
        _linhas = r.periodo->size();
        const PercentisSerie* series[] { &r.casos, &r.infectados, &r.suscetiveis, &r.circulacao };
        std::size_t c = 0;
        _fontes[c++] = r.periodo->data();
        for (const PercentisSerie* s : series)
            for (const auto* p : { &s->p5, &s->p25, &s->p50, &s->p75, &s->p95 }) {
                if (!*p || (*p)->size() != _linhas)
                    throw std::invalid_argument(
                        "as séries de percentis têm comprimentos diferentes");
                _fontes[c++] = (*p)->data();
            }
    }

    std::size_t linhas() const { return _linhas; }

    // Row k, one value per column.
    std::array<double, colunas> linha(std::size_t k) const
    {
        std::array<double, colunas> v;
        for (std::size_t c = 0; c < colunas; ++c)
            v[c] = _fontes[c][k];
        return v;
    }

    // Raises std::domain_error naming the first value of rows [de, ate), row after row, that
    // is infinite or not a number.
    void verificarFinitos(std::size_t de, std::size_t ate) const
    {
        for (std::size_t k = de; k < ate; ++k)
            for (std::size_t c = 0; c < colunas; ++c)
                if (!std::isfinite(_fontes[c][k]))
                    throw std::domain_error(
                        fmt::format("o valor de \"{}\" na linha {} não é um número finito",
                            colunasIncerteza[c], k + 1));
    }

private:
    std::array<const double*, colunas> _fontes {};
    std::size_t _linhas = 0;
};

ColunasIncerteza colunasPara(const ResultadoIncerteza& resultado, const std::string& arquivo)
{
    try {
        return ColunasIncerteza(resultado);
    } catch (const std::invalid_argument& erro) {
        throw ErroGravacao(arquivo, erro.what());
    }
}

// The text of `linhas` rows after `cabecalho`: block b, rows [b L, (b + 1) L) with
// L = linhasPorBlocoIncerteza, is formatar(first row, end row) on the pool when there is one;
// the blocks are joined in order. A block that throws stops the rest, and the lowest one's
// error is raised.
template <typename Formatar>
std::string emBlocos(
    std::string cabecalho, std::size_t linhas, const PoolTrabalho* pool, const Formatar& formatar)
{
    const std::size_t blocos = (linhas + linhasPorBlocoIncerteza - 1) / linhasPorBlocoIncerteza;
    std::vector<std::string> partes(blocos);
    const auto formatarBloco = [&](std::size_t b) {
        const std::size_t de = b * linhasPorBlocoIncerteza;
        partes[b] = formatar(de, std::min(linhas, de + linhasPorBlocoIncerteza));
    };
    if (pool && blocos > 1)
        pool->executar(blocos, formatarBloco);
    else
        for (std::size_t b = 0; b < blocos; ++b)
            formatarBloco(b);
    std::size_t total = cabecalho.size();
    for (const std::string& parte : partes)
        total += parte.size();
    std::string texto = std::move(cabecalho);
    texto.reserve(total);
    for (const std::string& parte : partes)
        texto += parte;
    return texto;
}

std::string cabecalhoCsv()
{
    std::string cabecalho;
    for (std::size_t c = 0; c < colunas; ++c) {
        if (c > 0)
            cabecalho += ';';
        cabecalho += colunasIncerteza[c];
    }
    cabecalho += '\n';
    return cabecalho;
}

// Rows [de, ate) in the single run's formats: time "%6.2f", persons "%6.0f", circulation
// "%5.3f".
std::string linhasCsv(const ColunasIncerteza& tabela, std::size_t de, std::size_t ate)
{
    fmt::memory_buffer texto;
    const auto saida = std::back_inserter(texto);
    for (std::size_t k = de; k < ate; ++k) {
        const auto v = tabela.linha(k);
        fmt::format_to(saida, FMT_COMPILE("{:6.2f}"), v[0]);
        for (std::size_t c = 1; c < 1 + 3 * porSerie; ++c)
            fmt::format_to(saida, FMT_COMPILE(";{:6.0f}"), v[c]);
        for (std::size_t c = 1 + 3 * porSerie; c < colunas; ++c)
            fmt::format_to(saida, FMT_COMPILE(";{:5.3f}"), v[c]);
        texto.push_back('\n');
    }
    return fmt::to_string(texto);
}

std::string textoCsv(const ColunasIncerteza& tabela, const PoolTrabalho* pool)
{
    return emBlocos(cabecalhoCsv(), tabela.linhas(), pool,
        [&](std::size_t de, std::size_t ate) { return linhasCsv(tabela, de, ate); });
}

std::string textoJsonl(const ColunasIncerteza& tabela, const PoolTrabalho* pool)
{
    return emBlocos({}, tabela.linhas(), pool, [&](std::size_t de, std::size_t ate) {
        tabela.verificarFinitos(de, ate);
        nlohmann::ordered_json objeto = nlohmann::ordered_json::object();
        for (const auto nome : colunasIncerteza)
            objeto[std::string(nome)] = 0.0;
        std::string texto;
        for (std::size_t k = de; k < ate; ++k) {
            const auto v = tabela.linha(k);
            std::size_t c = 0;
            for (auto& campo : objeto)
                campo = arredondadoJson(v[c++]);
            texto += objeto.dump();
            texto += '\n';
        }
        return texto;
    });
}

std::string bytesXlsx(const ColunasIncerteza& tabela)
{
    tabela.verificarFinitos(0, tabela.linhas());
    PlanilhaXlsx planilha(nomePlanilhaIncerteza);
    planilha.novaLinha();
    for (const auto nome : colunasIncerteza)
        planilha.texto(nome);
    planilha.reservar(tabela.linhas() * colunas);
    for (std::size_t k = 0; k < tabela.linhas(); ++k) {
        planilha.novaLinha();
        const auto v = tabela.linha(k);
        planilha.numeros(v.data(), colunas);
    }
    return planilha.bytes();
}

} // namespace

std::string textoCsvIncerteza(const ResultadoIncerteza& resultado)
{
    return textoCsv(ColunasIncerteza(resultado), nullptr);
}

std::string cabecalhoCsvIncerteza()
{
    return cabecalhoCsv();
}

std::string linhasCsvIncerteza(const ResultadoIncerteza& resultado, std::size_t de, std::size_t ate)
{
    const ColunasIncerteza tabela(resultado);
    if (de > ate || ate > tabela.linhas())
        throw std::invalid_argument("linhas fora das séries de percentis");
    return linhasCsv(tabela, de, ate);
}

std::string bytesXlsxIncerteza(const ResultadoIncerteza& resultado)
{
    return bytesXlsx(ColunasIncerteza(resultado));
}

std::string textoJsonlIncerteza(const ResultadoIncerteza& resultado)
{
    return textoJsonl(ColunasIncerteza(resultado), nullptr);
}

std::string textoCsvIncertezaEmBlocos(const ResultadoIncerteza& resultado, const PoolTrabalho& pool)
{
    return textoCsv(ColunasIncerteza(resultado), &pool);
}

std::string textoJsonlIncertezaEmBlocos(
    const ResultadoIncerteza& resultado, const PoolTrabalho& pool)
{
    return textoJsonl(ColunasIncerteza(resultado), &pool);
}

void exportarCsvIncerteza(const ResultadoIncerteza& resultado, const std::string& arquivo)
{
    gravarArquivo(arquivo, textoCsv(colunasPara(resultado, arquivo), nullptr));
}

void exportarXlsxIncerteza(const ResultadoIncerteza& resultado, const std::string& arquivo)
{
    const ColunasIncerteza tabela = colunasPara(resultado, arquivo);
    gravarArquivo(arquivo, bytesPara(arquivo, [&] { return bytesXlsx(tabela); }));
}

void exportarJsonlIncerteza(const ResultadoIncerteza& resultado, const std::string& arquivo)
{
    const ColunasIncerteza tabela = colunasPara(resultado, arquivo);
    gravarArquivo(arquivo, bytesPara(arquivo, [&] { return textoJsonl(tabela, nullptr); }));
}
