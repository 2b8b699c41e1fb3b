/*
 * Turns percentile bands into CSV, JSON lines or a workbook. Each entry point first builds a view
 * that checks the series and fixes the column order, and the formatters then read values from it
 * by column index. Both text formats are made of row blocks that can run on a pool, while the
 * workbook is filled row by row in sequence. The file exports finish all the bytes before the
 * write begins and turn bad series or values into ErroGravacao.
 */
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

constexpr std::size_t colunasModelo = colunasIncerteza.size();
constexpr std::size_t colunasMaximo = colunasModelo + colunasIncertezaLeitos.size();
// The column ranges in linhasCsv are multiples of this, so it has to equal the number of
// percentiles the constructor stores per series.
constexpr std::size_t porSerie = percentisBanda.size();

// The bands' series in the order of colunasIncerteza, read where they are.
class ColunasIncerteza {
public:
    // Raises std::invalid_argument when a percentile series is missing or its length is not
    // the period's.
    explicit ColunasIncerteza(const ResultadoIncerteza& r)
    {
        // Without a period the view has zero rows and the 21 base columns, and no series is
        // checked: the CSV is then its header alone and the JSON lines are empty.
        if (!r.periodo)
            return;
        _linhas = r.periodo->size();
        std::vector<const PercentisSerie*> series { &r.casos, &r.infectados, &r.suscetiveis,
            &r.circulacao };
        // The two medians decide whether the beds are exported. If either is absent, both series
        // are left out; if both are present, all ten bed percentiles become mandatory in the check
        // below.
        if (r.enfermaria.p50 && r.uti.p50) {
            series.insert(series.end(), { &r.enfermaria, &r.uti });
            _colunas = colunasMaximo;
        }
        // c runs through the columns in the order of the name arrays, so series and percentiles
        // must be listed in that same order. The p50 of infectados lands at 1 + 5 + 2 = 8, where
        // colunasIncerteza has "infectados_p50".
        std::size_t c = 0;
        _fontes[c++] = r.periodo->data();
        for (const PercentisSerie* s : series)
            for (const auto* p : { &s->p5, &s->p25, &s->p50, &s->p75, &s->p95 }) {
                // Equal lengths are what let linha and verificarFinitos index every source by k
                // without a bounds check.
                if (!*p || (*p)->size() != _linhas)
                    throw std::invalid_argument(
                        "as séries de percentis têm comprimentos diferentes");
                _fontes[c++] = (*p)->data();
            }
    }

    std::size_t linhas() const { return _linhas; }
    std::size_t colunas() const { return _colunas; }
    static std::string_view nome(std::size_t c)
    {
        // Column 26 is entry 26 - 21 = 5 of the bed names, "uti_p5".
        return c < colunasModelo ? colunasIncerteza[c] : colunasIncertezaLeitos[c - colunasModelo];
    }

    // Row k, one value per column (colunas() of them).
    std::array<double, colunasMaximo> linha(std::size_t k) const
    {
        // Sized for the widest table, so a row needs no allocation; without beds the last ten
        // entries stay 0 and callers stop at colunas().
        std::array<double, colunasMaximo> v {};
        for (std::size_t c = 0; c < _colunas; ++c)
            v[c] = _fontes[c][k];
        return v;
    }

    // Raises std::domain_error naming the first value of rows [de, ate), row after row, that
    // is infinite or not a number.
    void verificarFinitos(std::size_t de, std::size_t ate) const
    {
        // The row in the message counts samples from 1 over the whole series, not within the
        // block: the first row of the second block is reported as 513.
        for (std::size_t k = de; k < ate; ++k)
            for (std::size_t c = 0; c < _colunas; ++c)
                if (!std::isfinite(_fontes[c][k]))
                    throw std::domain_error(fmt::format(
                        "o valor de \"{}\" na linha {} não é um número finito", nome(c), k + 1));
    }

private:
    // Pointers into the result's own series, not copies: the ResultadoIncerteza must outlive the
    // view and stay unchanged while it is read.
    std::array<const double*, colunasMaximo> _fontes {};
    std::size_t _linhas = 0;
    std::size_t _colunas = colunasModelo;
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
    // Division rounded up: 1025 rows give (1025 + 511) / 512 = 3 blocks, the last holding only row
    // 1024. Zero rows give no block, and the text is just the header.
    const std::size_t blocos = (linhas + linhasPorBlocoIncerteza - 1) / linhasPorBlocoIncerteza;
    // Sized before any block starts, so each block assigns only its own element and the threads
    // need no lock.
    std::vector<std::string> partes(blocos);
    const auto formatarBloco = [&](std::size_t b) {
        const std::size_t de = b * linhasPorBlocoIncerteza;
        partes[b] = formatar(de, std::min(linhas, de + linhasPorBlocoIncerteza));
    };
    // A single block gains nothing from the pool and runs on the calling thread. The lambda refers
    // to locals and the parts are read right after, so executar must not return before its blocks
    // have ended.
    if (pool && blocos > 1)
        pool->executar(blocos, formatarBloco);
    else
        for (std::size_t b = 0; b < blocos; ++b)
            formatarBloco(b);
    // The header's length is taken before the move below, which leaves cabecalho with an
    // unspecified content.
    std::size_t total = cabecalho.size();
    for (const std::string& parte : partes)
        total += parte.size();
    std::string texto = std::move(cabecalho);
    texto.reserve(total);
    for (const std::string& parte : partes)
        texto += parte;
    return texto;
}

