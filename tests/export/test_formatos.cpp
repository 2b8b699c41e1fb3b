/*
 * Checks the text, JSON Lines and XLSX exports of one simulation run against references made apart
 * from the writers: printf in the C locale, a strict reading of decimal text, and a workbook
 * reader run as a separate command. Rows travel from apoio::resultadosDe or the shared default run
 * into TabelaExportacao and then to a writer, whose output is compared as text, as file bytes or
 * as parsed values. Fixtures that change the process locale put it back in TearDown, since the
 * locale is shared by the whole test program. Parameterised suites carry the rounding cases and
 * the refusal of non-finite values.
 */
#include "apoioteste.h"
#include "errogravacao.h"
#include "exportacao.h"
#include "tabelaexportacao.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <limits>
#include <locale>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>

using apoio::Linha;

namespace {

// printf in the C locale: the reference for every line of the text file.
std::string linhaPrintf(const Linha& v)
{
    // The widths in the format are minimums, so large values lengthen the line; 256 characters
    // leave ample room for the widest case below, whose 1e22 takes 23 digits. A longer line would
    // be cut by snprintf rather than overrun the buffer.
    char texto[256];
    std::snprintf(texto, sizeof texto, "%6.2f;%5.3f;%6.0f;%6.0f;%6.0f;%6.0f\n", v[0], v[1], v[2],
        v[3], v[4], v[5]);
    return texto;
}

// Runs the independent reader on a workbook and returns its output lines.
std::vector<std::string> lerPlanilha(const std::string& arquivo)
{
    // The adjacent literals and macros join into one shell command with each path in single
    // quotes. Sending stderr into stdout lets the exception below carry the reader's own error
    // text.
    const std::string comando
        = "'" VASTREL_PYTHON "' '" VASTREL_LER_PLANILHA "' '" + arquivo + "' 2>&1";
    int estado = -1;
    const std::string saida = apoio::saidaDoComando(comando, &estado);
    if (estado != 0)
        throw std::runtime_error("leitor da planilha falhou: " + saida);
    return apoio::linhas(saida);
}

// Restores the process locale that a test changes.
class LocaleDoProcesso : public ::testing::Test {
protected:
    // GoogleTest runs this after a skip or a fatal assertion too, so a test may leave early
    // without handing its locale to the next one. The C library and the C++ streams each have a
    // global locale, and both are put back.
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }

    // Switches the whole process to Brazilian Portuguese; false when it is not installed.
    static bool usarPortugues()
    {
        // setlocale returns null for a locale that is not installed and changes nothing. Asking it
        // first matters because the std::locale constructor throws for an unknown name, which
        // would turn a skip into a failure.
        if (!std::setlocale(LC_ALL, "pt_BR.UTF-8"))
            return false;
        std::locale::global(std::locale("pt_BR.UTF-8"));
        return true;
    }
};

class ExecucaoPadrao : public LocaleDoProcesso {
protected:
    // Points at the one static run that all these tests share, so it must stay read-only; the
    // simulation is not repeated for each test.
    const Resultados* resultados = &apoio::execucaoPadrao();
    // GoogleTest builds a new fixture object for each test, so each one gets its own folder and
    // can check its exact contents.
    apoio::PastaTemporaria pasta;
};

} // namespace

