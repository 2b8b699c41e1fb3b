/*
 * Fits the epidemic model to synthetic case files through the command line, called in-process, and
 * checks the JSON line, the written files and the messages. The builders at the top turn one
 * series with known parameters into three file layouts, so a test can compare the fit with the
 * values that produced the data. The fixture writes its input files into a temporary folder, and
 * the tests pass their paths to rodar and read back status, output and error text. The last part
 * gives argument lists that must be refused and checks that the folder stays as it was.
 */
#include "apoio.h"
#include "exportacao.h"
#include "seriesintetica.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// A city whose circulation drops to 30 % from day 22, as the panel export of the Ministry of
// Health gives it from 2020-03-10 on, with a second city in the same file.
ParametrosExecucao cidade()
{
    // These numbers come back as expected results: the fit must find r0 2.6, control 30 and start
    // 22, and 2000000 and 30 appear among the held values. The control is a share here, 0.30, but
    // a percentage in the JSON line. The panel rows repeat the population as text, so the two must
    // change together.
    ParametrosExecucao p;
    p.habitantes = 2000000;
    p.confirmados = 30;
    p.recuperados = 0;
    p.indiceReproducaoBasal = 2.6;
    p.controle = 0.30;
    p.inicioControle = 22;
    return p;
}

// Day `dia` from 2020-03-10, as AAAA-MM-DD or DD/MM/AAAA.
std::string dataDoDia(int dia, bool brasileira = false)
{
    // March has 31 days, April 30, May 31.
    int mes = 3;
    // Day 0 is the 10th, so `dm` starts as a day of March that may run past its end. Day 22 gives
    // 32, less 31 is 1, in April; day 60 gives 70, less 31 and 30 is 9, in May. Days 0 to 112 (30
    // June) give real dates; after that the day number outgrows the month.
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

// The panel layout with two cities on each day, so a fit has to say which place it wants. Campinas
// carries the synthetic series rounded to whole cases. Santos counts dia + 1, that is 1 on day 0
// and 61 on day 60, so its starting values are easy to repeat in a run without data.
std::string painel(int dias)
{
    std::string texto = "regiao;estado;municipio;coduf;codmun;codRegiaoSaude;nomeRegiaoSaude;"
                        "data;semanaEpi;populacaoTCU2019;casosAcumulado;casosNovos;"
                        "obitosAcumulado;obitosNovos\n";
    for (const auto& [dia, casos] : serieSintetica(cidade(), dias, 17)) {
        const std::string data = dataDoDia(dia);
        texto += fmt::format(
            "Sudeste;SP;Campinas;35;350950;35071;CAMPINAS;{};12;2000000;{:.0f};0;0;0\n", data,
            casos);
        texto += fmt::format(
            "Sudeste;SP;Santos;35;354850;35041;BAIXADA;{};12;433656;{};0;0;0\n", data, dia + 1);
    }
    return texto;
}

// The same series as the Ministry's state file (CRLF, DD/MM/AAAA), the state being "SP".
std::string estadual(int dias)
{
    // The new cases stand before the accumulated ones, the reverse of the panel layout, so the
    // column has to be found by its header. RJ is the second place that must not leak into the
    // series of SP.
    std::string texto = "regiao;estado;data;casosNovos;casosAcumulados;obitosNovos;"
                        "obitosAcumulados\r\n";
    for (const auto& [dia, casos] : serieSintetica(cidade(), dias, 17))
        texto += fmt::format("Sudeste;SP;{};0;{:.0f};0;0\r\nSudeste;RJ;{};0;{};0;0\r\n",
            dataDoDia(dia, true), casos, dataDoDia(dia, true), dia + 1);
    return texto;
}

// The same series as the city time series, with the state's total.
std::string municipios(int dias)
{
    // The TOTAL row stands 100 cases above the city on each day, so taking the state's row for the
    // city's would change the series and show up when the layouts are compared.
    std::string texto = "date,country,state,city,ibgeID,newCases,totalCases\n";
    for (const auto& [dia, casos] : serieSintetica(cidade(), dias, 17))
        texto += fmt::format("{0},Brazil,SP,Campinas/SP,3509502,0,{1:.0f}\n"
                             "{0},Brazil,SP,TOTAL,35,0,{2:.0f}\n",
            dataDoDia(dia), casos, casos + 100);
    return texto;
}

// GoogleTest makes a new fixture object for each test, so each one starts with these two files
// newly written. The refusal tests compare the folder's contents with exactly these names, so a
// further file written in SetUp must be added there too. In dias.csv day 4 falls from 25 to 24,
// which the tests that count corrections depend on.
class Ajustar : public ::testing::Test {
protected:
    void SetUp() override
    {
        escreverArquivo(_pasta / "painel.csv", painel(60));
        escreverArquivo(
            _pasta / "dias.csv", "dia;casos\n0;10\n1;14\n2;19\n3;25\n4;24\n5;33\n6;44\n");
    }
    std::string arquivo(const std::string& nome) const { return _pasta / nome; }
    apoio::PastaTemporaria _pasta;
};

TEST_F(Ajustar, UmaLinhaJsonComOsValoresNaOrdemDada)
{
    // The file has "Campinas" and the argument "campinas", so the place must be matched without
    // regard to case.
    const auto r = rodar({ "--dados", arquivo("painel.csv"), "--local", "campinas", "--ajustar",
        "controle,r0,inicio-controle" });
    ASSERT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    // A single line break, found at the very end, means the output is exactly one line.
    ASSERT_EQ(std::count(r.saida.begin(), r.saida.end(), '\n'), 1);
    ASSERT_EQ(r.saida.back(), '\n');
    const Json linha = Json::parse(r.saida);
    // Json is ordered_json, which keeps the keys in the order they were read. The default nlohmann
    // type would sort them, and the order checks here and below would prove nothing.
    std::vector<std::string> chaves;
    for (const auto& item : linha.items())
        chaves.push_back(item.key());
    EXPECT_EQ(chaves,
        (std::vector<std::string> {
            "ajuste", "fixos", "populacao", "rmse_log", "pontos", "dia0", "correcoes" }));
    std::vector<std::string> nomes;
    for (const auto& item : linha["ajuste"].items())
        nomes.push_back(item.key());
    EXPECT_EQ(nomes, (std::vector<std::string> { "controle", "r0", "inicio-controle" }));

    const Json& r0 = linha["ajuste"]["r0"];
    EXPECT_NEAR(r0["valor"].get<double>(), 2.6, 0.03 * 2.6);
    // Rounding the printed value once more must leave it unchanged, which shows that it was
    // rounded before it was written.
    EXPECT_EQ(r0["valor"].get<double>(), arredondadoJson(r0["valor"].get<double>()));
    ASSERT_EQ(r0["ic95"].size(), 2u);
    EXPECT_LE(r0["ic95"][0].get<double>(), 2.6);
    EXPECT_GE(r0["ic95"][1].get<double>(), 2.6);
    // Percent in the panel's units; whole days for the start.
    EXPECT_NEAR(linha["ajuste"]["controle"]["valor"].get<double>(), 30.0, 3.0);
    EXPECT_TRUE(linha["ajuste"]["inicio-controle"]["valor"].is_number_integer());
    EXPECT_NEAR(linha["ajuste"]["inicio-controle"]["valor"].get<int>(), 22, 3);
    // Days 0 to 60 are 61 points; with no delay, none is dropped at the start.
    EXPECT_EQ(linha["pontos"], 61);
    EXPECT_EQ(linha["dia0"], "2020-03-10");
    EXPECT_EQ(linha["correcoes"], 0);
    EXPECT_LT(linha["rmse_log"].get<double>(), 0.05);
    // Every value the fit held, in the panel's order and units, then the report's delay and
    // share; the file's population and its column.
    std::vector<std::string> fixos;
    for (const auto& item : linha["fixos"].items())
        fixos.push_back(item.key());
    // The three fitted names are absent from this list: a parameter is reported either as fitted
    // or as held.
    EXPECT_EQ(fixos,
        (std::vector<std::string> { "habitantes", "confirmados", "tempo-infeccao", "recuperados",
            "circulacao", "dias", "efetivacao", "atraso-notificacao", "notificados" }));
    EXPECT_EQ(linha["fixos"]["habitantes"], 2000000);
    EXPECT_EQ(linha["fixos"]["confirmados"], 30);
    EXPECT_EQ(linha["fixos"]["circulacao"], 100.0);
    EXPECT_EQ(linha["fixos"]["tempo-infeccao"], 5.5);
    EXPECT_EQ(linha["fixos"]["atraso-notificacao"], 0);
    EXPECT_EQ(linha["fixos"]["notificados"], 100.0);
    EXPECT_EQ(linha["populacao"], Json::parse(R"({"valor":2000000,"coluna":"populacaoTCU2019"})"));
}

// Held values the user set are the ones the line gives; a file without population says so.
TEST_F(Ajustar, FixosEPopulacaoDoPainel)
{
    // The decimal comma of "40,5" must be read like a point, as the 40.5 expected below shows.
    const auto r = rodar({ "--dados", arquivo("dias.csv"), "--controle", "2.5", "--tempo-infeccao",
        "6", "--ajustar", "r0", "--notificados", "40,5", "--atraso-notificacao", "1" });
    ASSERT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(r.erro, "vastrel-sim: o arquivo não traz a população; usei 211000 habitantes\n");
    const Json linha = Json::parse(r.saida);
    // The file has no population column, so the run falls back on 211000, names no column and
    // still ends with status 0; the note on the error output is a notice, not a failure.
    EXPECT_EQ(linha["populacao"], Json::parse(R"({"valor":211000,"coluna":null})"));
    const Json& fixos = linha["fixos"];
    EXPECT_FALSE(fixos.contains("r0"));
    EXPECT_EQ(fixos["controle"], 2.5);
    // Neither the command line nor dias.csv gives this one. It is the program's starting value,
    // and it is reported as held like those the user set.
    EXPECT_EQ(fixos["inicio-controle"], 28);
    EXPECT_EQ(fixos["tempo-infeccao"], 6.0);
    EXPECT_EQ(fixos["atraso-notificacao"], 1);
    EXPECT_EQ(fixos["notificados"], 40.5);
    // dias.csv: 10 14 ...: O(1)/s = 14 / 0.405 ≈ 34.6 confirmed at the model's day 0; the
    // six days from day 1 on are compared.
    EXPECT_EQ(fixos["confirmados"], 35);
    EXPECT_EQ(linha["pontos"], 6);
    // A population given by the user is the user's: no note.
    const auto dado
        = rodar({ "--dados", arquivo("dias.csv"), "--habitantes", "90000", "--ajustar", "r0" });
    ASSERT_EQ(dado.status, 0) << dado.erro;
    EXPECT_EQ(dado.erro, "");
    EXPECT_EQ(
        Json::parse(dado.saida)["populacao"], Json::parse(R"({"valor":90000,"coluna":null})"));
}

// A file of day numbers has no date of day 0; its small decrease is counted as a correction.
TEST_F(Ajustar, ArquivoDeDiasECorrecoes)
{
    const auto r = rodar({ "--dados", arquivo("dias.csv"), "--habitantes", "100000", "--controle",
        "0", "--ajustar", "r0" });
    ASSERT_EQ(r.status, 0) << r.erro;
    const Json linha = Json::parse(r.saida);
    EXPECT_TRUE(linha["dia0"].is_null());
    EXPECT_EQ(linha["correcoes"], 1);
    // The corrected day still counts: seven rows, one of them with the drop, give seven points.
    EXPECT_EQ(linha["pontos"], 7);
}

// The same series in the three layouts with places gives the same fit, byte for byte.
TEST_F(Ajustar, OsFormatosComLocaisDaoOMesmoAjuste)
{
    escreverArquivo(_pasta / "estadual.csv", estadual(60));
    escreverArquivo(_pasta / "municipios.csv", municipios(60));
    // The population is given because two of the three layouts have none and would otherwise be
    // fitted with a different one. The end date 2020-04-19 is day 40, so days 0 to 40 make the 41
    // points expected below.
    const auto ajuste = [&](const std::string& nome, const std::string& local) {
        const auto r = rodar({ "--dados", arquivo(nome), "--local", local, "--habitantes",
            "2000000", "--dados-fim", "2020-04-19", "--ajustar", "r0" });
        EXPECT_EQ(r.status, 0) << nome << ": " << r.erro;
        return r.saida;
    };
    // The same but for the population's column, which only the panel's layout has.
    const auto semColuna = [](const std::string& saida) {
        // The population's value is checked before the whole entry is erased, so nothing but the
        // column name escapes the comparison. dump writes the keys in their stored order, so a
        // change in key order also makes the texts differ.
        Json linha = Json::parse(saida);
        EXPECT_EQ(linha["populacao"]["valor"], 2000000);
        linha.erase("populacao");
        return linha.dump();
    };
    const std::string doPainel = ajuste("painel.csv", "Campinas");
    ASSERT_FALSE(doPainel.empty());
    EXPECT_EQ(Json::parse(doPainel)["pontos"], 41);
    // The column is named even though --habitantes is given, here with the same number as in the
    // file.
    EXPECT_EQ(Json::parse(doPainel)["populacao"]["coluna"], "populacaoTCU2019");
    const std::string doEstado = ajuste("estadual.csv", "SP");
    EXPECT_TRUE(Json::parse(doEstado)["populacao"]["coluna"].is_null());
    EXPECT_EQ(semColuna(doEstado), semColuna(doPainel));
    EXPECT_EQ(semColuna(ajuste("municipios.csv", "Campinas/SP")), semColuna(doPainel));
}

// --dados-fim: the last day read, a date in a file of dates, a day number of a file of days.
TEST_F(Ajustar, FimDosDadosPorDataOuPorDia)
{
    // Returns the points used and the corrections made. An empty output is read as {} and a
    // missing key as -1, so a failed run shows up as a plain mismatch instead of an exception from
    // the parser.
    const auto pontos = [&](std::vector<std::string> argumentos) {
        argumentos.insert(argumentos.end(), { "--habitantes", "100000", "--ajustar", "r0" });
        const auto r = rodar(argumentos);
        EXPECT_EQ(r.status, 0) << r.erro;
        const Json linha = Json::parse(r.saida.empty() ? "{}" : r.saida);
        return std::make_pair(linha.value("pontos", -1), linha.value("correcoes", -1));
    };
    const std::vector<std::string> campinas { "--dados", arquivo("painel.csv"), "--local",
        "Campinas" };
    std::vector<std::string> ateMarco = campinas;
    ateMarco.insert(ateMarco.end(), { "--dados-fim", "2020-03-30" });
    // 2020-03-30 is day 20 and the end day itself is read, so days 0 to 20 make 21 points.
    EXPECT_EQ(pontos(ateMarco), std::make_pair(21, 0));
    // The date is the last argument, so back() replaces it with the same day in the other form;
    // the result must not change.
    ateMarco.back() = "30/03/2020";
    EXPECT_EQ(pontos(ateMarco), std::make_pair(21, 0));
    // dias.csv: 10 14 19 25 24 33 44; the small drop on day 4 is a correction.
    EXPECT_EQ(pontos({ "--dados", arquivo("dias.csv"), "--dados-fim", "3" }), std::make_pair(4, 0));
    // An end of 3 stops just before the drop and an end of 4 takes it in. The count of corrections
    // therefore covers the days read, not the whole file.
    EXPECT_EQ(pontos({ "--dados", arquivo("dias.csv"), "--dados-fim", "4" }), std::make_pair(5, 1));
}

// A control that starts after the data end: its level is not determined.
TEST_F(Ajustar, ParametroNaoIdentificavelSaiComoNulos)
{
    // The data end on day 60 and the control starts on day 90, so changing its level changes no
    // compared day. The run still succeeds: that interval is a pair of nulls, while r0 keeps a
    // lower bound. The place is written here as city and state, another accepted form.
    const auto r = rodar({ "--dados", arquivo("painel.csv"), "--local", "Campinas/SP",
        "--dados-minimo", "30", "--inicio-controle", "90", "--ajustar", "r0,controle" });
    ASSERT_EQ(r.status, 0) << r.erro;
    const Json linha = Json::parse(r.saida);
    EXPECT_EQ(linha["ajuste"]["controle"]["ic95"], Json::parse("[null, null]"));
    EXPECT_FALSE(linha["ajuste"]["r0"]["ic95"][0].is_null());
}

// The outputs are those of the fitted scenario with the panel's places, and the data fill the
// fields the command line does not give.
TEST_F(Ajustar, SaidasUsamOCenarioAjustado)
{
    // 350950 is the codmun of Campinas in the panel, so a place can be chosen by its code as well
    // as by its name.
    const auto r = rodar({ "--dados", arquivo("painel.csv"), "--local", "350950", "--ajustar", "r0",
        "--controle", "0", "--dias", "30", "--csv", arquivo("ajustado.csv") });
    ASSERT_EQ(r.status, 0) << r.erro;
    const Json linha = Json::parse(r.saida);
    // The direct run gets r0 as text with two decimals. The two files can be relied on to match
    // byte for byte only if the fitted scenario runs with that same rounded value, not with a
    // longer one from the search.
    const std::string r0 = fmt::format("{:.2f}", linha["ajuste"]["r0"]["valor"].get<double>());
    // 30 days are raised to the 60 observed.
    const auto direto = rodar({ "--habitantes", "2000000", "--confirmados", "30", "--recuperados",
        "0", "--controle", "0", "--r0", r0, "--dias", "60", "--csv", arquivo("direto.csv") });
    ASSERT_EQ(direto.status, 0) << direto.erro;
    EXPECT_EQ(lerArquivo(arquivo("ajustado.csv")), lerArquivo(arquivo("direto.csv")));
}

TEST_F(Ajustar, DadosPreenchemOPainelMenosOQueSeDa)
{
    // There is no --ajustar here: the data alone fill the fields. For Santos that means 433656
    // inhabitants and the 1 case of day 0, while the --recuperados given as 1 is kept.
    const auto dados = rodar({ "--dados", arquivo("painel.csv"), "--local", "Santos", "--dias", "1",
        "--recuperados", "1" });
    const auto direto = rodar(
        { "--habitantes", "433656", "--confirmados", "1", "--recuperados", "1", "--dias", "1" });
    ASSERT_EQ(dados.status, 0) << dados.erro;
    EXPECT_EQ(dados.saida, direto.saida);
    // Now the given 5000 and 7 win over the file's 433656 and 1, and the recovered, left out this
    // time, become 0.
    const auto explicito = rodar({ "--dados", arquivo("painel.csv"), "--local", "Santos", "--dias",
        "1", "--habitantes", "5000", "--confirmados", "7" });
    const auto direto2 = rodar(
        { "--habitantes", "5000", "--confirmados", "7", "--recuperados", "0", "--dias", "1" });
    EXPECT_EQ(explicito.saida, direto2.saida);
}

// The observed points are drawn on the cases figure, alone and over bands, as the window
// draws loaded data; other pages and runs without data do not have them.
TEST_F(Ajustar, FiguraDeCasosMostraOsPontosObservados)
{
    const std::vector<std::string> base { "--dados", arquivo("painel.csv"), "--local", "Santos",
        "--dias", "70" };
    // Runs the base arguments plus `extra` and looks for the legend text of the observed points in
    // the SVG. Each call uses the same f.svg, so the status check matters: after a failed run the
    // file read could be the one left by the call before.
    const auto comPontos = [&](std::vector<std::string> extra, const std::string& pagina) {
        std::vector<std::string> argumentos = base;
        argumentos.insert(argumentos.end(), extra.begin(), extra.end());
        argumentos.insert(argumentos.end(), { "--figura", pagina + ":svg:" + arquivo("f.svg") });
        const auto r = rodar(argumentos);
        EXPECT_EQ(r.status, 0) << r.erro;
        return lerArquivo(arquivo("f.svg")).find("Casos observados") != std::string::npos;
    };
    EXPECT_TRUE(comPontos({}, "casos"));
    EXPECT_TRUE(comPontos({ "--incerteza", "tempo-infeccao=5:6", "--amostras", "10" }, "casos"));
    EXPECT_FALSE(comPontos({}, "infectados"));
    // Population, cases and days are those of the Santos runs above, so the difference that
    // matters is the missing --dados.
    const auto semDados = rodar({ "--habitantes", "433656", "--confirmados", "1", "--recuperados",
        "0", "--dias", "70", "--figura", "casos:svg:" + arquivo("s.svg") });
    ASSERT_EQ(semDados.status, 0) << semDados.erro;
    EXPECT_EQ(lerArquivo(arquivo("s.svg")).find("Casos observados"), std::string::npos);
}

// One command that must be refused. `nome` becomes the end of the test's name, so it must be
// unique and hold nothing but letters, digits and underscores; `trecho` is a piece of text that
// the error line must contain.
struct Recusa {
    const char* nome;
    std::vector<std::string> argumentos;
    std::string trecho;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// Recusa. Without it, a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Recusa& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

// Ajustar is already a ::testing::Test, so the parameter is added with WithParamInterface;
// TestWithParam would bring in a second Test base.
class RecusasDoAjuste : public Ajustar, public ::testing::WithParamInterface<Recusa> { };

TEST_P(RecusasDoAjuste, UmaLinhaStatus2ENadaGravado)
{
    std::vector<std::string> argumentos;
    // The temporary folder does not exist yet when the list of cases is built, so the cases carry
    // the words PAINEL and SAIDA and the real paths are put in here. A word is replaced only when
    // it is the whole argument.
    for (const std::string& a : GetParam().argumentos)
        argumentos.push_back(a == "PAINEL" ? arquivo("painel.csv")
                : a == "SAIDA"             ? arquivo("saida.csv")
                                           : a);
    const auto r = rodar(argumentos);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(std::count(r.erro.begin(), r.erro.end(), '\n'), 1) << r.erro;
    EXPECT_NE(r.erro.find(GetParam().trecho), std::string::npos) << r.erro;
    // The set must match exactly: a refused run may not leave even an empty saida.csv, which
    // matters for the cases that ask for a CSV.
    EXPECT_EQ(_pasta.conteudo(), (std::set<std::string> { "dias.csv", "painel.csv" }));
}

// Most cases add one wrong or clashing argument to a command that names the panel and a place. In
// atrasoQueDeixaPoucosDias the data end on day 60, so a delay of 58 leaves days 58, 59 and 60,
// which is 3 where the two fitted parameters ask for 4. The messages are matched as written, so
// rewording one in the program means changing its `trecho` here.
INSTANTIATE_TEST_SUITE_P(Casos, RecusasDoAjuste,
    ::testing::Values(
        Recusa { "localSemDados", { "--local", "Campinas" }, "--local só vale com --dados" },
        Recusa { "ajustarSemDados", { "--ajustar", "r0" }, "--ajustar só vale com --dados" },
        Recusa { "comResumo",
            { "--dados", "PAINEL", "--local", "Campinas", "--ajustar", "r0", "--resumo" },
            "não se pode pedir --resumo" },
        Recusa { "saidaPadrao",
            { "--dados", "PAINEL", "--local", "Campinas", "--ajustar", "r0", "--csv", "-" },
            "em vez de \"-\"" },
        Recusa { "r0ComCirculacao",
            { "--dados", "PAINEL", "--local", "Campinas", "--ajustar", "r0,circulacao", "--csv",
                "SAIDA" },
            "não distinguem o índice de reprodução basal do percentual de circulação" },
        Recusa { "nomeDesconhecido",
            { "--dados", "PAINEL", "--local", "Campinas", "--ajustar", "r0,dias" },
            "\"dias\" não pode ser ajustado" },
        Recusa { "nomeRepetido",
            { "--dados", "PAINEL", "--local", "Campinas", "--ajustar", "r0,r0" },
            "mais de uma vez" },
        Recusa { "listaVazia", { "--dados", "PAINEL", "--local", "Campinas", "--ajustar", "" },
            "lista de parâmetros" },
        Recusa { "lugarQueFalta", { "--dados", "PAINEL", "--ajustar", "r0", "--csv", "SAIDA" },
            "Campinas" },
        Recusa { "arquivoQueNaoExiste", { "--dados", "/nao/existe.csv" }, "não existe" },
        Recusa { "minimoQueNaoEhNumero",
            { "--dados", "PAINEL", "--local", "Campinas", "--dados-minimo", "dez" },
            "--dados-minimo precisa de um número inteiro" },
        Recusa {
            "fimSemDados", { "--dados-fim", "2020-04-01" }, "--dados-fim só vale com --dados" },
        Recusa { "fimNumeroNumArquivoDeDatas",
            { "--dados", "PAINEL", "--local", "Campinas", "--dados-fim", "12" },
            "o fim \"12\" deve ser uma data" },
        Recusa { "fimInvalido",
            { "--dados", "PAINEL", "--local", "Campinas", "--dados-fim", "2020-02-30" },
            "A data de fim \"2020-02-30\" não é uma data válida" },
        Recusa { "fimAntesDoInicio",
            { "--dados", "PAINEL", "--local", "Campinas", "--dados-inicio", "2020-03-20",
                "--dados-fim", "2020-03-19" },
            "vem antes do início" },
        Recusa { "dataInvalida",
            { "--dados", "PAINEL", "--local", "Campinas", "--dados-inicio", "2020-13-01" },
            "não é uma data válida" },
        Recusa { "comVarredura",
            { "--dados", "PAINEL", "--local", "Campinas", "--varrer", "r0=1:2:1" },
            "não se pode pedir --varrer" },
        Recusa { "comLote", { "--dados", "PAINEL", "--lote", "-" }, "--dados" },
        Recusa { "atrasoSemAjuste",
            { "--dados", "PAINEL", "--local", "Campinas", "--atraso-notificacao", "3" },
            "--atraso-notificacao só vale com --ajustar" },
        Recusa { "atrasoNaoInteiro",
            { "--dados", "PAINEL", "--local", "Campinas", "--ajustar", "r0", "--atraso-notificacao",
                "2.5", "--csv", "SAIDA" },
            "--atraso-notificacao precisa ser um número inteiro de dias de 0 a 999, não \"2.5\"" },
        Recusa { "atrasoNegativo",
            { "--dados", "PAINEL", "--local", "Campinas", "--ajustar", "r0",
                "--atraso-notificacao=-1" },
            "não \"-1\"" },
        Recusa { "atrasoQueDeixaPoucosDias",
            { "--dados", "PAINEL", "--local", "Campinas", "--ajustar", "r0,controle",
                "--atraso-notificacao", "58", "--csv", "SAIDA" },
            "pelo menos 4 dias observados do dia 58 em diante (58 dias do contágio à "
            "notificação); há 3" },
        Recusa { "notificadosZero",
            { "--dados", "PAINEL", "--local", "Campinas", "--ajustar", "r0", "--notificados", "0" },
            "--notificados precisa ser um percentual acima de 0 e no máximo 100, não \"0\"" },
        Recusa { "notificadosAcimaDeCem",
            { "--dados", "PAINEL", "--local", "Campinas", "--ajustar", "r0", "--notificados",
                "100.5" },
            "não \"100.5\"" },
        Recusa { "notificadosTexto",
            { "--dados", "PAINEL", "--local", "Campinas", "--ajustar", "r0", "--notificados",
                "metade" },
            "não \"metade\"" },
        Recusa { "comIncerteza",
            { "--dados", "PAINEL", "--local", "Campinas", "--ajustar", "r0", "--incerteza",
                "tempo-infeccao=5:6", "--csv", "SAIDA" },
            "não se pode pedir --incerteza" }),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
