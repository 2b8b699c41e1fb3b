/*
 * Writes named sets of simulation parameters as scenario JSON and reads them back, checking both
 * the bytes written and the values read. textoArquivoCenario and lerTextoCenario are the two
 * directions under test; the disk tests reach them through salvarArquivoCenario and
 * lerArquivoCenario in a temporary folder, and on the sample files. Most refused documents are
 * made by writing a valid one, changing its JSON and reading the result, so a refusal can be put
 * down to that change. The expected messages are whole sentences compared exactly, which makes
 * their wording part of the contract. The refusal test ArquivoRecusado is written once and
 * instantiated three times, for the general table, for phases and for dates.
 */
#include "apoiocomum.h"
#include "arquivocenario.h"
#include "leitura.h"
#include "parametrocenario.h"
#include "parametrosjson.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Expected percentages are made from decimal text by the program's own parser, not by arithmetic
// on a double, because the tests compare doubles with exact equality. The result is dereferenced
// unchecked, so the text must be one that lerDecimal accepts.
double percentual(const char* texto)
{
    return *lerDecimal(texto, 2);
}

// Starts from the default parameters, so a case states just the fields it changes and follows the
// defaults in the rest. The generic lambdas with auto& passed to it work because std::function
// fixes their argument type.
ParametrosExecucao com(std::function<void(ParametrosExecucao&)> mudar)
{
    ParametrosExecucao p;
    mudar(p);
    return p;
}

// ---- Round trip: what is written reads back as the same snapshot ---------------------------

struct CasoIdaVolta {
    // Becomes the last part of the test's name, so it must be unique in its suite and hold just
    // letters, digits and underscores, as GoogleTest requires.
    const char* nome;
    // One entry exercises the single scenario form of the file, two or more the set form.
    std::vector<CenarioNomeado> cenarios;
};

class IdaEVolta : public ::testing::TestWithParam<CasoIdaVolta> { };

// Goes from values to text, back to values, and to text again. The second writing catches a loss
// that comparing the parameters might not show, such as a different layout or order.
TEST_P(IdaEVolta, LeOQueGravou)
{
    const auto& cenarios = GetParam().cenarios;
    const std::string texto = textoArquivoCenario(cenarios);
    ASSERT_EQ(texto.back(), '\n');
    const ArquivoCenario lido = lerTextoCenario(texto, "ida.vastrel");
    // Whether a file is a set follows from the number of scenarios given to the writer: one gives
    // the simple form, three give a set.
    EXPECT_EQ(lido.conjunto, cenarios.size() > 1);
    // Has to be an ASSERT: the loop below indexes the scenarios read by the positions of those
    // written, and would run past the end if fewer came back.
    ASSERT_EQ(lido.cenarios.size(), cenarios.size());
    for (std::size_t k = 0; k < cenarios.size(); ++k) {
        EXPECT_EQ(lido.cenarios[k].nome, cenarios[k].nome);
        EXPECT_EQ(lido.cenarios[k].parametros, cenarios[k].parametros) << "cenário " << k;
    }
    // Written again, the same bytes.
    EXPECT_EQ(textoArquivoCenario(lido.cenarios), texto);
}

// The values are picked for what can go wrong between text and double. Decimals such as 0.1, 33.3,
// 3.05 and 7.1 have no exact binary form, so they come back equal only if writer and reader agree
// on the rounding. The name with a dash and accents takes non-ASCII text through the same path.
INSTANTIATE_TEST_SUITE_P(Cenarios, IdaEVolta,
    ::testing::Values(CasoIdaVolta { "padrao", { { "Padrão", ParametrosExecucao {} } } },
        CasoIdaVolta {
            "percentuais", { { "Circulação 1.2 e controle 0.1", com([](ParametrosExecucao& p) {
                                  p.circulacao = percentual("1.2");
                                  p.controle = percentual("0.1");
                              }) } } },
        CasoIdaVolta { "conjunto",
            { { "A", com([](ParametrosExecucao& p) {
                   p.circulacao = percentual("99.9");
                   p.controle = percentual("33.3");
                   p.indiceReproducaoBasal = 3.05;
                   p.tInfeccao = 7.1;
               }) },
                { "B — ação", com([](ParametrosExecucao& p) {
                     // The widest whole numbers a file takes, eight digits here and four for dias.
                     // The zeros further down check that a zero is written and read as a value,
                     // not dropped as if it were absent.
                     p.habitantes = 99999999;
                     p.confirmados = 1000;
                     // Kept below confirmados, since the reader refuses a scenario with more
                     // recovered than confirmed cases.
                     p.recuperados = 999;
                     p.dias = 9999;
                     p.controle = 0.0;
                     p.inicioControle = 999;
                     p.deltaT = 0;
                 }) },
                { "C", com([](ParametrosExecucao& p) {
                     p.circulacao = percentual("0.1");
                     p.controle = percentual("100");
                 }) } } }),
    [](const auto& info) { return info.param.nome; });