std::string cabecalhoCsv(const ColunasIncerteza& tabela, const std::optional<DataCivil>& dia0)
{
    std::string cabecalho;
    for (std::size_t c = 0; c < tabela.colunas(); ++c) {
        if (c > 0)
            cabecalho += ';';
        cabecalho += ColunasIncerteza::nome(c);
    }
    // The date column is decided by dia0 alone here and in linhasCsv, so both need the same dia0
    // for header and rows to agree.
    if (dia0) {
        cabecalho += ';';
        cabecalho += colunaData;
    }
    cabecalho += '\n';
    return cabecalho;
}

// Rows [de, ate) in the single run's formats: time "%6.2f", persons "%6.0f", circulation
// "%5.3f"; beds taken as persons; with a date of day 0, the date last.
std::string linhasCsv(const ColunasIncerteza& tabela, std::size_t de, std::size_t ate,
    const std::optional<DataCivil>& dia0)
{
    fmt::memory_buffer texto;
    // Appends at the buffer's current end each time, so the iterators format_to returns can be
    // ignored.
    const auto saida = std::back_inserter(texto);
    // Created per call, so blocks on different threads never share one.
    std::optional<IsoPorDia> datas;
    if (dia0)
        datas.emplace(*dia0);
    for (std::size_t k = de; k < ate; ++k) {
        const auto v = tabela.linha(k);
        fmt::format_to(saida, FMT_COMPILE("{:6.2f}"), v[0]);
        // Columns 1 to 15 are casos, infectados and suscetiveis, 16 to 20 circulacao and 21 to 30
        // the beds. Reordering the series in the view would give them the wrong format here.
        for (std::size_t c = 1; c < 1 + 3 * porSerie; ++c)
            fmt::format_to(saida, FMT_COMPILE(";{:6.0f}"), v[c]);
        for (std::size_t c = 1 + 3 * porSerie; c < colunasModelo; ++c)
            fmt::format_to(saida, FMT_COMPILE(";{:5.3f}"), v[c]);
        // Runs zero times when the view has no beds, as colunas() is then colunasModelo.
        for (std::size_t c = colunasModelo; c < tabela.colunas(); ++c)
            fmt::format_to(saida, FMT_COMPILE(";{:6.0f}"), v[c]);
        if (datas)
            fmt::format_to(saida, FMT_COMPILE(";{}"), datas->texto(v[0]));
        texto.push_back('\n');
    }
    return fmt::to_string(texto);
}

std::string textoCsv(
    const ColunasIncerteza& tabela, const PoolTrabalho* pool, const std::optional<DataCivil>& dia0)
{
    // No finiteness check on this path: fmt writes such values as "nan" or "inf" instead of
    // raising an error.
    return emBlocos(cabecalhoCsv(tabela, dia0), tabela.linhas(), pool,
        [&](std::size_t de, std::size_t ate) { return linhasCsv(tabela, de, ate, dia0); });
}

std::string textoJsonl(
    const ColunasIncerteza& tabela, const PoolTrabalho* pool, const std::optional<DataCivil>& dia0)
{
    return emBlocos({}, tabela.linhas(), pool, [&](std::size_t de, std::size_t ate) {
        // Checked before the block's first line is built, because JSON has no notation for
        // infinity or NaN.
        tabela.verificarFinitos(de, ate);
        // One object serves the whole block: the keys are inserted once, in column order, and
        // acrescentarLinhaJson overwrites the values by position for each row.
        nlohmann::ordered_json objeto = nlohmann::ordered_json::object();
        for (std::size_t c = 0; c < tabela.colunas(); ++c)
            objeto[std::string(ColunasIncerteza::nome(c))] = 0.0;
        std::optional<IsoPorDia> datas;
        // The date key goes in last and only together with datas: acrescentarLinhaJson uses datas
        // for the key that follows the numeric columns, and it receives null when there is no
        // date.
        if (dia0) {
            datas.emplace(*dia0);
            objeto[std::string(colunaData)] = "";
        }
        std::string texto;
        // The array returned by linha(k) is a temporary that lives until the call ends, long
        // enough for its data() pointer.
        for (std::size_t k = de; k < ate; ++k)
            acrescentarLinhaJson(
                texto, objeto, tabela.linha(k).data(), tabela.colunas(), datas ? &*datas : nullptr);
        return texto;
    });
}

