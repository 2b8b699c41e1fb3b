/*
 * Checks the CSV, XLSX and JSON Lines exports of the summary table against the rows they are made
 * from. The rows come from short simulation runs plus one summary filled in by hand. The exported
 * files are read back from a temporary folder and compared with the text or bytes built in memory,
 * and the cells with what valorResumo gives for the same row and column. A last test adds a run in
 * phases, which brings in a column that colunasResumo does not list.
 */
#include "apoioteste.h"
#include "exportacaoresumo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

using nlohmann::json;

namespace {

LinhaResumo execucao(const char* nome, double controle, int dias)
{
    Simulacao s;
    s.setControle(controle);
    s.execute(dias);
    return { nome, resumir(s) };
}

// Rows that cover every kind of cell: a real run with control, one without control, one
// whose adherence region is never reached, and values that need rounding.
std::vector<LinhaResumo> tabela()
{
    // Fields not set here keep their defaults. The adherence event is one of them, which is why
    // this row has a null in column 7.
    Resumo inventado;
    inventado.picoInfectados = 1234.5;
    inventado.diaPico = 10.005;
    inventado.casosFim = 99999.49;
    inventado.suscetiveisFim = 0.123456;
    inventado.eventos.inicioControle = 28.0;
    inventado.eventos.fimControle = 33.0;
    // The second name holds the CSV separator and accented letters; the XLSX and JSON tests expect
    // it back unchanged. Row order matters, since the fixed checks on celulas[2] and celulas[3]
    // mean the second and third rows here.
    return { execucao("Padrão", 0.012, 80), execucao("Sem controle; ação", 0.0, 80),
        { "Inventado", inventado }, execucao("Curto", 0.012, 10) };
}

class ResumoExportado : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the simulations run again every time and no
    // test sees another's rows.
    const std::vector<LinhaResumo> linhas = tabela();
};

TEST_F(ResumoExportado, CsvEhATabelaDoResumo)
{
    EXPECT_EQ(textoCsvResumo(linhas), textoTabelaResumo(linhas));
    const apoio::PastaTemporaria pasta;
    exportarCsvResumo(linhas, pasta / "r.csv");
    EXPECT_EQ(apoio::lerArquivo(pasta / "r.csv"), textoTabelaResumo(linhas));
}

TEST_F(ResumoExportado, PlanilhaLidaPeloOpenpyxl)
{
    const apoio::PastaTemporaria pasta;
    exportarXlsxResumo(linhas, pasta / "r.xlsx");
    // The file and the bytes come from two separate builds of the workbook, so content that
    // changed from call to call would show up here.
    EXPECT_EQ(apoio::lerArquivo(pasta / "r.xlsx"), bytesXlsxResumo(linhas));
    const json lida = apoio::lerPlanilhaJson(pasta / "r.xlsx");
    EXPECT_EQ(lida["planilhas"], json::array({ nomePlanilhaResumo }));
    const json& celulas = lida["linhas"];
    // Stops the test on a wrong row count, because indexing a const json array past its end is
    // undefined. The extra row is the header, so row k of the table is celulas[k + 1].
    ASSERT_EQ(celulas.size(), linhas.size() + 1);
    for (std::size_t c = 0; c < colunasResumo.size(); ++c)
        EXPECT_EQ(celulas[0][c], json::array({ "t", std::string(colunasResumo[c]) }));
    for (std::size_t k = 0; k < linhas.size(); ++k) {
        const json& linha = celulas[k + 1];
        EXPECT_EQ(linha[0], json::array({ "t", linhas[k].nome }));
        for (std::size_t c = 1; c < colunasResumo.size(); ++c) {
            // An empty optional stands for a value the run does not have, and its cell must be
            // null rather than zero or an empty text.
            const auto esperado = valorResumo(linhas[k].resumo, c);
            if (!esperado) {
                EXPECT_TRUE(linha[c].is_null()) << linhas[k].nome << " " << colunasResumo[c];
                continue;
            }
            ASSERT_EQ(linha[c][0], "n") << linhas[k].nome << " " << colunasResumo[c];
            // Compared without tolerance: the number in the sheet must read back as the same
            // double that valorResumo returns.
            EXPECT_EQ(apoio::numeroExato(linha[c][1]), *esperado)
                << linhas[k].nome << " " << colunasResumo[c];
        }
    }
    // The cases the table was made for are all there.
    EXPECT_TRUE(celulas[2][5].is_null()); // no control
    EXPECT_TRUE(celulas[3][7].is_null()); // adherence not reached
    // The peak was set to 1234.5 and must come out as 1234, not 1235.
    EXPECT_EQ(apoio::numeroExato(celulas[3][1][1]), 1234.0);
}

