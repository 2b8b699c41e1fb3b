/*
 * Runs the command-line program through rodar and compares its exit status, standard output and
 * error text with what calendar dates should produce. A table of argument lists covers the
 * refusals, one program run per entry. The other tests compare a dated run with an undated one,
 * with QDate's arithmetic or with dates written out, over the summary, CSV, JSON lines and SVG.
 * Tests that need files write them to a temporary folder and read the results back line by line.
 */
#include "apoio.h"
#include "arquivocenario.h"

#include <QDate>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>

namespace {

const std::string fortaleza = VASTREL_EXEMPLOS "/fortaleza-ceara-2020.csv";
const std::string dias = VASTREL_EXEMPLOS "/observados-dias.csv";

// Only text that ends in a newline counts as a line: "a\n\nb" gives "a" and "", and the final "b"
// is dropped. Empty text gives an empty vector, so callers that use front() or back() need output
// with at least one finished line.
std::vector<std::string> linhasDe(const std::string& texto)
{
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    for (std::size_t fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1)
        linhas.push_back(texto.substr(inicio, fim - inicio));
    return linhas;
}

std::string ultimoCampo(const std::string& linha)
{
    // Without a ';' rfind gives npos, and npos + 1 wraps to 0, so the whole line comes back.
    return linha.substr(linha.rfind(';') + 1);
}

// The date of day t counted from `dia0` by Qt's calendar.
std::string dataQt(const QDate& dia0, double t)
{
    // The fraction of the day is dropped before adding: with day 0 at 20/12/2020, t = 60.25 counts
    // as 60 days and gives 18/02/2021.
    return dia0.addDays(static_cast<qint64>(std::floor(t))).toString("dd/MM/yyyy").toStdString();
}

// The name becomes part of the GoogleTest test name, so it must be unique in the table and hold
// only letters, digits and underscores. The message is the complete error output, with the
// program's prefix and the final newline.
struct CasoRecusado {
    const char* nome;
    std::vector<std::string> argumentos;
    const char* mensagem;
};

// The entries copy fortaleza and dias while the table is built, so both strings must stay defined
// above it: objects at namespace scope in one file are initialised in order of definition.
const CasoRecusado casosRecusados[] = {
    { "data_que_nao_existe", { "--data-inicial", "2021-02-29" },
        "vastrel-sim: O valor \"2021-02-29\" de --data-inicial não é aceito: a data "
        "\"2021-02-29\" não existe.\n" },
    { "data_brasileira", { "--data-inicial", "19/04/2020", "--resumo" },
        "vastrel-sim: O valor \"19/04/2020\" de --data-inicial não é aceito: \"19/04/2020\" não "
        "está na forma AAAA-MM-DD.\n" },
    { "data_com_dados_de_datas",
        { "--dados", fortaleza, "--local", "Fortaleza/CE", "--data-inicial", "2020-03-01" },
        "vastrel-sim: --data-inicial não combina com dados observados com datas: o dia 0 dos "
        "dados já é 2020-03-16. Tire --data-inicial (e use --datas).\n" },
    { "datas_de_dados_de_dias", { "--dados", dias, "--datas", "--resumo" },
        "vastrel-sim: --datas pede dados observados com datas; \"" VASTREL_EXEMPLOS
        "/observados-dias.csv\" dá números de dias.\n" },
    { "datas_sem_dados", { "--datas" }, "vastrel-sim: A opção --datas só vale com --dados.\n" },
    { "data_repetida", { "--data-inicial", "2020-01-01", "--data-inicial", "2020-01-02" },
        "vastrel-sim: A opção --data-inicial foi dada mais de uma vez.\n" },
    { "data_no_lote", { "--lote", "-", "--data-inicial", "2020-01-01" },
        "vastrel-sim: Com --lote não se pode pedir --data-inicial; as linhas de resultado vão "
        "para a saída padrão ou para --jsonl.\n" },
    { "data_na_varredura", { "--varrer", "r0=2:3:0.5", "--data-inicial", "2020-01-01" },
        "vastrel-sim: Com --varrer não se pode pedir --data-inicial: a varredura escreve só os "
        "dias.\n" },
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const CasoRecusado& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class DataRecusada : public ::testing::TestWithParam<CasoRecusado> { };

TEST_P(DataRecusada, Status2EUmaLinhaSemSaida)
{
    const Execucao r = rodar(GetParam().argumentos);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(r.erro, GetParam().mensagem);
}

INSTANTIATE_TEST_SUITE_P(Runner, DataRecusada, ::testing::ValuesIn(casosRecusados),
    [](const auto& info) { return std::string(info.param.nome); });

// The expected text is built from the undated run: each line gets the dates inserted and must then
// equal the dated line, so a change anywhere else in the summary also fails.
TEST(RunnerDatas, ResumoComADataDeCadaDia)
{
    const Execucao sem = rodar({ "--dias", "60", "--resumo" });
    const Execucao com = rodar({ "--dias", "60", "--resumo", "--data-inicial", "2020-12-20" });
    ASSERT_EQ(com.status, 0) << com.erro;
    const auto linhasSem = linhasDe(sem.saida);
    const auto linhasCom = linhasDe(com.saida);
    // The loop below indexes both vectors with the same k, so a different count has to stop the
    // test here.
    ASSERT_EQ(linhasCom.size(), linhasSem.size());
    // Every "dia X" of the plain summary is followed by its date (or ", date" inside the
    // parentheses of the last day).
    const std::regex dia("dia ([0-9]+\\.[0-9]{2})");
    const QDate dia0(2020, 12, 20);
    for (std::size_t k = 0; k < linhasSem.size(); ++k) {
        std::string esperada;
        std::size_t fim = 0;
        const std::string& l = linhasSem[k];
        for (auto it = std::sregex_iterator(l.begin(), l.end(), dia); it != std::sregex_iterator();
             ++it) {
            // The position is counted from the start of l, not from the previous match, so it can
            // index l directly.
            const std::size_t depois = std::size_t(it->position() + it->length());
            const std::string data = dataQt(dia0, std::stod((*it)[1]));
            esperada += l.substr(fim, depois - fim);
            // "(dia 60.25)" becomes "(dia 60.25, 18/02/2021)", while "dia 28.04 ao" becomes "dia
            // 28.04 (17/01/2021) ao". A match at the very end of the line compares an empty piece
            // with ")" and takes the second form.
            esperada += l.compare(depois, 1, ")") == 0 ? ", " + data : " (" + data + ")";
            fim = depois;
        }
        // With no match fim is still 0, so the line is expected unchanged.
        esperada += l.substr(fim);
        EXPECT_EQ(linhasCom[k], esperada);
    }
    // The loop would also pass if no line held a day, so one dated text is checked literally.
    EXPECT_NE(com.saida.find("(dia 60.25, 18/02/2021)"), std::string::npos) << com.saida;
}

TEST(RunnerDatas, DatasDosDadosSoComDatas)
{
    apoio::PastaTemporaria pasta;
    const std::vector<std::string> base { "--dados", fortaleza, "--local", "Fortaleza/CE" };
    const Execucao hoje = rodar(base);
    std::vector<std::string> comDatas = base;
    for (const std::string& a : { std::string("--datas"), std::string("--csv"), pasta / "d.csv",
             std::string("--jsonl"), pasta / "d.jsonl" })
        comDatas.push_back(a);
    const Execucao datada = rodar(comDatas);
    ASSERT_EQ(datada.status, 0) << datada.erro;
    const auto antes = linhasDe(hoje.saida);
    const auto depois = linhasDe(lerArquivo(pasta / "d.csv"));
    const auto json = linhasDe(lerArquivo(pasta / "d.jsonl"));
    ASSERT_EQ(antes.size(), depois.size());
    // Row k must mean the same sample in all three outputs. Equal counts with one JSON object per
    // sample also mean that this CSV has no header line.
    ASSERT_EQ(json.size(), depois.size());
    // The data's day 0 is 16/03/2020; each row falls on it plus the whole days of its time.
    const QDate dia0(2020, 3, 16);
    for (std::size_t k = 0; k < antes.size(); ++k) {
        // ordered_json keeps the keys as written, so back() is the last key of the line. The plain
        // json type sorts its keys and would lose that order.
        const auto objeto = nlohmann::ordered_json::parse(json[k]);
        const double t = objeto.at("periodo").get<double>();
        const std::string iso
            = dia0.addDays(static_cast<qint64>(std::floor(t))).toString(Qt::ISODate).toStdString();
        EXPECT_EQ(objeto.back(), iso);
        EXPECT_EQ(depois[k], antes[k] + ";" + iso);
    }
}

TEST(RunnerDatas, JsonComAChaveData)
{
    // Three days from 28/02/2020 cross the leap day, so 29/02 has to appear between February and
    // March.
    const Execucao r = rodar({ "--dias", "3", "--data-inicial", "2020-02-28", "--jsonl", "-" });
    ASSERT_EQ(r.status, 0) << r.erro;
    const auto linhas = linhasDe(r.saida);
    // An empty output would skip the loop and pass without checking anything.
    ASSERT_FALSE(linhas.empty());
    for (const std::string& linha : linhas) {
        const auto objeto = nlohmann::ordered_json::parse(linha);
        const double t = objeto.at("periodo").get<double>();
        // A date holds from its whole day up to the next: t = 1.75 is still 2020-02-29, and only
        // the end of the run, t = 3, reaches 2020-03-02.
        const std::string esperada = t < 1 ? "2020-02-28"
            : t < 2                        ? "2020-02-29"
            : t < 3                        ? "2020-03-01"
                                           : "2020-03-02";
        EXPECT_EQ(objeto.back(), esperada) << linha;
    }
}

std::string conjuntoComDatas()
{
    return textoArquivoCenario({ { "A", ParametrosExecucao {}, DataCivil::lerIso("2020-12-31") },
        { "B", ParametrosExecucao {}, DataCivil::lerIso("2021-06-01") } });
}

TEST(RunnerDatas, ADataDoCenarioEACadaArquivoASua)
{
    apoio::PastaTemporaria pasta;
    escreverArquivo(pasta / "c.vastrel", conjuntoComDatas());
    const Execucao r = rodar({ "--cenario", pasta / "c.vastrel", "--dias", "2", "--csv",
        pasta / "d-{nome}.csv", "--figura", "casos:svg:" + (pasta / "f.svg") });
    ASSERT_EQ(r.status, 0) << r.erro;
    // A's first row is day 0, its own date. B's last row is day 2, so 2021-06-01 becomes
    // 2021-06-03.
    EXPECT_EQ(ultimoCampo(linhasDe(lerArquivo(pasta / "d-A.csv")).front()), "2020-12-31");
    EXPECT_EQ(ultimoCampo(linhasDe(lerArquivo(pasta / "d-B.csv")).back()), "2021-06-03");
    // The figure on the first scenario's date.
    const std::string figura = lerArquivo(pasta / "f.svg");
    EXPECT_NE(figura.find(">31/12/2020<"), std::string::npos);
    EXPECT_EQ(figura.find("2021-06"), std::string::npos);

    // --data-inicial over every scenario's.
    const Execucao sobre = rodar({ "--cenario", pasta / "c.vastrel", "--dias", "2", "--csv",
        pasta / "e-{nome}.csv", "--data-inicial", "2020-01-01" });
    ASSERT_EQ(sobre.status, 0) << sobre.erro;
    EXPECT_EQ(ultimoCampo(linhasDe(lerArquivo(pasta / "e-B.csv")).front()), "2020-01-01");

    // One scenario of a file: its date in the summary.
    escreverArquivo(pasta / "um.vastrel",
        textoArquivoCenario({ { "A", ParametrosExecucao {}, DataCivil::lerIso("2020-03-16") } }));
    const Execucao um = rodar({ "--cenario", pasta / "um.vastrel", "--resumo" });
    ASSERT_EQ(um.status, 0) << um.erro;
    // The scenario holds default parameters, so only its date can set it apart from a plain run.
    // The next check shows that the date does change the summary.
    EXPECT_EQ(um.saida, rodar({ "--data-inicial", "2020-03-16", "--resumo" }).saida);
    EXPECT_NE(um.saida, rodar({ "--resumo" }).saida);
}

} // namespace
