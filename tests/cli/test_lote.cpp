/*
 * Drives the simulator's batch mode from four sides: as a child program, through `executarLote` on
 * text held in memory, through `JanelaLote` by itself, and under `mpirun`. Most cases write a
 * small JSONL input, run it, parse the output lines and compare them with a reference: the
 * `--resumo` text, a `Cenario` run in this process, or the same batch run with threads. Shared
 * expectations run through them: output follows input order, blank lines yield no output but still
 * count in line numbers, and the status is 0 when each line ran, 1 when some line was bad and 2
 * when the command line was refused. `loteMisto` supplies the mixed input that the order, window,
 * progress and MPI cases reuse.
 */
#include "apoio.h"
#include "cenario.h"
#include "exportacao.h"
#include "lote.h"
#include "resumo.h"

#include <QProcess>
#include <chrono>
#include <fmt/format.h>
#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

namespace {

using Json = nlohmann::json;

// Splits the output at newlines and parses each piece by itself. A blank or partial line makes
// `Json::parse` throw and fails the calling test, so this also checks that each output line is a
// complete JSON value.
std::vector<Json> linhasJson(const std::string& texto)
{
    std::vector<Json> linhas;
    std::istringstream entrada(texto);
    for (std::string linha; std::getline(entrada, linha);)
        linhas.push_back(Json::parse(linha));
    return linhas;
}

// The batch of `linhas` through the runner, with `opcoes` after --lote.
Execucao lote(const std::string& linhas, std::vector<std::string> opcoes = {})
{
    // Both statics live until the program ends. The counter gives each call its own file
    // (lote0.jsonl, lote1.jsonl, ...), so two batches in one test don't overwrite each other's
    // input, and the folder outlasts every call.
    static int contador = 0;
    static apoio::PastaTemporaria pasta;
    const std::string arquivo = pasta / fmt::format("lote{}.jsonl", contador++);
    escreverArquivo(arquivo, linhas);
    // `--lote` and its file go in front, so the caller's options keep their own order after them.
    opcoes.insert(opcoes.begin(), { "--lote", arquivo });
    return rodar(opcoes);
}

// Reads the text with the JSON parser, so the decimal point doesn't depend on the locale and the
// value goes through the same conversion as the numbers in the batch output.
double numero(const std::string& texto)
{
    return Json::parse(texto).get<double>();
}

// The figures of --resumo's text, in the batch's units.
std::map<std::string, double> resumoDoTexto(const std::string& texto)
{
    // `m` holds iterators into `texto`, so its groups are valid only while that string lives. A
    // pattern that isn't found leaves its key out of the map, and callers then compare only the
    // figures that the text gave.
    std::smatch m;
    std::map<std::string, double> valores;
    if (std::regex_search(
            texto, m, std::regex(R"(Pico de infectados: (\d+) pessoas no dia ([\d.]+))"))) {
        valores["pico"] = numero(m[1]);
        valores["dia_pico"] = numero(m[2]);
    }
    // The total of cases is recognised by its surroundings: a closing parenthesis, a colon, whole
    // digits and the end of the line.
    if (std::regex_search(texto, m, std::regex(R"(\): (\d+)\n)")))
        valores["casos_fim"] = numero(m[1]);
    if (std::regex_search(texto, m, std::regex(R"(Suscetíveis no fim: ([\d.]+)%)")))
        valores["suscetiveis_fim"] = numero(m[1]);
    // Appears only in runs whose text reports this day; for the others the key stays out and
    // nothing is compared.
    if (std::regex_search(texto, m, std::regex(R"(alcançada no dia ([\d.]+))")))
        valores["aderencia"] = numero(m[1]);
    return valores;
}

// One set of parameters, given twice by the test: as JSON keys in a batch line and as command-line
// options. The values are text so that both forms start from the same digits.
struct LinhaSozinha {
    const char* nome;
    std::vector<std::pair<std::string, std::string>> parametros; // option, value
};

void PrintTo(const LinhaSozinha& l, std::ostream* os)
{
    *os << l.nome;
}

class LoteContraSozinho : public ::testing::TestWithParam<LinhaSozinha> { };

// Each line gives what --resumo gives for the same parameters on the command line.
TEST_P(LoteContraSozinho, MesmoResumo)
{
    // Must start as an object: with no parameters, as in "padrao", a default `Json` would dump as
    // `null` instead of `{}`, and the batch refuses a line that isn't an object.
    Json linha = Json::object();
    std::vector<std::string> opcoes { "--resumo" };
    for (const auto& [nome, valor] : GetParam().parametros) {
        // Parsing the text puts a JSON number in the line; storing the string itself would give a
        // quoted value, which the batch refuses as text.
        linha[nome] = Json::parse(valor);
        opcoes.push_back("--" + nome);
        opcoes.push_back(valor);
    }
    const auto emLote = lote(linha.dump() + "\n");
    ASSERT_EQ(emLote.status, 0) << emLote.erro;
    const auto sozinho = rodar(opcoes);
    ASSERT_EQ(sozinho.status, 0) << sozinho.erro;
    const Json resultado = Json::parse(emLote.saida);
    // The line has no "id", so its line number, 1, takes that place.
    EXPECT_EQ(resultado["id"], 1);
    for (const auto& [chave, valor] : resumoDoTexto(sozinho.saida))
        EXPECT_DOUBLE_EQ(resultado["resumo"][chave].get<double>(), valor) << chave;
    // The parameters echoed in the result must be the ones given, whatever the summary says.
    for (const auto& [nome, valor] : GetParam().parametros)
        EXPECT_DOUBLE_EQ(resultado["parametros"][nome].get<double>(), numero(valor)) << nome;
    // All ten parameters are echoed, also those that the line left to their defaults.
    EXPECT_EQ(resultado["parametros"].size(), 10u);
    // The series come only with `--lote-series`, which isn't passed here.
    EXPECT_FALSE(resultado.contains("periodo"));
}

// The last case gives "r0" as 2.345: a plain batch line takes it, while a scenario object with the
// same value is refused for its decimals, as the "cenario_decimais" case further down expects.
INSTANTIATE_TEST_SUITE_P(Linhas, LoteContraSozinho,
    ::testing::Values(LinhaSozinha { "padrao", {} },
        LinhaSozinha { "controle", { { "controle", "2" }, { "inicio-controle", "20" } } },
        LinhaSozinha { "aderencia", { { "controle", "1.5" }, { "dias", "200" } } },
        LinhaSozinha { "cidade",
            { { "habitantes", "50000" }, { "confirmados", "3" }, { "recuperados", "1" },
                { "r0", "3.1" } } },
        LinhaSozinha { "circulacao",
            { { "circulacao", "60.5" }, { "tempo-infeccao", "7.25" }, { "efetivacao", "9" } } },
        LinhaSozinha { "decimais-do-executor", { { "controle", "1.23456" }, { "r0", "2.345" } } }),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so
        // "decimais-do-executor" becomes "decimais_do_executor".
        std::string nome = info.param.nome;
        std::replace(nome.begin(), nome.end(), '-', '_');
        return nome;
    });