TEST_F(ResumoExportado, JsonLinesComCabecalhoENulos)
{
    const apoio::PastaTemporaria pasta;
    exportarJsonlResumo(linhas, pasta / "r.jsonl");
    const std::string texto = apoio::lerArquivo(pasta / "r.jsonl");
    EXPECT_EQ(texto, textoJsonlResumo(linhas));
    const auto partes = apoio::linhas(texto);
    ASSERT_EQ(partes.size(), linhas.size() + 1);
    ASSERT_EQ(texto.back(), '\n');
    json cabecalho = json::array();
    for (const auto c : colunasResumo)
        cabecalho.push_back(std::string(c));
    EXPECT_EQ(json::parse(partes[0]), cabecalho);
    for (std::size_t k = 0; k < linhas.size(); ++k) {
        // ordered_json keeps the keys as they stand in the text. Plain json sorts them by name,
        // and the check of each key against colunasResumo[c] would then fail.
        const auto objeto = nlohmann::ordered_json::parse(partes[k + 1]);
        ASSERT_EQ(objeto.size(), colunasResumo.size());
        // Counts along with the keys, because items() gives no column number; it has to advance on
        // every key, null or not.
        std::size_t c = 0;
        for (const auto& [chave, valor] : objeto.items()) {
            EXPECT_EQ(chave, colunasResumo[c]);
            if (c == 0) {
                EXPECT_EQ(valor, linhas[k].nome);
            } else if (const auto esperado = valorResumo(linhas[k].resumo, c)) {
                EXPECT_EQ(valor.get<double>(), *esperado) << chave;
            } else {
                EXPECT_TRUE(valor.is_null()) << chave;
            }
            ++c;
        }
    }
}

TEST_F(ResumoExportado, SoOCabecalhoSemLinhas)
{
    EXPECT_EQ(apoio::linhas(textoJsonlResumo({})).size(), 1u);
    const apoio::PastaTemporaria pasta;
    exportarXlsxResumo({}, pasta / "v.xlsx");
    EXPECT_EQ(apoio::lerPlanilhaJson(pasta / "v.xlsx")["linhas"].size(), 1u);
}

} // namespace

namespace {

// The rows of tabela() and a run of a plan in phases.
std::vector<LinhaResumo> tabelaComFases()
{
    std::vector<LinhaResumo> linhas = tabela();
    ParametrosExecucao p;
    // The two entries come on top of the phase the plan starts with, so this run counts as three
    // phases.
    p.fases = { { 40, 0.5, 5 }, { 60, 0.3, 5 } };
    Simulacao s(p);
    s.execute(80);
    linhas.push_back({ "Três fases", resumir(s) });
    return linhas;
}

} // namespace

// With a second phase in some row, every export ends with the column fases, the number of
// phases of each row's plan; without one, none has it.
TEST(ResumoComFases, UltimaColunaEmTodosOsFormatos)
{
    const std::vector<LinhaResumo> linhas = tabelaComFases();
    // One count per row: the four rows of tabela() have a single phase, the added run has three.
    const std::vector<std::size_t> esperadas { 1, 1, 1, 1, 3 };
    const apoio::PastaTemporaria pasta;

    const std::string csv = textoCsvResumo(linhas);
    // Cuts out the header line, then takes it from its last separator on, so the new column must
    // be the very last one.
    EXPECT_EQ(
        csv.substr(0, csv.find('\n')).substr(csv.substr(0, csv.find('\n')).rfind(';')), ";fases");
    EXPECT_NE(csv.find("\nTrês fases;"), std::string::npos);
    // Takes the text from its last separator to the end: the last row must close with its count of
    // 3 and a line break.
    EXPECT_EQ(csv.substr(csv.rfind(';', csv.size() - 2)), ";3\n");

    exportarXlsxResumo(linhas, pasta / "f.xlsx");
    const json lida = apoio::lerPlanilhaJson(pasta / "f.xlsx");
    const json& celulas = lida["linhas"];
    ASSERT_EQ(celulas.size(), linhas.size() + 1);
    // colunasResumo has no entry for this column, so its size is the index just past the usual
    // ones.
    EXPECT_EQ(celulas[0][colunasResumo.size()], json::array({ "t", "fases" }));
    for (std::size_t k = 0; k < linhas.size(); ++k)
        EXPECT_EQ(apoio::numeroExato(celulas[k + 1][colunasResumo.size()][1]),
            static_cast<double>(esperadas[k]));

    const std::string jsonl = textoJsonlResumo(linhas);
    std::istringstream entrada(jsonl);
    std::string linha;
    std::getline(entrada, linha);
    EXPECT_EQ(json::parse(linha).back(), "fases");
    // at() throws if there are more rows than expected counts, instead of reading past the end of
    // the vector.
    for (std::size_t k = 0; std::getline(entrada, linha); ++k)
        EXPECT_EQ(json::parse(linha)["fases"], esperadas.at(k));

    // The whole text can be searched because no name in tabela() holds the word; in the other
    // table the row name "Três fases" would match.
    const std::vector<LinhaResumo> sem = tabela();
    EXPECT_EQ(textoCsvResumo(sem).find("fases"), std::string::npos);
    EXPECT_EQ(textoJsonlResumo(sem).find("fases"), std::string::npos);
}
