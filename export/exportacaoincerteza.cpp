#include "exportacaoincerteza.h"

#include "errogravacao.h"
#include "exportacao.h"
#include "gravacaoatomica.h"
#include "planilhaxlsx.h"

#include <cmath>
#include <fmt/compile.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::size_t colunas = colunasIncerteza.size();
constexpr std::size_t porSerie = percentisBanda.size();

// The bands as rows of colunasIncerteza, row-major.
class TabelaIncerteza {
public:
    // Raises std::invalid_argument when a percentile series is missing or its length is not
    // the period's.
    explicit TabelaIncerteza(const ResultadoIncerteza& r)
    {
        if (!r.periodo)
            return;
        const std::size_t n = r.periodo->size();
        const PercentisSerie* series[] { &r.casos, &r.infectados, &r.suscetiveis, &r.circulacao };
        std::vector<const std::vector<double>*> fontes { r.periodo.get() };
        for (const PercentisSerie* s : series)
            for (const auto* p : { &s->p5, &s->p25, &s->p50, &s->p75, &s->p95 }) {
                if (!*p || (*p)->size() != n)
                    throw std::invalid_argument(
                        "as séries de percentis têm comprimentos diferentes");
                fontes.push_back(p->get());
            }
        _valores.resize(n * colunas);
        for (std::size_t k = 0; k < n; ++k)
            for (std::size_t c = 0; c < colunas; ++c)
                _valores[k * colunas + c] = (*fontes[c])[k];
    }

    std::size_t linhas() const { return _valores.size() / colunas; }
    const double* linha(std::size_t k) const { return _valores.data() + k * colunas; }

    // Raises std::domain_error naming the first value that is infinite or not a number.
    void verificarFinitos() const
    {
        for (std::size_t i = 0; i < _valores.size(); ++i)
            if (!std::isfinite(_valores[i]))
                throw std::domain_error(
                    fmt::format("o valor de \"{}\" na linha {} não é um número finito",
                        colunasIncerteza[i % colunas], i / colunas + 1));
    }

private:
    std::vector<double> _valores;
};

TabelaIncerteza tabelaPara(const ResultadoIncerteza& resultado, const std::string& arquivo)
{
    try {
        return TabelaIncerteza(resultado);
    } catch (const std::invalid_argument& erro) {
        throw ErroGravacao(arquivo, erro.what());
    }
}

std::string textoCsv(const TabelaIncerteza& tabela)
{
    fmt::memory_buffer texto;
    for (std::size_t c = 0; c < colunas; ++c) {
        if (c > 0)
            texto.push_back(';');
        texto.append(colunasIncerteza[c]);
    }
    texto.push_back('\n');
    const auto saida = std::back_inserter(texto);
    for (std::size_t k = 0; k < tabela.linhas(); ++k) {
        const double* v = tabela.linha(k);
        // The single run's formats: time "%6.2f", persons "%6.0f", circulation "%5.3f".
        fmt::format_to(saida, FMT_COMPILE("{:6.2f}"), v[0]);
        for (std::size_t c = 1; c < 1 + 3 * porSerie; ++c)
            fmt::format_to(saida, FMT_COMPILE(";{:6.0f}"), v[c]);
        for (std::size_t c = 1 + 3 * porSerie; c < colunas; ++c)
            fmt::format_to(saida, FMT_COMPILE(";{:5.3f}"), v[c]);
        texto.push_back('\n');
    }
    return fmt::to_string(texto);
}

std::string textoJsonl(const TabelaIncerteza& tabela)
{
    tabela.verificarFinitos();
    nlohmann::ordered_json objeto = nlohmann::ordered_json::object();
    for (const auto nome : colunasIncerteza)
        objeto[std::string(nome)] = 0.0;
    std::string texto;
    for (std::size_t k = 0; k < tabela.linhas(); ++k) {
        const double* v = tabela.linha(k);
        std::size_t c = 0;
        for (auto& campo : objeto)
            campo = arredondadoJson(v[c++]);
        texto += objeto.dump();
        texto += '\n';
    }
    return texto;
}

std::string bytesXlsx(const TabelaIncerteza& tabela)
{
    tabela.verificarFinitos();
    PlanilhaXlsx planilha(nomePlanilhaIncerteza);
    planilha.novaLinha();
    for (const auto nome : colunasIncerteza)
        planilha.texto(nome);
    planilha.reservar(tabela.linhas() * colunas);
    for (std::size_t k = 0; k < tabela.linhas(); ++k) {
        planilha.novaLinha();
        planilha.numeros(tabela.linha(k), colunas);
    }
    return planilha.bytes();
}

} // namespace

std::string textoCsvIncerteza(const ResultadoIncerteza& resultado)
{
    return textoCsv(TabelaIncerteza(resultado));
}

std::string bytesXlsxIncerteza(const ResultadoIncerteza& resultado)
{
    return bytesXlsx(TabelaIncerteza(resultado));
}

std::string textoJsonlIncerteza(const ResultadoIncerteza& resultado)
{
    return textoJsonl(TabelaIncerteza(resultado));
}

void exportarCsvIncerteza(const ResultadoIncerteza& resultado, const std::string& arquivo)
{
    gravarArquivo(arquivo, textoCsv(tabelaPara(resultado, arquivo)));
}

void exportarXlsxIncerteza(const ResultadoIncerteza& resultado, const std::string& arquivo)
{
    const TabelaIncerteza tabela = tabelaPara(resultado, arquivo);
    gravarArquivo(arquivo, bytesPara(arquivo, [&] { return bytesXlsx(tabela); }));
}

void exportarJsonlIncerteza(const ResultadoIncerteza& resultado, const std::string& arquivo)
{
    const TabelaIncerteza tabela = tabelaPara(resultado, arquivo);
    gravarArquivo(arquivo, bytesPara(arquivo, [&] { return textoJsonl(tabela); }));
}