TEST(Lote, ChavesNaOrdemDoPainelESeriesArredondadas)
{
    const auto r = lote("{\"id\": \"x\", \"dias\": 10}\n", { "--lote-series" });
    ASSERT_EQ(r.status, 0) << r.erro;
    // `ordered_json` keeps the keys in the order of the text. The plain `Json` alias sorts them by
    // name, which would hide a change in the output's order.
    const auto objeto = nlohmann::ordered_json::parse(r.saida);
    std::vector<std::string> chaves, parametros, resumo;
    for (const auto& [k, v] : objeto.items())
        chaves.push_back(k);
    for (const auto& [k, v] : objeto["parametros"].items())
        parametros.push_back(k);
    for (const auto& [k, v] : objeto["resumo"].items())
        resumo.push_back(k);
    EXPECT_EQ(chaves,
        (std::vector<std::string> { "id", "parametros", "resumo", "periodo", "casos", "infectados",
            "suscetiveis", "circulacao" }));
    EXPECT_EQ(parametros,
        (std::vector<std::string> { "habitantes", "confirmados", "r0", "tempo-infeccao",
            "recuperados", "circulacao", "dias", "controle", "inicio-controle", "efetivacao" }));
    EXPECT_EQ(resumo,
        (std::vector<std::string> { "pico", "dia_pico", "casos_fim", "suscetiveis_fim",
            "inicio_controle", "fim_controle", "aderencia" }));
    // With the default parameters there is no start of control to report. The key stays in the
    // object with a null value instead of disappearing, so the list of keys above is the same for
    // every run.
    EXPECT_TRUE(objeto["resumo"]["inicio_controle"].is_null());

    // The reference run is made in this process with the same ten days. `execute` has to come
    // before `resultados`, which reads what the run left.
    Cenario c;
    c.atribuir("dias", "10");
    c.simulacao.execute(c.dias);
    const Resultados res = c.simulacao.resultados();
    ASSERT_EQ(objeto["casos"].size(), res.amostras());
    for (std::size_t k = 0; k < res.amostras(); ++k) {
        // Exact equality works because the expected side goes through the same rounding,
        // `arredondadoJson`, as the written series. The raw values of the simulation could differ
        // from it in their last digits.
        EXPECT_EQ(objeto["casos"][k].get<double>(), arredondadoJson((*res.casos)[k]));
        // Column 1 of the result matrix is the one written as "infectados".
        EXPECT_EQ(objeto["infectados"][k].get<double>(), arredondadoJson((*res.result)(k, 1)));
        EXPECT_EQ(objeto["periodo"][k].get<double>(), arredondadoJson((*res.periodo)[k]));
    }
}

// One bad line and the error expected for it. `id` is the line's own id where it could be read, a
// scenario object's name, or else the number 3, which is where the test places the line.
struct LinhaRuim {
    const char* nome;
    std::string linha;
    Json id;
    const char* trecho; // of the message
};

// Cut to 200 bytes because one case is longer than 1 MiB and would flood the test's output.
void PrintTo(const LinhaRuim& l, std::ostream* os)
{
    *os << l.linha.substr(0, 200);
}

class LoteLinhaRuim : public ::testing::TestWithParam<LinhaRuim> { };