TEST(ArquivoCenarioTexto, UmCenarioNaFormaSimplesComOsDezNaOrdemDoPainel)
{
    const std::string texto = textoArquivoCenario({ { "Padrão", ParametrosExecucao {} } });
    // Pins the layout byte for byte: key order, two-space indentation, the final newline, and the
    // real numbers with a decimal place (100.0) beside bare integers (80). It also pins the
    // defaults of ParametrosExecucao, so changing one of them means changing this text too.
    EXPECT_EQ(texto,
        "{\n"
        "  \"formato\": \"vastrel-cenario\",\n"
        "  \"versao\": 1,\n"
        "  \"nome\": \"Padrão\",\n"
        "  \"parametros\": {\n"
        "    \"habitantes\": 211000,\n"
        "    \"confirmados\": 20,\n"
        "    \"r0\": 2.25,\n"
        "    \"tempo-infeccao\": 5.5,\n"
        "    \"recuperados\": 12,\n"
        "    \"circulacao\": 100.0,\n"
        "    \"dias\": 80,\n"
        "    \"controle\": 1.2,\n"
        "    \"inicio-controle\": 28,\n"
        "    \"efetivacao\": 5\n"
        "  }\n"
        "}\n");
}

// A comma locale changes no number written or read.
TEST(ArquivoCenarioTexto, MesmosBytesEValoresEmLocalComVirgula)
{
    // The fractions matter: a number formatted through the C locale would come out as 33,3 or 6,5
    // under a comma locale, while whole numbers would hide the difference.
    const std::vector<CenarioNomeado> cenarios { { "A", com([](auto& p) {
                                                      p.controle = percentual("33.3");
                                                      p.tInfeccao = 6.5;
                                                  }) },
        { "B", {} } };
    const std::string antes = textoArquivoCenario(cenarios);
    // setlocale returns null and leaves the locale as it was when this one is not installed, so
    // skipping here has nothing to restore.
    if (!std::setlocale(LC_ALL, "pt_BR.UTF-8"))
        GTEST_SKIP() << "pt_BR.UTF-8 locale not available";
    const std::string depois = textoArquivoCenario(cenarios);
    // Reads under the comma locale the text written before the switch, so reading is tested apart
    // from writing.
    const ArquivoCenario lido = lerTextoCenario(antes, "x.vastrel");
    // Restored before the checks, because the locale belongs to the whole process and a failed
    // ASSERT returns at once, which would leave the comma locale to the tests that follow.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(depois, antes);
    ASSERT_EQ(lido.cenarios.size(), 2u);
    EXPECT_EQ(lido.cenarios[0].parametros, cenarios[0].parametros);
}

TEST(ArquivoCenarioTexto, VariosCenariosFormamUmConjuntoNaOrdemDada)
{
    // "B" is given before "A" so that a writer which sorted the scenarios by name would be caught.
    const Json documento = Json::parse(textoArquivoCenario(
        { { "B", ParametrosExecucao {} }, { "A", com([](auto& p) { p.dias = 10; }) } }));
    EXPECT_FALSE(documento.contains("parametros"));
    ASSERT_EQ(documento["cenarios"].size(), 2u);
    EXPECT_EQ(documento["cenarios"][0]["nome"], "B");
    EXPECT_EQ(documento["cenarios"][1]["parametros"]["dias"], 10);
}

TEST(ArquivoCenarioTexto, NomesRepetidosOuVaziosNaoSeGravam)
{
    // The writer refuses what the reader would refuse: a repeated name, an empty one, one of
    // spaces alone even beside a valid scenario, and an empty list. It reports them as
    // std::invalid_argument, an error of the caller, where reading reports ErroCenario.
    EXPECT_THROW(textoArquivoCenario({ { "A", {} }, { "A", {} } }), std::invalid_argument);
    EXPECT_THROW(textoArquivoCenario({ { "", {} } }), std::invalid_argument);
    EXPECT_THROW(textoArquivoCenario({ { "  ", {} }, { "B", {} } }), std::invalid_argument);
    EXPECT_THROW(textoArquivoCenario({}), std::invalid_argument);
}

// A value typed in the file is the double the panel makes of the same text.
TEST(ArquivoCenarioLeitura, OPercentualEhOMesmoDoubleQueDigitarOValor)
{
    Json documento = Json::parse(textoArquivoCenario({ { "x", {} } }));
    // "1.20" and "7" test the spelling. Parsing and dumping turn 1.20 into 1.2 and keep 7 an
    // integer, yet both must give the same double as the parser makes of the typed text.
    for (const char* texto : { "1.2", "0.1", "99.9", "33.3", "1.20", "7" }) {
        documento["parametros"]["controle"] = Json::parse(texto);
        documento["parametros"]["circulacao"] = Json::parse(texto);
        const auto p = lerTextoCenario(documento.dump(), "x.vastrel").cenarios[0].parametros;
        EXPECT_EQ(p.controle, percentual(texto)) << texto;
        EXPECT_EQ(p.circulacao, percentual(texto)) << texto;
    }
}

TEST(ArquivoCenarioLeitura, ChavesDesconhecidasSaoIgnoradas)
{
    // An unknown key is placed at each of three levels: the document, a scenario and its
    // parameters. B must still equal the defaults, which shows that "vacinados" neither failed nor
    // disturbed its neighbours.
    Json documento = Json::parse(textoArquivoCenario({ { "A", {} }, { "B", {} } }));
    documento["comentario"] = "feito por outra versão";
    documento["cenarios"][0]["cor"] = "#123456";
    documento["cenarios"][1]["parametros"]["vacinados"] = 10;
    const ArquivoCenario lido = lerTextoCenario(documento.dump(), "x.vastrel");
    ASSERT_EQ(lido.cenarios.size(), 2u);
    EXPECT_EQ(lido.cenarios[1].parametros, ParametrosExecucao {});
}

