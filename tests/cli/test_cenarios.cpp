/*
 * Runs the simulator's command line on scenario files and checks what it writes against a second
 * route to the same result. The tests save sets of named scenarios in a temporary folder, call
 * rodar() on them and compare status, standard output, error text and folder contents. For the
 * second route opcoesDe() turns a scenario's parameters back into options, while doResumo(),
 * linhasDe() and campos() cut printed text into comparable values. Many tests share tresCenarios
 * and depend on its order and names. Mistaken command lines sit in a table beside the exact
 * message they must give.
 */
#include "apoio.h"
#include "arquivocenario.h"
#include "comparacao.h"
#include "exportacao.h"
#include "leitura.h"
#include "parametrocenario.h"
#include "resumo.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>

namespace {

// Applies `mudar` to default parameters, so a scenario in the tables below states just the values
// in which it differs from the default.
ParametrosExecucao com(std::function<void(ParametrosExecucao&)> mudar)
{
    ParametrosExecucao p;
    mudar(p);
    return p;
}

// The runner's options that describe the same scenario as a snapshot, read back as the
// panel writes each value.
std::vector<std::string> opcoesDe(const ParametrosExecucao& p)
{
    // A flat list in which even positions hold an option and odd positions its value; the overload
    // below walks it in steps of two and depends on that layout.
    std::vector<std::string> opcoes;
    // The index is shared: textoPainel(i) has to be the value of the parameter that
    // parametrosCenario[i] names.
    for (std::size_t i = 0; i < parametrosCenario.size(); ++i) {
        opcoes.push_back("--" + std::string(parametrosCenario[i].nome));
        opcoes.push_back(p.textoPainel(i));
    }
    return opcoes;
}

// The same with the command line's `opcoes` in place of the snapshot's values they name.
std::vector<std::string> opcoesDe(
    const ParametrosExecucao& p, const std::vector<std::string>& opcoes)
{
    // A pair is left out rather than overridden later, because the runner refuses an option given
    // twice. With `opcoes` = { "--dias", "150" }, the snapshot's "--dias" and its value are
    // skipped and the new pair goes at the end.
    std::vector<std::string> resultado;
    const auto base = opcoesDe(p);
    // The search runs over names and values of `opcoes` alike; a value would match just if it were
    // spelled like an option, dashes included.
    for (std::size_t k = 0; k < base.size(); k += 2)
        if (std::find(opcoes.begin(), opcoes.end(), base[k]) == opcoes.end()) {
            resultado.push_back(base[k]);
            resultado.push_back(base[k + 1]);
        }
    resultado.insert(resultado.end(), opcoes.begin(), opcoes.end());
    return resultado;
}

// Takes `a` by value, so a caller can pass a braced list or a temporary, and a named vector passed
// in stays unchanged.
std::vector<std::string> mais(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first and third scenarios differ in `controle` alone, while the second also moves the start
// to day 20. The tests on option precedence use exactly this, picking rows by position, so a new
// scenario belongs at the end and the expected row counts change with it.
const std::vector<CenarioNomeado> tresCenarios { { "Padrão", {} },
    { "Controle 2.0 no dia 20", com([](auto& p) {
         p.controle = *lerDecimal("2", 2);
         p.inicioControle = 20;
     }) },
    { "Sem controle", com([](auto& p) { p.controle = 0.0; }) } };

// The figures of a single run's --resumo, read from its sentences: what the table's row of
// that run must show.
std::map<std::string, std::string> doResumo(const std::string& texto)
{
    // These three start empty because their sentences may be missing from the summary, and the
    // table then shows an empty field. The other figures get no default: if their sentence is not
    // found, at() throws in the caller and the test fails instead of comparing blanks.
    std::map<std::string, std::string> campos { { "inicio_controle", "" }, { "fim_controle", "" },
        { "aderencia", "" } };
    std::smatch m;
    // Each (\S+) takes the number as printed, with no conversion, so the later comparison also
    // covers rounding and number format.
    if (std::regex_search(
            texto, m, std::regex("Pico de infectados: (\\S+) pessoas no dia (\\S+)"))) {
        campos["pico"] = m[1];
        campos["dia_pico"] = m[2];
    }
    // The escaped parentheses match the day in the text without capturing it, so group 1 is the
    // case count.
    if (std::regex_search(texto, m, std::regex("Casos no fim da simulação \\(dia \\S+\\): (\\S+)")))
        campos["casos_fim"] = m[1];
    // The percent sign stays outside the group: "43.2%" gives "43.2", which is how the table
    // writes the column, without a unit.
    if (std::regex_search(texto, m, std::regex("Suscetíveis no fim: (\\S+)%")))
        campos["suscetiveis_fim"] = m[1];
    // The planned transition states both days. The other wording, matched further down, gives the
    // start alone and leaves fim_controle empty; the comparison test recognises that combination
    // and skips the column.
    if (std::regex_search(
            texto, m, std::regex("Transição de controle: do dia (\\S+) ao dia (\\S+)"))) {
        campos["inicio_controle"] = m[1];
        campos["fim_controle"] = m[2];
    }
    // The comma that follows the day is part of the pattern but not of the group, so "20.5,"
    // yields "20.5".
    if (std::regex_search(texto, m, std::regex("Transição de controle: iniciada no dia (\\S+),")))
        campos["inicio_controle"] = m[1];
    // The newline makes the day the last thing in the sentence; a sentence that went on after it
    // would not match and the field would stay empty.
    if (std::regex_search(texto, m, std::regex("Região de aderência: alcançada no dia (\\S+)\n")))
        campos["aderencia"] = m[1];
    return campos;
}

// Splits at each semicolon and keeps empty fields, the last one included: "a;;b" gives "a", "",
// "b", and "a;" gives "a", "". The number of parts thus equals the number of columns. Quotes have
// no meaning here, so scenario names used with it must not contain a semicolon.
std::vector<std::string> campos(const std::string& linha)
{
    std::vector<std::string> partes;
    std::size_t inicio = 0;
    for (;;) {
        const std::size_t fim = linha.find(';', inicio);
        // On the last field `fim` is npos and the count becomes huge; substr() cuts it at the end
        // of the string.
        partes.push_back(linha.substr(inicio, fim - inicio));
        // This has to come before `inicio` moves on, since npos + 1 wraps to 0 and the split would
        // start over.
        if (fim == std::string::npos)
            return partes;
        inicio = fim + 1;
    }
}

// For text whose lines end in a newline, gives one entry per line and no empty one after the last:
// "a\nb\n" gives "a" and "b". Callers count on this when they expect the number of scenarios plus
// one for the header.
std::vector<std::string> linhasDe(const std::string& texto)
{
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        const std::size_t fim = texto.find('\n', inicio);
        linhas.push_back(texto.substr(inicio, fim - inicio));
        inicio = fim + 1;
    }
    return linhas;
}

// ---- The comparison table against each scenario run alone --------------------------------

struct CasoComparacao {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores, as GoogleTest requires.
    const char* nome;
    std::vector<CenarioNomeado> cenarios;
    std::vector<std::string> opcoes; // given on the command line with the file
    bool comResumo; // --resumo, or the default standard output
};

// GoogleTest builds a new fixture object for each case, so cases do not share a folder object.
class Comparacao : public ::testing::TestWithParam<CasoComparacao> {
protected:
    apoio::PastaTemporaria pasta;
};

// Runs the whole set once, then each scenario twice by itself, from its own file and from
// equivalent options. The two lone runs must print the same text, and the figures in that text
// must equal the scenario's row in the table.
TEST_P(Comparacao, CadaLinhaEhOResumoDoCenarioSozinho)
{
    const auto& caso = GetParam();
    const std::string conjunto = pasta / "conjunto.vastrel";
    salvarArquivoCenario(conjunto, caso.cenarios);
    // Cases with `comResumo` false leave the flag out and expect the same table, which pins it as
    // the default output for a set.
    auto argumentos = mais({ "--cenario", conjunto }, caso.opcoes);
    if (caso.comResumo)
        argumentos.push_back("--resumo");
    const auto r = rodar(argumentos);
    // ASSERT rather than EXPECT: after a failed run or a wrong row count, the indexing below would
    // read lines that are not there.
    ASSERT_EQ(r.status, 0) << r.erro;
    const auto linhas = linhasDe(r.saida);
    ASSERT_EQ(linhas.size(), caso.cenarios.size() + 1) << r.saida;
    EXPECT_EQ(linhas[0],
        "nome;pico;dia_pico;casos_fim;suscetiveis_fim;inicio_controle;"
        "fim_controle;aderencia");
    for (std::size_t k = 0; k < caso.cenarios.size(); ++k) {
        const CenarioNomeado& c = caso.cenarios[k];
        // Alone: from its own file, and from the options that say the same.
        const std::string sozinho = pasta / ("s" + std::to_string(k) + ".vastrel");
        // A file with a single scenario makes --resumo print sentences instead of a table, and
        // those sentences are what doResumo() reads.
        salvarArquivoCenario(sozinho, { c });
        // The case's options are added after the file here, whereas opcoesDe() puts them in place
        // of the scenario's own values; equal output shows that the command line wins over the
        // file.
        const auto doArquivo = rodar(mais({ "--cenario", sozinho, "--resumo" }, caso.opcoes));
        const auto dasOpcoes = rodar(mais(opcoesDe(c.parametros, caso.opcoes), { "--resumo" }));
        ASSERT_EQ(doArquivo.status, 0) << doArquivo.erro;
        EXPECT_EQ(doArquivo.saida, dasOpcoes.saida) << c.nome;

        const auto esperado = doResumo(doArquivo.saida);
        // Row 0 is the header, so scenario k is on line k + 1.
        const auto linha = campos(linhas[k + 1]);
        ASSERT_EQ(linha.size(), colunasResumo.size()) << linhas[k + 1];
        EXPECT_EQ(linha[0], c.nome);
        // Starts at 1 because column 0 is the name, compared above and absent from the sentences.
        for (std::size_t col = 1; col < colunasResumo.size(); ++col) {
            // The expected figure is looked up by column name, so the keys used in doResumo() must
            // match the names in colunasResumo.
            const std::string coluna(colunasResumo[col]);
            // A transition cut short by adherence states no planned end in the sentences.
            if (coluna == "fim_controle" && esperado.at("fim_controle").empty()
                && !esperado.at("inicio_controle").empty())
                continue;
            EXPECT_EQ(linha[col], esperado.at(coluna)) << c.nome << ", " << coluna;
        }
    }
}

// The first two cases differ just in asking for --resumo. The third gives options that must hold
// in all three scenarios. The last sets cities of very different size side by side, where a value
// leaking from one scenario into the next would change the figures.
INSTANTIATE_TEST_SUITE_P(Conjuntos, Comparacao,
    ::testing::Values(CasoComparacao { "tres", tresCenarios, {}, false },
        CasoComparacao { "tres_com_resumo", tresCenarios, {}, true },
        CasoComparacao {
            "opcoes_valem_em_todos", tresCenarios, { "--dias", "150", "--r0", "3" }, true },
        CasoComparacao { "outra_cidade",
            { { "Pequena", com([](auto& p) {
                   p.habitantes = 5000;
                   p.confirmados = 3;
                   // Needed because the default of 12 recovered people would exceed the 3
                   // confirmed cases, a combination the runner refuses.
                   p.recuperados = 0;
               }) },
                { "Grande", com([](auto& p) {
                     p.habitantes = 9000000;
                     p.tInfeccao = 7.5;
                     p.circulacao = *lerDecimal("80.5", 2);
                 }) } },
            { "--efetivacao", "10" }, false }),
    [](const auto& info) { return info.param.nome; });

// ---- The command line's values over the file's ---------------------------------------------

TEST(CenarioNaLinhaDeComando, UmArquivoDaOsMesmosBytesQueAsOpcoes)
{
    apoio::PastaTemporaria pasta;
    const ParametrosExecucao p = tresCenarios[1].parametros;
    salvarArquivoCenario(pasta / "c.vastrel", { tresCenarios[1] });
    // The first element spells out its type so that the element type of the braced list can be
    // deduced; the others are converted to it. The sweep is allowed here because the file holds
    // one scenario.
    for (const std::vector<std::string>& saida : { std::vector<std::string> {}, { "--resumo" },
             { "--jsonl", "-" }, { "--varrer", "r0=2:3:0.5" } }) {
        const auto doArquivo = rodar(mais({ "--cenario", pasta / "c.vastrel" }, saida));
        const auto dasOpcoes = rodar(mais(opcoesDe(p), saida));
        ASSERT_EQ(doArquivo.status, 0) << doArquivo.erro;
        EXPECT_EQ(doArquivo.saida, dasOpcoes.saida);
    }
}

TEST(CenarioNaLinhaDeComando, AsOpcoesValemOndeQuerQueEstejam)
{
    apoio::PastaTemporaria pasta;
    salvarArquivoCenario(pasta / "c.vastrel", tresCenarios);
    const std::string arquivo = pasta / "c.vastrel";
    // --controle comes before the file in this run and after it in the next, so a runner that
    // applied arguments strictly from left to right would give different tables.
    const auto antes = rodar({ "--controle", "5", "--cenario", arquivo, "--dias", "40" });
    const auto depois = rodar({ "--cenario", arquivo, "--dias", "40", "--controle", "5" });
    ASSERT_EQ(antes.status, 0) << antes.erro;
    EXPECT_EQ(antes.saida, depois.saida);
    // --controle 5 holds in all three: the three rows agree in everything but the name.
    const auto linhas = linhasDe(antes.saida);
    ASSERT_EQ(linhas.size(), 4u);
    // Cuts the row at its first semicolon and keeps the rest, separator included.
    const auto semNome = [](std::string l) { return l.substr(l.find(';')); };
    // Once --controle 5 replaces their only difference, the first and third scenarios have
    // identical parameters. Row 2 is left out of this comparison, as it starts its control on day
    // 20.
    EXPECT_EQ(semNome(linhas[1]), semNome(linhas[3]));
    // "Sem controle" has a control now; the second scenario keeps its own start.
    EXPECT_FALSE(campos(linhas[3])[5].empty());
    // Field 5 is inicio_controle. Comparing three characters fixes the day and leaves its fraction
    // open.
    EXPECT_EQ(campos(linhas[2])[5].substr(0, 3), "20.");
}

// Giving one file three times is enough to repeat a name: the first use stays as it is and the
// count starts at 2.
TEST(CenarioNaLinhaDeComando, NomesRepetidosEntreArquivosGanhamNumero)
{
    apoio::PastaTemporaria pasta;
    salvarArquivoCenario(pasta / "a.vastrel", { { "Plano", {} } });
    const auto r = rodar({ "--cenario", pasta / "a.vastrel", "--cenario", pasta / "a.vastrel",
        "--cenario", pasta / "a.vastrel" });
    ASSERT_EQ(r.status, 0) << r.erro;
    const auto linhas = linhasDe(r.saida);
    ASSERT_EQ(linhas.size(), 4u);
    EXPECT_EQ(campos(linhas[1])[0], "Plano");
    EXPECT_EQ(campos(linhas[2])[0], "Plano (2)");
    EXPECT_EQ(campos(linhas[3])[0], "Plano (3)");
}

// ---- One data file per scenario through {nome} ---------------------------------------------

struct CasoNome {
    // `caso` names the test, `nome` is the scenario's name, and `arquivo` is what the pattern
    // "saida-{nome}.csv" must become.
    const char* caso;
    const char* nome;
    const char* arquivo;
};

class NomeDeArquivo : public ::testing::TestWithParam<CasoNome> { };

// A scenario name is free text, so it must not be able to add folders to the path or start with a
// dot.
TEST_P(NomeDeArquivo, NuncaSaiDaPastaNemSeEsconde)
{
    EXPECT_EQ(arquivoDoCenario("saida-{nome}.csv", GetParam().nome), GetParam().arquivo);
}

// Slashes, backslashes and control characters each become an underscore, and so do dots at the
// start: "../x" has two dots and a slash, giving "___x". Later dots stay, as in "2.0 e 1.5". The
// start is that of the scenario's name, not of the file's, so ".oculto.a" changes even behind
// "saida-".
INSTANTIATE_TEST_SUITE_P(Casos, NomeDeArquivo,
    ::testing::Values(CasoNome { "simples", "Padrão", "saida-Padrão.csv" },
        CasoNome { "barra", "a/b", "saida-a_b.csv" },
        CasoNome { "contrabarra", "a\\b", "saida-a_b.csv" },
        CasoNome { "sobe", "../x", "saida-___x.csv" },
        CasoNome { "oculto", ".oculto.a", "saida-_oculto.a.csv" },
        CasoNome { "pontos_no_meio", "2.0 e 1.5", "saida-2.0 e 1.5.csv" },
        CasoNome { "controle", "a\tb\nc\x7f", "saida-a_b_c_.csv" }),
    [](const auto& info) { return info.param.caso; });

// A plain TEST can reuse this suite name because the parameterized cases are registered with the
// prefix "Casos/".
TEST(NomeDeArquivo, TodoMarcadorSubstituido)
{
    EXPECT_EQ(arquivoDoCenario("{nome}/{nome}.jsonl", "x"), "x/x.jsonl");
    EXPECT_EQ(arquivoDoCenario("{nome}", "..."), "___");
    // Without a marker the pattern comes back unchanged, so several scenarios would share one
    // file; the runner therefore demands {nome} when there is more than one.
    EXPECT_EQ(arquivoDoCenario("sem marcador", "x"), "sem marcador");
}

TEST(ArquivosPorCenario, UmArquivoDeCadaFormatoComOsBytesDoCenarioSozinho)
{
    apoio::PastaTemporaria pasta;
    std::vector<CenarioNomeado> cenarios = tresCenarios;
    // A name that would climb out of the folder if used as it stands; the expected listing shows
    // its files inside, under "___Sem controle".
    cenarios[2].nome = "../Sem controle";
    salvarArquivoCenario(pasta / "c.vastrel", cenarios);
    const auto r = rodar({ "--cenario", pasta / "c.vastrel", "--csv", pasta / "{nome}.csv",
        "--jsonl", pasta / "j-{nome}.jsonl", "--xlsx", pasta / "{nome}.xlsx", "--dias", "30" });
    ASSERT_EQ(r.status, 0) << r.erro;
    EXPECT_TRUE(r.saida.empty()) << "sem --resumo, os arquivos bastam";
    // Ten entries: the set itself plus three formats for three scenarios. Comparing the full set
    // also catches leftover or misplaced files.
    EXPECT_EQ(pasta.conteudo(),
        (std::set<std::string> { "c.vastrel", "Padrão.csv", "Controle 2.0 no dia 20.csv",
            "___Sem controle.csv", "j-Padrão.jsonl", "j-Controle 2.0 no dia 20.jsonl",
            "j-___Sem controle.jsonl", "Padrão.xlsx", "Controle 2.0 no dia 20.xlsx",
            "___Sem controle.xlsx" }));
    // Copied, not referenced, because `dias` is changed below.
    for (CenarioNomeado c : cenarios) {
        const std::string parte = nomeParaArquivo(c.nome);
        // Repeats the --dias 30 of the run above, so that the options describe what was really
        // simulated.
        c.parametros.dias = 30;
        const auto opcoes = opcoesDe(c.parametros);
        // Whole files compared without printing them.
        EXPECT_TRUE(lerArquivo(pasta / (parte + ".csv")) == rodar(opcoes).saida) << c.nome;
        EXPECT_TRUE(lerArquivo(pasta / ("j-" + parte + ".jsonl"))
            == rodar(mais(opcoes, { "--jsonl", "-" })).saida)
            << c.nome;
        // A byte comparison of workbooks from two separate runs, so nothing that varies from run
        // to run, such as the current time, may enter the file.
        EXPECT_TRUE(
            lerArquivo(pasta / (parte + ".xlsx")) == rodar(mais(opcoes, { "--xlsx", "-" })).saida)
            << c.nome;
    }
}

TEST(ArquivosPorCenario, ResumoNaSaidaEArquivosJuntos)
{
    apoio::PastaTemporaria pasta;
    salvarArquivoCenario(pasta / "c.vastrel", tresCenarios);
    const auto r
        = rodar({ "--cenario", pasta / "c.vastrel", "--csv", pasta / "{nome}.csv", "--resumo" });
    ASSERT_EQ(r.status, 0) << r.erro;
    // The reference run asks for no output at all and so prints the table; writing files must not
    // alter it.
    EXPECT_EQ(r.saida, rodar({ "--cenario", pasta / "c.vastrel" }).saida);
    // The scenario set and three CSV files.
    EXPECT_EQ(pasta.conteudo().size(), 4u);
}

// ---- Mistakes: one line, status 2, nothing written ------------------------------------------

struct CasoErro {
    const char* nome;
    std::vector<CenarioNomeado> cenarios; // the set in c.vastrel
    std::vector<std::string> argumentos; // "%P" stands for the folder
    // Without the program's prefix and the final newline, which the test adds; "%P" is replaced
    // here too.
    std::string mensagem;
};

class ErrosDaComparacao : public ::testing::TestWithParam<CasoErro> { };

TEST_P(ErrosDaComparacao, UmaLinhaStatusDoisENadaGravado)
{
    apoio::PastaTemporaria pasta;
    salvarArquivoCenario(pasta / "c.vastrel", GetParam().cenarios);
    // Well-formed JSON with the wrong format name. It is written for every case, so the final
    // listing expects it even where the arguments do not mention it.
    apoio::escreverArquivo(pasta / "ruim.vastrel", "{\"formato\": \"outro\"}");
    std::vector<std::string> argumentos;
    // Replaces every "%P", searching from the start again each time, so the folder's path must not
    // contain the mark itself. Arguments and message both pass through it, which makes paths
    // quoted in a message match.
    const auto naPasta = [&](std::string texto) {
        for (auto p = texto.find("%P"); p != std::string::npos; p = texto.find("%P"))
            texto.replace(p, 2, pasta.caminho().string());
        return texto;
    };
    for (const std::string& a : GetParam().argumentos)
        argumentos.push_back(naPasta(a));
    const auto r = rodar(argumentos);
    EXPECT_EQ(r.status, 2);
    // Compares the full error text, so a second line or an extra warning fails the test.
    EXPECT_EQ(r.erro, "vastrel-sim: " + naPasta(GetParam().mensagem) + "\n");
    EXPECT_TRUE(r.saida.empty());
    EXPECT_EQ(pasta.conteudo(), (std::set<std::string> { "c.vastrel", "ruim.vastrel" }));
}

// One more than the 8 scenarios a comparison figure can show.
std::vector<CenarioNomeado> nove()
{
    std::vector<CenarioNomeado> cenarios;
    for (int k = 1; k <= 9; ++k)
        cenarios.push_back({ "C" + std::to_string(k), {} });
    return cenarios;
}

// Some cases rest on how names are built: "a/b" becomes "a_b" and collides with the scenario
// really called that, and a --figura target can collide with a file derived from {nome}. Standard
// output does not excuse the marker either: "-" for --xlsx is refused for lacking {nome}.
INSTANTIATE_TEST_SUITE_P(Casos, ErrosDaComparacao,
    ::testing::Values(
        CasoErro { "sem_marcador", tresCenarios,
            { "--cenario", "%P/c.vastrel", "--csv", "%P/a.csv" },
            "Com vários cenários, --csv grava um arquivo por cenário: ponha {nome} no nome do "
            "arquivo (por exemplo \"saida-{nome}.csv\")." },
        CasoErro { "sem_marcador_xlsx", tresCenarios,
            { "--cenario", "%P/c.vastrel", "--csv", "%P/{nome}.csv", "--xlsx", "-" },
            "Com vários cenários, --xlsx grava um arquivo por cenário: ponha {nome} no nome do "
            "arquivo (por exemplo \"saida-{nome}.xlsx\")." },
        CasoErro { "mesmo_arquivo", { { "a/b", {} }, { "a_b", {} } },
            { "--cenario", "%P/c.vastrel", "--jsonl", "%P/{nome}.jsonl" },
            "Duas saídas dariam o mesmo arquivo \"%P/a_b.jsonl\": --jsonl do cenário \"a/b\" e "
            "--jsonl do cenário \"a_b\"." },
        CasoErro { "mesmo_arquivo_em_duas_opcoes", tresCenarios,
            { "--cenario", "%P/c.vastrel", "--csv", "%P/{nome}", "--jsonl", "%P/{nome}" },
            "Duas saídas dariam o mesmo arquivo \"%P/Padrão\": --csv do cenário \"Padrão\" e "
            "--jsonl do cenário \"Padrão\"." },
        CasoErro { "figura_com_arquivo_de_cenario", tresCenarios,
            { "--cenario", "%P/c.vastrel", "--csv", "%P/{nome}.csv", "--figura",
                "casos:png:%P/Padrão.csv" },
            "Duas saídas dariam o mesmo arquivo \"%P/Padrão.csv\": --csv do cenário \"Padrão\" e "
            "--figura." },
        CasoErro { "varrer", tresCenarios,
            { "--cenario", "%P/c.vastrel", "--varrer", "controle=1:2:1" },
            "Com vários cenários não se pode pedir --varrer; dê um só --cenario." },
        CasoErro { "varrer_com_dois_arquivos", { { "A", {} } },
            { "--cenario", "%P/c.vastrel", "--cenario", "%P/c.vastrel", "--varrer",
                "controle=1:2:1" },
            "Com vários cenários não se pode pedir --varrer; dê um só --cenario." },
        CasoErro { "barras", tresCenarios,
            { "--cenario", "%P/c.vastrel", "--figura", "casos:png:%P/a.png", "--figura",
                "barras@3:png:%P/b.png" },
            "A página barras não tem figura de comparação; com vários cenários, peça casos, "
            "infectados, suscetiveis ou circulacao." },
        CasoErro { "figura_com_nove", nove(),
            { "--cenario", "%P/c.vastrel", "--figura", "casos:png:%P/a.png" },
            "Uma figura de comparação mostra no máximo 8 cenários; há 9." },
        CasoErro { "duas_saidas_padrao", tresCenarios,
            { "--cenario", "%P/c.vastrel", "--figura", "casos:svg:-", "--resumo" },
            "Só uma saída pode ser a saída padrão (\"-\"); a tabela de resumo já escreve nela." },
        CasoErro { "conjunto_impossivel", tresCenarios,
            { "--cenario", "%P/c.vastrel", "--confirmados", "5" },
            "No cenário \"Padrão\": O número de recuperados (12) não pode ser maior que o número "
            "de casos confirmados (5)." },
        CasoErro { "arquivo_ruim", tresCenarios,
            { "--cenario", "%P/c.vastrel", "--cenario", "%P/ruim.vastrel" },
            "O cenário \"%P/ruim.vastrel\" não pôde ser lido: o \"formato\" não é "
            "\"vastrel-cenario\"." },
        CasoErro { "arquivo_que_falta", tresCenarios, { "--cenario", "%P/falta.vastrel" },
            "O cenário \"%P/falta.vastrel\" não pôde ser lido: o arquivo não existe." },
        CasoErro { "valor_da_opcao", tresCenarios,
            { "--cenario", "%P/c.vastrel", "--r0", "x", "--csv", "%P/{nome}.csv" },
            "O valor \"x\" de --r0 não é um número válido." }),
    [](const auto& info) { return info.param.nome; });

// A target that cannot be written, found only when writing: no scenario's file appears.
TEST(ErrosDaComparacao, FalhaAoGravarUmNaoDeixaNenhum)
{
    apoio::PastaTemporaria pasta;
    salvarArquivoCenario(pasta / "c.vastrel", tresCenarios);
    // A folder already holding the target's name cannot be opened as a file. It belongs to the
    // third scenario, so the two before it have valid targets and must still leave nothing behind.
    std::filesystem::create_directory(pasta / "Sem controle.csv");
    const auto r = rodar({ "--cenario", pasta / "c.vastrel", "--csv", pasta / "{nome}.csv",
        "--figura", "casos:png:" + pasta / "casos.png" });
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.erro.find("Sem controle.csv"), std::string::npos) << r.erro;
    // What remains is the set and the folder made above: no CSV of the other scenarios and no
    // figure.
    EXPECT_EQ(pasta.conteudo(), (std::set<std::string> { "c.vastrel", "Sem controle.csv" }));
}

// ---- The comparison figure ------------------------------------------------------------------

TEST(FiguraDaComparacao, TresCenariosNumaFigura)
{
    apoio::PastaTemporaria pasta;
    salvarArquivoCenario(pasta / "c.vastrel", tresCenarios);
    const auto r = rodar({ "--cenario", pasta / "c.vastrel", "--figura",
        "infectados:svg:" + pasta / "i.svg", "--resumo" });
    ASSERT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(linhasDe(r.saida).size(), 4u);
    const std::string svg = lerArquivo(pasta / "i.svg");
    // rfind() limited to position 0 tests whether the text starts with the XML declaration.
    ASSERT_EQ(svg.rfind("<?xml", 0), 0u);
    // The legend names every scenario, in the order of the file.
    std::size_t posicao = 0;
    for (const CenarioNomeado& c : tresCenarios) {
        // Searching from the previous match is what checks the order: a name that appears just
        // before its predecessor is not found.
        const std::size_t achado = svg.find(c.nome, posicao);
        ASSERT_NE(achado, std::string::npos) << c.nome;
        posicao = achado;
    }
}

} // namespace