// A bad line gets an error line with its id and physical line number; the lines around it
// still run, and the status is 1.
TEST_P(LoteLinhaRuim, ErroNaSuaLinhaEStatus1)
{
    const auto r = lote("{\"id\": \"antes\"}\n\n" + GetParam().linha + "\n{\"id\": \"depois\"}\n");
    EXPECT_EQ(r.status, 1);
    const auto linhas = linhasJson(r.saida);
    // Three results for four physical lines: the blank one gives none.
    ASSERT_EQ(linhas.size(), 3u) << r.saida;
    EXPECT_EQ(linhas[0]["id"], "antes");
    EXPECT_TRUE(linhas[0].contains("resumo"));
    EXPECT_EQ(linhas[2]["id"], "depois");
    EXPECT_EQ(linhas[1]["id"], GetParam().id);
    EXPECT_EQ(linhas[1]["linha"], 3);
    EXPECT_NE(linhas[1]["erro"].get<std::string>().find(GetParam().trecho), std::string::npos)
        << linhas[1]["erro"];
    // Exactly "id", "linha" and "erro": a failed line carries no parameters or partial summary.
    EXPECT_EQ(linhas[1].size(), 3u);
}

// In "byte_nulo" the length 21 is passed because a string built from the literal alone would end
// at the null byte. Counting from 1, `{"id": "z",` takes 11 bytes, so the null is at column 12.
// That case and "longa_demais" both contain an id and still expect 3, since such lines are refused
// before their id is read. The longer one has 2^20 letters plus the text around them, which puts
// it just over 1 MiB.
INSTANTIATE_TEST_SUITE_P(Linhas, LoteLinhaRuim,
    ::testing::Values(LinhaRuim { "nao_json", "{\"id\": 1,", 3, "não é JSON válido" },
        LinhaRuim { "lista", "[1, 2]", 3, "deve ser um objeto" },
        LinhaRuim { "chave", "{\"id\": \"k\", \"controlle\": 2}", "k", "\"controlle\"" },
        LinhaRuim { "texto", "{\"id\": \"t\", \"r0\": \"2\"}", "t", "não um texto" },
        LinhaRuim { "fracao_inteiro", "{\"id\": 7, \"dias\": 10.5}", 7, "inteiro" },
        LinhaRuim { "setter", "{\"id\": 8, \"r0\": -1}", 8, "\"r0\" foi recusado" },
        LinhaRuim { "dias", "{\"id\": 9, \"dias\": 10000}", 9, "9999" },
        LinhaRuim { "pessoas", "{\"id\": \"p\", \"habitantes\": 100, \"confirmados\": 500}", "p",
            "não combina" },
        LinhaRuim { "id_tipo", "{\"id\": [1]}", 3, "\"id\" deve ser" },
        LinhaRuim { "numero_grande", "{\"id\": \"g\", \"r0\": 1e999}", "g",
            "O valor de r0 (1e999) está fora do intervalo dos números." },
        LinhaRuim { "numero_grande_cenario",
            "{\"formato\": \"vastrel-cenario\", \"versao\": 1, \"nome\": \"N\", "
            "\"parametros\": {\"dias\": -2E+400}}",
            "N", "O valor de dias (-2E+400) está fora do intervalo dos números." },
        LinhaRuim { "cenario_sem_nome",
            "{\"formato\": \"vastrel-cenario\", \"versao\": 1, \"parametros\": {}}", 3,
            "Falta o \"nome\"" },
        LinhaRuim { "cenario_conjunto",
            "{\"formato\": \"vastrel-cenario\", \"versao\": 1, \"cenarios\": []}", 3,
            "não um conjunto" },
        LinhaRuim { "r0_acima_do_limite", "{\"id\": \"r\", \"r0\": 100}", "r",
            "O parâmetro \"r0\" foi recusado: O índice de reprodução basal deve estar entre 0 e "
            "99.999." },
        LinhaRuim { "habitantes_acima_do_limite", "{\"id\": 5, \"habitantes\": 100000000}", 5,
            "O parâmetro \"habitantes\" foi recusado: O número de habitantes deve estar entre 1 "
            "e 99999999." },
        LinhaRuim { "cenario_acima_do_limite",
            "{\"formato\": \"vastrel-cenario\", \"versao\": 1, \"nome\": \"N\", "
            "\"parametros\": {\"circulacao\": 100.1}}",
            "N",
            "O parâmetro \"circulacao\" foi recusado: O percentual de circulação deve estar entre "
            "0 e 100." },
        // Named before anything else is read of the line; the message is whole.
        LinhaRuim { "byte_nulo", std::string("{\"id\": \"z\",\0 \"r0\": 2}", 21), 3,
            "A linha tem um byte nulo (coluna 12)." },
        LinhaRuim { "longa_demais",
            "{\"id\": \"l\", \"nome\": \"" + std::string(std::size_t(1) << 20, 'a') + "\"}", 3,
            "A linha é longa demais (mais de 1 MiB)." },
        LinhaRuim { "cenario_decimais",
            "{\"formato\": \"vastrel-cenario\", \"versao\": 1, \"nome\": \"N\", "
            "\"parametros\": {\"r0\": 2.345}}",
            "N", "casas decimais" }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Lote, IdsComoABibliotecaEscreveELinhasFisicas)
{
    // The physical lines are: 1 blank, 2 with 1.50, 3 with spaces only, 4 with "ç", 5 with -0, 6
    // the scenario object and 7 empty braces. The last has no id and so gets 7, although it is
    // only the fifth result.
    const auto r = lote("\n{\"id\": 1.50}\n  \n{\"id\": \"ç\"}\n{\"id\": -0}\n"
                        "{\"formato\": \"vastrel-cenario\", \"versao\": 1, \"nome\": \"Plano\", "
                        "\"parametros\": {\"controle\": 3.5}, \"extra\": true}\n{}\n");
    ASSERT_EQ(r.status, 0) << r.erro;
    std::istringstream linhas(r.saida);
    std::string linha;
    std::vector<std::string> ids;
    // The raw text is compared up to ",\"parametros\"", not the parsed value: after parsing, 1.5
    // and 1.50 would be equal and the written form would go unchecked.
    while (std::getline(linhas, linha))
        ids.push_back(linha.substr(0, linha.find(",\"parametros\"")));
    EXPECT_EQ(ids,
        (std::vector<std::string> {
            "{\"id\":1.5", "{\"id\":\"ç\"", "{\"id\":0", "{\"id\":\"Plano\"", "{\"id\":7" }));
    // A scenario object's missing parameters come from the base in a batch.
    EXPECT_EQ(linhasJson(r.saida)[3]["parametros"]["dias"], 80);
    // The value given in the scenario object is used, and its unknown key "extra" doesn't make the
    // line fail, unlike an unknown key in a plain line.
    EXPECT_EQ(linhasJson(r.saida)[3]["parametros"]["controle"], 3.5);
}

// Checks three layers for one parameter, the later winning: the scenario file, then the options,
// then the line. For "dias" they are 100, 90 and 60, so the first line runs 90 days and the second
// 60.
TEST(Lote, BaseDasOpcoesEDoCenario)
{
    apoio::PastaTemporaria pasta;
    const std::string cenario = pasta / "base.vastrel";
    escreverArquivo(cenario,
        R"({"formato": "vastrel-cenario", "versao": 1, "nome": "Base", "parametros": {)"
        R"("habitantes": 90000, "confirmados": 30, "r0": 2.5, "tempo-infeccao": 6.0,)"
        R"("recuperados": 4, "circulacao": 80.0, "dias": 100, "controle": 3.0,)"
        R"("inicio-controle": 25, "efetivacao": 6}})");
    // The option takes a decimal comma: "2,5" must give the same 2.5 that the single run below
    // passes with a point.
    const auto r = lote("{}\n{\"r0\": 1.9, \"dias\": 60}\n",
        { "--cenario", cenario, "--dias", "90", "--controle", "2,5" });
    ASSERT_EQ(r.status, 0) << r.erro;
    const auto linhas = linhasJson(r.saida);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0]["parametros"]["habitantes"], 90000);
    EXPECT_EQ(linhas[0]["parametros"]["circulacao"], 80.0);
    EXPECT_EQ(linhas[0]["parametros"]["dias"], 90); // the option over the file
    EXPECT_EQ(linhas[0]["parametros"]["controle"], 2.5);
    EXPECT_EQ(linhas[1]["parametros"]["dias"], 60); // the line over both
    EXPECT_EQ(linhas[1]["parametros"]["r0"], 1.9);
    EXPECT_EQ(linhas[1]["parametros"]["habitantes"], 90000);

    // The empty line `{}` is the base itself, so its summary must match a single run with the same
    // file and options.
    const auto sozinho
        = rodar({ "--cenario", cenario, "--dias", "90", "--controle", "2.5", "--resumo" });
    for (const auto& [chave, valor] : resumoDoTexto(sozinho.saida))
        EXPECT_DOUBLE_EQ(linhas[0]["resumo"][chave].get<double>(), valor) << chave;
}