// ---- Files that are refused, and what the user reads -------------------------------------

// A valid single scenario with one change applied to its JSON.
std::string alterado(const std::function<void(Json&)>& mudar)
{
    // The change is made on the parsed document and not on the text, so the result stays
    // well-formed JSON. Cases that need broken JSON or invalid bytes write their text by hand
    // instead.
    Json documento = Json::parse(textoArquivoCenario({ { "Padrão", ParametrosExecucao {} } }));
    mudar(documento);
    return documento.dump(2);
}

std::string conjuntoAlterado(const std::function<void(Json&)>& mudar)
{
    // Three scenarios, so that a message can be seen to name the right one: index 1 is "B", which
    // the messages call the 2nd of the list.
    Json documento = Json::parse(textoArquivoCenario({ { "A", {} }, { "B", {} }, { "C", {} } }));
    mudar(documento);
    return documento.dump(2);
}

struct CasoRecusado {
    // Serves as the test's name in the three instantiations, under the same naming rule as in
    // CasoIdaVolta.
    const char* nome;
    std::string texto;
    std::string mensagem; // after "O cenário \"c.vastrel\" não pôde ser lido: "
};

class ArquivoRecusado : public ::testing::TestWithParam<CasoRecusado> { };

// Catches the exception itself instead of using EXPECT_THROW because the message is what is being
// tested. An exception of another type leaves the test body, and GoogleTest reports that as a
// failure.
TEST_P(ArquivoRecusado, UmaLinhaQueNomeiaOArquivoEOErro)
{
    try {
        lerTextoCenario(GetParam().texto, "c.vastrel");
        FAIL() << "aceitou:\n" << GetParam().texto;
    } catch (const ErroCenario& e) {
        EXPECT_EQ(std::string(e.what()),
            "O cenário \"c.vastrel\" não pôde ser lido: " + GetParam().mensagem);
        // The error must fit on one line, even where the text refused has several.
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
}

// Returns a change ready for alterado. The value is captured by copy, so it outlives this call,
// but the name is kept as a pointer and should be a string literal.
auto parametro(const char* nome, Json valor)
{
    return [nome, valor](Json& d) { d["parametros"][nome] = valor; };
}

// The cases also fix which complaint is given for a value with more than one possible. dias 10000
// is refused for its five digits, not for the limit of 9999, while -1 does reach the limit
// message. 80.0 is refused for dias although its value is whole, because it is written as a real
// number. recuperados 21 is within its own range and fails just against the default of 20
// confirmed cases. The number 1e999 and the invalid UTF-8 are raw text, since a Json value could
// not carry them through dump.
INSTANTIATE_TEST_SUITE_P(Tabela, ArquivoRecusado,
    ::testing::Values(
        CasoRecusado { "nao_json", "{\n  \"formato\": \"vastrel-cenario\",\n  versao: 1\n}\n",
            "o texto não é JSON válido (linha 3, coluna 3)." },
        CasoRecusado { "vazio", "", "o texto não é JSON válido (linha 1, coluna 1)." },
        CasoRecusado { "numero_grande",
            "{\"formato\": \"vastrel-cenario\", \"versao\": 1, \"nome\": \"A\", "
            "\"parametros\": {\"r0\": 1e999}}",
            "o valor de r0 (1e999) está fora do intervalo dos números." },
        CasoRecusado { "lista", "[1, 2]", "o texto não é um objeto JSON." },
        CasoRecusado { "utf8_invalido",
            "{\"formato\": \"vastrel-cenario\", \"versao\": 1,\n \"nome\": \"S\xe3o Paulo\"}",
            "o texto não está em UTF-8." },
        CasoRecusado { "formato_errado", alterado([](Json& d) { d["formato"] = "vastrel-lote"; }),
            "o \"formato\" não é \"vastrel-cenario\"." },
        CasoRecusado { "sem_formato", alterado([](Json& d) { d.erase("formato"); }),
            "falta \"formato\": \"vastrel-cenario\"." },
        CasoRecusado { "versao_3", alterado([](Json& d) { d["versao"] = 3; }),
            "a versão 3 do formato não é conhecida (este programa lê as versões 1 e 2)." },
        CasoRecusado { "versao_0", alterado([](Json& d) { d["versao"] = 0; }),
            "a versão 0 do formato não é conhecida (este programa lê as versões 1 e 2)." },
        CasoRecusado { "versao_texto", alterado([](Json& d) { d["versao"] = "1"; }),
            "a \"versao\" deve ser um número inteiro." },
        CasoRecusado { "sem_versao", alterado([](Json& d) { d.erase("versao"); }),
            "falta a \"versao\" do formato." },
        CasoRecusado { "parametros_e_cenarios",
            alterado([](Json& d) { d["cenarios"] = Json::array(); }),
            "há \"parametros\" e \"cenarios\"; um arquivo tem um ou o outro." },
        CasoRecusado { "nem_parametros_nem_cenarios",
            alterado([](Json& d) { d.erase("parametros"); }),
            "falta \"parametros\" (um cenário) ou \"cenarios\" (um conjunto)." },
        CasoRecusado { "parametros_nao_objeto", alterado([](Json& d) { d["parametros"] = 3; }),
            "\"parametros\" deve ser um objeto com os dez parâmetros." },
        CasoRecusado { "falta_parametro", alterado([](Json& d) { d["parametros"].erase("r0"); }),
            "falta o parâmetro \"r0\"." },
        CasoRecusado { "valor_texto", alterado(parametro("r0", "2.25")),
            "o parâmetro \"r0\" deve ser um número, não um texto." },
        CasoRecusado { "valor_nulo", alterado(parametro("dias", nullptr)),
            "o parâmetro \"dias\" deve ser um número." },
        CasoRecusado { "r0_tres_casas", alterado(parametro("r0", 2.255)),
            "o parâmetro \"r0\" tem mais casas decimais do que o campo aceita (2)." },
        CasoRecusado { "controle_duas_casas", alterado(parametro("controle", 1.25)),
            "o parâmetro \"controle\" tem mais casas decimais do que o campo aceita (1)." },
        CasoRecusado { "tempo_minusculo", alterado(parametro("tempo-infeccao", 1e-7)),
            "o parâmetro \"tempo-infeccao\" tem mais casas decimais do que o campo aceita (1)." },
        CasoRecusado { "habitantes_largos", alterado(parametro("habitantes", 123456789)),
            "o parâmetro \"habitantes\" tem mais algarismos do que o campo aceita (8)." },
        CasoRecusado { "dias_largos", alterado(parametro("dias", 10000)),
            "o parâmetro \"dias\" tem mais algarismos do que o campo aceita (4)." },
        CasoRecusado { "dias_fracao", alterado(parametro("dias", 2.5)),
            "o parâmetro \"dias\" deve ser um número inteiro." },
        CasoRecusado { "dias_com_ponto", alterado(parametro("dias", 80.0)),
            "o parâmetro \"dias\" deve ser um número inteiro." },
        CasoRecusado { "habitantes_zero", alterado(parametro("habitantes", 0)),
            "o parâmetro \"habitantes\" foi recusado: O número de habitantes deve estar entre 1 e "
            "99999999." },
        CasoRecusado { "r0_negativo", alterado(parametro("r0", -1.5)),
            "o parâmetro \"r0\" foi recusado: O índice de reprodução basal deve estar entre 0 e "
            "99.999." },
        CasoRecusado { "dias_negativos", alterado(parametro("dias", -1)),
            "o parâmetro \"dias\" foi recusado: O tempo de simulação deve estar entre 0 e 9999." },
        CasoRecusado { "circulacao_acima_de_100", alterado(parametro("circulacao", 100.1)),
            "o parâmetro \"circulacao\" foi recusado: O percentual de circulação deve estar entre "
            "0 "
            "e 100." },
        CasoRecusado { "recuperados_acima_dos_confirmados", alterado(parametro("recuperados", 21)),
            "o parâmetro \"recuperados\" não combina com os demais: O número de recuperados (21) "
            "não pode ser maior que o número de casos confirmados (20)." },
        CasoRecusado { "sem_nome", alterado([](Json& d) { d.erase("nome"); }),
            "falta o \"nome\" do cenário." },
        CasoRecusado { "nome_vazio", alterado([](Json& d) { d["nome"] = ""; }),
            "o \"nome\" do cenário está vazio." },
        CasoRecusado { "nome_numero", alterado([](Json& d) { d["nome"] = 1; }),
            "o \"nome\" do cenário deve ser um texto." },
        CasoRecusado { "cenarios_nao_lista",
            conjuntoAlterado([](Json& d) { d["cenarios"] = Json::object(); }),
            "\"cenarios\" deve ser uma lista de cenários." },
        CasoRecusado { "cenarios_vazio",
            conjuntoAlterado([](Json& d) { d["cenarios"] = Json::array(); }),
            "a lista \"cenarios\" está vazia." },
        CasoRecusado { "item_nao_objeto", conjuntoAlterado([](Json& d) { d["cenarios"][1] = 5; }),
            "o 2º cenário da lista não é um objeto." },
        CasoRecusado { "nome_repetido",
            conjuntoAlterado([](Json& d) { d["cenarios"][2]["nome"] = "A"; }),
            "o nome \"A\" se repete; cada cenário precisa de um nome só seu." },
        CasoRecusado { "nome_vazio_no_conjunto",
            conjuntoAlterado([](Json& d) { d["cenarios"][1]["nome"] = " "; }),
            "o \"nome\" do 2º cenário da lista está vazio." },
        CasoRecusado { "sem_nome_no_conjunto",
            conjuntoAlterado([](Json& d) { d["cenarios"][2].erase("nome"); }),
            "falta o \"nome\" do 3º cenário da lista." },
        CasoRecusado { "parametro_no_conjunto",
            conjuntoAlterado([](Json& d) { d["cenarios"][1]["parametros"]["r0"] = "alto"; }),
            "no cenário \"B\", o parâmetro \"r0\" deve ser um número, não um texto." }),
    [](const auto& info) { return info.param.nome; });

// ---- The parameter table's limits in a file -------------------------------------------------

// A value at a limit, in the places the file takes, and one past it, which the file refuses
// with the limits' message, naming the file, the scenario of a set and the key.
struct CasoLimite {
    // The key as spelled in the file. It is used to place the value, to ask for it back through
    // valorPainel and to build the expected message.
    const char* parametro;
    // Held as Json rather than double so that integers stay integers: dias must be written as
    // 9999, since 9999.0 would be refused for its form before any limit was looked at.
    Json aceito;
    Json recusado;
    // Just the sentence about the limits; the test puts the file, the scenario and the key in
    // front of it.
    const char* mensagem;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of CasoLimite. Without it, a failure would show the struct as raw bytes.
void PrintTo(const CasoLimite& c, std::ostream* os)
{
    *os << c.parametro << ' ' << c.recusado.dump();
}

class LimitesNoArquivo : public ::testing::TestWithParam<CasoLimite> {
protected:
    // The file: scenario "A" alone, or "A", "B", "C" with the value in "B".
    static std::string arquivo(const Json& valor, bool conjunto)
    {
        // The same value goes through both forms of the file. GetParam is static in GoogleTest,
        // which is what lets this static helper call it.
        return conjunto ? conjuntoAlterado(
                   [&](Json& d) { d["cenarios"][1]["parametros"][GetParam().parametro] = valor; })
                        : alterado(parametro(GetParam().parametro, valor));
    }
};

TEST_P(LimitesNoArquivo, OLimiteEhLido)
{
    const CasoLimite& c = GetParam();
    for (const bool conjunto : { false, true }) {
        const ArquivoCenario lido = lerTextoCenario(arquivo(c.aceito, conjunto), "c.vastrel");
        const CenarioNomeado& cenario = lido.cenarios[conjunto ? 1 : 0];
        // The comparison is in the unit the file and the panel use, not in that of the stored
        // field. An integer such as 100 becomes 100.0 for it.
        EXPECT_EQ(cenario.parametros.valorPainel(c.parametro), c.aceito.get<double>());
    }
}

TEST_P(LimitesNoArquivo, LogoAlemEhRecusadoComONomeDoArquivoEDaChave)
{
    const CasoLimite& c = GetParam();
    for (const bool conjunto : { false, true }) {
        try {
            lerTextoCenario(arquivo(c.recusado, conjunto), "c.vastrel");
            // ADD_FAILURE and not FAIL, so that the loop goes on and the set is still tried when
            // the single scenario was wrongly accepted.
            ADD_FAILURE() << "aceitou " << c.recusado.dump();
        } catch (const ErroCenario& e) {
            EXPECT_EQ(std::string(e.what()),
                fmt::format("O cenário \"c.vastrel\" não pôde ser lido: {}o parâmetro \"{}\" foi "
                            "recusado: {}",
                    conjunto ? "no cenário \"B\", " : "", c.parametro, c.mensagem));
        }
    }
}

// The values are chosen so that the limit, and not the form, decides. The limit of r0 is 99.999,
// but a file takes two decimal places, so 99.99 is the largest it can hold. habitantes is tried at
// 0 and dias at -1 because one past the upper limit would have a digit too many and get another
// message. A tempo-infeccao of 0 is refused and 0.1 accepted, so the lower end is excluded there.
INSTANTIATE_TEST_SUITE_P(Tabela, LimitesNoArquivo,
    ::testing::Values(CasoLimite { "r0", 99.99, 100,
                          "O índice de reprodução basal deve estar "
                          "entre 0 e 99.999." },
        CasoLimite {
            "r0", 0.01, 1e300, "O índice de reprodução basal deve estar entre 0 e 99.999." },
        CasoLimite {
            "tempo-infeccao", 999.9, 1000, "O tempo de infecção deve estar entre 0 e 999.99." },
        CasoLimite { "tempo-infeccao", 0.1, 0, "O tempo de infecção deve estar entre 0 e 999.99." },
        CasoLimite {
            "circulacao", 100, 100.1, "O percentual de circulação deve estar entre 0 e 100." },
        CasoLimite { "controle", 100, 100.1, "A circulação de controle deve estar entre 0 e 100." },
        CasoLimite {
            "habitantes", 99999999, 0, "O número de habitantes deve estar entre 1 e 99999999." },
        CasoLimite { "dias", 9999, -1, "O tempo de simulação deve estar entre 0 e 9999." }),
    [](const auto& info) {
        // r0 has two cases, so the parameter alone would repeat a name; the refused value tells
        // them apart. Characters GoogleTest does not allow become underscores: dias with -1 gives
        // dias__1.
        std::string nome = std::string(info.param.parametro) + "_" + info.param.recusado.dump();
        std::replace_if(
            nome.begin(), nome.end(), [](char c) { return !std::isalnum(c); }, '_');
        return nome;
    });

TEST(ArquivoCenarioArquivo, GravaELeDoDisco)
{
    apoio::PastaTemporaria pasta;
    const std::vector<CenarioNomeado> cenarios { { "A", {} },
        { "B", com([](auto& p) { p.controle = percentual("2"); }) } };
    // The one test here that writes through the saving function; the other disk tests put the
    // bytes down themselves or read files that already exist.
    salvarArquivoCenario(pasta / "c.vastrel", cenarios);
    const ArquivoCenario lido = lerArquivoCenario(pasta / "c.vastrel");
    ASSERT_EQ(lido.cenarios.size(), 2u);
    EXPECT_EQ(lido.cenarios[1].parametros, cenarios[1].parametros);
}

TEST(ArquivoCenarioArquivo, ArquivoQueNaoExisteOuPasta)
{
    apoio::PastaTemporaria pasta;
    const std::string falta = pasta / "falta.vastrel";
    // Returns the message instead of checking it, so that both paths share the code. If nothing is
    // thrown, "aceitou" comes back and the comparison fails showing it.
    const auto mensagem = [](const std::string& arquivo) {
        try {
            lerArquivoCenario(arquivo);
        } catch (const ErroCenario& e) {
            return std::string(e.what());
        }
        return std::string("aceitou");
    };
    EXPECT_EQ(
        mensagem(falta), "O cenário \"" + falta + "\" não pôde ser lido: o arquivo não existe.");
    // A folder can often be opened like a file and fail just when read, so it needs a message of
    // its own, distinct from that of a missing file.
    EXPECT_EQ(mensagem(pasta.caminho().string()),
        "O cenário \"" + pasta.caminho().string()
            + "\" não pôde ser lido: é uma pasta, não um arquivo.");
}

// 16 MiB are read whole, whatever their lines; one byte more is refused, and a device that never
// ends stops there.
TEST(ArquivoCenarioArquivo, DezesseisMiB)
{
    apoio::PastaTemporaria pasta;
    const std::string cenario = textoArquivoCenario({ { "Grande", ParametrosExecucao {} } });
    // A scenario padded with blank lines: read as JSON, the blank lines are nothing.
    std::string texto = cenario;
    // Pads to exactly 16 × 1,048,576 = 16,777,216 bytes, the largest size accepted. Newlines after
    // the closing brace are white space to JSON, so the content stays a valid scenario.
    texto.resize(std::size_t(16) << 20, '\n');
    apoio::escreverArquivo(pasta / "limite.vastrel", texto);
    EXPECT_EQ(lerArquivoCenario(pasta / "limite.vastrel").cenarios.front().nome, "Grande");
    apoio::escreverArquivo(pasta / "grande.vastrel", texto + "\n");
    // The first file is one byte over the limit. /dev/zero has no end and no useful size to ask
    // for beforehand, so the reader must count what it reads and stop by itself; otherwise this
    // test would not finish.
    for (const std::string& arquivo : { pasta / "grande.vastrel", std::string("/dev/zero") }) {
        try {
            lerArquivoCenario(arquivo);
            ADD_FAILURE() << arquivo << " foi lido";
        } catch (const ErroCenario& e) {
            EXPECT_EQ(e.what(),
                "O cenário \"" + arquivo
                    + "\" não pôde ser lido: o arquivo é grande demais para um cenário.");
        }
    }
}

// ---- The sample files users open ----------------------------------------------------------

struct CasoExemplo {
    // Relative to VASTREL_EXEMPLOS, the folder of samples whose path is supplied as a macro.
    const char* arquivo;
    bool conjunto;
    std::size_t cenarios;
};

class Exemplos : public ::testing::TestWithParam<CasoExemplo> { };

// Each sample reads back, is exactly what the program would write for it, and its names are
// the default names of its parameters, as the window would give them.
TEST_P(Exemplos, LidoEGravadoIgual)
{
    const std::string arquivo = std::string(VASTREL_EXEMPLOS) + "/" + GetParam().arquivo;
    const ArquivoCenario lido = lerArquivoCenario(arquivo);
    EXPECT_EQ(lido.conjunto, GetParam().conjunto);
    ASSERT_EQ(lido.cenarios.size(), GetParam().cenarios);
    // Compares with the bytes on disk, so a sample edited by hand fails if its spacing, key order
    // or number format differs from the writer's, even when it reads well. Changing the format
    // means writing the samples again.
    EXPECT_EQ(textoArquivoCenario(lido.cenarios), apoio::lerArquivo(arquivo));
    for (const CenarioNomeado& c : lido.cenarios)
        EXPECT_EQ(c.nome, c.parametros.nomePadrao());
}

// The list is by hand: a new sample is not checked here until it is added, with its number of
// scenarios.
INSTANTIATE_TEST_SUITE_P(Arquivos, Exemplos,
    ::testing::Values(CasoExemplo { "cenario-padrao.vastrel", false, 1 },
        CasoExemplo { "controle-2-dia-20.vastrel", false, 1 },
        CasoExemplo { "comparacao.vastrel", true, 3 },
        CasoExemplo { "plano-em-fases.vastrel", true, 2 }),
    [](const auto& info) {
        std::string nome = info.param.arquivo;
        for (char& c : nome)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return nome;
    });

// ---- The `parametros` reading that a batch line shares -------------------------------------

TEST(LerParametros, SemTodosOsDezOsQueFaltamVemDaBase)
{
    ParametrosExecucao base;
    base.dias = 120;
    // With both rules off, missing keys come from the base and extra decimal places are accepted:
    // a scenario file refuses this same 2.255 for r0 and 1.25 for controle.
    const auto p = lerParametros(nlohmann::json::parse(R"({"r0": 2.255, "controle": 1.25})"), base,
        RegrasParametros { false, false });
    EXPECT_EQ(p.dias, 120);
    EXPECT_EQ(p.indiceReproducaoBasal, *lerDecimal("2.255"));
    EXPECT_EQ(p.controle, percentual("1.25"));
    // Relaxed rules do not switch off the checks on the values: 300000 confirmed cases against the
    // 211000 inhabitants of the base still throw.
    EXPECT_THROW(lerParametros(nlohmann::json::parse(R"({"confirmados": 300000})"), base,
                     RegrasParametros { false, false }),
        ErroParametros);
}

TEST(LerParametros, TextoDecimalCurtoSemExpoente)
{
    // The cases cover both ways out of an exponent. For 1.5e-7 the zeros go before the digits,
    // giving 0.00000015; for 1.25e17 they go after them. 100.0 loses its decimal part here, unlike
    // in a scenario file, which writes 100.0.
    EXPECT_EQ(textoDecimalCurto(1.2), "1.2");
    EXPECT_EQ(textoDecimalCurto(1e-5), "0.00001");
    EXPECT_EQ(textoDecimalCurto(1.5e-7), "0.00000015");
    EXPECT_EQ(textoDecimalCurto(1e16), "10000000000000000");
    EXPECT_EQ(textoDecimalCurto(1.25e17), "125000000000000000");
    EXPECT_EQ(textoDecimalCurto(100.0), "100");
}

} // namespace

// ---- Plans in phases -------------------------------------------------------------------------

namespace {

// The list holds the phases from the second on; the first one is the control in the parameters
// themselves. It is set to 30 % here because phases without a first control are refused.
ParametrosExecucao comFases(std::vector<FaseControle> fases)
{
    ParametrosExecucao p;
    p.controle = percentual("30");
    p.fases = std::move(fases);
    return p;
}

// Places the list beside "parametros", not inside it. The base text has no phases, so its "versao"
// is 1 and stays so.
Json umCenario(Json fases)
{
    Json d = Json::parse(textoArquivoCenario({ { "F", {} } }));
    d["fases"] = std::move(fases);
    return d;
}

} // namespace

TEST(ArquivoCenarioFases, IdaEVoltaComFasesNaVersao2)
{
    const std::vector<CenarioNomeado> cenarios {
        { "Três fases", comFases({ { 90, percentual("60"), 7 }, { 150, percentual("10.5"), 0 } }) },
        { "Uma fase", ParametrosExecucao {} },
    };
    const std::string texto = textoArquivoCenario(cenarios);
    const Json documento = Json::parse(texto);
    // The version belongs to the document: one scenario with phases makes the whole file version
    // 2, although the other has none.
    EXPECT_EQ(documento["versao"], 2);
    // Compared as text so that the order of the keys counts as well. The percentages appear in the
    // file's unit, 60.0 and 10.5.
    EXPECT_EQ(documento["cenarios"][0]["fases"].dump(),
        "[{\"inicio-controle\":90,\"controle\":60.0,\"efetivacao\":7},"
        "{\"inicio-controle\":150,\"controle\":10.5,\"efetivacao\":0}]");
    EXPECT_FALSE(documento["cenarios"][1].contains("fases"));
    const ArquivoCenario lido = lerTextoCenario(texto, "f.vastrel");
    ASSERT_EQ(lido.cenarios.size(), 2u);
    EXPECT_EQ(lido.cenarios[0].parametros, cenarios[0].parametros);
    EXPECT_EQ(lido.cenarios[1].parametros, cenarios[1].parametros);
    EXPECT_EQ(textoArquivoCenario(lido.cenarios), texto);
    // Without phases, version 1 and no "fases", byte for byte as before.
    const std::string semFases = textoArquivoCenario({ cenarios[1] });
    EXPECT_EQ(Json::parse(semFases)["versao"], 1);
    EXPECT_EQ(semFases.find("fases"), std::string::npos);
}

TEST(ArquivoCenarioFases, ListaVaziaENenhumaFase)
{
    // An empty list is accepted and means the same as no list, although the writer leaves the key
    // out in that case.
    const ArquivoCenario lido = lerTextoCenario(umCenario(Json::array()).dump(2), "f.vastrel");
    EXPECT_TRUE(lido.cenarios.front().parametros.fases.empty());
}

// Numbers in the messages are one ahead of the position in the list: item 0 is phase 2, as phase 1
// is in the parameters. Starting on day 28 is refused because the default first phase starts that
// day and the next must come strictly later. A later phase needs a target of at least 0.1, so 0 is
// refused.
INSTANTIATE_TEST_SUITE_P(Fases, ArquivoRecusado,
    ::testing::Values(CasoRecusado { "fases_nao_lista", umCenario(Json::object()).dump(2),
                          "\"fases\" deve ser uma lista de fases." },
        CasoRecusado { "fase_sem_controle",
            umCenario(Json::parse(R"([{"inicio-controle": 90, "efetivacao": 7}])")).dump(2),
            "na fase 2, falta \"controle\"." },
        CasoRecusado { "fase_com_texto",
            umCenario(Json::parse(R"([{"inicio-controle": 90, "controle": 60, "efetivacao": 7},
                {"inicio-controle": "x", "controle": 60, "efetivacao": 7}])"))
                .dump(2),
            "na fase 3, o parâmetro \"inicio-controle\" deve ser um número, não um texto." },
        CasoRecusado { "fase_antes_da_primeira",
            umCenario(Json::parse(R"([{"inicio-controle": 28, "controle": 60, "efetivacao": 7}])"))
                .dump(2),
            "a fase 2 deve começar depois do dia 28." },
        CasoRecusado { "fase_com_alvo_zero",
            umCenario(Json::parse(R"([{"inicio-controle": 90, "controle": 0, "efetivacao": 7}])"))
                .dump(2),
            "a circulação da fase 2 deve estar entre 0.1 e 100." },
        CasoRecusado { "fases_sem_controle",
            [] {
                // Two changes are needed, the phases and a first control of 0, so the text is
                // built in a lambda called on the spot.
                Json d = umCenario(
                    Json::parse(R"([{"inicio-controle": 90, "controle": 60, "efetivacao": 7}])"));
                d["parametros"]["controle"] = 0;
                return d.dump(2);
            }(),
            "para usar fases, defina a circulação de controle da primeira fase." }),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- The date of day 0: version 2 only when a scenario has one -----------------------------

namespace {

std::optional<DataCivil> data(const char* iso)
{
    return DataCivil::lerIso(iso);
}

TEST(ArquivoCenarioDatas, UmCenarioComDataEhVersao2EVoltaComAData)
{
    const std::string texto
        = textoArquivoCenario({ { "Padrão", ParametrosExecucao {}, data("2020-02-29") } });
    const Json documento = Json::parse(texto);
    EXPECT_EQ(documento["versao"], 2);
    // Beside the parameters, after them.
    EXPECT_EQ(documento.items().begin().key(), "formato");
    // back() is the last member written because Json is an ordered_json, which keeps insertion
    // order; the plain nlohmann::json would sort the keys. That is how the position of the date is
    // checked.
    EXPECT_EQ(documento.back(), "2020-02-29");
    EXPECT_EQ(documento["data-inicial"], "2020-02-29");
    const ArquivoCenario lido = lerTextoCenario(texto, "d.vastrel");
    ASSERT_EQ(lido.cenarios.size(), 1u);
    EXPECT_EQ(lido.cenarios[0].dataInicial, data("2020-02-29"));
    EXPECT_EQ(lido.cenarios[0].parametros, ParametrosExecucao {});
    EXPECT_EQ(textoArquivoCenario(lido.cenarios), texto);
}

TEST(ArquivoCenarioDatas, NumConjuntoCadaCenarioTemASua)
{
    // B has no date between two that do, so a date carried over from the previous scenario would
    // show up in it.
    const std::vector<CenarioNomeado> cenarios { { "A", ParametrosExecucao {}, data("2020-12-31") },
        { "B", ParametrosExecucao {} }, { "C", ParametrosExecucao {}, data("2021-01-01") } };
    const std::string texto = textoArquivoCenario(cenarios);
    const Json documento = Json::parse(texto);
    EXPECT_EQ(documento["versao"], 2);
    EXPECT_EQ(documento["cenarios"][0]["data-inicial"], "2020-12-31");
    EXPECT_FALSE(documento["cenarios"][1].contains("data-inicial"));
    const ArquivoCenario lido = lerTextoCenario(texto, "d.vastrel");
    ASSERT_EQ(lido.cenarios.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(lido.cenarios[k].dataInicial, cenarios[k].dataInicial) << k;
    EXPECT_EQ(textoArquivoCenario(lido.cenarios), texto);
}

TEST(ArquivoCenarioDatas, SemDataContinuaVersao1ELidoSemData)
{
    const std::vector<CenarioNomeado> cenarios { { "A", ParametrosExecucao {} },
        { "B", ParametrosExecucao {} } };
    // The writer's choice of version is checked by itself before the text it leads to.
    EXPECT_FALSE(precisaVersao2(cenarios));
    const std::string texto = textoArquivoCenario(cenarios);
    EXPECT_EQ(Json::parse(texto)["versao"], 1);
    for (const CenarioNomeado& c : lerTextoCenario(texto, "d.vastrel").cenarios)
        EXPECT_FALSE(c.dataInicial);
    // A version 2 file without dates reads as well.
    Json documento = Json::parse(texto);
    // The version is a ceiling on what a file may contain, not a promise that it does: version 2
    // without dates or phases is valid.
    documento["versao"] = 2;
    EXPECT_EQ(lerTextoCenario(documento.dump(), "d.vastrel").cenarios.size(), 2u);
}

// Sets version and date by hand, since the writer picks version 2 by itself for a dated scenario
// and could not produce a version 1 file with a date. The date is a Json value so that a number
// can be tried too.
std::string comData(int versao, Json valor)
{
    Json documento = Json::parse(textoArquivoCenario({ { "A", ParametrosExecucao {} } }));
    documento["versao"] = versao;
    documento["data-inicial"] = std::move(valor);
    return documento.dump(2);
}

// Separates a date in the wrong form, 16/03/2020, from one in the right form that is not in the
// calendar, 2021-02-29, as 2021 is not a leap year. Each has its own message.
INSTANTIATE_TEST_SUITE_P(Datas, ArquivoRecusado,
    ::testing::Values(CasoRecusado { "data_na_versao_1", comData(1, "2020-03-16"),
                          "a \"data-inicial\" do cenário pede a versão 2 do formato, não a 1." },
        CasoRecusado { "data_que_nao_existe", comData(2, "2021-02-29"),
            "a \"data-inicial\" do cenário não é aceita: a data \"2021-02-29\" não existe." },
        CasoRecusado { "data_brasileira", comData(2, "16/03/2020"),
            "a \"data-inicial\" do cenário não é aceita: \"16/03/2020\" não está na forma "
            "AAAA-MM-DD." },
        CasoRecusado { "data_numero", comData(2, 20200316),
            "a \"data-inicial\" do cenário deve ser um texto AAAA-MM-DD." },
        CasoRecusado { "data_no_conjunto",
            [] {
                // B has a valid date so that the writer already gives version 2. Without it the
                // file would be version 1, and the bad date put in A would be refused for the
                // version instead of for 30 February.
                Json d = Json::parse(textoArquivoCenario({ { "A", ParametrosExecucao {} },
                    { "B", ParametrosExecucao {}, data("2020-01-01") } }));
                d["cenarios"][0]["data-inicial"] = "2020-02-30";
                return d.dump();
            }(),
            "a \"data-inicial\" do 1º cenário da lista não é aceita: a data \"2020-02-30\" não "
            "existe." }),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
