/*
 * Writes workbooks and compares what openpyxl reads from them with the values that went in. Bytes
 * or files pass through the external reader, which returns sheet names, dimensions, ZIP entries
 * and cells as JSON; a cell is a pair of type and text, or null when empty. Run tables are
 * compared bit by bit, and the bytes must not depend on the time zone or the temporary folder.
 * Other tests cover text escaping, refused numbers and sheet names, and bed occupancy recomputed
 * from the exported columns alone.
 */
#include "apoioteste.h"
#include "errogravacao.h"
#include "exportacao.h"
#include "ocupacao.h"
#include "planilhaxlsx.h"
#include "simulacao.h"
#include "tabelaexportacao.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

using nlohmann::json;

namespace {

// The reader works on a file, so the bytes go through a temporary folder that has to live until
// the JSON has been parsed.
json lerBytes(const std::string& bytes)
{
    const apoio::PastaTemporaria pasta;
    const std::string arquivo = pasta / "planilha.xlsx";
    apoio::escreverArquivo(arquivo, bytes);
    return apoio::lerPlanilhaJson(arquivo);
}

// Stricter than ==, which takes 0.0 and -0.0 as equal; a lost sign of zero counts as a difference
// here.
bool mesmosBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Compares every cell that openpyxl read with the table, bit for bit; returns a description
// of the first few differences (empty when all agree).
std::string diferencas(const json& lida, const TabelaExportacao& tabela)
{
    std::string relato;
    std::size_t quantas = 0;
    const json& linhas = lida.at("linhas");
    // Returning early on a wrong row or cell count keeps the indexing below in range, since
    // operator[] on a const json array does no bounds check.
    if (linhas.size() != tabela.linhas())
        return "linhas: " + std::to_string(linhas.size());
    for (std::size_t k = 0; k < tabela.linhas(); ++k) {
        const json& celulas = linhas[k];
        if (celulas.size() != TabelaExportacao::colunas)
            return "colunas na linha " + std::to_string(k + 1);
        for (std::size_t c = 0; c < TabelaExportacao::colunas; ++c) {
            const json& celula = celulas[c];
            const double esperado = tabela.valor(k, c);
            // The array test must come first: an empty cell is null and has no element 0.
            if (celula.is_array() && celula[0] == "n"
                && mesmosBits(apoio::numeroExato(celula[1].get<std::string>()), esperado))
                continue;
            // Counting goes on after the fifth difference although no more are described, so the
            // closing line can give the full total.
            if (++quantas <= 5)
                relato += fmt::format(
                    "linha {} coluna {}: {} em vez de {}\n", k + 1, c + 1, celula.dump(), esperado);
        }
    }
    if (quantas > 5)
        relato += fmt::format("... {} células diferentes ao todo\n", quantas);
    return relato;
}

} // namespace

// The exact doubles of a default run and of a long one (many more values, and times and
// counts with every number of digits) come back from openpyxl bit for bit.
class PlanilhaExata : public ::testing::TestWithParam<int> { };

TEST_P(PlanilhaExata, OpenpyxlLeOsMesmosDoubles)
{
    // Declared outside the if so that the results outlive the local simulation. The 80-day case
    // leaves it empty and uses the shared default run instead.
    std::optional<Resultados> longa;
    if (GetParam() != 80) {
        Simulacao simulacao;
        simulacao.execute(GetParam());
        longa = simulacao.resultados();
    }
    const TabelaExportacao tabela(longa ? *longa : apoio::execucaoPadrao());
    // Four samples per day plus the one at time 0: 80 days give 321 rows and 2500 days give 10001.
    ASSERT_EQ(tabela.linhas(), static_cast<std::size_t>(GetParam()) * 4 + 1);

    apoio::PastaTemporaria pasta;
    const std::string arquivo = pasta / "dados.xlsx";
    exportarXlsx(tabela, arquivo);
    const json lida = apoio::lerPlanilhaJson(arquivo);
    EXPECT_EQ(lida.at("planilhas"), json::array({ nomePlanilha }));
    EXPECT_EQ(lida.at("dimensao"), json::array({ tabela.linhas(), 6 }));
    EXPECT_EQ(diferencas(lida, tabela), "");
}