TEST(TabelaExportacao, ColunasNaOrdemDaExportacao)
{
    // All twelve values differ, so a swapped column or row cannot pass by coincidence.
    const Resultados r = apoio::resultadosDe(
        { { 0.0, 0.5, 3.0, 10.0, 20.0, 30.0 }, { 0.25, 0.75, 4.0, 11.0, 21.0, 31.0 } });
    const TabelaExportacao tabela(r);
    ASSERT_EQ(tabela.linhas(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const Linha esperada = apoio::linhaDe(r, k);
        for (std::size_t c = 0; c < TabelaExportacao::colunas; ++c)
            EXPECT_EQ(tabela.valor(k, c), esperada[c]) << "linha " << k << " coluna " << c;
    }
    // The state matrix goes to columns 4 to 6, after cases.
    EXPECT_EQ(tabela.valor(1, 1), 0.75);
    // Literal numbers do not go through linhaDe, so an ordering mistake made in the same way there
    // and in the table would still show. Both indexes start at zero: valor(1, 5) is the last
    // column of the second row, 31.
    EXPECT_EQ(tabela.valor(1, 2), 4.0);
    EXPECT_EQ(tabela.valor(1, 3), 11.0);
    EXPECT_EQ(tabela.valor(1, 5), 31.0);
}

TEST(TabelaExportacao, SeriesDeComprimentosDiferentesSaoRecusadas)
{
    Resultados r = apoio::resultadosDe({ { 0, 1, 2, 3, 4, 5 }, { 1, 1, 2, 3, 4, 5 } });
    // The parentheses call the vector constructor of count and value, giving one element equal to
    // 2.0, while the other series keep two samples.
    r.casos = std::make_shared<const std::vector<double>>(1, 2.0);
    EXPECT_THROW(TabelaExportacao { r }, std::invalid_argument);

    apoio::PastaTemporaria pasta;
    // The same mismatch that the table reports as invalid_argument reaches callers of the exporter
    // as ErroGravacao, and the folder must stay empty.
    EXPECT_THROW(exportarCsv(r, pasta / "dados.csv"), ErroGravacao);
    EXPECT_TRUE(pasta.conteudo().empty());
}

TEST(TabelaExportacao, AntesDeQualquerExecucaoNaoHaLinhas)
{
    // No execute call precedes resultados(), which must still give something a table can be built
    // from. Zero rows mean an empty text, with neither a header nor a lone newline.
    const Simulacao simulacao;
    const TabelaExportacao tabela(simulacao.resultados());
    EXPECT_EQ(tabela.linhas(), 0u);
    EXPECT_EQ(textoCsv(tabela), "");
    EXPECT_EQ(textoJsonl(tabela), "");
}

TEST_F(ExecucaoPadrao, TextoTemUmaLinhaPorAmostraComoPrintf)
{
    const std::string texto = textoCsv(*resultados);
    const std::vector<std::string> partes = apoio::linhas(texto);
    // Fatal on purpose: front() below needs at least one line.
    ASSERT_EQ(partes.size(), 321u);
    EXPECT_EQ(partes.front(), "  0.00;1.000;    20;210980;     8;    12");
    ASSERT_FALSE(texto.empty());
    EXPECT_EQ(texto.back(), '\n');
    EXPECT_EQ(texto.find('\r'), std::string::npos);

    std::string esperado;
    // Comparing the whole text at once also covers the separators, the order of the samples and
    // the newline that linhaPrintf puts after each one, including the last.
    for (std::size_t k = 0; k < resultados->amostras(); ++k)
        esperado += linhaPrintf(apoio::linhaDe(*resultados, k));
    EXPECT_EQ(texto, esperado);

    const std::string arquivo = pasta / "dados.csv";
    exportarCsv(*resultados, arquivo);
    EXPECT_EQ(apoio::lerArquivo(arquivo), texto);
    // The exact set of names shows that the export leaves no temporary file beside its result.
    EXPECT_EQ(pasta.conteudo(), std::set<std::string> { "dados.csv" });
}

TEST_F(ExecucaoPadrao, LocaleComVirgulaNaoMudaNenhumByte)
{
    // Both references must be made before the switch below, while the process is still in the C
    // locale.
    const std::string csv = textoCsv(*resultados);
    const std::string jsonl = textoJsonl(TabelaExportacao(*resultados));
    if (!usarPortugues())
        GTEST_SKIP() << "locale pt_BR.UTF-8 não está instalado";
    // Shows that the locale really took effect. Without this check the comparisons below could
    // pass simply because the decimal separator had never changed.
    char virgula[16];
    std::snprintf(virgula, sizeof virgula, "%.1f", 0.5);
    ASSERT_STREQ(virgula, "0,5") << "o locale deveria usar vírgula decimal";

    EXPECT_EQ(textoCsv(*resultados), csv);
    EXPECT_EQ(textoJsonl(TabelaExportacao(*resultados)), jsonl);
    // The files are written under the comma locale as well, because a file stream takes the global
    // C++ locale when it is constructed, a path that the in-memory texts need not share.
    exportarCsv(*resultados, pasta / "dados.csv");
    exportarJsonl(*resultados, pasta / "dados.json");
    EXPECT_EQ(apoio::lerArquivo(pasta / "dados.csv"), csv);
    EXPECT_EQ(apoio::lerArquivo(pasta / "dados.json"), jsonl);
}

TEST_F(ExecucaoPadrao, JsonLinhasComSeisChavesEmOrdemArredondadas)
{
    const std::string arquivo = pasta / "dados.json";
    exportarJsonl(*resultados, arquivo);
    const std::string texto = apoio::lerArquivo(arquivo);
    const std::vector<std::string> partes = apoio::linhas(texto);
    ASSERT_EQ(partes.size(), 321u);
    EXPECT_EQ(texto.back(), '\n');

    // A number token with at most three decimals (nlohmann writes 20 as 20.0).
    const std::regex numeroCurto(R"(^-?[0-9]+(\.[0-9]{1,3})?$)");
    // Group 1 is the key and group 2 the raw number up to the next comma or closing brace. The raw
    // text is needed because parsing to a double would hide extra digits.
    const std::regex campo(R"x("([a-z]+)":([^,}]*))x");
    for (std::size_t k = 0; k < partes.size(); ++k) {
        SCOPED_TRACE("linha " + std::to_string(k + 1));
        // ordered_json keeps the keys in the order of the text; plain nlohmann::json would sort
        // them and the order check would mean nothing.
        const auto objeto = nlohmann::ordered_json::parse(partes[k]);
        ASSERT_TRUE(objeto.is_object());
        ASSERT_EQ(objeto.size(), 6u);
        const Linha serie = apoio::linhaDe(*resultados, k);
        // Walks the expected names and values in step with the keys; the fatal size check above
        // keeps it below 6.
        std::size_t c = 0;
        for (const auto& [chave, valor] : objeto.items()) {
            EXPECT_EQ(chave, TabelaExportacao::nomes[c]);
            ASSERT_TRUE(valor.is_number());
            // Rounding to three decimals moves a value by at most 0.0005, and the extra 1e-9
            // absorbs the floating-point error of the subtraction.
            EXPECT_LE(std::abs(valor.get<double>() - serie[c]), 0.0005 + 1e-9) << chave;
            ++c;
        }
        // Counting the matches guards the loop itself: if the pattern matched nothing, no token
        // would be tested and the check would pass silently.
        std::size_t tokens = 0;
        for (auto it = std::sregex_iterator(partes[k].begin(), partes[k].end(), campo);
             it != std::sregex_iterator(); ++it, ++tokens)
            EXPECT_TRUE(std::regex_match((*it)[2].str(), numeroCurto)) << (*it)[0].str();
        EXPECT_EQ(tokens, 6u);
    }

    const auto primeiro = nlohmann::ordered_json::parse(partes.front());
    EXPECT_EQ(primeiro["periodo"].get<double>(), 0.0);
    EXPECT_EQ(primeiro["circulacao"].get<double>(), 1.0);
    EXPECT_EQ(primeiro["casos"].get<double>(), 20.0);
    EXPECT_EQ(primeiro["suscetiveis"].get<double>(), 210980.0);
    EXPECT_EQ(primeiro["infectados"].get<double>(), 8.0);
    EXPECT_EQ(primeiro["recuperados"].get<double>(), 12.0);
}

// The parameter tells whether the workbook is written under pt_BR (true) or under the C locale
// (false).
class PlanilhaSobLocale : public ExecucaoPadrao, public ::testing::WithParamInterface<bool> { };

TEST_P(PlanilhaSobLocale, LeitorIndependenteVeAsSeriesSemCabecalho)
{
    // The && calls usarPortugues only for the true case, so the C case neither changes the locale
    // nor gets skipped on a machine without pt_BR.
    if (GetParam() && !usarPortugues())
        GTEST_SKIP() << "locale pt_BR.UTF-8 não está instalado";
    const std::string arquivo = pasta / "dados.xlsx";
    exportarXlsx(*resultados, arquivo);
    EXPECT_EQ(pasta.conteudo(), std::set<std::string> { "dados.xlsx" });
    std::setlocale(LC_ALL, "C"); // only the writing runs under the test's locale

    const std::vector<std::string> saida = lerPlanilha(arquivo);
    // The reader prints three lines about the workbook and then one line per row. With no header
    // row in the sheet, sample k is at saida[3 + k].
    ASSERT_EQ(saida.size(), 3u + 321u);
    EXPECT_EQ(saida[0], "planilhas 1");
    EXPECT_EQ(saida[1], std::string("nome ") + nomePlanilha);
    EXPECT_EQ(saida[2], "dimensao 321 6");
    for (std::size_t k = 0; k < 321; ++k) {
        SCOPED_TRACE("linha " + std::to_string(k + 1));
        // Splits on semicolons and keeps an empty last field, so a missing final cell still
        // counts: five separators give six fields.
        const std::vector<std::string> celulas = [&] {
            std::vector<std::string> c;
            std::size_t inicio = 0, fim;
            const std::string& s = saida[3 + k];
            while ((fim = s.find(';', inicio)) != std::string::npos) {
                c.push_back(s.substr(inicio, fim - inicio));
                inicio = fim + 1;
            }
            c.push_back(s.substr(inicio));
            return c;
        }();
        ASSERT_EQ(celulas.size(), 6u);
        const Linha serie = apoio::linhaDe(*resultados, k);
        for (std::size_t c = 0; c < 6; ++c) {
            // The reader puts a question mark before a cell that is not a number. Stopping here
            // gives a clearer message than the exception numeroExato would throw on that text.
            ASSERT_NE(celulas[c].front(), '?') << "célula não numérica: " << celulas[c];
            // The very double the engine made, whatever the locale when writing.
            EXPECT_EQ(apoio::numeroExato(celulas[c]), serie[c]) << TabelaExportacao::nomes[c];
        }
    }
}

// The generator turns the boolean into a readable test name, which GoogleTest requires to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Locales, PlanilhaSobLocale, ::testing::Values(false, true),
    [](const auto& info) { return info.param ? "PortuguesComVirgula" : "C"; });

