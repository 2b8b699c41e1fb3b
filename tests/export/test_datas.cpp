/*
 * Exports the same rows with and without a day 0 and checks that the date comes out as one extra
 * last field, with the other fields unchanged. The cases feed a fixture that builds a result
 * series and parses day 0; each test then runs one kind of output, as text, JSON lines or a
 * workbook read back through openpyxl. Percentile bands are built from the same times, and their
 * block-wise export on a pool must give the same bytes as the one-pass export. A last test repeats
 * that comparison on a series longer than three blocks.
 */
#include "apoioteste.h"
#include "exportacao.h"
#include "exportacaoincerteza.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Sample times around a month's or a year's end, with the dates they fall on written out by
// hand: the date of floor(t) days after day 0.
struct CasoDatas {
    const char* nome;
    const char* dia0;
    // Runs in parallel with datas: entry k of one belongs to entry k of the other, so both need
    // the same length.
    std::vector<double> periodos;
    std::vector<std::string> datas;
};

// The fraction of a time is dropped, not rounded: 0.999 is still day 0. In the last case 33.0 days
// after 30 December is 2 days to 1 January plus the 31 days of that month, which gives 1 February.
const CasoDatas casosDatas[] = {
    { "bissexto", "2020-02-28", { 0.0, 0.999, 1.0, 1.5, 2.0, 3.25 },
        { "2020-02-28", "2020-02-28", "2020-02-29", "2020-02-29", "2020-03-01", "2020-03-02" } },
    { "sem_29_de_fevereiro", "2021-02-28", { 0.0, 1.0, 366.0 },
        { "2021-02-28", "2021-03-01", "2022-03-01" } },
    { "virada_do_ano", "2020-12-30", { 0.0, 1.75, 2.0, 33.0 },
        { "2020-12-30", "2020-12-31", "2021-01-01", "2021-02-01" } },
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in failure messages
// instead of a dump of the object's bytes.
void PrintTo(const CasoDatas& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

// Takes the vector by value, so a caller that passes a temporary or a moved vector pays no copy,
// while bandasEm can still pass its const reference.
std::shared_ptr<const std::vector<double>> serie(std::vector<double> v)
{
    return std::make_shared<const std::vector<double>>(std::move(v));
}

// Bands of the given times, column c of row k holding 100 c + k (fractions for circulation).
ResultadoIncerteza bandasEm(const std::vector<double>& periodos)
{
    ResultadoIncerteza r;
    r.periodo = serie(periodos);
    // The order matters to the fill below: index 3 must stay circulation, which gets the small
    // values 0.01 (p + k) instead of the column numbers.
    PercentisSerie* series[] { &r.casos, &r.infectados, &r.suscetiveis, &r.circulacao };
    for (std::size_t s = 0; s < 4; ++s) {
        std::shared_ptr<const std::vector<double>>* percentis[] { &series[s]->p5, &series[s]->p25,
            &series[s]->p50, &series[s]->p75, &series[s]->p95 };
        for (std::size_t p = 0; p < 5; ++p) {
            std::vector<double> v;
            // For s = 1 and p = 2 the column number is 1 + 5 + 2 = 8, so its rows hold 800, 801,
            // 802 and so on. Different values per column and row make a swapped cell visible.
            for (std::size_t k = 0; k < periodos.size(); ++k)
                v.push_back(s == 3 ? 0.01 * double(p + k) : 100.0 * double(1 + 5 * s + p) + k);
            *percentis[p] = serie(std::move(v));
        }
    }
    r.sorteios = 2;
    return r;
}

class ColunaData : public ::testing::TestWithParam<CasoDatas> {
protected:
    ColunaData()
    {
        std::vector<apoio::Linha> linhas;
        // Cases rise and S falls by one per row, so rows written in the wrong order would differ
        // in more than their time.
        for (std::size_t k = 0; k < GetParam().periodos.size(); ++k)
            linhas.push_back({ GetParam().periodos[k], 0.5, 10.0 + k, 1000.0 - k, 3.0, 7.0 });
        resultados = apoio::resultadosDe(linhas);
        // The result is optional, and a constructor cannot use the fatal ASSERT macros, so the
        // check that the date was parsed is left to a test body.
        dia0 = DataCivil::lerIso(GetParam().dia0);
    }
    Resultados resultados;
    std::optional<DataCivil> dia0;
};

TEST_P(ColunaData, TextoTemADataComoUltimoCampo)
{
    ASSERT_TRUE(dia0);
    const TabelaExportacao tabela(resultados);
    // The dateless export serves as the reference, which keeps this test independent of how
    // numbers are formatted. There is no header line here: line k is sample k.
    const auto sem = apoio::linhas(textoCsv(tabela));
    const auto com = apoio::linhas(textoCsv(tabela, dia0));
    ASSERT_EQ(com.size(), GetParam().datas.size());
    for (std::size_t k = 0; k < com.size(); ++k)
        EXPECT_EQ(com[k], sem[k] + ";" + GetParam().datas[k]);
    // Without a date, the bytes of the export as it always was.
    EXPECT_EQ(textoCsv(tabela, std::nullopt), textoCsv(tabela));
}

TEST_P(ColunaData, JsonTemAChaveDataPorUltimo)
{
    const TabelaExportacao tabela(resultados);
    const auto sem = apoio::linhas(textoJsonl(tabela));
    const auto com = apoio::linhas(textoJsonl(tabela, dia0));
    ASSERT_EQ(com.size(), GetParam().datas.size());
    for (std::size_t k = 0; k < com.size(); ++k) {
        // ordered_json keeps the keys in the order of the text, so the last element is the last
        // key written; plain json would sort them and hide a misplaced key.
        nlohmann::ordered_json objeto = nlohmann::ordered_json::parse(com[k]);
        ASSERT_EQ(objeto.size(), TabelaExportacao::colunas + 1);
        auto ultimo = objeto.end();
        --ultimo;
        EXPECT_EQ(ultimo.key(), "data");
        EXPECT_EQ(ultimo.value(), GetParam().datas[k]);
        objeto.erase("data");
        EXPECT_EQ(objeto, nlohmann::ordered_json::parse(sem[k]));
    }
}

TEST_P(ColunaData, PlanilhaTemADataComoTextoLidaPeloOpenpyxl)
{
    const apoio::PastaTemporaria pasta;
    const TabelaExportacao tabela(resultados);
    apoio::escreverArquivo(pasta / "d.xlsx", bytesXlsx(tabela, dia0));
    const json lida = apoio::lerPlanilhaJson(pasta / "d.xlsx");
    const json& celulas = lida["linhas"];
    ASSERT_EQ(celulas.size(), GetParam().datas.size());
    for (std::size_t k = 0; k < celulas.size(); ++k) {
        ASSERT_EQ(celulas[k].size(), TabelaExportacao::colunas + 1);
        // Numeric cells arrive as a pair of type and decimal text, and the text is parsed back to
        // a double so that the comparison can be exact.
        for (std::size_t c = 0; c < TabelaExportacao::colunas; ++c) {
            ASSERT_EQ(celulas[k][c][0], "n");
            EXPECT_EQ(apoio::numeroExato(celulas[k][c][1]), tabela.valor(k, c));
        }
        // The type "t" shows that the date is stored as text and not as a spreadsheet date number.
        EXPECT_EQ(celulas[k][TabelaExportacao::colunas], json::array({ "t", GetParam().datas[k] }));
    }
}

TEST_P(ColunaData, FaixasTemADataDepoisDasColunasDosPercentis)
{
    const ResultadoIncerteza bandas = bandasEm(GetParam().periodos);
    const std::size_t n = GetParam().datas.size();

    const auto sem = apoio::linhas(textoCsvIncerteza(bandas));
    const auto com = apoio::linhas(textoCsvIncerteza(bandas, dia0));
    // Unlike the export of a single run, the bands start with a header line, so sample k is on
    // line k + 1.
    ASSERT_EQ(com.size(), n + 1);
    EXPECT_EQ(com[0], sem[0] + ";data");
    for (std::size_t k = 0; k < n; ++k)
        EXPECT_EQ(com[k + 1], sem[k + 1] + ";" + GetParam().datas[k]);
    // In blocks on a pool, the same bytes.
    const PoolTrabalho pool(3);
    EXPECT_EQ(textoCsvIncertezaEmBlocos(bandas, pool, dia0), textoCsvIncerteza(bandas, dia0));
    EXPECT_EQ(textoJsonlIncertezaEmBlocos(bandas, pool, dia0), textoJsonlIncerteza(bandas, dia0));

    const auto json = apoio::linhas(textoJsonlIncerteza(bandas, dia0));
    ASSERT_EQ(json.size(), n);
    for (std::size_t k = 0; k < n; ++k) {
        const auto objeto = nlohmann::ordered_json::parse(json[k]);
        ASSERT_EQ(objeto.size(), colunasIncerteza.size() + 1);
        EXPECT_EQ(objeto.back(), GetParam().datas[k]);
        EXPECT_EQ(objeto.at("data"), GetParam().datas[k]);
    }

    const apoio::PastaTemporaria pasta;
    apoio::escreverArquivo(pasta / "f.xlsx", bytesXlsxIncerteza(bandas, dia0));
    const nlohmann::json lida = apoio::lerPlanilhaJson(pasta / "f.xlsx");
    const nlohmann::json& celulas = lida["linhas"];
    ASSERT_EQ(celulas.size(), n + 1);
    // The workbook has a header row too, and the date column must be named there as in the text
    // export.
    EXPECT_EQ(celulas[0].back(), nlohmann::json::array({ "t", "data" }));
    for (std::size_t k = 0; k < n; ++k) {
        ASSERT_EQ(celulas[k + 1].size(), colunasIncerteza.size() + 1);
        EXPECT_EQ(celulas[k + 1].back(), nlohmann::json::array({ "t", GetParam().datas[k] }));
        EXPECT_EQ(apoio::numeroExato(celulas[k + 1][0][1]), GetParam().periodos[k]);
    }
}

// GoogleTest needs suffixes that are unique and made of letters, digits or underscores, so a new
// case name must keep to that.
INSTANTIATE_TEST_SUITE_P(Datas, ColunaData, ::testing::ValuesIn(casosDatas),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace

namespace {

// Blocks start a new day's text of their own: a day that straddles two blocks keeps its date.
TEST(ColunaDataEmBlocos, MesmosBytesQueDeUmaVez)
{
    std::vector<double> periodos;
    // Three full blocks and a short one of 7 rows. At 0.3 days per row a day covers three or four
    // rows. The check at the end reads data row 512, counted from zero, so the series must hold at
    // least 513 rows.
    for (std::size_t k = 0; k < 3 * linhasPorBlocoIncerteza + 7; ++k)
        periodos.push_back(0.3 * double(k));
    const ResultadoIncerteza bandas = bandasEm(periodos);
    // Reaching 31 December takes 6 days, and the ends of January to April fall on days 37, 66, 97
    // and 127; day 153 is therefore 26 May. Without 29 February it would be 27 May.
    const auto dia0 = DataCivil::lerIso("2019-12-25");
    const PoolTrabalho pool(4);
    const std::string csv = textoCsvIncerteza(bandas, dia0);
    EXPECT_EQ(textoCsvIncertezaEmBlocos(bandas, pool, dia0), csv);
    EXPECT_EQ(textoJsonlIncertezaEmBlocos(bandas, pool, dia0), textoJsonlIncerteza(bandas, dia0));
    // Row 513 (t = 153.6) falls 153 days after 25/12/2019: 2020 is a leap year.
    EXPECT_EQ(apoio::linhas(csv)[1 + 512].substr(apoio::linhas(csv)[1 + 512].rfind(';') + 1),
        "2020-05-26");
}

} // namespace