// `argumentos` may hold two placeholders that the test replaces: "@" stands for a valid batch file
// and "@pasta" for the temporary folder. Their real paths exist only once the test runs.
struct LinhaDeComando {
    const char* nome;
    std::vector<std::string> argumentos;
    const char* trecho;
};

void PrintTo(const LinhaDeComando& l, std::ostream* os)
{
    *os << l.nome;
}

class LoteLinhaDeComando : public ::testing::TestWithParam<LinhaDeComando> { };

TEST_P(LoteLinhaDeComando, Status2SemEscreverNada)
{
    apoio::PastaTemporaria pasta;
    const std::string arquivo = pasta / "l.jsonl";
    // The batch itself is valid, so in the cases that use it the refusal comes from the arguments.
    escreverArquivo(arquivo, "{}\n");
    std::vector<std::string> argumentos;
    for (const std::string& a : GetParam().argumentos)
        argumentos.push_back(a == "@" ? arquivo : a == "@pasta" ? pasta / "" : a);
    const auto r = rodar(argumentos);
    EXPECT_EQ(r.status, 2);
    // The arguments are checked before any scenario's result goes out: a refused command leaves
    // standard output empty and writes a single line of error.
    EXPECT_TRUE(r.saida.empty()) << r.saida;
    EXPECT_NE(r.erro.find(GetParam().trecho), std::string::npos) << r.erro;
    EXPECT_EQ(std::count(r.erro.begin(), r.erro.end(), '\n'), 1) << r.erro;
}