INSTANTIATE_TEST_SUITE_P(Execucoes, PlanilhaExata, ::testing::Values(80, 2500),
    [](const auto& info) { return "Dias" + std::to_string(info.param); });

namespace {

// Sets the time zone for the scope of a test and restores the previous one.
class FusoHorario {
public:
    explicit FusoHorario(const char* fuso)
    {
        // The value is copied at once because the pointer from getenv may stop being valid after
        // the setenv that follows.
        if (const char* atual = std::getenv("TZ"))
            _anterior = atual;
        ::setenv("TZ", fuso, 1);
        ::tzset();
    }
    // A variable that was not set before is removed, not set to an empty text, and tzset makes the
    // C library take up the restored zone.
    ~FusoHorario()
    {
        if (_anterior)
            ::setenv("TZ", _anterior->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // A copy would restore the zone a second time, at the end of its own life.
    FusoHorario(const FusoHorario&) = delete;
    FusoHorario& operator=(const FusoHorario&) = delete;

private:
    // Empty when TZ was not set on entry.
    std::optional<std::string> _anterior;
};

} // namespace

TEST(PlanilhaDeterministica, MesmaExecucaoMesmosBytesEmQualquerFuso)
{
    const TabelaExportacao tabela(apoio::execucaoPadrao());
    std::string emUtc;
    {
        // The inner scope ends the UTC setting, so the comparison after it runs in the zone the
        // process started with.
        const FusoHorario fuso("UTC0");
        emUtc = bytesXlsx(tabela);
    }
    EXPECT_EQ(bytesXlsx(tabela), emUtc);
    // POSIX zone texts count hours west of Greenwich as positive: "<-03>3" is three hours behind
    // UTC and "JST-9" nine ahead. The last one adds daylight saving time from September to April.
    for (const char* fuso : { "<-03>3", "JST-9", "NZST-12NZDT,M9.5.0,M4.1.0/3" }) {
        SCOPED_TRACE(fuso);
        const FusoHorario trocado(fuso);
        EXPECT_EQ(bytesXlsx(tabela), emUtc);
    }

    apoio::PastaTemporaria pasta;
    exportarXlsx(tabela, pasta / "dados.xlsx");
    EXPECT_EQ(apoio::lerArquivo(pasta / "dados.xlsx"), emUtc);

    // Every entry carries the same fixed time; the sheet is deflated like the rest.
    const json lida = lerBytes(emUtc);
    std::set<std::string> nomes;
    for (const json& entrada : lida.at("entradas")) {
        SCOPED_TRACE(entrada.dump());
        nomes.insert(entrada.at("nome").get<std::string>());
        // 1 January 1980 is the earliest date the ZIP time fields can hold; a current time here
        // would make the bytes change between runs.
        EXPECT_EQ(entrada.at("data"), json::array({ 1980, 1, 1, 0, 0, 0 }));
        // Method 8 is deflate in the ZIP format.
        EXPECT_EQ(entrada.at("metodo"), 8);
    }
    EXPECT_EQ(lida.at("entradas").at(0).at("nome"), "[Content_Types].xml");
    for (const char* parte : { "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
             "xl/worksheets/sheet1.xml" })
        EXPECT_EQ(nomes.count(parte), 1u) << parte;
}

// The workbook is built in memory: a temporary folder that cannot be written changes nothing.
TEST(PlanilhaDeterministica, SemPastaTemporariaPropria)
{
    // The expected bytes and the folder are made while TMPDIR still has its old value; only the
    // export runs with the path that does not exist.
    const TabelaExportacao tabela(apoio::execucaoPadrao());
    const std::string esperado = bytesXlsx(tabela);
    apoio::PastaTemporaria pasta;
    const char* anterior = std::getenv("TMPDIR");
    // Kept as a string of its own because the setenv below may invalidate the pointer from getenv.
    const std::optional<std::string> guardado
        = anterior ? std::optional<std::string>(anterior) : std::nullopt;
    ::setenv("TMPDIR", (pasta / "nao-existe").c_str(), 1);
    // This catches an exception and lets the test go on, so TMPDIR is restored even when the
    // export fails.
    EXPECT_NO_THROW(exportarXlsx(tabela, pasta / "dados.xlsx"));
    if (guardado)
        ::setenv("TMPDIR", guardado->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(apoio::lerArquivo(pasta / "dados.xlsx"), esperado);
    // The exact folder listing also shows that the export left no helper file beside the workbook.
    EXPECT_EQ(pasta.conteudo(), std::set<std::string> { "dados.xlsx" });
}

namespace {

struct CasoTexto {
    const char* nome;
    std::string texto;
    // Differs from texto only where a character cannot be stored in XML.
    std::string lido; // what openpyxl gives back
};

} // namespace

TEST(PlanilhaTexto, CabecalhoCelulasVaziasENumerosVoltamIguais)
{
    // Each text is one that careless XML would change. A bare carriage return would be normalised
    // to a line feed by the parser, "&amp;" would come back as "&" unless escaped again, and outer
    // spaces could be trimmed. XML 1.0 has no way to hold U+0001 or U+001F, so both come back as
    // U+FFFD, the bytes EF BF BD. "1.5" must remain text.
    const CasoTexto casos[] = {
        { "Acentos", "período de simulação", "período de simulação" },
        { "EComercial", "S & I & R", "S & I & R" },
        { "MenorEMaior", "<casos> > 0", "<casos> > 0" },
        { "FimDeCdata", "]]>", "]]>" },
        { "Aspas", "\"aspas\" e 'apóstrofo'", "\"aspas\" e 'apóstrofo'" },
        { "Entidade", "&amp; não é &", "&amp; não é &" },
        { "EspacosNasPontas", "  dois espaços  ", "  dois espaços  " },
        { "QuebraETabulacao", "a\tb\nc", "a\tb\nc" },
        { "RetornoDeCarro", "a\r\nb", "a\r\nb" },
        { "ForaDoPlanoBasico", "São Paulo – ç ü € 😷", "São Paulo – ç ü € 😷" },
        { "ControleProibidoEmXml", std::string("a\x01z\x1f", 4), "a\xEF\xBF\xBDz\xEF\xBF\xBD" },
        { "ParecidoComNumero", "1.5", "1.5" },
    };

    // The sheet name needs escaping as well, as it is stored in the XML of the workbook.
    PlanilhaXlsx planilha("Ação & <teste>");
    // Header of texts, then rows that mix numbers, texts and empty cells.
    planilha.novaLinha();
    planilha.texto("nome");
    planilha.texto("valor");
    planilha.texto("observação");
    for (const CasoTexto& caso : casos) {
        planilha.novaLinha();
        planilha.texto(caso.nome);
        // Leaves a gap in the second column, which puts the text in the third; the checks below
        // rely on these positions.
        planilha.vazia();
        planilha.texto(caso.texto);
    }
    planilha.novaLinha();
    planilha.vazia();
    planilha.numero(0.1);
    planilha.novaLinha();
    // The negative double closest to zero, a subnormal, which a writer with too few digits or a
    // flush to zero would lose.
    planilha.numero(-5e-324);
    planilha.vazia();
    planilha.vazia();
    // The fourth value makes this the widest row, and so sets the width of 4 expected for the
    // whole sheet.
    planilha.numero(1e300);
    // The 3 stands for the header and the two number rows; with the 12 texts that makes 15.
    EXPECT_EQ(planilha.linhas(), 3 + std::size(casos));

    const json lida = lerBytes(planilha.bytes());
    EXPECT_EQ(lida.at("planilhas"), json::array({ "Ação & <teste>" }));
    EXPECT_EQ(lida.at("dimensao"), json::array({ planilha.linhas(), 4 }));
    const json& linhas = lida.at("linhas");
    ASSERT_EQ(linhas.size(), planilha.linhas());
    // The header has three texts, and the reader fills shorter rows with null up to the sheet's
    // width.
    EXPECT_EQ(linhas[0], json::parse(R"([["t","nome"],["t","valor"],["t","observação"],null])"));
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].nome);
        const json& linha = linhas[i + 1];
        EXPECT_EQ(linha.at(0), json::array({ "t", casos[i].nome }));
        EXPECT_TRUE(linha.at(1).is_null());
        EXPECT_EQ(linha.at(2), json::array({ "t", casos[i].lido }));
    }
    // Row 0 is the header and the texts take rows 1 to 12, so the number rows are at 13 and 14.
    const json& penultima = linhas[std::size(casos) + 1];
    EXPECT_TRUE(penultima.at(0).is_null());
    EXPECT_EQ(penultima.at(1), json::array({ "n", "0.1" }));
    const json& ultima = linhas[std::size(casos) + 2];
    EXPECT_EQ(ultima.at(0), json::array({ "n", "-5e-324" }));
    EXPECT_TRUE(ultima.at(1).is_null());
    EXPECT_TRUE(ultima.at(2).is_null());
    EXPECT_EQ(ultima.at(3), json::array({ "n", "1e+300" }));
}

