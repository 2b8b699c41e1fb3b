/*
 * Checks how observed case counts from CSV text, files, FIFOs and standard input become a series
 * of (day, cases) points counted from day 0. Most tests follow one path: lerTextoObservado or
 * lerDadosObservados splits the input into places and rows, then serieObservada picks a place,
 * finds day 0 and settles drops in the counts. Small inputs go through serieDe and mensagem under
 * the label casos.csv, which is why that name opens many expected errors. The larger suites are
 * tables run by one TEST_P body, where a row's input, points and message have to change together.
 * The last tests cover encodings, line length and which rows stay in memory.
 */
#include "serieobservada.h"
#include "seriesintetica.h"
#include "utf8.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iconv.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Pontos = std::vector<std::pair<int, double>>;

// Both directories are macros the build has to define. Paths are joined to them with "/", and
// expected messages repeat the joined path exactly, since the reader names the file as it was
// given.
const std::string exemplos = VASTREL_EXEMPLOS;
const std::string fixtures = VASTREL_OBSERVADOS;

// The days read: from `inicio` (a date), at least `minimo` cases at day 0, up to `fim`.
OpcoesDia0 dias(std::optional<std::string> inicio, long long minimo = 1,
    std::optional<std::string> fim = std::nullopt)
{
    // Passing {} for `inicio` or `fim` leaves that limit unset: dias({}, 1, "2020-03-01") limits
    // only the end. The dates stay text and are not checked here, so that an invalid one such as
    // 2020-02-30 reaches the reader and its error can be tested.
    OpcoesDia0 opcoes;
    opcoes.inicio = std::move(inicio);
    opcoes.minimoCasos = minimo;
    opcoes.fim = std::move(fim);
    return opcoes;
}

// Fourteen columns, with casosAcumulado in eleventh place. The expected error for a short row says
// the header asks for 11, so moving or adding columns before casosAcumulado changes that message.
const char* painelCabecalho
    = "regiao;estado;municipio;coduf;codmun;codRegiaoSaude;nomeRegiaoSaude;data;semanaEpi;"
      "populacaoTCU2019;casosAcumulado;casosNovos;obitosAcumulado;obitosNovos\n";
// Thirteen columns, two of them for population. Rows that give these two different values, such as
// 513584 and 515317, show which column the reader used.
const char* casoCabecalho = "date,state,city,place_type,confirmed,deaths,order_for_place,is_last,"
                            "estimated_population_2019,estimated_population,city_ibge_code,"
                            "confirmed_per_100k_inhabitants,death_rate\n";

std::string painel(const std::string& linhas)
{
    return painelCabecalho + linhas;
}
std::string caso(const std::string& linhas)
{
    // Lines are numbered as in painel. A value left out still needs its comma, hence the rows that
    // end in ",,".
    return casoCabecalho + linhas;
}

SerieObservada serieDe(const std::string& texto, const std::optional<std::string>& local = {},
    const OpcoesDia0& opcoes = {})
{
    // The text is already in memory, so "casos.csv" is only the label used in messages. Errors
    // from splitting the text and errors from choosing a place or a day 0 both come out of this
    // one call.
    return serieObservada(lerTextoObservado(texto, "casos.csv"), local, opcoes);
}

// The message of the error a file raises; empty when it raises none.
std::string mensagem(const std::string& texto, const std::optional<std::string>& local = {},
    const OpcoesDia0& opcoes = {})
{
    // Only ErroDadosObservados becomes text; another exception passes through and fails the test.
    // Input that is accepted gives an empty string, which cannot equal an expected message, so
    // callers need no separate check that an error was raised.
    try {
        serieDe(texto, local, opcoes);
    } catch (const ErroDadosObservados& e) {
        return e.what();
    }
    return {};
}

// ---- Each layout read into the same kind of series ------------------------------------------

struct CasoLeitura {
    // Becomes the last part of the test's name in gtest, so it must be unique within its table and
    // use plain letters and digits.
    const char* nome;
    std::string texto;
    // Unset where the text holds a single series or a single place, since there is then nothing to
    // choose.
    std::optional<std::string> local;
    // Unset for files that number their days, as there is no date to report.
    std::optional<std::string> dia0;
    // Days are counted from the day 0 found, not by the file's own numbering, and a day without a
    // row has no point.
    Pontos pontos;
    std::optional<int> habitantes;
    // The label built from the file, not the text in `local`: asking for "sao paulo" gives "São
    // Paulo/SP". Empty when the layout has no column for places.
    std::string rotulo;
};

// Holds no state: a case builds its series from its own text, so the order in which cases run does
// not matter.
class Leitura : public ::testing::TestWithParam<CasoLeitura> { };

TEST_P(Leitura, DaASerie)
{
    const CasoLeitura& c = GetParam();
    const SerieObservada serie = serieDe(c.texto, c.local);
    EXPECT_EQ(serie.dia0, c.dia0);
    EXPECT_EQ(serie.pontos, c.pontos);
    EXPECT_EQ(serie.habitantes, c.habitantes);
    EXPECT_EQ(serie.local, c.rotulo);
    // The counts in this table only rise, so a correction reported here would mean the reader
    // changed good data. Drops have their own table, Correcao.
    EXPECT_EQ(serie.correcoes, 0);
}

// Days come from the dates, not from row positions: 28/02/2020 and 01/03/2020 give days 0 and 2,
// because 2020 has a 29 February. In the numbered file, day 1 becomes day 0 and day 4 becomes day
// 3. A point followed by three digits groups thousands, so 1.000 is 1000. In the panel case Santos
// has a row on Campinas's second date, and its 1 must not replace Campinas's 5. The caso.csv case
// expects 515317, from estimated_population, over 513584.
INSTANTIATE_TEST_SUITE_P(Formatos, Leitura,
    ::testing::Values(
        // Day 0 is the first day with a case; day 4 has no row and stays a gap.
        CasoLeitura { "dias", "dia;casos\n0;0\n1;2\n2;5\n4;9\n", {}, {},
            { { 0, 2 }, { 1, 5 }, { 3, 9 } }, {}, "" },
        CasoLeitura { "datasComVirgula", "data,casos\n2020-03-01,1\n2020-03-02,4\n", {},
            "2020-03-01", { { 0, 1 }, { 1, 4 } }, {}, "" },
        CasoLeitura { "datasBrasileirasComTab", "data\tcasos\n28/02/2020\t3\n01/03/2020\t7\n", {},
            "2020-02-28", { { 0, 3 }, { 2, 7 } }, {}, "" },
        CasoLeitura { "colunasEmOutraOrdemEMaiusculas",
            "Obs;CASOS;Data\nx;5;2021-12-31\ny;8;2022-01-01\n", {}, "2021-12-31",
            { { 0, 5 }, { 1, 8 } }, {}, "" },
        CasoLeitura { "fimDeLinhaWindowsEAspas",
            "\"data\";\"casos\"\r\n\"2020-04-01\";\"1\"\r\n\"2020-04-03\";\"2\"\r\n\r\n", {},
            "2020-04-01", { { 0, 1 }, { 2, 2 } }, {}, "" },
        CasoLeitura { "comBom",
            "\xEF\xBB\xBF"
            "dia;casos\n0;1\n1;2\n",
            {}, {}, { { 0, 1 }, { 1, 2 } }, {}, "" },
        CasoLeitura { "milhares", "dia;casos\n0;999\n1;1.000\n2;12.345\n3;1.234.567\n", {}, {},
            { { 0, 999 }, { 1, 1000 }, { 2, 12345 }, { 3, 1234567 } }, {}, "" },
        CasoLeitura { "painel",
            painel("Sudeste;SP;Campinas;35;350950;35071;CAMPINAS;2020-03-17;12;1204073;3;1;0;0\n"
                   "Sudeste;SP;Campinas;35;350950;35071;CAMPINAS;2020-03-18;12;1204073;5;2;0;0\n"
                   "Sudeste;SP;Santos;35;354850;35041;BAIXADA;2020-03-18;12;433656;1;1;0;0\n"),
            "Campinas", "2020-03-17", { { 0, 3 }, { 1, 5 } }, 1204073, "Campinas/SP" },
        // Newest first, as caso.csv comes.
        CasoLeitura { "casoCsv",
            caso("2020-03-20,RJ,Niterói,city,15,0,3,True,513584,515317,3303302,2.9,0.0\n"
                 "2020-03-19,RJ,Niterói,city,12,0,2,False,513584,515317,3303302,2.3,0.0\n"
                 "2020-03-17,RJ,Niterói,city,5,0,1,False,513584,515317,3303302,1.0,0.0\n"),
            {}, "2020-03-17", { { 0, 5 }, { 2, 12 }, { 3, 15 } }, 515317, "Niterói/RJ" },
        // "São Paulo" in Latin-1 bytes, chosen without its accent and read back in UTF-8.
        CasoLeitura { "latin1",
            painel("Sudeste;SP;S\xE3o Paulo;35;355030;35016;S\xC3O PAULO;2020-03-16;12;12252023;"
                   "136;136;0;0\n"
                   "Sudeste;SP;Campinas;35;350950;35071;CAMPINAS;2020-03-16;12;1204073;2;2;0;0\n"),
            "sao paulo", "2020-03-16", { { 0, 136 } }, 12252023, "São Paulo/SP" }),
    [](const auto& info) { return std::string(info.param.nome); });