INSTANTIATE_TEST_SUITE_P(Erros, LoteLinhaDeComando,
    ::testing::Values(LinhaDeComando { "resumo", { "--lote", "@", "--resumo" }, "--resumo" },
        LinhaDeComando { "csv", { "--lote", "@", "--csv", "x.csv" }, "--csv" },
        LinhaDeComando { "xlsx", { "--lote", "@", "--xlsx", "x.xlsx" }, "--xlsx" },
        LinhaDeComando { "figura", { "--lote", "@", "--figura", "casos:png:x.png" }, "--figura" },
        LinhaDeComando { "varrer", { "--lote", "@", "--varrer", "r0=1:2:1" }, "--varrer" },
        LinhaDeComando { "relatorio", { "--lote", "@", "--relatorio", "x.pdf" }, "--relatorio" },
        LinhaDeComando { "conjunto",
            { "--lote", "@", "--cenario", VASTREL_EXEMPLOS "/comparacao.vastrel" },
            "conjunto de comparação" },
        LinhaDeComando { "dois_cenarios",
            { "--lote", "@", "--cenario", VASTREL_EXEMPLOS "/cenario-padrao.vastrel", "--cenario",
                VASTREL_EXEMPLOS "/controle-2-dia-20.vastrel" },
            "conjunto de comparação" },
        LinhaDeComando { "sem_arquivo", { "--lote", "nao-existe.jsonl" }, "não existe" },
        LinhaDeComando { "pasta", { "--lote", "@pasta" }, "é uma pasta" },
        LinhaDeComando { "duas_vezes", { "--lote", "@", "--lote", "@" }, "mais de uma vez" },
        LinhaDeComando { "series_sem_lote", { "--lote-series" }, "só vale com --lote" },
        LinhaDeComando { "progresso_sem_lote", { "--progresso" }, "só vale com --lote" },
        LinhaDeComando { "nucleos", { "--lote", "@", "--nucleos", "0" }, "--nucleos" },
        LinhaDeComando {
            "base_impossivel", { "--lote", "@", "--confirmados", "300000" }, "confirmados" },
        LinhaDeComando { "opcao_ruim", { "--lote", "@", "--r0", "-1" }, "--r0" }),
    [](const auto& info) { return std::string(info.param.nome); });

// Many lines, some bad, of very different lengths: the output keeps the input's order and
// the same bytes on any number of threads, and the window never holds more than its bound.
std::string loteMisto(int n)
{
    std::string texto;
    // 7919 leaves 2 when divided by 3, so the test is true exactly when i is a multiple of 3.
    // Those lines run 2000 days and the others 20 to 69: c6 gets 2000 days and control 6.5, c7
    // gets 27 days and 7.5. Short scenarios thus finish before longer ones read earlier, which
    // puts the output's order to the test.
    for (int i = 1; i <= n; ++i) {
        texto += fmt::format("{{\"id\": \"c{}\", \"dias\": {}, \"controle\": {}.5}}\n", i,
            (i * 7919) % 3 == 0 ? 2000 : 20 + i % 50, i % 9);
        // A line that isn't JSON follows each 41st scenario. With n = 300 that makes 7 bad lines
        // and 307 in all; with n of 40 or less there are none and the batch succeeds.
        if (i % 41 == 0)
            texto += "ruim\n";
    }
    return texto;
}

// A source of lines in memory, so `executarLote` can be called directly with chosen limits and
// streams. It ends with `nullopt` and ignores the stop flag, since reading from a string never
// blocks.
class FonteTexto : public FonteLinhas {
public:
    explicit FonteTexto(std::string texto)
        : _entrada(std::move(texto))
    { }
    std::optional<LinhaLote> proxima(const std::atomic<bool>&) override
    {
        std::string linha;
        while (std::getline(_entrada, linha)) {
            // Counted before the blank check, so skipped lines still move the number forward, as
            // the error lines' "linha" requires.
            ++_numero;
            if (!linha.empty())
                return LinhaLote { _numero, linha, false };
        }
        return std::nullopt;
    }

private:
    std::istringstream _entrada;
    std::uint64_t _numero = 0;
};

TEST(Lote, OrdemEBytesIguaisComQualquerNumeroDeThreadsEJanelaLimitada)
{
    const std::string texto = loteMisto(300);
    std::string referencia;
    for (const unsigned nucleos : { 1u, 3u, 16u }) {
        // Each pair leaves one limit in charge: five scenarios with 1 GiB, which this input can't
        // reach, then 4096 bytes with room for 1000 scenarios, more than the 307 lines.
        for (const LimitesLote limites :
            { LimitesLote { 5, std::size_t(1) << 30 }, LimitesLote { 1000, 4096 } }) {
            FonteTexto fonte(texto);
            std::ostringstream saida, erro;
            OpcoesLote opcoes;
            opcoes.nucleos = nucleos;
            opcoes.limites = limites;
            std::size_t maior = 0;
            // The status is 1 in every run because of the bad lines. `maior` receives the largest
            // number of scenarios that were in the window at once.
            EXPECT_EQ(executarLote(fonte, saida, erro, PedidoLote {}, opcoes, nullptr, &maior), 1);
            // Without the bound in bytes the whole input (307 lines) would be in flight.
            EXPECT_LE(maior, limites.cenarios == 5 ? 5u : 120u) << nucleos;
            // A lower bound as well, so the window can't pass by holding one line at a time: 3
            // threads must see at least 3 in flight, while 16 threads under the limit of five can
            // see no more than 5.
            EXPECT_GE(maior, std::min(nucleos, 5u)) << nucleos;
            // The first run, with one thread, sets the reference; the five after it must give the
            // same bytes.
            if (referencia.empty())
                referencia = saida.str();
            EXPECT_EQ(saida.str(), referencia) << nucleos;
        }
    }
    const auto linhas = linhasJson(referencia);
    ASSERT_EQ(linhas.size(), 307u);
    std::uint64_t fisica = 0;
    // `loteMisto` writes no blank lines, so the k-th result belongs to the k-th physical line. `i`
    // moves only on good lines: result 42 is the bad line after c41, and result 43 must then be
    // c42.
    for (std::size_t k = 0, i = 1; k < linhas.size(); ++k) {
        ++fisica;
        if (linhas[k].contains("erro")) {
            EXPECT_EQ(linhas[k]["linha"], fisica);
            continue;
        }
        EXPECT_EQ(linhas[k]["id"], fmt::format("c{}", i++));
    }
}

