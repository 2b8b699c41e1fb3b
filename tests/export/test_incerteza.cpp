/*
 * Checks the exports of uncertainty bands, which hold a period column followed by five percentiles
 * for each of four series. Most tests build bands from a formula of column and row, so the
 * expected value of a cell can be computed again from its position. Those values are compared with
 * the CSV text, the JSON Lines, the workbook read by openpyxl, and the versions written in blocks
 * by a thread pool, which must give the same bytes as the plain ones. One test instead runs the
 * real calculation with a range of zero width and compares it with a single run. The last ones
 * cover non-finite values and series of unequal length.
 */
#include "apoioteste.h"
#include "errogravacao.h"
#include "exportacao.h"
#include "exportacaoincerteza.h"

#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Padding spaces are kept, so the comparisons see the width of each field. There is always one
// more field than separators, and an empty line gives a single empty field.
std::vector<std::string> campos(const std::string& linha)
{
    std::vector<std::string> partes;
    std::size_t inicio = 0;
    for (std::size_t fim; (fim = linha.find(';', inicio)) != std::string::npos; inicio = fim + 1)
        partes.push_back(linha.substr(inicio, fim - inicio));
    partes.push_back(linha.substr(inicio));
    return partes;
}

std::shared_ptr<const std::vector<double>> serie(std::vector<double> v)
{
    return std::make_shared<const std::vector<double>>(std::move(v));
}

// Bands whose every column holds its own values: column c of row k is valor(c, k).
template <class Valor> ResultadoIncerteza bandasInventadas(std::size_t linhas, Valor valor)
{
    // Filled by column number first and handed out to the series afterwards, so valor needs to
    // know only c and k.
    std::vector<std::vector<double>> colunas(colunasIncerteza.size());
    for (std::size_t c = 0; c < colunas.size(); ++c)
        for (std::size_t k = 0; k < linhas; ++k)
            colunas[c].push_back(valor(c, k));
    ResultadoIncerteza r;
    r.periodo = serie(colunas[0]);
    PercentisSerie* series[] { &r.casos, &r.infectados, &r.suscetiveis, &r.circulacao };
    for (std::size_t s = 0; s < 4; ++s) {
        // Column 0 is the period and each series takes five columns after it: casos 1 to 5,
        // infectados 6 to 10, suscetiveis 11 to 15, circulacao 16 to 20. For s = 2 the first
        // column is 1 + 10 = 11.
        const std::size_t c = 1 + 5 * s;
        *series[s] = { serie(colunas[c]), serie(colunas[c + 1]), serie(colunas[c + 2]),
            serie(colunas[c + 3]), serie(colunas[c + 4]) };
    }
    r.sorteios = 2;
    return r;
}

// Persons in the first 15 percentile columns, fractions in the last five; halves that round
// to even, a negative zero, a value beyond 2^53.
double valorInventado(std::size_t c, std::size_t k)
{
    if (c == 0)
        return 0.25 * static_cast<double>(k);
    // The step of half a thousandth per row brings the third decimal of the text format into play:
    // column 16 is 0.160 in row 0 and near 0.1605 in row 1.
    if (c > 15)
        return static_cast<double>(c) / 100.0 + static_cast<double>(k) * 0.0005;
    const double linhas[] { 2.5, -0.4, 1e17 + 8, 12345.678 };
    // The shift of 1000 per column keeps the person columns of a row apart. Column 2 in row 0 is
    // 2.5 + 1000 = 1002.5, a tie that prints as 1002.
    return linhas[k % 4] + 1000.0 * static_cast<double>(c - 1);
}

// The text line printf makes of a row, the reference for the text file.
std::string linhaPrintf(const ResultadoIncerteza& r, std::size_t k)
{
    // This order must match the one in bandasInventadas, since it decides which field each
    // percentile lands in.
    const PercentisSerie* series[] { &r.casos, &r.infectados, &r.suscetiveis, &r.circulacao };
    char texto[64];
    std::snprintf(texto, sizeof texto, "%6.2f", (*r.periodo)[k]);
    std::string linha = texto;
    for (std::size_t s = 0; s < 4; ++s)
        for (const auto& p :
            { series[s]->p5, series[s]->p25, series[s]->p50, series[s]->p75, series[s]->p95 }) {
            // Only the last series, circulacao, is a fraction with three decimals; the others
            // count persons. The separator is part of the format because the period has already
            // been written before it.
            std::snprintf(texto, sizeof texto, s == 3 ? ";%5.3f" : ";%6.0f", (*p)[k]);
            linha += texto;
        }
    return linha;
}