TEST(PlanilhaTexto, PlanilhaSemLinhasAbre)
{
    // A sheet without rows must still be a valid workbook that lists its name.
    const json lida = lerBytes(PlanilhaXlsx(nomePlanilha).bytes());
    EXPECT_EQ(lida.at("planilhas"), json::array({ nomePlanilha }));
    EXPECT_TRUE(lida.at("linhas").empty());
}

TEST(PlanilhaTexto, ValorNaoFinitoRecusado)
{
    PlanilhaXlsx planilha(nomePlanilha);
    // The same workbook object is used for all three values, so a refused number must leave it
    // able to refuse the next.
    for (const double v : { std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
        EXPECT_THROW(planilha.numero(v), std::domain_error) << v;
    // The infinity is in the third place, the cases. The table accepts it, and the error is
    // expected when the workbook is written.
    const TabelaExportacao tabela(
        apoio::resultadosDe({ { 0, 1, std::numeric_limits<double>::infinity(), 3, 4, 5 } }));
    EXPECT_THROW(bytesXlsx(tabela), std::domain_error);
}

namespace {

// Appends whole UTF-8 sequences: "ã" takes two bytes, so 31 repetitions are 31 characters in 62
// bytes.
std::string repetido(std::string_view texto, std::size_t vezes)
{
    std::string saida;
    for (std::size_t i = 0; i < vezes; ++i)
        saida += texto;
    return saida;
}

} // namespace

class NomeDePlanilha : public ::testing::TestWithParam<std::tuple<std::string, bool>> { };

TEST_P(NomeDePlanilha, SoNomesQueAsPlanilhasAceitam)
{
    const auto& [nome, aceito] = GetParam();
    // The braces are needed: with parentheses the statement would declare a new variable called
    // nome instead of building a workbook from it.
    if (aceito)
        EXPECT_NO_THROW(PlanilhaXlsx { nome });
    else
        EXPECT_THROW(PlanilhaXlsx { nome }, std::invalid_argument);
}

// An apostrophe is refused at the ends of a name but accepted inside, as the last two cases show.
INSTANTIATE_TEST_SUITE_P(Nomes, NomeDePlanilha,
    ::testing::Values(std::make_tuple("Simulação", true), std::make_tuple("", false),
        // The limit counts characters, not bytes.
        std::make_tuple(repetido("ã", 31), true), std::make_tuple(repetido("ã", 32), false),
        std::make_tuple("casos/dia", false), std::make_tuple("[casos]", false),
        std::make_tuple("a:b", false), std::make_tuple("quê?", false),
        std::make_tuple("'casos'", false), std::make_tuple("dos 'casos' de hoje", true)));

namespace {

// ---- the occupancy columns, read back from the workbook ---------------------------------------

// The cases at τ between the exported samples found by bisection, those of the first sample
// before it.
double casosLidos(const std::vector<double>& t, const std::vector<double>& c, double tau)
{
    if (tau <= t.front())
        return c.front();
    // Finds the first time after tau, so t[j - 1] <= tau < t[j] and the division below is never by
    // zero; the check above guarantees j >= 1. At or after the last sample j equals the size and
    // the last value is used. With times 0 and 0.25, tau = 0.1 gives f = 0.4.
    const auto j = static_cast<std::size_t>(std::upper_bound(t.begin(), t.end(), tau) - t.begin());
    if (j >= t.size())
        return c.back();
    const double f = (tau - t[j - 1]) / (t[j] - t[j - 1]);
    return (1 - f) * c[j - 1] + f * c[j];
}

struct CasoPlanilhaLeitos {
    const char* nome;
    double uti; // fraction
    // In the time unit of the exported samples, like the two lengths of stay, since all are
    // subtracted from t.
    double atraso;
    double permanencia;
    double permanenciaUti;
};

class PlanilhaLeitos : public ::testing::TestWithParam<CasoPlanilhaLeitos> { };

// The ward and ICU columns hold exactly the formula over the exported time and cases.
TEST_P(PlanilhaLeitos, ColunasEnfermariaEUtiSeguemAFormulaDosValoresExportados)
{
    const CasoPlanilhaLeitos& caso = GetParam();
    ParametrosLeitos leitos;
    leitos.uti = caso.uti;
    leitos.atrasoInternacao = caso.atraso;
    leitos.permanencia = caso.permanencia;
    leitos.permanenciaUti = caso.permanenciaUti;
    // People already in the beds at time 0. The internacao field keeps its default and is read
    // back below, so the check follows a change of that default.
    leitos.internadosInicio = 12;
    leitos.utiInicio = 5;
    Simulacao simulacao;
    const Resultados r = simulacao.execute(60);
    const TabelaExportacao tabela(r, calcularOcupacao(r, leitos));
    // The six columns of the run plus ward and ICU.
    ASSERT_EQ(tabela.largura(), 8u);
    const json lida = lerBytes(bytesXlsx(tabela));
    const json& linhas = lida.at("linhas");
    ASSERT_EQ(linhas.size(), r.amostras());
    std::vector<double> t, c, e, u;
    for (const json& linha : linhas) {
        ASSERT_EQ(linha.size(), 8u);
        const auto numero
            = [&](std::size_t k) { return apoio::numeroExato(linha[k][1].get<std::string>()); };
        // Only time, cases and the two occupancy columns are needed; reading them from the
        // workbook and not from r tests the file itself.
        t.push_back(numero(0));
        c.push_back(numero(2));
        e.push_back(numero(6));
        u.push_back(numero(7));
    }
    const double h = leitos.internacao;
    for (std::size_t k = 0; k < t.size(); ++k) {
        // Occupancy is the cases gained over one length of stay, shifted by the delay. For the
        // case "padrao" at t = 20, admissions use the cases at 13, while the ward subtracts those
        // at 6 and the ICU those at 4. The initial patients leave evenly: of the 12 in the ward, 6
        // remain at t = 3.5 and none from t = 7 on.
        const double entrada = casosLidos(t, c, t[k] - caso.atraso);
        const double enfermaria = h * (1 - caso.uti)
                * (entrada - casosLidos(t, c, t[k] - caso.atraso - caso.permanencia))
            + 12 * std::max(0.0, 1 - t[k] / caso.permanencia);
        const double uti
            = h * caso.uti * (entrada - casosLidos(t, c, t[k] - caso.atraso - caso.permanenciaUti))
            + 5 * std::max(0.0, 1 - t[k] / caso.permanenciaUti);
        // Adding 1 makes the tolerance absolute near zero and relative for large values, so an
        // empty ward does not demand an exact zero.
        ASSERT_NEAR(e[k], enfermaria, 1e-9 * (1 + enfermaria)) << "t = " << t[k];
        ASSERT_NEAR(u[k], uti, 1e-9 * (1 + uti)) << "t = " << t[k];
    }
}

// With an ICU share of 0 or 1, one column holds only its initial patients. The long delay keeps
// lookups on the first sample until t = 20.5, and its ICU stay ends at 50.5, still within the 60
// days.
INSTANTIATE_TEST_SUITE_P(Casos, PlanilhaLeitos,
    ::testing::Values(CasoPlanilhaLeitos { "padrao", 0.3, 7, 7, 9 },
        CasoPlanilhaLeitos { "semUti", 0.0, 3, 10, 4 },
        CasoPlanilhaLeitos { "soUti", 1.0, 0, 2.5, 14.5 },
        CasoPlanilhaLeitos { "atrasoLongo", 0.5, 20.5, 1, 30 }),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