TEST(Lote, ProgressoNaSaidaDeErro)
{
    FonteTexto fonte(loteMisto(60));
    std::ostringstream saida, erro;
    OpcoesLote opcoes;
    opcoes.progresso = true;
    // With no interval between reports, even this short batch writes one; a longer interval could
    // outlast the whole run.
    opcoes.intervaloProgresso = std::chrono::milliseconds(0);
    executarLote(fonte, saida, erro, PedidoLote {}, opcoes);
    EXPECT_TRUE(std::regex_search(
        erro.str(), std::regex(R"(^vastrel-sim: lote: \d+ cenários concluídos de \d+ lidos\.\n)")))
        << erro.str();
}

// Before any count of scenarios, the one process says how many cores it runs on, given or not.
TEST(Lote, ProgressoDizPrimeiroOsNucleosDoProcesso)
{
    const std::regex nucleos(
        R"(^vastrel-sim: lote: (\d+) núcleos? \(\d+ processador(es)? disponíve(l|is)\)\.\n)");
    // `achado` points into the string searched, so each result is kept in a named variable while
    // its groups are read.
    std::smatch achado;
    const auto dados = lote(loteMisto(20), { "--progresso", "--nucleos", "3" });
    ASSERT_TRUE(std::regex_search(dados.erro, achado, nucleos)) << dados.erro;
    EXPECT_EQ(achado[1], "3");
    const auto todos = lote(loteMisto(20), { "--progresso" });
    ASSERT_TRUE(std::regex_search(todos.erro, achado, nucleos)) << todos.erro;
    // Zero asks for the default number of cores. The child runs on the same machine, so its figure
    // must equal what the function gives here.
    EXPECT_EQ(std::stoul(achado[1]), nucleosEfetivos(0));
    // `rfind` with position 0 only looks at the start, so this is a "begins with" check, for the
    // singular form of the word.
    EXPECT_EQ(linhaNucleos(1).rfind("vastrel-sim: lote: 1 núcleo (", 0), 0u) << linhaNucleos(1);
    EXPECT_EQ(lote(loteMisto(20)).erro, "");
}

TEST(Lote, JsonlGravaOsMesmosBytes)
{
    apoio::PastaTemporaria pasta;
    const std::string texto = loteMisto(50);
    const auto padrao = lote(texto);
    const auto arquivo = lote(texto, { "--jsonl", pasta / "saida.jsonl" });
    // The line "ruim" after c41 makes the status 1; writing to a file doesn't change it, and the
    // good results are still there.
    EXPECT_EQ(arquivo.status, 1);
    EXPECT_TRUE(arquivo.saida.empty());
    EXPECT_EQ(lerArquivo(pasta / "saida.jsonl"), padrao.saida);
}

// A batch from a pipe that is still open: results come out before the input ends.
TEST(Lote, DeUmTuboSaiAntesDoFimDaEntrada)
{
    QProcess processo;
    processo.start(VASTREL_SIM, { "--lote", "-", "--nucleos", "2" });
    ASSERT_TRUE(processo.waitForStarted());
    std::string escrito;
    for (int i = 1; i <= 200; ++i)
        escrito += fmt::format("{{\"id\": {}, \"dias\": 30}}\n", i);
    processo.write(escrito.data(), static_cast<qint64>(escrito.size()));
    // No Qt event loop runs in this test, so the `waitFor` calls are what moves the data through
    // the process's pipes.
    ASSERT_TRUE(processo.waitForBytesWritten(10000));
    QByteArray lido;
    // The wait has a limit of its own: each `waitForReadyRead` returns after at most 200 ms, and
    // the loop gives up after 20 seconds instead of hanging if the program holds its output back.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (lido.count('\n') < 200 && std::chrono::steady_clock::now() < limite) {
        processo.waitForReadyRead(200);
        lido += processo.readAllStandardOutput();
    }
    EXPECT_EQ(lido.count('\n'), 200);
    EXPECT_EQ(processo.state(), QProcess::Running); // still waiting for more input
    processo.write("{\"id\": \"fim\"}\n");
    // Closing the channel is the end of input for the child. Until then it has to keep running,
    // and without it `waitForFinished` would run out of time.
    processo.closeWriteChannel();
    ASSERT_TRUE(processo.waitForFinished(20000));
    lido += processo.readAllStandardOutput();
    EXPECT_EQ(processo.exitCode(), 0);
    EXPECT_EQ(lido.count('\n'), 201);
    EXPECT_TRUE(lido.endsWith("\n") && lido.contains("{\"id\":\"fim\""));
}