class BandasExportadas : public ::testing::Test {
protected:
    // Nine rows go twice through the four person values of valorInventado and begin a third time.
    const ResultadoIncerteza inventadas = bandasInventadas(9, valorInventado);
};

TEST_F(BandasExportadas, TextoComCabecalhoEFormatosDaExecucao)
{
    const auto linhas = apoio::linhas(textoCsvIncerteza(inventadas));
    // One header line and nine rows, so row k is at linhas[k + 1].
    ASSERT_EQ(linhas.size(), 10u);
    const auto cabecalho = campos(linhas[0]);
    ASSERT_EQ(cabecalho.size(), colunasIncerteza.size());
    for (std::size_t c = 0; c < cabecalho.size(); ++c)
        EXPECT_EQ(cabecalho[c], colunasIncerteza[c]);
    for (std::size_t k = 0; k < 9; ++k)
        EXPECT_EQ(linhas[k + 1], linhaPrintf(inventadas, k)) << "linha " << k;
    // Literal checks that do not depend on linhaPrintf: row 1 of column 1 is -0.4 and keeps its
    // sign, row 0 of column 2 is 1002.5 and goes to the even 1002, and column 16 starts at 0.160.
    EXPECT_EQ(campos(linhas[2])[1], std::string("    -0"));
    EXPECT_EQ(campos(linhas[1])[2], std::string("  1002"));
    EXPECT_EQ(campos(linhas[1])[16], std::string("0.160"));
}

TEST_F(BandasExportadas, JsonLinesComAsChavesEmOrdem)
{
    const std::string texto = textoJsonlIncerteza(inventadas);
    const auto linhas = apoio::linhas(texto);
    ASSERT_EQ(linhas.size(), 9u);
    ASSERT_EQ(texto.back(), '\n');
    for (std::size_t k = 0; k < linhas.size(); ++k) {
        const auto objeto = nlohmann::ordered_json::parse(linhas[k]);
        ASSERT_EQ(objeto.size(), colunasIncerteza.size());
        std::size_t c = 0;
        for (const auto& [chave, valor] : objeto.items()) {
            EXPECT_EQ(chave, colunasIncerteza[c]);
            // JSON numbers are rounded to at most three decimals, so the expected value passes
            // through the same rounding function instead of being compared raw.
            EXPECT_EQ(valor.get<double>(), arredondadoJson(valorInventado(c, k))) << chave;
            ++c;
        }
    }
}

TEST_F(BandasExportadas, PlanilhaComCabecalhoLidaPeloOpenpyxl)
{
    const apoio::PastaTemporaria pasta;
    exportarXlsxIncerteza(inventadas, pasta / "b.xlsx");
    // The workbook is produced twice here, once to disk and once in memory, so equality also
    // requires that its bytes do not change from one call to the next.
    EXPECT_EQ(apoio::lerArquivo(pasta / "b.xlsx"), bytesXlsxIncerteza(inventadas));
    const json lida = apoio::lerPlanilhaJson(pasta / "b.xlsx");
    EXPECT_EQ(lida["planilhas"], json::array({ nomePlanilhaIncerteza }));
    const json& celulas = lida["linhas"];
    ASSERT_EQ(celulas.size(), 10u);
    // The reader gives each cell as a pair of type and value: "t" for text, as in the header, and
    // "n" for a number.
    for (std::size_t c = 0; c < colunasIncerteza.size(); ++c)
        EXPECT_EQ(celulas[0][c], json::array({ "t", std::string(colunasIncerteza[c]) }));
    for (std::size_t k = 0; k < 9; ++k) {
        ASSERT_EQ(celulas[k + 1].size(), colunasIncerteza.size());
        for (std::size_t c = 0; c < colunasIncerteza.size(); ++c) {
            ASSERT_EQ(celulas[k + 1][c][0], "n");
            // The number arrives as text and is read back exactly, so the workbook must hold the
            // full double, unlike the rounded CSV and JSON.
            EXPECT_EQ(apoio::numeroExato(celulas[k + 1][c][1]), valorInventado(c, k))
                << colunasIncerteza[c] << " linha " << k;
        }
    }
}