// This plain TEST can share the name Leitura because the table's cases run under Formatos/Leitura.
// Within one suite, gtest requires the same fixture class for all tests.
TEST(Leitura, ArquivosDeExemplo)
{
    // The variable hides the helper `dias` for the rest of this test, as `painel` below hides its
    // own, so neither helper can be called here.
    const SerieObservada dias
        = serieObservada(lerDadosObservados(exemplos + "/observados-dias.csv"), std::nullopt);
    EXPECT_FALSE(dias.dia0);
    // Stops the test on an empty series, since front and back on an empty vector are undefined.
    ASSERT_FALSE(dias.pontos.empty());
    EXPECT_EQ(dias.pontos.front(), std::make_pair(0, 1.0));
    EXPECT_EQ(dias.pontos.back(), std::make_pair(9, 80.0));

    const DadosObservados painel = lerDadosObservados(exemplos + "/observados-painel.csv");
    // Read without a place, `painel` holds only the rows of its first place, Brasil. Asking for
    // Campinas therefore makes serieObservada go back to the file.
    const SerieObservada campinas = serieObservada(painel, std::string("Campinas"));
    EXPECT_EQ(campinas.dia0, "2020-03-16");
    EXPECT_EQ(campinas.pontos.size(), 5u);
    EXPECT_EQ(campinas.habitantes, 1204073);

    const DadosObservados casoCsv = lerDadosObservados(exemplos + "/observados-caso.csv");
    // The choice is made here by the seven-digit IBGE code, and the label still comes back as
    // Nome/UF.
    const SerieObservada rio = serieObservada(casoCsv, std::string("3304557"));
    EXPECT_EQ(rio.local, "Rio de Janeiro/RJ");
    EXPECT_EQ(rio.pontos.front(), std::make_pair(0, 24.0));
    EXPECT_EQ(rio.pontos.back(), std::make_pair(4, 89.0));
}

TEST(Leitura, ArquivoQueNaoSeAbre)
{
    // Both entries have to be pairs of std::string, because the braced list needs a single element
    // type. Keep that when adding a path.
    for (const auto& [arquivo, esperada] : {
             std::make_pair(exemplos + "/nao-existe.csv",
                 "Dados observados \"" + exemplos + "/nao-existe.csv\": o arquivo não existe."),
             std::make_pair(
                 exemplos, "Dados observados \"" + exemplos + "\": é uma pasta, não um arquivo."),
         }) {
        try {
            lerDadosObservados(arquivo);
            // ADD_FAILURE records the failure without throwing, so the catch below does not see it
            // and the loop goes on to the next path.
            ADD_FAILURE() << arquivo << " foi lido";
        } catch (const ErroDadosObservados& e) {
            EXPECT_EQ(e.what(), esperada);
        }
    }
}

// ---- Places: the list, and a choice by name, Nome/UF, IBGE code or UF ----------------------

TEST(Locais, ListaOsLocaisDoArquivo)
{
    // Reading without a place keeps the rows of one place only, but the list of places still
    // covers the whole file.
    const DadosObservados painel = lerDadosObservados(exemplos + "/observados-painel.csv");
    std::vector<std::string> rotulos;
    for (const LocalObservado& l : painel.locais)
        rotulos.push_back(l.rotulo);
    // The order matters beyond this test: locais, linhas and guardadas share one index, and other
    // tests rely on Campinas/SP being 3. Two cities called Bom Jesus are told apart by their UF.
    EXPECT_EQ(rotulos,
        (std::vector<std::string> {
            "Brasil", "SP", "São Paulo/SP", "Campinas/SP", "Bom Jesus/PI", "Bom Jesus/RS" }));
    // A state's code has two digits and a panel city's has six; the same field holds both.
    EXPECT_EQ(painel.locais[1].codigoIbge, "35");
    EXPECT_EQ(painel.locais[3].codigoIbge, "350950");

    const DadosObservados casoCsv = lerDadosObservados(exemplos + "/observados-caso.csv");
    // An ASSERT, because the lines below index up to 3.
    ASSERT_EQ(casoCsv.locais.size(), 4u);
    EXPECT_EQ(casoCsv.locais[3].rotulo, "RJ");
    EXPECT_EQ(casoCsv.locais[3].codigoIbge, "33");
    // The city's name itself contains a slash, so a label can have two. Only the part after the
    // last one is the UF.
    EXPECT_EQ(casoCsv.locais[2].rotulo, "Importados/Indefinidos/RJ");
}

// One of `rotulo` and `erro` is filled and the other is empty. The test uses the empty one to tell
// which outcome was expected, so a row with both filled could not pass.
struct CasoEscolha {
    const char* nome;
    const char* arquivo;
    std::string procurado;
    std::string rotulo; // the place chosen, or empty for an error
    // Only the part after the file's name; the test puts the prefix with the full path before it.
    std::string erro;
};

class Escolha : public ::testing::TestWithParam<CasoEscolha> { };

TEST_P(Escolha, AchaOLocalOuDizPorQueNao)
{
    const CasoEscolha& c = GetParam();
    const DadosObservados dados = lerDadosObservados(exemplos + "/" + c.arquivo);
    try {
        // escolherLocal gives an index into dados.locais and reports a failed choice by throwing,
        // so there is no "not found" value to test.
        const std::size_t k = escolherLocal(dados, c.procurado);
        EXPECT_EQ(dados.locais[k].rotulo, c.rotulo);
        // Prints the expected error when a place was found instead, since the label comparison
        // above would show only an empty string.
        EXPECT_TRUE(c.erro.empty()) << "esperava o erro: " << c.erro;
    } catch (const ErroDadosObservados& e) {
        EXPECT_EQ(e.what(), "Dados observados \"" + exemplos + "/" + c.arquivo + "\": " + c.erro);
        EXPECT_TRUE(c.rotulo.empty()) << "esperava " << c.rotulo;
    }
}