// The example: 27 capitals under three plans each, against each scenario run one by one.
TEST(Lote, ExemploDasCapitaisContraCadaCenarioSozinho)
{
    const std::string entrada = lerArquivo(VASTREL_EXEMPLOS "/capitais.jsonl");
    const auto r = rodar({ "--lote", VASTREL_EXEMPLOS "/capitais.jsonl" });
    ASSERT_EQ(r.status, 0) << r.erro;
    const auto saidas = linhasJson(r.saida);
    const auto linhas = linhasJson(entrada);
    ASSERT_EQ(linhas.size(), 81u);
    ASSERT_EQ(saidas.size(), 81u);
    for (std::size_t k = 0; k < linhas.size(); ++k) {
        // A new scenario for each line, so no parameter carries over from the capital before it.
        Cenario c;
        // `atribuir` takes text, so the JSON number is dumped back to its digits. "id" names the
        // line and isn't a parameter.
        for (const auto& [nome, valor] : linhas[k].items())
            if (nome != "id")
                c.atribuir(nome, valor.dump());
        c.simulacao.execute(c.dias);
        const Resumo resumo = resumir(c.simulacao);
        EXPECT_EQ(saidas[k]["id"], linhas[k]["id"]);
        for (std::size_t coluna = 1; coluna < colunasResumo.size(); ++coluna) {
            const Json& valor = saidas[k]["resumo"][std::string(colunasResumo[coluna])];
            const auto esperado = valorResumo(resumo, coluna);
            // A figure that doesn't exist for a run is an empty optional here and null in the
            // output; the two must agree before any number is read.
            ASSERT_EQ(valor.is_null(), !esperado) << colunasResumo[coluna];
            if (esperado) {
                EXPECT_NEAR(valor.get<double>(), *esperado, 1e-3) << colunasResumo[coluna];
            }
        }
    }
}

// Open MPI's ranks on one machine, as on many: the same bytes and status as the threads.
TEST(LoteMpi, TresProcessosIguaisAoLoteEmThreads)
{
#ifndef VASTREL_COM_MPI
    GTEST_SKIP() << "construído sem MPI";
#else
    int status = 0;
    // Asks the shell whether `mpirun` can be found, so a machine without it skips the test instead
    // of failing it.
    saidaDoComando("command -v mpirun >/dev/null 2>&1", &status);
    if (status != 0)
        GTEST_SKIP() << "mpirun não está instalado";
    apoio::PastaTemporaria pasta;
    const std::string arquivo = pasta / "misto.jsonl";
    escreverArquivo(arquivo, loteMisto(400));
    const auto threads = rodar({ "--lote", arquivo, "--lote-series" });
    ASSERT_EQ(threads.status, 1);
    // The same input as a file and through standard input, which the shell redirects to `mpirun`;
    // both must match the run with threads.
    for (const std::string& entrada :
        { std::string("--lote ") + arquivo, std::string("--lote - < ") + arquivo }) {
        const std::string comando = fmt::format("mpirun -q --allow-run-as-root --oversubscribe "
                                                "-np 3 {} {} --lote-series",
            VASTREL_SIM, entrada);
        int statusMpi = 0;
        const std::string saida = saidaDoComando(comando, &statusMpi);
        EXPECT_EQ(statusMpi, 1) << comando;
        // Compared as a boolean so that a failure prints the command and not two outputs of 409
        // long lines.
        EXPECT_TRUE(saida == threads.saida) << comando;
    }
    int statusRuim = 0;
    // The error stream is joined to the captured output to count its lines: three ranks get the
    // same bad arguments, yet a single line of error may appear.
    const std::string ruim = saidaDoComando(
        fmt::format("mpirun -q --allow-run-as-root --oversubscribe -np 3 {} --lote {} --resumo "
                    "2>&1",
            VASTREL_SIM, arquivo),
        &statusRuim);
    EXPECT_EQ(statusRuim, 2);
    EXPECT_EQ(std::count(ruim.begin(), ruim.end(), '\n'), 1) << ruim;
#endif
}

// The base scenario's phases and hospital part reach every rank: the same bytes as the threads.
TEST(LoteMpi, FasesELeitosChegamATodosOsProcessos)
{
#ifndef VASTREL_COM_MPI
    GTEST_SKIP() << "construído sem MPI";
#else
    int status = 0;
    saidaDoComando("command -v mpirun >/dev/null 2>&1", &status);
    if (status != 0)
        GTEST_SKIP() << "mpirun não está instalado";
    apoio::PastaTemporaria pasta;
    const std::string arquivo = pasta / "lote.jsonl";
    std::string linhas;
    for (int k = 0; k < 60; ++k)
        linhas += fmt::format("{{\"id\": {}, \"dias\": 120, \"controle\": {}}}\n", k, 2 + k % 20);
    escreverArquivo(arquivo, linhas);
    // One list serves both runs: as separate arguments for the threads and joined by spaces for
    // the shell. None of these values has a character that the shell treats specially, so no
    // quoting is needed.
    const std::vector<std::string> opcoes { "--fase", "40:50:5", "--fase", "60:5:3", "--leitos",
        "100", "--lote-series" };
    std::vector<std::string> argumentos { "--lote", arquivo };
    argumentos.insert(argumentos.end(), opcoes.begin(), opcoes.end());
    const auto threads = rodar(argumentos);
    ASSERT_EQ(threads.status, 0) << threads.erro;
    std::string comando = fmt::format(
        "mpirun -q --allow-run-as-root --oversubscribe -np 3 {} --lote {}", VASTREL_SIM, arquivo);
    for (const std::string& o : opcoes)
        comando += " " + o;
    int statusMpi = 0;
    const std::string saida = saidaDoComando(comando, &statusMpi);
    EXPECT_EQ(statusMpi, 0) << comando;
    EXPECT_TRUE(saida == threads.saida) << comando;
#endif
}