TEST_F(BandasExportadas, ArquivosSaoOsMesmosBytes)
{
    const apoio::PastaTemporaria pasta;
    exportarCsvIncerteza(inventadas, pasta / "b.csv");
    exportarJsonlIncerteza(inventadas, pasta / "b.jsonl");
    EXPECT_EQ(apoio::lerArquivo(pasta / "b.csv"), textoCsvIncerteza(inventadas));
    EXPECT_EQ(apoio::lerArquivo(pasta / "b.jsonl"), textoJsonlIncerteza(inventadas));
}

// With ranges of zero width every percentile is the single run's series, so each band
// column must read exactly as that series' column of the single run's export.
TEST(BandasDeLarguraZero, ColunasSaoAsDaExecucaoUnica)
{
    PedidoIncerteza pedido;
    // Equal lower and upper ends leave r0 no room to vary, so the draws all repeat the base
    // scenario and the percentiles coincide.
    pedido.faixas
        = { { "r0", pedido.base.indiceReproducaoBasal, pedido.base.indiceReproducaoBasal } };
    pedido.sorteios = 3;
    const auto bandas = executarIncerteza(pedido, PoolTrabalho(2));
    // Fatal because the result is dereferenced below.
    ASSERT_TRUE(bandas);
    Simulacao simulacao;
    // The single run must start from the same base parameters and last the same number of days, or
    // the columns would have nothing in common.
    pedido.base.aplicar(simulacao);
    const Resultados unica = simulacao.execute(pedido.base.dias);

    const auto linhasBandas = apoio::linhas(textoCsvIncerteza(*bandas));
    const auto linhasUnica = apoio::linhas(textoCsv(unica));
    ASSERT_EQ(linhasBandas.size(), linhasUnica.size() + 1);
    // periodo;circulacao;casos;suscetiveis;infectados;recuperados in the single run.
    const std::size_t origem[] { 0, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 1, 1, 1, 1, 1 };
    // origem maps a band column to its column in the single run. The two orders differ: band
    // columns 6 to 10 are infectados, column 4 there, and 11 to 15 are suscetiveis, column 3.
    for (std::size_t k = 0; k < linhasUnica.size(); ++k) {
        const auto b = campos(linhasBandas[k + 1]);
        const auto u = campos(linhasUnica[k]);
        ASSERT_EQ(b.size(), colunasIncerteza.size());
        for (std::size_t c = 0; c < b.size(); ++c)
            ASSERT_EQ(b[c], u[origem[c]]) << colunasIncerteza[c] << " linha " << k;
    }
}

// The text file of the bands line by line through printf, and the JSON lines object by object.
std::string csvEsperado(const ResultadoIncerteza& r)
{
    // The header is written even when there are no rows, so bands of length zero give one line,
    // not an empty text.
    std::string texto;
    for (std::size_t c = 0; c < colunasIncerteza.size(); ++c)
        texto += (c > 0 ? ";" : "") + std::string(colunasIncerteza[c]);
    texto += '\n';
    for (std::size_t k = 0; k < r.periodo->size(); ++k)
        texto += linhaPrintf(r, k) + '\n';
    return texto;
}

std::string jsonlEsperado(std::size_t linhas)
{
    std::string texto;
    for (std::size_t k = 0; k < linhas; ++k) {
        // The ordered object keeps the keys in the order of colunasIncerteza; a plain json object
        // would sort them when dumped.
        nlohmann::ordered_json objeto = nlohmann::ordered_json::object();
        for (std::size_t c = 0; c < colunasIncerteza.size(); ++c)
            objeto[std::string(colunasIncerteza[c])] = arredondadoJson(valorInventado(c, k));
        texto += objeto.dump() + '\n';
    }
    return texto;
}

// Fewer rows than threads, fewer blocks than threads, a block's edges, many blocks.
class BandasEmBlocos : public ::testing::TestWithParam<std::size_t> { };