std::string bytesXlsx(const ColunasIncerteza& tabela, const std::optional<DataCivil>& dia0)
{
    // The whole table is checked before the first cell, so a bad value costs no workbook building.
    tabela.verificarFinitos(0, tabela.linhas());
    PlanilhaXlsx planilha(nomePlanilhaIncerteza);
    planilha.novaLinha();
    for (std::size_t c = 0; c < tabela.colunas(); ++c)
        planilha.texto(ColunasIncerteza::nome(c));
    std::optional<IsoPorDia> datas;
    // The date's title has to be added while the header row is still the current one, before the
    // loop opens the first data row.
    if (dia0) {
        planilha.texto(colunaData);
        datas.emplace(*dia0);
    }
    // Counts the numeric cells only; header and date cells are not included.
    planilha.reservar(tabela.linhas() * tabela.colunas());
    for (std::size_t k = 0; k < tabela.linhas(); ++k) {
        planilha.novaLinha();
        const auto v = tabela.linha(k);
        planilha.numeros(v.data(), tabela.colunas());
        if (datas)
            planilha.texto(datas->texto(v[0]));
    }
    return planilha.bytes();
}

} // namespace

std::string textoCsvIncerteza(
    const ResultadoIncerteza& resultado, const std::optional<DataCivil>& dia0)
{
    return textoCsv(ColunasIncerteza(resultado), nullptr, dia0);
}

std::string bytesXlsxIncerteza(
    const ResultadoIncerteza& resultado, const std::optional<DataCivil>& dia0)
{
    return bytesXlsx(ColunasIncerteza(resultado), dia0);
}

std::string textoJsonlIncerteza(
    const ResultadoIncerteza& resultado, const std::optional<DataCivil>& dia0)
{
    return textoJsonl(ColunasIncerteza(resultado), nullptr, dia0);
}

std::string textoCsvIncertezaEmBlocos(const ResultadoIncerteza& resultado, const PoolTrabalho& pool,
    const std::optional<DataCivil>& dia0)
{
    return textoCsv(ColunasIncerteza(resultado), &pool, dia0);
}

std::string textoJsonlIncertezaEmBlocos(const ResultadoIncerteza& resultado,
    const PoolTrabalho& pool, const std::optional<DataCivil>& dia0)
{
    return textoJsonl(ColunasIncerteza(resultado), &pool, dia0);
}

std::string textoCsvIncerteza(const ResultadoIncerteza& resultado)
{
    // The explicit nullopt selects the two-argument overload; without it the function would call
    // itself.
    return textoCsvIncerteza(resultado, std::nullopt);
}

std::string cabecalhoCsvIncerteza(
    const ResultadoIncerteza& resultado, const std::optional<DataCivil>& dia0)
{
    // Builds the full view, so the columns match those of linhasCsvIncerteza for the same result,
    // and an invalid series already raises here.
    return cabecalhoCsv(ColunasIncerteza(resultado), dia0);
}

std::string linhasCsvIncerteza(const ResultadoIncerteza& resultado, std::size_t de, std::size_t ate,
    const std::optional<DataCivil>& dia0)
{
    const ColunasIncerteza tabela(resultado);
    // An empty range with de == ate is accepted, also at the very end, and gives an empty string.
    if (de > ate || ate > tabela.linhas())
        throw std::invalid_argument("linhas fora das séries de percentis");
    return linhasCsv(tabela, de, ate, dia0);
}

std::string bytesXlsxIncerteza(const ResultadoIncerteza& resultado)
{
    return bytesXlsxIncerteza(resultado, std::nullopt);
}

std::string textoJsonlIncerteza(const ResultadoIncerteza& resultado)
{
    return textoJsonlIncerteza(resultado, std::nullopt);
}

std::string textoCsvIncertezaEmBlocos(const ResultadoIncerteza& resultado, const PoolTrabalho& pool)
{
    return textoCsvIncertezaEmBlocos(resultado, pool, std::nullopt);
}

std::string textoJsonlIncertezaEmBlocos(
    const ResultadoIncerteza& resultado, const PoolTrabalho& pool)
{
    return textoJsonlIncertezaEmBlocos(resultado, pool, std::nullopt);
}

void exportarCsvIncerteza(const ResultadoIncerteza& resultado, const std::string& arquivo)
{
    // The text is complete before gravarArquivo is called. bytesPara is not needed, since this
    // path neither checks for finite values nor builds a workbook.
    gravarArquivo(arquivo, textoCsv(colunasPara(resultado, arquivo), nullptr, {}));
}

void exportarXlsxIncerteza(const ResultadoIncerteza& resultado, const std::string& arquivo)
{
    // Built outside the lambda because bytesPara translates only domain_error and ErroPlanilha;
    // the invalid_argument of a bad series is translated by colunasPara.
    const ColunasIncerteza tabela = colunasPara(resultado, arquivo);
    gravarArquivo(arquivo, bytesPara(arquivo, [&] { return bytesXlsx(tabela, {}); }));
}

void exportarJsonlIncerteza(const ResultadoIncerteza& resultado, const std::string& arquivo)
{
    const ColunasIncerteza tabela = colunasPara(resultado, arquivo);
    // The null pool formats the blocks one after another on the calling thread; a value that is
    // not finite reaches the caller as the ErroGravacao of this file.
    gravarArquivo(arquivo, bytesPara(arquivo, [&] { return textoJsonl(tabela, nullptr, {}); }));
}