// With --progresso every rank says, once, which it is and how many cores it uses.
TEST(LoteMpi, CadaProcessoDizQuantosNucleosUsa)
{
#ifndef VASTREL_COM_MPI
    GTEST_SKIP() << "construído sem MPI";
#else
    int status = 0;
    saidaDoComando("command -v mpirun >/dev/null 2>&1", &status);
    if (status != 0)
        GTEST_SKIP() << "mpirun não está instalado";
    apoio::PastaTemporaria pasta;
    const std::string arquivo = pasta / "misto.jsonl";
    escreverArquivo(arquivo, loteMisto(40));
    // The order of the redirections matters: `2>&1` first sends errors to the captured output,
    // then `>/dev/null` drops the results. The other way round both would be lost. `--bind-to
    // none` keeps Open MPI from pinning the ranks to cores.
    const std::string erro = saidaDoComando(
        fmt::format("mpirun -q --allow-run-as-root --oversubscribe --bind-to none -np 3 {} "
                    "--lote {} --progresso --nucleos 2 2>&1 >/dev/null",
            VASTREL_SIM, arquivo),
        &status);
    EXPECT_NE(status, 2) << erro;
    for (int rank = 0; rank < 3; ++rank) {
        // Ranks count from 0 and may write in any order, so each line is looked for after the
        // start of the text or any newline.
        const std::regex linha(fmt::format(
            R"((^|\n)vastrel-sim: lote: processo {} de 3 em [^:\n]+: 2 núcleos \(\d+ processador)",
            rank));
        EXPECT_TRUE(std::regex_search(erro, linha)) << rank << ":\n" << erro;
    }
#endif
}

} // namespace

namespace {

// A task whose line has the given number of bytes. The content is irrelevant, as the window is
// tested without running any scenario.
TarefaLote tarefaDe(std::size_t bytes)
{
    TarefaLote tarefa;
    tarefa.linha.texto = std::string(bytes, 'x');
    return tarefa;
}

// The window counts a line's bytes only until a worker takes it: rounds of lines that add up,
// over the batch, to many times the window's bytes still fill it with several scenarios at a
// time, and results that fill it make the workers wait until the writer takes them.
TEST(JanelaLote, LinhasTomadasSaemDaContaEResultadosDemaisSeguramOsTrabalhadores)
{
    // Room for 4 scenarios and 100 bytes. A round admits 3 lines of 30, or 90 bytes. If taken
    // lines still counted, the second round's first line would make 120 and block.
    JanelaLote janela({ 4, 100 });
    for (int rodada = 0; rodada < 10; ++rodada) {
        // Admitting runs in another thread so that a blocked window shows up as a timeout. The
        // future's destructor waits for that thread, so `parar` has to be called before leaving on
        // a failure, or the test would hang there.
        auto admitidas = std::async(std::launch::async, [&] {
            for (int k = 0; k < 3; ++k)
                if (!janela.admitir(tarefaDe(30)))
                    return false;
            return true;
        });
        if (admitidas.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            janela.parar(); // frees the blocked reader
            FAIL() << "a janela ficou cheia na rodada " << rodada;
        }
        ASSERT_TRUE(admitidas.get());
        for (int k = 0; k < 3; ++k) {
            const auto tarefa = janela.tomar();
            ASSERT_TRUE(tarefa);
            // The last round delivers one result of 150 bytes, above the limit of 100, and stops
            // with two of its lines still untaken; the part after the loop needs both conditions.
            janela.entregar(tarefa->ordem, { std::string(rodada == 9 && k == 0 ? 150 : 1, 'r') });
            if (rodada == 9 && k == 0)
                break;
        }
        if (rodada == 9)
            break;
        bool fim = false;
        // All three results are already delivered, so they must come out in one call, which also
        // empties the window for the next round.
        EXPECT_EQ(janela.proximos(std::chrono::steady_clock::now(), fim).size(), 3u);
    }
    EXPECT_EQ(janela.maiorOcupacao(), 3u);

    // One result of 150 bytes waits for the writer: no worker takes the next line until then.
    auto tomada = std::async(std::launch::async, [&] { return janela.tomar(); });
    // Still blocked after 200 ms, although two lines are ready to be taken: it is the bytes of the
    // waiting result that hold the worker back.
    EXPECT_EQ(tomada.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    bool fim = false;
    // Taking the large result frees its bytes, which must wake the worker blocked in `tomar`.
    EXPECT_EQ(janela.proximos(std::chrono::steady_clock::now(), fim).size(), 1u);
    if (tomada.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        janela.parar();
        FAIL() << "o trabalhador não voltou depois da gravação";
    }
    // The worker comes back with a real task, one of the two lines left, and not with the empty
    // value.
    EXPECT_TRUE(tomada.get());
    janela.parar();
}

} // namespace