TEST_P(BandasEmBlocos, OsMesmosBytesQueDeUmaVezComQualquerNumeroDeThreads)
{
    const std::size_t linhas = GetParam();
    const ResultadoIncerteza bandas = bandasInventadas(linhas, valorInventado);
    const std::string csv = csvEsperado(bandas);
    const std::string jsonl = jsonlEsperado(linhas);
    // The plain writers are checked against the references first, so a failure only in the loop
    // below points at the division into blocks.
    EXPECT_EQ(textoCsvIncerteza(bandas), csv);
    EXPECT_EQ(textoJsonlIncerteza(bandas), jsonl);
    for (unsigned threads : { 1u, 2u, 3u, 8u, 16u }) {
        const PoolTrabalho pool(threads);
        EXPECT_EQ(textoCsvIncertezaEmBlocos(bandas, pool), csv) << threads << " threads";
        EXPECT_EQ(textoJsonlIncertezaEmBlocos(bandas, pool), jsonl) << threads << " threads";
    }
}

// Sizes are expressed through the block constant, so the cases just below, on and just above an
// edge remain there if the constant changes.
INSTANTIATE_TEST_SUITE_P(Linhas, BandasEmBlocos,
    ::testing::Values(std::size_t { 0 }, std::size_t { 1 }, std::size_t { 3 },
        linhasPorBlocoIncerteza - 1, linhasPorBlocoIncerteza, linhasPorBlocoIncerteza + 1,
        2 * linhasPorBlocoIncerteza + 7, 11 * linhasPorBlocoIncerteza + 300));

TEST(BandasEmBlocos, OPrimeiroValorNaoFinitoEOQueSeNomeia)
{
    // Non-finite values in the third and the sixth block: the third's is told.
    const std::size_t primeira = 2 * linhasPorBlocoIncerteza + 40;
    const ResultadoIncerteza bandas
        = bandasInventadas(7 * linhasPorBlocoIncerteza, [&](std::size_t c, std::size_t k) {
              // Column 12 is the second of the suscetiveis columns, p25. The later row has its bad
              // value in a lower column, so choosing by column instead of by row would name the
              // wrong one.
              if ((c == 12 && k == primeira) || (c == 3 && k == 5 * linhasPorBlocoIncerteza + 1))
                  return std::numeric_limits<double>::quiet_NaN();
              return valorInventado(c, k);
          });
    const std::string esperado = fmt::format(
        "o valor de \"suscetiveis_p25\" na linha {} não é um número finito", primeira + 1);
    // With several threads a later block may fail before an earlier one, yet the message must be
    // the same as with a single thread.
    for (unsigned threads : { 1u, 4u, 16u }) {
        try {
            textoJsonlIncertezaEmBlocos(bandas, PoolTrabalho(threads));
            ADD_FAILURE() << "um valor não finito foi escrito";
        } catch (const std::domain_error& e) {
            EXPECT_EQ(e.what(), esperado) << threads << " threads";
        }
    }
    EXPECT_THROW(textoJsonlIncerteza(bandas), std::domain_error);
}

TEST(BandasRecusadas, ValorNaoFinitoOuSeriesDesiguais)
{
    const ResultadoIncerteza infinito = bandasInventadas(3, [](std::size_t c, std::size_t k) {
        return c == 8 && k == 2 ? std::numeric_limits<double>::infinity() : 1.0;
    });
    EXPECT_THROW(textoJsonlIncerteza(infinito), std::domain_error);
    EXPECT_THROW(bytesXlsxIncerteza(infinito), std::domain_error);
    const apoio::PastaTemporaria pasta;
    try {
        exportarJsonlIncerteza(infinito, pasta / "i.jsonl");
        ADD_FAILURE() << "um valor infinito foi gravado";
    } catch (const ErroGravacao& e) {
        EXPECT_EQ(e.arquivo(), pasta / "i.jsonl");
        EXPECT_NE(std::string(e.what()).find("infectados_p50"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("linha 3"), std::string::npos) << e.what();
    }
    // The refused export must not leave even an empty or partial file under the target name.
    EXPECT_FALSE(std::filesystem::exists(pasta / "i.jsonl"));

    ResultadoIncerteza desigual = bandasInventadas(3, valorInventado);
    // Two values against three rows elsewhere. The text function reports this as invalid_argument,
    // and the file exporter reports the same problem as ErroGravacao without creating the file.
    desigual.suscetiveis.p75 = serie({ 1.0, 2.0 });
    EXPECT_THROW(textoCsvIncerteza(desigual), std::invalid_argument);
    EXPECT_THROW(exportarCsvIncerteza(desigual, pasta / "d.csv"), ErroGravacao);
    EXPECT_FALSE(std::filesystem::exists(pasta / "d.csv"));
}

} // namespace