// The code 2201905 finds 220190 once its seventh digit is left out. "Importados/Indefinidos/RJ"
// must be found although its name has a slash of its own. A partial name such as "Campina" is not
// accepted as a match, only used to order the suggestions: the closest come first, five are
// written and the rest are counted, so 6 places end in "e mais 1". A name with the wrong UF,
// "Campinas/RJ", is refused too, with Campinas/SP at the head of the list.
INSTANTIATE_TEST_SUITE_P(Locais, Escolha,
    ::testing::Values(
        CasoEscolha { "unico", "observados-painel.csv", "Campinas", "Campinas/SP", "" },
        CasoEscolha {
            "semCaixaNemAcento", "observados-painel.csv", "  SAO PAULO ", "São Paulo/SP", "" },
        CasoEscolha { "nomeUf", "observados-painel.csv", "bom jesus/rs", "Bom Jesus/RS", "" },
        CasoEscolha { "codigoDoPainel", "observados-painel.csv", "220190", "Bom Jesus/PI", "" },
        // caso.csv's 7 digits find the panel's 6.
        CasoEscolha {
            "codigoDeSeteDigitos", "observados-painel.csv", "2201905", "Bom Jesus/PI", "" },
        CasoEscolha { "estadoPelaUf", "observados-painel.csv", "sp", "SP", "" },
        CasoEscolha { "pais", "observados-painel.csv", "Brasil", "Brasil", "" },
        CasoEscolha { "codigoDoCasoCsv", "observados-caso.csv", "3303302", "Niterói/RJ", "" },
        CasoEscolha { "estadoDoCasoCsv", "observados-caso.csv", "RJ", "RJ", "" },
        CasoEscolha { "nomeComBarra", "observados-caso.csv", "Importados/Indefinidos/RJ",
            "Importados/Indefinidos/RJ", "" },
        CasoEscolha { "semAcentoNoCasoCsv", "observados-caso.csv", "niteroi", "Niterói/RJ", "" },
        CasoEscolha { "ambiguo", "observados-painel.csv", "Bom Jesus", "",
            "há 2 locais chamados \"Bom Jesus\"; escolha um com \"Nome/UF\" ou o código do IBGE: "
            "Bom Jesus/PI, Bom Jesus/RS." },
        CasoEscolha { "desconhecido", "observados-painel.csv", "Campina", "",
            "não há local \"Campina\" no arquivo; os mais parecidos dos 6: Campinas/SP, Brasil, "
            "SP, São Paulo/SP, Bom Jesus/PI e mais 1." },
        CasoEscolha { "ufErrada", "observados-painel.csv", "Campinas/RJ", "",
            "não há local \"Campinas/RJ\" no arquivo; os mais parecidos dos 6: Campinas/SP, "
            "Bom Jesus/RS, Brasil, São Paulo/SP, Bom Jesus/PI e mais 1." }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Locais, SemNomeNumArquivoDeVarios)
{
    // Two places and no name given: the reader must not pick one silently, so it lists both labels
    // in a form that can be used as the choice.
    const std::string texto
        = painel("Sudeste;SP;Campinas;35;350950;35071;CAMPINAS;2020-03-17;12;1204073;3;1;0;0\n"
                 "Sudeste;SP;Santos;35;354850;35041;BAIXADA;2020-03-18;12;433656;1;1;0;0\n");
    EXPECT_EQ(mensagem(texto),
        "Dados observados \"casos.csv\": o arquivo tem 2 locais; escolha um: Campinas/SP, "
        "Santos/SP.");
    // The opposite case: a name is given but the layout has no places. Ignoring the name would let
    // a user believe the series belongs to Campinas.
    EXPECT_EQ(mensagem("dia;casos\n0;1\n", std::string("Campinas")),
        "Dados observados \"casos.csv\": o arquivo tem uma só série, sem coluna de local para "
        "escolher \"Campinas\".");
    // A file of one place needs no name.
    EXPECT_EQ(
        serieDe(painel("Sudeste;SP;Santos;35;354850;35041;B;2020-03-18;12;433656;1;1;0;0\n")).local,
        "Santos/SP");
}

// ---- Population ------------------------------------------------------------------------------

TEST(Populacao, MaisDeOitoDigitosRecusada)
{
    // The limit lies between the two places used: SP's 45919049 has 8 digits and passes, while
    // Brasil's 210147125 has 9 and is refused. The error comes only when Brasil is chosen, so one
    // large value does not block the rest of the file.
    const DadosObservados painel = lerDadosObservados(exemplos + "/observados-painel.csv");
    EXPECT_EQ(serieObservada(painel, std::string("SP")).habitantes, 45919049);
    try {
        serieObservada(painel, std::string("Brasil"));
        ADD_FAILURE() << "a população do Brasil coube";
    } catch (const ErroDadosObservados& e) {
        // The line number is also available as a number through linha(), apart from the message
        // text.
        EXPECT_EQ(e.linha(), 6);
        EXPECT_EQ(e.what(),
            "Dados observados \"" + exemplos
                + "/observados-painel.csv\", linha 6: a população de Brasil (210147125) tem mais "
                  "de 8 dígitos, o que cabe em \"Nº de habitantes\".");
    }
    // The most recent row that gives it; a place without one has none.
    const SerieObservada ultima
        = serieDe(caso("2020-03-20,RJ,Niterói,city,15,0,3,True,1,99999999,3303302,,\n"
                       "2020-03-19,RJ,Niterói,city,12,0,2,False,1,515317,3303302,,\n"));
    // 99999999 is the largest 8-digit number, so this also tests the limit from below. The other
    // candidates are 515317 on the older row and 1 in estimated_population_2019, and neither may
    // win.
    EXPECT_EQ(ultima.habitantes, 99999999);
    EXPECT_FALSE(
        serieDe(caso("2020-03-20,RJ,Importados/Indefinidos,city,2,0,3,True,,,,,\n")).habitantes);
}

// ---- Day 0 -----------------------------------------------------------------------------------

struct CasoDia0 {
    const char* nome;
    // A date in either form the files may use; one row gives 05/03/2020.
    const char* inicio; // none when null
    // Day 0 needs at least this many cases. With 0, days without cases count as well.
    long long minimoCasos;
    const char* fim; // none when null
    // Compared with an optional, so a series without a day 0 date never equals it.
    std::string dia0;
    Pontos pontos;
};

class Dia0 : public ::testing::TestWithParam<CasoDia0> { };

TEST_P(Dia0, PrimeiraDataQueServe)
{
    // One file for the whole table. 2020-03-05 has no row, which gives the cases a gap on which to
    // place a start or an end.
    const std::string texto = "data;casos\n2020-03-01;0\n2020-03-02;0\n2020-03-03;2\n"
                              "2020-03-04;6\n2020-03-06;15\n2020-03-07;40\n";
    const CasoDia0& c = GetParam();
    // Turns a null pointer into an unset option. Building a std::string from a null pointer would
    // be undefined, so the test has to come first.
    const auto texto0
        = [](const char* t) { return t ? std::optional<std::string>(t) : std::nullopt; };
    const SerieObservada serie
        = serieDe(texto, {}, dias(texto0(c.inicio), c.minimoCasos, texto0(c.fim)));
    EXPECT_EQ(serie.dia0, c.dia0);
    EXPECT_EQ(serie.pontos, c.pontos);
}

// Day 0 is the first row that meets both the start and the minimum. With a minimum of 10, the
// counts 2 and 6 are passed over and 2020-03-06, with 15, becomes day 0; 2020-03-07 is then day 1.
// With a start of 2020-03-04 and a minimum of 20, both 6 and 15 fall short and 2020-03-07 is
// chosen. A start of 2020-03-04 alone keeps the gap: its points are days 0, 2 and 3.
INSTANTIATE_TEST_SUITE_P(Opcoes, Dia0,
    ::testing::Values(CasoDia0 { "primeiroCaso", nullptr, 1, nullptr, "2020-03-03",
                          { { 0, 2 }, { 1, 6 }, { 3, 15 }, { 4, 40 } } },
        CasoDia0 { "zeroCasosMinimo", nullptr, 0, nullptr, "2020-03-01",
            { { 0, 0 }, { 1, 0 }, { 2, 2 }, { 3, 6 }, { 5, 15 }, { 6, 40 } } },
        CasoDia0 { "dataDeInicio", "2020-03-04", 1, nullptr, "2020-03-04",
            { { 0, 6 }, { 2, 15 }, { 3, 40 } } },
        // A start on a gap begins at the next row.
        CasoDia0 {
            "inicioNumaLacuna", "05/03/2020", 1, nullptr, "2020-03-06", { { 0, 15 }, { 1, 40 } } },
        CasoDia0 { "minimoDeCasos", nullptr, 10, nullptr, "2020-03-06", { { 0, 15 }, { 1, 40 } } },
        CasoDia0 { "osDois", "2020-03-04", 20, nullptr, "2020-03-07", { { 0, 40 } } },
        // The end is read, inclusive; an end on a gap stops at the row before it.
        CasoDia0 { "ateUmaData", nullptr, 1, "2020-03-06", "2020-03-03",
            { { 0, 2 }, { 1, 6 }, { 3, 15 } } },
        CasoDia0 {
            "fimNumaLacuna", nullptr, 1, "05/03/2020", "2020-03-03", { { 0, 2 }, { 1, 6 } } },
        CasoDia0 { "fimNoDia0", "2020-03-04", 1, "2020-03-04", "2020-03-04", { { 0, 6 } } }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Dia0, NenhumDiaServe)
{
    // The message repeats the limits that were in force, so the start date appears only when one
    // was given. The second check below has no start and leaves it out.
    EXPECT_EQ(mensagem("data;casos\n2020-03-01;0\n2020-03-02;5\n", {}, dias("2020-03-03")),
        "Dados observados \"casos.csv\": nenhum dia a partir de 2020-03-03 tem 1 caso ou mais; não "
        "há dia 0 para a série.");
    EXPECT_EQ(mensagem("dia;casos\n0;0\n1;0\n"),
        "Dados observados \"casos.csv\": nenhum dia tem 1 caso ou mais; não há dia 0 para a "
        "série.");
    // The file does have a case, yet the date is refused: numbered days cannot be compared with a
    // calendar date.
    EXPECT_EQ(mensagem("dia;casos\n0;3\n", {}, dias("2020-03-03")),
        "Dados observados \"casos.csv\": o arquivo dá números de dias, não datas; uma data de "
        "início não se aplica.");
    // An invalid option is reported without the file's name, since the fault lies in the date
    // asked for and not in the file.
    EXPECT_EQ(mensagem("data;casos\n2020-03-01;3\n", {}, dias("2020-02-30")),
        "A data de início \"2020-02-30\" não é uma data válida (AAAA-MM-DD).");
}

TEST(Dia0, FimQueNaoServe)
{
    // The end has two forms, a date for files with dates and a day number for files with numbered
    // days. The two texts let each form be tried on the right file and on the wrong one.
    const std::string datas = "data;casos\n2020-03-01;0\n2020-03-02;5\n";
    const std::string numeros = "dia;casos\n0;0\n1;3\n";
    // The end falls before the first case: 2020-03-01 has 0 and the 5 of the next day is not read,
    // so no day 0 is left.
    EXPECT_EQ(mensagem(datas, {}, dias({}, 1, "2020-03-01")),
        "Dados observados \"casos.csv\": nenhum dia até 2020-03-01 tem 1 caso ou mais; não há "
        "dia 0 para a série.");
    EXPECT_EQ(mensagem(numeros, {}, dias({}, 1, "0")),
        "Dados observados \"casos.csv\": nenhum dia até o dia 0 tem 1 caso ou mais; não há dia 0 "
        "para a série.");
    // Given its own message, as limits in the wrong order leave no days whatever the file holds.
    EXPECT_EQ(mensagem(datas, {}, dias("2020-03-02", 1, "2020-03-01")),
        "Dados observados \"casos.csv\": o fim, 2020-03-01, vem antes do início, 2020-03-02.");
    EXPECT_EQ(mensagem(datas, {}, dias({}, 1, "12")),
        "Dados observados \"casos.csv\": o arquivo dá datas; o fim \"12\" deve ser uma data "
        "(AAAA-MM-DD), não um número de dia.");
    EXPECT_EQ(mensagem(numeros, {}, dias({}, 1, "2020-03-03")),
        "Dados observados \"casos.csv\": o arquivo dá números de dias, não datas; o fim "
        "\"2020-03-03\" deve ser um número de dia do arquivo.");
    EXPECT_EQ(mensagem(datas, {}, dias({}, 1, "2020-02-30")),
        "A data de fim \"2020-02-30\" não é uma data válida (AAAA-MM-DD).");
}

// ---- Decreases: small corrections kept, dips dropped, revisions lowering earlier days -------

struct CasoCorrecao {
    const char* nome;
    // The first value has to be 1 or more. With a leading 0, day 0 would move to a later day and
    // the days in `lidos` would no longer match.
    std::string casos; // one value a day from day 0
    std::string lidos; // the values read, "-" for a day dropped
    // Days touched by a drop: kept as a small correction, dropped, or lowered by a revision. A day
    // touched twice counts once.
    int correcoes;
    // The largest change, measured from the value in the file. In "1000 990 980 969" it is 1000 -
    // 969 = 31, not the last step of 11.
    long long maiorCorrecao; // cases
};

// "5 10 -" as (day, value) pairs, without the days marked "-".
Pontos valoresDosDias(const std::string& valores)
{
    Pontos pontos;
    std::istringstream entrada(valores);
    std::string valor;
    // The day advances on "-" as well, so "21 - 25" leaves a gap instead of moving 25 one day
    // back.
    for (int dia = 0; entrada >> valor; ++dia)
        if (valor != "-")
            pontos.emplace_back(dia, std::stod(valor));
    return pontos;
}

// gtest finds this by argument lookup and prints the case's name in its output. Without it, a
// struct it cannot print is shown as raw bytes. It must stay in the namespace of CasoCorrecao to
// be found.
void PrintTo(const CasoCorrecao& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class Correcao : public ::testing::TestWithParam<CasoCorrecao> { };

TEST_P(Correcao, QuedasLidasComoCorrecaoQuedaOuRevisao)
{
    const CasoCorrecao& c = GetParam();
    std::string texto = "dia;casos\n";
    // The same parser builds the input and the expected points, so both use the same day numbers.
    for (const auto& [dia, casos] : valoresDosDias(c.casos))
        texto += fmt::format("{};{}\n", dia, casos);
    const SerieObservada serie = serieDe(texto);
    EXPECT_EQ(serie.pontos, valoresDosDias(c.lidos));
    EXPECT_EQ(serie.correcoes, c.correcoes);
    EXPECT_EQ(serie.maiorCorrecao, c.maiorCorrecao);
}

// "5000 4950" drops by 50, exactly 1 % of 5000, and is kept; "5000 4949" drops by 51 and lowers
// the 5000. Below 1000 cases the fixed 10 decides: 30 to 20 is kept, 31 to 20 is not. For a large
// drop the next day decides: after 21 and 4, a 25 drops the 4 as a dip, while a 20 does not reach
// 21 and so lowers 5, 10, 15 and 21 to 4. In "100 95 40 50" the 95 is first kept, then lowered,
// and counts once.
INSTANTIATE_TEST_SUITE_P(Quedas, Correcao,
    ::testing::Values(
        // At most max(10, 1 % of the value before): kept as it is.
        CasoCorrecao { "dezDePoucos", "20 30 20 25", "20 30 20 25", 1, 10 },
        CasoCorrecao {
            "umPorCento", "5000 5000 4950 4960 4911", "5000 5000 4950 4960 4911", 2, 50 },
        // Larger, and the next day back at or above the day before it: the day is dropped.
        CasoCorrecao { "quedaDeUmDia", "5 10 15 21 4 25", "5 10 15 21 - 25", 1, 17 },
        CasoCorrecao { "voltaAoMesmoValor", "100 200 50 200", "100 200 - 200", 1, 150 },
        // Larger and lasting: every earlier value above it is lowered to it.
        CasoCorrecao { "onzeDePoucos", "20 31 20 25", "20 20 20 25", 1, 11 },
        CasoCorrecao { "maisQueUmPorCento", "5000 4949", "4949 4949", 1, 51 },
        CasoCorrecao { "quinhentosParaQuatrocentos", "500 400", "400 400", 1, 100 },
        CasoCorrecao { "depoisDeUmaCorrecao", "1000 990 980 969", "969 969 969 969", 3, 31 },
        CasoCorrecao {
            "revisaoDeVariosDias", "150 300 451 199 230", "150 199 199 199 230", 2, 252 },
        CasoCorrecao { "quedaQueNaoVoltaDeTudo", "5 10 15 21 4 20", "4 4 4 4 4 20", 4, 17 },
        CasoCorrecao { "duasRevisoes", "10 100 40 50 200 60 70", "10 40 40 50 60 60 70", 2, 140 },
        // The last day read has no next one: its drop lasts.
        CasoCorrecao { "quedaNoUltimoDia", "10 20 30 5", "5 5 5 5", 3, 25 },
        // A day both kept as a correction and lowered counts once.
        CasoCorrecao { "correcaoRebaixada", "100 95 40 50", "40 40 40 50", 2, 60 }),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- Bad files: one message with the line and the reason -------------------------------------

struct CasoRuim {
    const char* nome;
    std::string texto;
    // Starts right after the quoted file name: ": " for an error of the whole file, ", linha N: "
    // or ", linhas N e M: " for one of its rows.
    std::string mensagem;
};

class ArquivoRuim : public ::testing::TestWithParam<CasoRuim> { };

TEST_P(ArquivoRuim, UmaMensagemComALinha)
{
    // The free function mensagem reads the text, while the member of the same name holds the
    // expected ending. A text that is accepted gives an empty string and fails here.
    EXPECT_EQ(mensagem(GetParam().texto), "Dados observados \"casos.csv\"" + GetParam().mensagem);
}

INSTANTIATE_TEST_SUITE_P(Mensagens, ArquivoRuim,
    ::testing::Values(CasoRuim { "vazio", "", ": o arquivo está vazio." },
        CasoRuim { "soCabecalho", "\n\ndata;casos\n\n",
            ", linha 3: o arquivo só tem o cabeçalho, sem casos." },
        CasoRuim { "semCabecalho", "2020-03-01;1\n2020-03-02;3\n",
            ", linha 1: o cabeçalho não tem as colunas de um formato conhecido: dia;casos, "
            "data;casos, o painel do Ministério da Saúde (estado, municipio, data, "
            "casosAcumulado), o arquivo estadual do Ministério da Saúde (estado, data, "
            "casosAcumulados), o caso.csv (date, state, city, confirmed) ou a série por "
            "município (date, state, city, totalCases); a linha não tem nenhuma dessas colunas." },
        CasoRuim { "cabecalhoQuaseCasoCsv", "date,state,city,confirmados\n",
            ", linha 1: o cabeçalho não tem as colunas de um formato conhecido: dia;casos, "
            "data;casos, o painel do Ministério da Saúde (estado, municipio, data, "
            "casosAcumulado), o arquivo estadual do Ministério da Saúde (estado, data, "
            "casosAcumulados), o caso.csv (date, state, city, confirmed) ou a série por "
            "município (date, state, city, totalCases); ao mais próximo, o caso.csv, falta a "
            "coluna confirmed." },
        // The separator is the one that splits the header into the names.
        CasoRuim { "separadorQueNaoSepara", "data;casos\n2020-03-01,1\n",
            ", linha 2: faltam colunas: a linha tem 1 e o cabeçalho pede 2." },
        CasoRuim { "dataMalFormada", "data;casos\n2020-03-01;1\n2020-3-2;3\n",
            ", linha 3: a data \"2020-3-2\" não está na forma AAAA-MM-DD nem DD/MM/AAAA." },
        CasoRuim { "dataQueNaoExiste", "data;casos\n29/02/2020;1\n29/02/2021;3\n",
            ", linha 3: a data \"29/02/2021\" não existe." },
        CasoRuim { "mesTreze", "data;casos\n2020-13-01;1\n",
            ", linha 2: a data \"2020-13-01\" não existe." },
        CasoRuim { "semData", "data;casos\n;1\n", ", linha 2: falta a data." },
        CasoRuim { "diaNegativo", "dia;casos\n-1;1\n",
            ", linha 2: o dia \"-1\" não é um número inteiro a partir de 0." },
        CasoRuim { "fracao", "dia;casos\n0;1\n1;2.5\n",
            ", linha 3: o número de casos \"2.5\" tem fração; deve ser um número inteiro." },
        CasoRuim { "fracaoDeDoisDigitos", "dia;casos\n0;1.00\n",
            ", linha 2: o número de casos \"1.00\" tem fração; deve ser um número inteiro." },
        CasoRuim { "grupoDeQuatro", "dia;casos\n0;1.0000\n",
            ", linha 2: o número de casos \"1.0000\" tem fração; deve ser um número inteiro." },
        CasoRuim { "milharesMalAgrupados", "dia;casos\n0;1.234.56\n",
            ", linha 2: o número de casos \"1.234.56\" não é um número inteiro." },
        CasoRuim { "virgula", "dia;casos\n0;3,0\n",
            ", linha 2: o número de casos \"3,0\" não é um número inteiro." },
        CasoRuim {
            "negativo", "dia;casos\n0;-4\n", ", linha 2: o número de casos \"-4\" é negativo." },
        CasoRuim { "semCasos", "dia;casos\n0;\n", ", linha 2: falta o número de casos." },
        // NA and null are missing values, quoted or not.
        CasoRuim { "casosNA", "dia;casos\n0;1\n1;NA\n", ", linha 3: falta o número de casos." },
        CasoRuim { "dataNull", "data;casos\n\"null\";1\n", ", linha 2: falta a data." },
        CasoRuim { "texto", "dia;casos\n0;muitos\n",
            ", linha 2: o número de casos \"muitos\" não é um número inteiro." },
        CasoRuim { "populacaoMalFormada",
            painel("Sul;RS;Bom Jesus;43;430230;43005;R;2020-03-17;12;12,029;1;1;0;0\n"),
            ", linha 2: o número de habitantes \"12,029\" não é um número inteiro." },
        // Listed newest first: the lines are named in the file's order.
        CasoRuim { "mesmaData", "data;casos\n2020-03-03;5\n2020-03-02;4\n2020-03-03;6\n",
            ", linhas 2 e 4: duas linhas com a mesma data, 2020-03-03." },
        CasoRuim { "mesmoDia", "dia;casos\n0;1\n1;2\n1;2\n",
            ", linhas 3 e 4: duas linhas com o mesmo dia, 1." },
        CasoRuim { "mesmaDataNumLocal",
            caso("2020-03-20,RJ,Niterói,city,15,0,3,True,1,515317,3303302,,\n"
                 "2020-03-20,RJ,Niterói,city,16,0,3,True,1,515317,3303302,,\n"),
            ", linhas 2 e 3: duas linhas de Niterói/RJ com a mesma data, 2020-03-20." },
        CasoRuim { "linhaSemLocal", painel(";;;;;;;2020-03-17;12;1;1;1;0;0\n"),
            ", linha 2: a linha não diz de que local é." },
        // Control characters of the file are written out, not sent to the terminal.
        CasoRuim { "controlesNoNumero", "dia;casos\n0;1\t2\x1b[31m\n",
            ", linha 2: o número de casos \"1<U+0009>2<U+001B>[31m\" não é um número inteiro." },
        // Windows-1252's byte without a sign (0x81) is U+0081, a control character.
        CasoRuim { "controleNoLocal",
            caso("2020-03-20,RJ,Niter\x81i,city,15,0,3,True,1,515317,3303302,,\n"
                 "2020-03-20,RJ,Niter\x81i,city,16,0,3,True,1,515317,3303302,,\n"),
            ", linhas 2 e 3: duas linhas de Niter<U+0081>i/RJ com a mesma data, 2020-03-20." },
        CasoRuim { "byteNulo",
            std::string("dia;casos\n0;1\n1;\0"
                        "2\n",
                19),
            ", linha 3: a linha tem um byte nulo (posição 3)." }),
    [](const auto& info) { return std::string(info.param.nome); });

// A bad row of a place not chosen is only split to find its place: the others are read.
TEST(ArquivoRuim, LinhaIlegivelDeOutroLocal)
{
    const std::string texto
        = painel("Sudeste;SP;Campinas;35;350950;35071;CAMPINAS;2020-03-17;12;1204073;3;1;0;0\n"
                 "Sudeste;SP;Santos;35;354850;35041;BAIXADA;2020-03-32;12;NA;1;1;0;0\n"
                 "Sudeste;SP;Santos;35;354850;35041;BAIXADA;2020-03-18;12;433656;muitos;1;0;0\n"
                 "Sudeste;SP;Guaruja\n");
    const SerieObservada campinas = serieDe(texto, std::string("Campinas"));
    EXPECT_EQ(campinas.pontos, (Pontos { { 0, 3 } }));
    EXPECT_EQ(campinas.habitantes, 1204073);
    EXPECT_EQ(mensagem(texto, std::string("Santos")),
        "Dados observados \"casos.csv\", linha 3: a data \"2020-03-32\" não existe.");
    // The header asks for 11 fields and not 14, because casosAcumulado, the eleventh column, is
    // the last one the reader needs.
    EXPECT_EQ(mensagem(texto, std::string("Guaruja")),
        "Dados observados \"casos.csv\", linha 5: faltam colunas: a linha tem 3 e o cabeçalho "
        "pede 11.");
}

// ---- Files of real kinds, one trait each (tests/data/observados) --------------------------

struct CasoArquivo {
    const char* nome;
    const char* arquivo;
    // Any form a user may type: a name, Nome/UF, an IBGE code or a UF. Unset where the file has no
    // choice to make, or where the lack of one is what is tested.
    std::optional<std::string> local;
    OpcoesDia0 opcoes;
    std::optional<std::string> dia0;
    Pontos pontos;
    std::optional<int> habitantes;
    int correcoes;
    std::string rotulo; // or, for a file refused, its message after the file's name
};

void PrintTo(const CasoArquivo& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class Arquivo : public ::testing::TestWithParam<CasoArquivo> { };

TEST_P(Arquivo, LidoComoOsBoletinsVem)
{
    const CasoArquivo& c = GetParam();
    const std::string caminho = fixtures + "/" + c.arquivo;
    // rfind with position 0 tests only the start of the text. A `rotulo` that starts with "," or
    // ":" is an expected error; an empty one is the label of a file without places and still
    // counts as a success.
    const bool recusado = c.rotulo.rfind(",", 0) == 0 || c.rotulo.rfind(":", 0) == 0;
    try {
        const SerieObservada serie = serieObservada(lerDadosObservados(caminho), c.local, c.opcoes);
        // Reached only when the file was read, so a case that expected an error fails here and
        // shows that error.
        EXPECT_FALSE(recusado) << "esperava o erro: " << c.rotulo;
        EXPECT_EQ(serie.local, c.rotulo);
        EXPECT_EQ(serie.dia0, c.dia0);
        EXPECT_EQ(serie.pontos, c.pontos);
        EXPECT_EQ(serie.habitantes, c.habitantes);
        EXPECT_EQ(serie.correcoes, c.correcoes);
    } catch (const ErroDadosObservados& e) {
        // Prints the message when a file meant to be read is refused, so the cause is seen without
        // running it again.
        EXPECT_TRUE(recusado) << e.what();
        EXPECT_EQ(e.what(), "Dados observados \"" + caminho + "\"" + c.rotulo);
    }
}

// Shared by the city of São Paulo, the state SP and the file with an invalid byte, which carry the
// same three counts. A change here affects all of them.
const Pontos saoPaulo { { 0, 152 }, { 1, 164 }, { 2, 240 } };

// The start and end cut the rows before drops are judged. Recife has 150, 300, 451, 199 and 230:
// read whole, 300 and 451 are lowered to 199, but with the end at 2020-04-03 the drop is not seen
// and there are 0 corrections. In the dip file, an end at day 4 makes the 4 the last value read,
// so 5, 10, 15 and 21 are lowered to 4. An end given as a day number counts the file's days: with
// a minimum of 10, end 3 leaves days 1 to 3 as points 0 to 2.
INSTANTIATE_TEST_SUITE_P(Boletins, Arquivo,
    ::testing::Values(
        // caso.csv of 2020: the population in estimated_population_2019 alone.
        CasoArquivo { "caso12Colunas", "caso-12-colunas.csv", "São Paulo", {}, "2020-03-16",
            saoPaulo, 12252023, 0, "São Paulo/SP" },
        CasoArquivo { "caso12ColunasEstado", "caso-12-colunas.csv", "SP", {}, "2020-03-16",
            saoPaulo, 45919049, 0, "SP" },
        // estimated_population first, estimated_population_2019 where it is missing.
        CasoArquivo { "caso13Colunas", "caso-13-colunas.csv", "São Paulo", {}, "2020-03-16",
            saoPaulo, 12325232, 0, "São Paulo/SP" },
        CasoArquivo { "caso13ColunasSemA2020", "caso-13-colunas.csv", "Guarulhos", {}, "2020-03-17",
            { { 0, 2 }, { 1, 4 } }, 1379182, 0, "Guarulhos/SP" },
        // Written by R: every field quoted, NA and null for missing values.
        CasoArquivo { "aspasComNA", "aspas-na-2021.csv", "Campinas", {}, "2021-03-01",
            { { 0, 50711 }, { 1, 50950 }, { 2, 51260 } }, 1213792, 0, "Campinas/SP" },
        CasoArquivo { "importadosSemPopulacao", "aspas-na-2021.csv", "Importados/Indefinidos", {},
            "2021-03-02", { { 0, 2899 }, { 1, 2912 } }, {}, 0, "Importados/Indefinidos/SP" },
        CasoArquivo { "importadosComNA", "importados-indefinidos.csv", "Sobral", {}, "2020-05-01",
            { { 0, 280 }, { 1, 300 } }, 211000, 0, "Sobral/CE" },
        // A revision before the days read does not matter; within them it lowers earlier days.
        CasoArquivo { "revisaoAntesDoInicio", "revisao-antes-da-janela.csv", {}, dias("2020-04-03"),
            "2020-04-03", { { 0, 199 }, { 1, 230 }, { 2, 260 } }, {}, 0, "" },
        CasoArquivo { "revisaoDesdeOPrimeiroDia", "revisao-antes-da-janela.csv", {}, {},
            "2020-04-01", { { 0, 120 }, { 1, 199 }, { 2, 199 }, { 3, 230 }, { 4, 260 } }, {}, 1,
            "" },
        CasoArquivo { "revisaoNaJanela", "revisao-na-janela.csv", "Recife", {}, "2020-04-01",
            { { 0, 150 }, { 1, 199 }, { 2, 199 }, { 3, 199 }, { 4, 230 } }, 1653461, 2,
            "Recife/PE" },
        CasoArquivo { "revisaoDepoisDoFim", "revisao-na-janela.csv", "Recife",
            dias({}, 1, "2020-04-03"), "2020-04-01", { { 0, 150 }, { 1, 300 }, { 2, 451 } },
            1653461, 0, "Recife/PE" },
        CasoArquivo { "revisaoDeVinteEUmParaQuatro", "revisao-na-janela.csv", "Olinda", {},
            "2020-04-01", { { 0, 3 }, { 1, 4 }, { 2, 4 }, { 3, 6 } }, 393115, 1, "Olinda/PE" },
        // A dip is dropped as a missing day.
        CasoArquivo { "quedaDeUmDia", "queda-de-um-dia.csv", {}, {}, {},
            { { 0, 5 }, { 1, 10 }, { 2, 15 }, { 3, 21 }, { 5, 25 } }, {}, 1, "" },
        // The end as a day number of the file; a drop on the last day read lasts.
        CasoArquivo { "fimPeloDia", "queda-de-um-dia.csv", {}, dias({}, 1, "3"), {},
            { { 0, 5 }, { 1, 10 }, { 2, 15 }, { 3, 21 } }, {}, 0, "" },
        CasoArquivo { "quedaNoUltimoDiaLido", "queda-de-um-dia.csv", {}, dias({}, 1, "4"), {},
            { { 0, 4 }, { 1, 4 }, { 2, 4 }, { 3, 4 }, { 4, 4 } }, {}, 4, "" },
        CasoArquivo { "fimPeloDiaDepoisDoDia0", "queda-de-um-dia.csv", {}, dias({}, 10, "3"), {},
            { { 0, 10 }, { 1, 15 }, { 2, 21 } }, {}, 0, "" },
        // The Ministry's state file: CRLF and DD/MM/AAAA.
        CasoArquivo { "ministerioEstados", "ministerio-estados.csv", "pe", {}, "2020-03-16",
            { { 0, 2 }, { 1, 7 }, { 3, 16 } }, {}, 0, "PE" },
        CasoArquivo { "ministerioEstadosSemLocal", "ministerio-estados.csv", {}, {}, {}, {}, {}, 0,
            ": o arquivo tem 2 locais; escolha um: PE, PB." },
        // The city time series: "São Paulo/SP", the state's total as the city TOTAL.
        CasoArquivo { "serieMunicipios", "serie-municipios.csv", "São Paulo/SP", {}, "2020-03-16",
            { { 0, 136 }, { 1, 145 } }, {}, 0, "São Paulo/SP" },
        CasoArquivo { "serieMunicipiosPeloCodigo", "serie-municipios.csv", "3550308", {},
            "2020-03-16", { { 0, 136 }, { 1, 145 } }, {}, 0, "São Paulo/SP" },
        CasoArquivo { "serieMunicipiosSemUf", "serie-municipios.csv", "campinas", {}, "2020-03-17",
            { { 0, 1 } }, {}, 0, "Campinas/SP" },
        CasoArquivo { "serieMunicipiosTotalDoEstado", "serie-municipios.csv", "SP", {},
            "2020-03-16", { { 0, 152 }, { 1, 164 } }, {}, 0, "SP" },
        CasoArquivo { "serieMunicipiosTotalDoPais", "serie-municipios.csv", "Brazil", {},
            "2020-03-16", { { 0, 234 }, { 1, 291 } }, {}, 0, "Brazil" },
        // Saved by a Windows spreadsheet: Windows-1252 and CRLF; ’ is found by '.
        CasoArquivo { "windows1252", "windows-1252.csv", "olho d'agua das flores", {}, "2020-04-02",
            { { 0, 1 }, { 1, 3 } }, 21166, 0, "Olho d’Água das Flores/AL" },
        CasoArquivo { "windows1252Acentos", "windows-1252.csv", "MACEIO", {}, "2020-04-01",
            { { 0, 20 }, { 1, 26 }, { 2, 31 } }, 1018948, 0, "Maceió/AL" },
        // One byte that is not UTF-8 makes the whole file Windows-1252: the rows of São Paulo
        // before and after it stay one place, under one name.
        CasoArquivo { "byteInvalido", "byte-invalido.csv", "3550308", {}, "2020-03-16", saoPaulo,
            12325232, 0, "SÃ£o Paulo/SP" },
        CasoArquivo { "byteInvalidoNaSuaLinha", "byte-invalido.csv", "santo andre", {},
            "2020-03-17", { { 0, 3 } }, 721368, 0, "Santo André/SP" },
        // A file ending in NUL bytes: the line named, the message whole.
        CasoArquivo { "byteNulo", "byte-nulo.csv", {}, {}, {}, {}, {}, 0,
            ", linha 5: a linha tem um byte nulo (posição 1)." },
        CasoArquivo { "cabecalhoDesconhecido", "cabecalho-desconhecido.csv", {}, {}, {}, {}, {}, 0,
            ", linha 1: o cabeçalho não tem as colunas de um formato conhecido: dia;casos, "
            "data;casos, o painel do Ministério da Saúde (estado, municipio, data, "
            "casosAcumulado), o arquivo estadual do Ministério da Saúde (estado, data, "
            "casosAcumulados), o caso.csv (date, state, city, confirmed) ou a série por "
            "município (date, state, city, totalCases); ao mais próximo, dia;casos, falta a "
            "coluna casos." }),
    [](const auto& info) { return std::string(info.param.nome); });

// The real first-wave extracts of Fortaleza and Ceará.
TEST(Arquivo, FortalezaECeara)
{
    const DadosObservados caso = lerDadosObservados(fixtures + "/fortaleza-ceara-2020.csv");
    // Exactly the city and its state. The check stops the test early if one name in the file were
    // split into two places.
    ASSERT_EQ(caso.locais.size(), 2u);
    const SerieObservada fortaleza = serieObservada(caso, std::string("Fortaleza"));
    EXPECT_EQ(fortaleza.dia0, "2020-03-16");
    EXPECT_EQ(fortaleza.habitantes, 2669342);
    EXPECT_EQ(fortaleza.correcoes, 0);
    // 2020-03-16 to 2020-04-27 without 2020-03-19.
    ASSERT_EQ(fortaleza.pontos.size(), 42u);
    // Positions 2 and 3 hold days 2 and 4: day 3 is the missing 2020-03-19. From here on, a
    // point's index is one less than its day, so 42 points end at day 42.
    EXPECT_EQ(fortaleza.pontos[2], std::make_pair(2, 17.0));
    EXPECT_EQ(fortaleza.pontos[3], std::make_pair(4, 63.0));
    EXPECT_EQ(fortaleza.pontos.back(), std::make_pair(42, 5326.0));

    const SerieObservada ceara = serieObservada(caso, std::string("CE"));
    EXPECT_EQ(ceara.habitantes, 9132078);
    // The state has a row on each date, so 43 points run from day 0 to day 42 without a gap.
    ASSERT_EQ(ceara.pontos.size(), 43u);
    EXPECT_EQ(ceara.pontos.front(), std::make_pair(0, 9.0));
    EXPECT_EQ(ceara.pontos.back(), std::make_pair(42, 6783.0));

    const DadosObservados ministerio = lerDadosObservados(fixtures + "/ceara-ministerio-2020.csv");
    // This file has a single state, so no place has to be named.
    const SerieObservada estado = serieObservada(ministerio, std::nullopt);
    EXPECT_EQ(estado.local, "CE");
    EXPECT_EQ(estado.dia0, "2020-03-17");
    // The Ministry's state layout has no population column, so the value has to stay unset and not
    // become 0.
    EXPECT_FALSE(estado.habitantes);
    EXPECT_EQ(estado.correcoes, 0);
    ASSERT_EQ(estado.pontos.size(), 34u);
    EXPECT_EQ(estado.pontos.front(), std::make_pair(0, 5.0));
    EXPECT_EQ(estado.pontos.back(), std::make_pair(33, 3252.0));

    // The end may be written DD/MM/AAAA. From day 0 on 2020-03-17 to 2020-03-31 there are 15 days,
    // the last of them day 14.
    const SerieObservada marco
        = serieObservada(ministerio, std::nullopt, dias({}, 1, "31/03/2020"));
    ASSERT_EQ(marco.pontos.size(), 15u);
    EXPECT_EQ(marco.pontos.back(), std::make_pair(14, 390.0));
}

// ---- A series of the engine written in each layout and read back -------------------------

// The day of a series from 2020-03-10, as AAAA-MM-DD or DD/MM/AAAA (March, April, May).
std::string dataDoDia(int dia, bool brasileira)
{
    // Day 0 is 10 March. Full months are taken off in turn: day 22 gives 32, which passes March's
    // 31, leaving 1 and month 4, so 2020-04-01. Days 0 to 82 stay within the three months listed.
    int mes = 3;
    int dm = 10 + dia;
    for (const int comprimento : { 31, 30, 31 }) {
        if (dm <= comprimento)
            break;
        dm -= comprimento;
        ++mes;
    }
    return brasileira ? fmt::format("{:02}/{:02}/2020", dm, mes)
                      : fmt::format("2020-{:02}-{:02}", mes, dm);
}

// The writers are plain functions, so a case carries no state and a new layout needs one function
// and one row in the table.
struct CasoIdaEVolta {
    const char* nome;
    // The file of the series, with another place beside it where the layout has places.
    std::string (*escrever)(const Pontos&);
    // The place to read back. It is unset only for the two-column layout, which has no places.
    std::optional<std::string> local;
    // Tells whether the layout writes dates. With them, day 0 has to come back as 2020-03-10; with
    // day numbers there is no date.
    bool comDatas;
};

std::string emDias(const Pontos& serie)
{
    // Days are written from 3 on, so the points match only if the reader counts from day 0 and not
    // by the file's numbers. Cases are written without decimals, because the reader refuses a
    // fraction.
    std::string texto = "dia;casos\n";
    for (const auto& [dia, casos] : serie)
        texto += fmt::format("{};{:.0f}\n", dia + 3, casos);
    return texto;
}

std::string emMinisterioEstados(const Pontos& serie)
{
    // RJ has a row after each of SP's, with day + 1 cases, so rows mixed between states would
    // change the points. It also covers CRLF line ends and DD/MM/AAAA dates.
    std::string texto = "regiao;estado;data;casosNovos;casosAcumulados;obitosNovos;"
                        "obitosAcumulados\r\n";
    for (const auto& [dia, casos] : serie)
        texto += fmt::format("Sudeste;SP;{};0;{:.0f};0;0\r\nSudeste;RJ;{};0;{};0;0\r\n",
            dataDoDia(dia, true), casos, dataDoDia(dia, true), dia + 1);
    return texto;
}

std::string emCasoCsv(const Pontos& serie)
{
    std::string texto = casoCabecalho;
    // Walks the series backwards, as caso.csv lists the newest row first, so the reader has to
    // sort by date. The second place has NA for its population and code, which must not stop
    // Campinas from being read.
    for (auto p = serie.rbegin(); p != serie.rend(); ++p)
        texto += fmt::format("{0},SP,Campinas,city,{1:.0f},0,1,False,1204073,1213792,3509502,,\n"
                             "{0},SP,Importados/Indefinidos,city,{2},0,1,False,NA,NA,NA,NA,NA\n",
            dataDoDia(p->first, false), p->second, p->first);
    return texto;
}

std::string emSerieMunicipios(const Pontos& serie)
{
    // The byte order mark is a literal of its own: joined to "date", the escape \xBF would take
    // the d and a that follow as hex digits.
    std::string texto = "\xEF\xBB\xBF"
                        "date,country,state,city,ibgeID,newCases,totalCases\r\n";
    // The TOTAL row of the state carries three times the city's cases, so taking it for Campinas
    // would show at once in the points.
    for (const auto& [dia, casos] : serie)
        texto += fmt::format("{0},Brazil,SP,Campinas/SP,3509502,0,{1:.0f}\r\n"
                             "{0},Brazil,SP,TOTAL,35,0,{2:.0f}\r\n",
            dataDoDia(dia, false), casos, casos * 3);
    return texto;
}

void PrintTo(const CasoIdaEVolta& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

// One fixture for the four layouts. The series is built again in each test from the same
// parameters, so a failure points to the layout and not to the data.
class SerieIdaEVolta : public ::testing::TestWithParam<CasoIdaEVolta> { };

TEST_P(SerieIdaEVolta, OsMesmosPontos)
{
    ParametrosExecucao cidade;
    cidade.habitantes = 1204073;
    cidade.confirmados = 30;
    cidade.recuperados = 0;
    cidade.indiceReproducaoBasal = 2.6;
    // The round trip needs whole counts that never fall, with the first one at least 1 on day 0.
    // Otherwise the reader would move day 0 or report corrections, and the comparison below would
    // fail. Parameters that break this break the test without any change in the reader.
    const Pontos serie = serieSintetica(cidade, 50, 23);
    const CasoIdaEVolta& c = GetParam();
    const SerieObservada lida
        = serieObservada(lerTextoObservado(c.escrever(serie), "sinteticos.csv"), c.local);
    // Compares days and values exactly. The counts are whole numbers held in doubles, so no
    // tolerance is needed.
    EXPECT_EQ(lida.pontos, serie);
    EXPECT_EQ(lida.correcoes, 0);
    EXPECT_EQ(lida.dia0, c.comDatas ? std::optional<std::string>("2020-03-10") : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Formatos, SerieIdaEVolta,
    ::testing::Values(CasoIdaEVolta { "dias", emDias, {}, false },
        CasoIdaEVolta { "ministerioEstados", emMinisterioEstados, "SP", true },
        CasoIdaEVolta { "casoCsv", emCasoCsv, "Campinas", true },
        CasoIdaEVolta { "serieMunicipios", emSerieMunicipios, "Campinas/SP", true }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(NomeComparavel, SemCaixaNemAcento)
{
    // The curly apostrophe becomes a plain one, so a name typed on a common keyboard finds the
    // spelling in the file.
    EXPECT_EQ(nomeComparavel("Olho d’Água das Flores"), "olho d'agua das flores");
    EXPECT_EQ(nomeComparavel("‘Ita’"), "'ita'");
    // Outer spaces go and inner ones stay, which is what lets "  SAO PAULO " find São Paulo/SP.
    EXPECT_EQ(nomeComparavel(" São João do Piauí "), "sao joao do piaui");
    EXPECT_EQ(nomeComparavel("AÇAILÂNDIA"), "acailandia");
    EXPECT_EQ(nomeComparavel("Itaú de Minas"), nomeComparavel("ITAU DE MINAS"));
    // Dropping accents must not drop letters: these become "itau" and "itu", and two different
    // cities must not be taken for one.
    EXPECT_NE(nomeComparavel("Itaú"), nomeComparavel("Itu"));
}

// ---- The population's column ---------------------------------------------------------------

struct CasoColuna {
    const char* nome;
    std::string arquivo;
    std::string local;
    // The header name of the column that gave the population, or empty when none did.
    std::string coluna;
};

class ColunaPopulacao : public ::testing::TestWithParam<CasoColuna> { };

TEST_P(ColunaPopulacao, ADaLinhaQueDeuAPopulacao)
{
    const CasoColuna& c = GetParam();
    // The place is passed twice: the reading uses it to decide which rows to keep, and
    // serieObservada to pick the series. Without the first, the file would have to be read again.
    const SerieObservada serie = serieObservada(lerDadosObservados(c.arquivo, c.local), c.local);
    EXPECT_EQ(serie.colunaPopulacao, c.coluna);
    // Ties the two results together: a column is named exactly when there is a population.
    EXPECT_EQ(serie.habitantes.has_value(), !c.coluna.empty());
}

// The last two cases both expect an empty name for different reasons: one layout has population
// columns but no value for the place, the other has no such column. For Guarulhos the column is
// decided by the row used, not by the header alone, as both columns exist in that file.
INSTANTIATE_TEST_SUITE_P(Leiautes, ColunaPopulacao,
    ::testing::Values(CasoColuna { "caso12", fixtures + "/caso-12-colunas.csv", "São Paulo",
                          "estimated_population_2019" },
        CasoColuna {
            "caso13", fixtures + "/caso-13-colunas.csv", "São Paulo", "estimated_population" },
        // The newest row gives only the older estimate.
        CasoColuna { "caso13SemA2020", fixtures + "/caso-13-colunas.csv", "Guarulhos",
            "estimated_population_2019" },
        CasoColuna {
            "painel", exemplos + "/observados-painel.csv", "Campinas", "populacaoTCU2019" },
        CasoColuna {
            "semValor", fixtures + "/importados-indefinidos.csv", "Importados/Indefinidos", "" },
        CasoColuna { "semColuna", fixtures + "/ministerio-estados.csv", "PE", "" }),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- Encodings -------------------------------------------------------------------------------

// Every byte past ASCII as glibc's own Windows-1252 converter reads it; the five it refuses are
// the code points of their value.
TEST(Codificacao, Windows1252ComoOIconv)
{
    const iconv_t conversor = ::iconv_open("UTF-8", "WINDOWS-1252");
    if (conversor == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "o iconv não tem Windows-1252";
    int recusados = 0;
    // Counts in an int, because a char could not pass 0xFF and end the loop.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char entrada[1] = { static_cast<char>(byte) };
        char saida[8] = {};
        char* de = entrada;
        char* para = saida;
        // iconv moves the pointers and lowers these counts, so they are set again for each byte.
        // Eight bytes of output are ample: a Windows-1252 character takes at most three in UTF-8.
        std::size_t restam = 1, cabem = sizeof saida;
        const std::string nosso = windows1252ParaUtf8(std::string_view(entrada, 1));
        if (::iconv(conversor, &de, &restam, &para, &cabem) == static_cast<std::size_t>(-1)) {
            ++recusados;
            // A refused byte keeps its value as a code point. Those from U+0080 to U+00BF are
            // written in UTF-8 as 0xC2 followed by the same byte, so 0x81 becomes C2 81.
            EXPECT_EQ(nosso, std::string({ '\xC2', static_cast<char>(byte) })) << byte;
        } else {
            // iconv leaves `para` just past the last byte written, so the range holds the
            // converted text and none of the zeros after it.
            EXPECT_EQ(nosso, std::string(saida, para)) << byte;
        }
    }
    ::iconv_close(conversor);
    // Keeps the refused branch honest: if iconv accepted or refused a different number of bytes,
    // the loop would compare other things without a sign.
    EXPECT_EQ(recusados, 5);
    EXPECT_EQ(windows1252ParaUtf8("d\x92\xC1gua"), "d’Água");
}

TEST(Codificacao, ControlesEscritos)
{
    // The length 9 is given because the text has a NUL inside, and ç takes two bytes. The literal
    // is split after \x01 so that the b is not read as a hex digit. C2 85 is one character,
    // U+0085, so it is written once and not byte by byte.
    EXPECT_EQ(controlesEscapados(std::string("a\x01"
                                             "b\x7F\xC2\x85\0ç",
                  9)),
        "a<U+0001>b<U+007F><U+0085><U+0000>ç");
    // U+00A0 and past it are not control characters; bytes that are not UTF-8 pass.
    EXPECT_EQ(controlesEscapados("\xC2\xA0\xE2\x80\x99\xFF"), "\xC2\xA0\xE2\x80\x99\xFF");
}

// ---- How the bytes come: files, FIFOs, standard input; what is kept ------------------------

// A file written for one test, removed after it.
class ArquivoTemporario {
public:
    // mkstemp creates the file and writes its name over the X's, so the name must be in a writable
    // array. Its descriptor is closed because the bytes go through a stream opened by name.
    explicit ArquivoTemporario(const std::string& bytes)
    {
        char modelo[] = "/tmp/vastrel-observados-XXXXXX";
        const int descritor = ::mkstemp(modelo);
        if (descritor < 0)
            throw std::runtime_error("mkstemp falhou");
        ::close(descritor);
        _caminho = modelo;
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the constructor returns.
        std::ofstream(_caminho, std::ios::binary) << bytes;
    }
    // The object must outlive each reading of its path, including a second reading for another
    // place.
    ~ArquivoTemporario() { std::filesystem::remove(_caminho); }
    const std::string& caminho() const { return _caminho; }

private:
    std::string _caminho;
};

std::string bytesDe(const std::string& arquivo)
{
    // Binary mode, so that CRLF, NUL and invalid bytes reach the test as they are in the file.
    std::ifstream entrada(arquivo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(entrada), {});
}

std::string erroAoLer(const std::string& arquivo, int* linha = nullptr)
{
    // Gives an empty string when the file is read without error. `linha` is written only on an
    // error, so a caller sets its own starting value.
    try {
        lerDadosObservados(arquivo);
    } catch (const ErroDadosObservados& e) {
        if (linha)
            *linha = e.linha();
        return e.what();
    }
    return {};
}

// A line of up to 1 MiB is read; one byte more is refused with its line, and a device that
// never ends a line stops there.
TEST(EntradaObservada, LinhaLongaDemais)
{
    // Fills the row with spaces to exactly 2^20 bytes, the line end not counted. The spaces after
    // the 2 must be trimmed for the row to be read as day 1 with 2 cases.
    std::string linha = "1;2";
    linha.resize(std::size_t(1) << 20, ' ');
    const ArquivoTemporario noLimite("dia;casos\n0;1\n" + linha + "\n");
    EXPECT_EQ(serieObservada(lerDadosObservados(noLimite.caminho()), std::nullopt).pontos,
        (Pontos { { 0, 1 }, { 1, 2 } }));
    const ArquivoTemporario longo("dia;casos\n0;1\n" + linha + " \n2;3\n");
    int numero = 0;
    EXPECT_EQ(erroAoLer(longo.caminho(), &numero),
        "Dados observados \"" + longo.caminho() + "\", linha 3 longa demais (mais de 1 MiB).");
    EXPECT_EQ(numero, 3);
    // The device gives NUL bytes without end and no line break. The limit has to act while the
    // line is being gathered, or the read would not finish; it also comes before the check for NUL
    // bytes.
    EXPECT_EQ(erroAoLer("/dev/zero"),
        "Dados observados \"/dev/zero\", linha 1 longa demais (mais de 1 MiB).");
}

enum class Canal { Fifo, EntradaPadrao };

class PorCanal : public ::testing::TestWithParam<Canal> { };

// A file through a FIFO or standard input, read once for the place asked: its rows are kept,
// the places listed, the encoding decided on the whole of it; another place's rows cannot be
// read again.
TEST_P(PorCanal, LidoUmaVezParaOLocalPedido)
{
    const std::string bytes = bytesDe(fixtures + "/windows-1252.csv");
    // The process number in the folder's name keeps test programs running at the same time apart.
    // Within one program, the folder is removed before the next case makes it again.
    std::filesystem::path pasta
        = std::filesystem::temp_directory_path() / fmt::format("vastrel-canal-{}", ::getpid());
    std::filesystem::create_directory(pasta);
    const std::string fifo = (pasta / "canal").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int pontas[2] = { -1, -1 };
    int entradaGuardada = -1;
    // Puts a pipe in the place of standard input and keeps a copy of the real one to restore
    // later. The read end is closed after the copy, since descriptor 0 now holds it.
    if (GetParam() == Canal::EntradaPadrao) {
        ASSERT_EQ(::pipe(pontas), 0);
        entradaGuardada = ::dup(STDIN_FILENO);
        ::dup2(pontas[0], STDIN_FILENO);
        ::close(pontas[0]);
    }
    // Writing needs its own thread: opening a FIFO waits for the other end, so a single thread
    // would block for good. The write end must also be closed, by the stream's destructor or by
    // close, because the reader sees the end of input only then. The "!" before write uses its
    // result, which a cast to void alone may not do for the compiler's warning.
    std::thread escritor([&] {
        if (GetParam() == Canal::Fifo) {
            std::ofstream(fifo, std::ios::binary) << bytes;
            return;
        }
        (void)!::write(pontas[1], bytes.data(), bytes.size());
        ::close(pontas[1]);
    });
    // "-" is the name that stands for standard input, and it is also the name expected in the
    // error below.
    const std::string arquivo = GetParam() == Canal::Fifo ? fifo : "-";
    // The place has to be named at this point, since the input passes only once. It is typed with
    // a plain apostrophe while the file has a curly one in Windows-1252, so the match depends on
    // the encoding being settled first.
    DadosObservados dados = lerDadosObservados(arquivo, std::string("Olho d'Água das Flores"));
    escritor.join();
    // Gives the process its real standard input back, so the later tests are not left reading from
    // an empty pipe. Skipped for the FIFO, where nothing was replaced.
    if (entradaGuardada >= 0) {
        ::dup2(entradaGuardada, STDIN_FILENO);
        ::close(entradaGuardada);
    }
    std::filesystem::remove_all(pasta);

    // Both places are listed although the rows of only one were kept.
    ASSERT_EQ(dados.locais.size(), 2u);
    EXPECT_EQ(dados.locais[0].rotulo, "Maceió/AL");
    // The same place asked with a curly apostrophe reaches the rows already in memory, with no
    // second reading.
    const SerieObservada serie = serieObservada(dados, std::string("olho d’agua das flores"));
    EXPECT_EQ(serie.pontos, (Pontos { { 0, 1 }, { 1, 3 } }));
    EXPECT_EQ(serie.local, "Olho d’Água das Flores/AL");
    try {
        // Place 0 is Maceió/AL, whose rows were let go. Loading them needs the input again, which
        // a FIFO or pipe cannot give, so the call must fail clearly and not return an empty place.
        guardarLinhasDoLocal(dados, 0);
        ADD_FAILURE() << "a entrada foi lida de novo";
    } catch (const ErroDadosObservados& e) {
        EXPECT_EQ(e.what(),
            "Dados observados \"" + arquivo
                + "\": as linhas de Maceió/AL não foram guardadas, e a entrada não pode ser lida "
                  "de novo.");
    }
}

INSTANTIATE_TEST_SUITE_P(Canais, PorCanal, ::testing::Values(Canal::Fifo, Canal::EntradaPadrao),
    [](const auto& info) { return info.param == Canal::Fifo ? "fifo" : "entradaPadrao"; });

// A file read for one place keeps that place's rows and no other's; a regular file is read again
// for another place, with the same result as a reading that kept every row.
TEST(EntradaObservada, GuardaSoAsLinhasDoLocalPedido)
{
    const std::string arquivo = exemplos + "/observados-painel.csv";
    DadosObservados dados = lerDadosObservados(arquivo, std::string("Campinas"));
    ASSERT_EQ(dados.locais.size(), 6u);
    // Only index 3, Campinas/SP, is marked. The flags, the rows and the list of places have the
    // same order.
    EXPECT_EQ(dados.guardadas, (std::vector<bool> { false, false, false, true, false, false }));
    EXPECT_TRUE(dados.linhas[0].empty());
    EXPECT_EQ(dados.linhas[3].size(), 5u);
    // Without a place, the first place's rows.
    EXPECT_EQ(lerDadosObservados(arquivo).guardadas,
        (std::vector<bool> { true, false, false, false, false, false }));

    // Text handed over in memory keeps the rows of every place, so it serves as the reference. The
    // file's name is passed only as a label.
    const DadosObservados todos = lerTextoObservado(bytesDe(arquivo), arquivo);
    for (const char* local : { "SP", "São Paulo/SP", "Bom Jesus/RS" }) {
        // None of these three places had its rows kept, so each call has to go back to the file.
        const SerieObservada relida = serieObservada(dados, std::string(local));
        const SerieObservada inteira = serieObservada(todos, std::string(local));
        EXPECT_EQ(relida.pontos, inteira.pontos) << local;
        EXPECT_EQ(relida.habitantes, inteira.habitantes) << local;
        // Without this, two empty series would be equal and the comparison above would prove
        // nothing.
        EXPECT_FALSE(relida.pontos.empty()) << local;
    }
    // Loads the rows of SP, index 1, into `dados` itself and marks them as kept; this works
    // because a regular file can be opened again.
    guardarLinhasDoLocal(dados, 1);
    EXPECT_TRUE(dados.guardadas[1]);
    EXPECT_EQ(dados.linhas[1].size(), todos.linhas[1].size());
}

} // namespace