namespace {

struct CasoFormato {
    const char* nome;
    Linha valores;
    // The expected line without its newline, which the test appends.
    const char* linha;
};

// GoogleTest finds this by argument-dependent lookup, so it must live in the same namespace as the
// type. Failures then show the case's name instead of its raw bytes.
void PrintTo(const CasoFormato& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

} // namespace

class FormatoTexto : public ::testing::TestWithParam<CasoFormato> { };

TEST_P(FormatoTexto, ComoPrintfNoLocaleC)
{
    const CasoFormato& caso = GetParam();
    const std::string texto = textoCsv(apoio::resultadosDe({ caso.valores }));
    // The literal fixes the expected text by itself, and the next check ties the same text to the
    // platform's printf, so an error in either reference is noticed.
    EXPECT_EQ(texto, std::string(caso.linha) + "\n");
    EXPECT_EQ(texto, linhaPrintf(caso.valores));
}

// Exact ties go to the even digit: 0.125 becomes 0.12, 2.5 becomes 2 and 3.5 becomes 4. A small
// negative keeps its sign when it rounds to zero, so -0.4 reads -0. Widths only pad: 999999.5 ties
// up to 1000000 and takes seven characters. 2251799813685248.5 is 2^51 + 0.5, where doubles are
// 0.5 apart, so that tie is still exact.
INSTANTIATE_TEST_SUITE_P(Valores, FormatoTexto,
    ::testing::Values(CasoFormato { "Padrao", { 0, 1.0, 20, 210980, 8, 12 },
                          "  0.00;1.000;    20;210980;     8;    12" },
        CasoFormato { "CirculacaoPlena", { 80.25, 1.00001, 20, 0, 0, 0 },
            " 80.25;1.000;    20;     0;     0;     0" },
        CasoFormato { "MilhaoAlargaOCampo", { 9999.25, 0.012, 1000000, 12345678, 999999.5, 1e9 },
            "9999.25;0.012;1000000;12345678;1000000;1000000000" },
        CasoFormato { "EmpatesParaOPar", { 0.125, 0.0625, 0.5, 1.5, 2.5, 3.5 },
            "  0.12;0.062;     0;     2;     2;     4" },
        CasoFormato { "NegativosPequenos", { -0.004, -0.0004, -0.4, -0.5, -1e-300, -2.5 },
            " -0.00;-0.000;    -0;    -0;    -0;    -2" },
        CasoFormato { "InteirosEnormes",
            { 0, 0, 2251799813685248.5, 2251799813685249.5, 1e17, 1e22 },
            "  "
            "0.00;0.000;2251799813685248;2251799813685250;100000000000000000;"
            "10000000000000000000000" },
        CasoFormato { "ZeroNegativo", { -0.0, -0.0, -0.0, 0.0, -1234567.5, -7.5 },
            " -0.00;-0.000;    -0;     0;-1234568;    -8" },
        CasoFormato { "ArredondamentoComum",
            { 28.0875, 0.10714, 210979.49, 0.51, 7.5000001, 99.4999 },
            " 28.09;0.107;210979;     1;     8;    99" }),
    [](const auto& info) { return std::string(info.param.nome); });

namespace {

struct CasoJson {
    const char* nome;
    double valor;
    // The exact number token expected in the line, including the ".0" of whole numbers.
    const char* texto;
};

void PrintTo(const CasoJson& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

} // namespace

class NumeroJson : public ::testing::TestWithParam<CasoJson> { };

TEST_P(NumeroJson, EscritoComTresDecimaisNoMaximo)
{
    const CasoJson& caso = GetParam();
    // The value goes into periodo, the first key, so its token is at a known place at the start of
    // the line. The comma added to the expected prefix makes the whole token match: 0.2511 would
    // not pass for 0.251.
    const std::string linha
        = textoJsonl(TabelaExportacao(apoio::resultadosDe({ { caso.valor, 0, 0, 0, 0, 0 } })));
    const std::string inicio = std::string("{\"periodo\":") + caso.texto + ",";
    EXPECT_EQ(linha.substr(0, inicio.size()), inicio) << linha;

    // The reference: printf's "%.3f" of the double in the C locale, read back, never -0.
    char referencia[400];
    // Fixed notation writes every digit: 1e300 takes 301 digits, a point and three decimals. The
    // largest finite double with a minus sign needs 314 characters, which also fits.
    std::snprintf(referencia, sizeof referencia, "%.3f", caso.valor);
    // Adding 0.0 turns negative zero into positive zero and leaves other values alone. For -0.0001
    // printf gives "-0.000", which reads back as -0.0 and becomes 0.0 here.
    const double esperado = apoio::numeroExato(referencia) + 0.0;
    const double arredondado = arredondadoJson(caso.valor);
    EXPECT_EQ(arredondado, esperado) << referencia;
    // Equality treats -0.0 and 0.0 as the same, so the sign needs its own check.
    EXPECT_EQ(std::signbit(arredondado), std::signbit(esperado)) << referencia;
}

// Trailing zeros are dropped down to one decimal, so 19.999999 is written 20.0. An exact tie such
// as 20.0625 is 20062.5 thousandths and goes to the even 20062, while 0.1875 is 187.5 and goes to
// 188. Just below 1e15 doubles are 0.125 apart, so three decimals already hold them exactly: the
// stored 999999999999999.875 is unchanged and printed in its shortest form, ending in .9. The
// cases above 1e15 expect exponent notation.
INSTANTIATE_TEST_SUITE_P(Valores, NumeroJson,
    ::testing::Values(CasoJson { "Milesimos", 0.2514, "0.251" },
        CasoJson { "ParaCima", 0.2516, "0.252" }, CasoJson { "Grande", 210979.12345, "210979.123" },
        CasoJson { "Inteiro", 20.0, "20.0" }, CasoJson { "Zero", 0.0, "0.0" },
        CasoJson { "NegativoQuaseZero", -0.0001, "0.0" },
        CasoJson { "Negativo", -3.14159, "-3.142" },
        CasoJson { "Espacamento", 0.25078125, "0.251" }, CasoJson { "Dezenove", 19.999999, "20.0" },
        // An exact tie goes to the even digit, as printf does.
        CasoJson { "EmpateParaOPar", 20.0625, "20.062" },
        CasoJson { "EmpateNegativoParaOPar", -20.0625, "-20.062" },
        CasoJson { "EmpateParaCimaQuandoPar", 0.1875, "0.188" },
        // 76.2375 has no double: the nearest lies just below, its upper neighbour above.
        CasoJson { "QuaseEmpateAbaixo", 76.2375, "76.237" },
        CasoJson { "VizinhoAbaixo", std::nextafter(76.2375, 0.0), "76.237" },
        CasoJson { "VizinhoAcima", std::nextafter(76.2375, 100.0), "76.238" },
        CasoJson { "MeioMilesimoAbaixoDoEmpate", 1.0005, "1.0" },
        // The double nearest 0.0005 lies just above it.
        CasoJson { "MeioMilesimo", 0.0005, "0.001" },
        CasoJson { "MeioMilesimoNegativo", -0.0005, "-0.001" },
        CasoJson { "NegativoQueArredondaAZero", -0.0004, "0.0" },
        CasoJson { "ZeroNegativo", -0.0, "0.0" },
        CasoJson { "SuscetiveisInteiros", 210980.0, "210980.0" },
        CasoJson { "JustoAbaixoDeUmQuatrilhao", 999999999999999.9, "999999999999999.9" },
        CasoJson { "UmQuatrilhaoEUmOitavo", 1e15 + 0.125, "1.0000000000000001e+15" },
        CasoJson { "Enorme", 1e300, "1e+300" }),
    [](const auto& info) { return std::string(info.param.nome); });

// Values on and a few ulps around the halves of a thousandth, at every magnitude below
// 1e15, and values spread over that range: every one as printf rounds it.
TEST(NumeroJsonComoPrintf, PertoDosEmpatesEEmTodaAEscala)
{
    std::vector<double> valores;
    // The fixed seed makes a run repeatable with the same standard library, so a reported failure
    // can be reproduced.
    std::mt19937_64 gerador(20200328);
    for (double escala = 1e-3; escala < 1e15; escala *= 10) {
        for (int i = 0; i < 200; ++i) {
            // n + 0.5 thousandths, n of the size of the scale.
            const double n = std::floor(
                std::uniform_real_distribution<double>(1, 10)(gerador) * escala * 1000.0 / 10.0);
            // At scale 1 a draw of 2.5 gives n = 250 and v = 0.2505, halfway between 0.250 and
            // 0.251. At the smallest scale n is normally 0 and v is 0.0005.
            double v = (n + 0.5) / 1000.0;
            // Steps back four doubles so that the nine values taken next are four below the half,
            // the half itself and four above it.
            for (int passo = 0; passo < 4; ++passo)
                v = std::nextafter(v, 0.0);
            for (int passo = 0; passo < 9; ++passo) {
                valores.push_back(v);
                // Each value is tried with both signs, since rounding must be symmetric around
                // zero.
                valores.push_back(-v);
                v = std::nextafter(v, 1e300);
            }
        }
    }
    // Drawing the exponent evenly gives each power of ten a similar share; drawing the value
    // itself would put nearly all samples close to 1e15.
    std::uniform_real_distribution<double> expoente(-6, 15);
    for (int i = 0; i < 100000; ++i)
        valores.push_back(std::pow(10.0, expoente(gerador)) * (i % 2 ? 1 : -1));

    std::size_t diferentes = 0;
    for (const double v : valores) {
        char referencia[400];
        std::snprintf(referencia, sizeof referencia, "%.3f", v);
        const double esperado = apoio::numeroExato(referencia) + 0.0;
        const double arredondado = arredondadoJson(v);
        // The sign is compared apart because a wrong -0.0 would still equal 0.0.
        if (arredondado != esperado || std::signbit(arredondado) != std::signbit(esperado)) {
            // Only the first five differences are printed, but all are counted, so one broken rule
            // does not flood the report and the total below stays exact.
            if (++diferentes <= 5)
                ADD_FAILURE() << fmt::format("{} dá {} em vez de {}", v, arredondado, referencia);
        }
    }
    EXPECT_EQ(diferentes, 0u) << "de " << valores.size() << " valores";
}

namespace {

using Exportacao = void (*)(const TabelaExportacao&, const std::string&);

struct EscritorRecusa {
    const char* nome;
    // Takes a table rather than a Resultados, so the refusal tested is the writer's own for a
    // table that was built without error.
    Exportacao exportar;
};

void PrintTo(const EscritorRecusa& escritor, std::ostream* saida)
{
    *saida << escritor.nome;
}

} // namespace

class ValorNaoFinito : public ::testing::TestWithParam<std::tuple<EscritorRecusa, double>> { };

TEST_P(ValorNaoFinito, RecusadoSemTocarNoArquivo)
{
    const auto& [escritor, valor] = GetParam();
    apoio::PastaTemporaria pasta;
    const std::string arquivo = pasta / "dados";
    apoio::escreverArquivo(arquivo, "anterior\n");
    const TabelaExportacao tabela(
        apoio::resultadosDe({ { 0, 1, 2, 3, 4, 5 }, { 1, 1, valor, 3, 4, 5 } }));
    try {
        escritor.exportar(tabela, arquivo);
        // Reached only when the writer returns normally. An exception of another type is not
        // caught here and fails the test as well.
        FAIL() << "deveria recusar";
    } catch (const ErroGravacao& erro) {
        EXPECT_STREQ(erro.what(),
            ("Não foi possível gravar o arquivo \"" + arquivo
                + "\": o valor de \"casos\" na linha 2 não é um número finito")
                .c_str());
    }
    // The refusal must come before the old file is replaced: its contents survive and no second
    // name appears in the folder.
    EXPECT_EQ(apoio::lerArquivo(arquivo), "anterior\n");
    EXPECT_EQ(pasta.conteudo(), std::set<std::string> { "dados" });
}

// The writers are overloaded, so the cast selects the version that takes a table. Combining two
// writers with three values gives six tests.
INSTANTIATE_TEST_SUITE_P(Escritores, ValorNaoFinito,
    ::testing::Combine(
        ::testing::Values(EscritorRecusa { "Xlsx", static_cast<Exportacao>(&exportarXlsx) },
            EscritorRecusa { "Jsonl", static_cast<Exportacao>(&exportarJsonl) }),
        ::testing::Values(std::numeric_limits<double>::quiet_NaN(),
            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity())),
    [](const auto& info) {
        const double v = std::get<1>(info.param);
        // NaN is tested first because NaN > 0 is false; otherwise it would be named like minus
        // infinity and the two test names would collide.
        return std::string(std::get<0>(info.param).nome)
            + (std::isnan(v) ? "NaN" : (v > 0 ? "Infinito" : "MenosInfinito"));
    });
