/*
 * Compares what the runner writes for a list of options with what the simulation gives for the
 * same scenario, byte for byte in CSV and JSONL and value by value in XLSX. Through rodar it also
 * checks the summary, the figures, the refusals, decimal commas and that a failed run leaves
 * existing files alone. The reference side is cenarioDeReferencia, which has to stay in step with
 * opcoesDoCenario. Where the process itself matters, as with its environment or exit status,
 * saidaDoComando runs the program by a shell command. The last suite calls
 * precisaDeAplicacaoGrafica directly and runs no simulation.
 */
#include "apoio.h"
#include "exportacao.h"
#include "opcoes.h"
#include "simulacao.h"

#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The scenario that the option list below describes, set up through the setters directly.
Simulacao cenarioDeReferencia()
{
    // Must mirror opcoesDoCenario value by value, or the comparisons fail. Percentages are
    // fractions here: --circulacao 80.0 is 0.8 and --controle 5 is 0.05. execute comes last so
    // that the run uses everything set before it.
    Simulacao s;
    s.setHabitantes(500000);
    s.setConfirmados(150);
    s.setIndiceReproducaoBasal(2.5);
    s.setTInfeccao(6.0);
    s.setRecuperados(40);
    s.setCirculacao(0.8);
    s.setControle(0.05);
    s.setInicioControle(20);
    s.setDeltaT(10);
    s.execute(120);
    return s;
}

const std::vector<std::string> opcoesDoCenario { "--habitantes", "500000", "--confirmados", "150",
    "--r0", "2.5", "--tempo-infeccao", "6", "--recuperados", "40", "--circulacao", "80.0", "--dias",
    "120", "--controle", "5", "--inicio-controle", "20", "--efetivacao", "10" };

class LinhaComandoArquivos : public ::testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, so each gets an empty directory of its
    // own, removed with the object.
    QTemporaryDir pasta;
    std::string caminho(const char* nome) const { return pasta.filePath(nome).toStdString(); }
};

TEST_F(LinhaComandoArquivos, CsvTemOsMesmosBytesDaExportacaoDaJanela)
{
    const auto r = rodar(com(opcoesDoCenario, { "--csv", caminho("a.csv") }));
    ASSERT_EQ(r.status, 0) << r.erro;
    // With a file asked for, the data must not go to standard output as well.
    EXPECT_TRUE(r.saida.empty());
    EXPECT_EQ(lerArquivo(caminho("a.csv")), textoCsv(cenarioDeReferencia().resultados()));
}

TEST_F(LinhaComandoArquivos, SemSaidasOCsvVaiParaASaidaPadrao)
{
    const auto r = rodar({});
    ASSERT_EQ(r.status, 0) << r.erro;
    // The 41 characters are the first row up to and including its newline.
    EXPECT_EQ(r.saida.substr(0, 41), "  0.00;1.000;    20;210980;     8;    12\n");
    // Four rows a day plus the one for day 0: 80 days give 80 * 4 + 1 = 321.
    EXPECT_EQ(std::count(r.saida.begin(), r.saida.end(), '\n'), 321);
}

TEST_F(LinhaComandoArquivos, MesmosBytesEmLocalComVirgula)
{
    const auto antes = rodar(opcoesDoCenario).saida;
    // setlocale returns null and changes nothing when the locale is not installed, so the skip has
    // nothing to undo.
    if (!std::setlocale(LC_ALL, "pt_BR.UTF-8"))
        GTEST_SKIP() << "pt_BR.UTF-8 locale not available";
    const auto depois = rodar(opcoesDoCenario).saida;
    const auto resumo = rodar({ "--resumo" }).saida;
    // Put back before the checks: the locale belongs to the whole process, and the tests that
    // follow would inherit it.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(antes, depois);
    // The summary's wording has no comma of its own, so one found here would come from a number.
    EXPECT_EQ(resumo.find(','), std::string::npos) << resumo;
}

TEST_F(LinhaComandoArquivos, JsonlIgualAoDaJanela)
{
    const auto r = rodar(com(opcoesDoCenario, { "--jsonl", caminho("a.jsonl") }));
    ASSERT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(lerArquivo(caminho("a.jsonl")),
        textoJsonl(TabelaExportacao(cenarioDeReferencia().resultados())));
}

TEST_F(LinhaComandoArquivos, XlsxComOsMesmosValoresDaJanela)
{
    const auto r
        = rodar(com(opcoesDoCenario, { "--xlsx", caminho("a.xlsx"), "--csv", caminho("a.csv") }));
    ASSERT_EQ(r.status, 0) << r.erro;
    exportarXlsx(cenarioDeReferencia().resultados(), caminho("janela.xlsx"));
    // The workbooks are compared by the values a Python script reads from them, not by their
    // bytes.
    const std::string ler = std::string(VASTREL_PYTHON) + " " + VASTREL_LER_PLANILHA + " ";
    const std::string daLinha = saidaDoComando(ler + caminho("a.xlsx"));
    const std::string daJanela = saidaDoComando(ler + caminho("janela.xlsx"));
    // Guards the comparison below: two failed reads could print the same text and pass as equal.
    // The 481 rows are 120 days * 4 + 1.
    ASSERT_NE(daJanela.find("dimensao 481 6"), std::string::npos) << daJanela.substr(0, 200);
    EXPECT_EQ(daLinha, daJanela);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(caminho("a.csv"))));
}

TEST_F(LinhaComandoArquivos, ResumoDoCenarioPadrao)
{
    const auto r = rodar({ "--resumo" });
    ASSERT_EQ(r.status, 0) << r.erro;
    EXPECT_NE(r.saida.find("Pico de infectados: "), std::string::npos);
    EXPECT_NE(r.saida.find("Casos no fim da simulação (dia 80.25): "), std::string::npos);
    EXPECT_NE(r.saida.find("Transição de controle: do dia 28.09 ao dia 33.09\n"), std::string::npos)
        << r.saida;
    EXPECT_NE(r.saida.find("Região de aderência: não alcançada\n"), std::string::npos);
    // These options turn both lines round: control 0 leaves no transition to report, and the
    // adherence region, not reached by default, is reached.
    const auto sem = rodar({ "--resumo", "--controle", "0", "--r0", "1", "--confirmados", "10",
        "--recuperados", "4" });
    EXPECT_NE(sem.saida.find("Transição de controle: não aplicada\n"), std::string::npos)
        << sem.saida;
    EXPECT_NE(sem.saida.find("Região de aderência: alcançada no dia 35.11\n"), std::string::npos)
        << sem.saida;
}

// Formats and pages of --figura, each checked by the magic bytes of its file.
struct Figura {
    // Page and format with the closing colon, so that the path can be appended as it is; @100
    // picks the sample for the bars.
    const char* pedido;
    const char* nome;
    // Compared over its own length. In "\x89PNG" the hex escape ends at P, which is not a hex
    // digit. The string is built from a C literal, so a signature holding a zero byte would be cut
    // there.
    std::string inicio;
};

// GoogleTest finds this by argument lookup and shows the request in place of a dump of the
// struct's bytes.
void PrintTo(const Figura& f, std::ostream* os)
{
    *os << f.pedido;
}

class LinhaComandoFiguras : public ::testing::TestWithParam<Figura> { };

TEST_P(LinhaComandoFiguras, GravaUmArquivoValidoDoFormato)
{
    QTemporaryDir pasta;
    const std::string arquivo = pasta.filePath(GetParam().nome).toStdString();
    const auto r = rodar({ "--figura", std::string(GetParam().pedido) + arquivo });
    ASSERT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(lerArquivo(arquivo).substr(0, GetParam().inicio.size()), GetParam().inicio);
}

// There is no name function here, so the cases are numbered 0 to 5 in the order listed.
INSTANTIATE_TEST_SUITE_P(Formatos, LinhaComandoFiguras,
    ::testing::Values(Figura { "casos:png:", "c.png", "\x89PNG" },
        Figura { "infectados:pdf:", "i.png", "%PDF" },
        Figura { "suscetiveis:jpg:", "s.jpg", "\xFF\xD8\xFF" },
        Figura { "circulacao:svg:", "c.svg", "<?xml" },
        Figura { "barras@100:png:", "b.png", "\x89PNG" },
        Figura { "barras:svg:", "b.svg", "<?xml" }));

// A plain TEST can share the name because the parameterized suite is registered as
// Formatos/LinhaComandoFiguras.
TEST(LinhaComandoFiguras, SemTelaDesenhaForaDaTela)
{
    QTemporaryDir pasta;
    const std::string arquivo = pasta.filePath("f.png").toStdString();
    int status = -1;
    // Run as a separate process because the display variables have to be gone before the program
    // starts; env -u removes them for that process alone.
    saidaDoComando("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
            + std::string(VASTREL_SIM) + " --figura casos:png:" + arquivo + " 2>&1",
        &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lerArquivo(arquivo).substr(0, 4), "\x89PNG");
}

// Mistakes the user can make: one line on standard error and status 2.
struct Erro {
    const char* nome;
    std::vector<std::string> argumentos;
    // The whole message, without the "vastrel-sim: " prefix and the final newline that the test
    // adds; it is matched exactly.
    std::string mensagem;
};

void PrintTo(const Erro& e, std::ostream* os)
{
    *os << e.nome;
}

class LinhaComandoErros : public ::testing::TestWithParam<Erro> { };

TEST_P(LinhaComandoErros, UmaLinhaEStatusDois)
{
    const auto r = rodar(GetParam().argumentos);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.saida.empty()) << r.saida;
    EXPECT_EQ(r.erro, "vastrel-sim: " + GetParam().mensagem + "\n");
}

// For --tempo-infeccao and --r0 the lower end is exclusive, so 0 is refused. Some cases lean on
// defaults: 50 recovered exceed the default 20 confirmed. A sweep is refused by its first bad
// value: recuperados=0:40:10 passes 0, 10 and 20 and stops at 30. With --dias 1 there are 1 * 4 +
// 1 = 5 samples, 0 to 4, so sample 9 does not exist.
INSTANTIATE_TEST_SUITE_P(Casos, LinhaComandoErros,
    ::testing::Values(Erro { "opcaoDesconhecida", { "--populacao", "10" },
                          "Opção desconhecida: --populacao (veja --ajuda)." },
        Erro { "argumentoSolto", { "80" }, "Argumento inesperado: \"80\" (veja --ajuda)." },
        Erro { "duasVirgulas", { "--r0", "2,5,1" },
            "O valor \"2,5,1\" de --r0 não é um número válido." },
        Erro { "virgulaNumInteiro", { "--habitantes", "1,5" },
            "O valor \"1,5\" de --habitantes não é um número válido." },
        Erro { "recuperadosAcimaDosConfirmados", { "--recuperados", "50" },
            "O número de recuperados (50) não pode ser maior que o número de casos "
            "confirmados (20)." },
        Erro { "confirmadosAcimaDosHabitantes", { "--confirmados", "500", "--habitantes", "100" },
            "O número de casos confirmados (500) não pode ser maior que o número de "
            "habitantes (100)." },
        Erro { "negativo", { "--dias", "-3" }, "O valor \"-3\" de --dias não é um número válido." },
        Erro { "diasDemais", { "--dias", "10000" },
            "O valor \"10000\" de --dias não é aceito: O tempo de simulação deve estar entre 0 e "
            "9999." },
        Erro { "inteiroComPonto", { "--habitantes", "10.5" },
            "O valor \"10.5\" de --habitantes não é um número válido." },
        Erro {
            "vazio", { "--controle", "" }, "O valor \"\" de --controle não é um número válido." },
        Erro { "habitantesZero", { "--habitantes", "0" },
            "O valor \"0\" de --habitantes não é aceito: O número de habitantes deve estar entre "
            "1 e 99999999." },
        Erro { "tempoZero", { "--tempo-infeccao", "0" },
            "O valor \"0\" de --tempo-infeccao não é aceito: O tempo de infecção deve estar entre "
            "0 e 999.99." },
        Erro { "r0Zero", { "--r0", "0.0" },
            "O valor \"0.0\" de --r0 não é aceito: O índice de reprodução basal deve estar entre "
            "0 e 99.999." },
        Erro { "circulacaoAcima", { "--circulacao", "100.1" },
            "O valor \"100.1\" de --circulacao não é aceito: O percentual de circulação deve "
            "estar entre 0 e 100." },
        Erro { "controleAcima", { "--controle", "100.001" },
            "O valor \"100.001\" de --controle não é aceito: A circulação de controle deve estar "
            "entre 0 e 100." },
        Erro { "repetida", { "--dias", "3", "--dias", "4" },
            "A opção --dias foi dada mais de uma vez." },
        Erro { "paginaDesconhecida", { "--figura", "mortes:png:x.png" },
            "Página desconhecida: \"mortes\"; use casos, infectados, suscetiveis, circulacao, "
            "barras ou leitos." },
        Erro { "formatoDesconhecido", { "--figura", "casos:gif:x.gif" },
            "Formato desconhecido: \"gif\"; use pdf, png, jpg ou svg." },
        Erro { "figuraSemArquivo", { "--figura", "casos:png" },
            "Figura inválida: \"casos:png\"; use PAGINA:FORMATO:ARQUIVO, por exemplo "
            "casos:png:casos.png." },
        Erro { "amostraForaDaSimulacao",
            { "--dias", "1", "--figura", "barras@9:png:/tmp/nunca.png" },
            "A amostra 9 não existe: a simulação tem amostras de 0 a 4." },
        Erro { "pastaInexistente", { "--csv", "/nao/existe/a.csv" },
            "Não foi possível gravar o arquivo \"/nao/existe/a.csv\": a pasta não existe" },
        Erro { "varreduraMalformada", { "--varrer", "controle=1:2" },
            "Varredura inválida: \"controle=1:2\"; use NOME=INICIO:FIM:PASSO, por exemplo "
            "controle=0.5:10:0.5." },
        Erro { "varreduraRecusada", { "--varrer", "circulacao=90:110:10" },
            "O valor 110 de --varrer circulacao: O percentual de circulação deve estar entre 0 e "
            "100." },
        Erro { "varreduraRecusadaControle", { "--varrer", "controle=50:150:100" },
            "O valor 150 de --varrer controle: A circulação de controle deve estar entre 0 e "
            "100." },
        Erro { "varreduraImpossivel", { "--varrer", "recuperados=0:40:10" },
            "O valor 30 de --varrer recuperados: O número de recuperados (30) não pode ser "
            "maior que o número de casos confirmados (20)." },
        Erro { "varreduraComXlsx", { "--varrer", "dias=10:20:5", "--xlsx", "x.xlsx" },
            "Com --varrer só se pode pedir --csv." }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(LinhaComando, VirgulaDecimalEOPonto)
{
    // Each pair is one run typed with a comma and with a point; in the sweep the commas sit inside
    // INICIO:FIM:PASSO and must not split it.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> pares {
        { { "--r0", "2,5" }, { "--r0", "2.5" } },
        { { "--tempo-infeccao", "6,25", "--controle", "2,5" },
            { "--tempo-infeccao", "6.25", "--controle", "2.5" } },
        { { "--varrer", "controle=0,5:1,5:0,5" }, { "--varrer", "controle=0.5:1.5:0.5" } },
    };
    for (const auto& [virgula, ponto] : pares) {
        const auto a = rodar(virgula);
        const auto b = rodar(ponto);
        ASSERT_EQ(a.status, 0) << a.erro;
        EXPECT_EQ(a.saida, b.saida) << virgula[1];
        // A comma is accepted on input only; numbers go out with a point.
        EXPECT_EQ(a.saida.find(','), std::string::npos);
    }
    // Not the run of 25, which a dropped comma would give.
    EXPECT_NE(rodar({ "--r0", "2,5" }).saida, rodar({ "--r0", "25" }).saida);
}

TEST(LinhaComando, ConjuntoVerificadoDepoisDeTodosOsParametros)
{
    // Recovered above the default confirmed cases, mended by an option read later.
    const auto r = rodar({ "--recuperados", "50", "--resumo", "--confirmados", "60" });
    // If the check ran as each option was read, 50 recovered against the default 20 confirmed
    // would be refused before the 60 arrived.
    EXPECT_EQ(r.status, 0) << r.erro;
    // Each swept value completes the scenario that the base alone leaves impossible.
    const auto v = rodar({ "--recuperados", "50", "--varrer", "confirmados=50:70:10" });
    EXPECT_EQ(v.status, 0) << v.erro;
    // One row for each of 50, 60 and 70, with no header; at 50 recovered equals confirmed, which
    // is allowed.
    EXPECT_EQ(std::count(v.saida.begin(), v.saida.end(), '\n'), 3);
}

TEST_F(LinhaComandoArquivos, FalhaNaoTocaUmArquivoExistente)
{
    const std::string csv = caminho("antigo.csv");
    escreverArquivo(csv, "conteúdo antigo\n");
    // Refused before anything runs.
    EXPECT_EQ(rodar({ "--habitantes", "0", "--csv", csv }).status, 2);
    EXPECT_EQ(lerArquivo(csv), "conteúdo antigo\n");
    // A second output that cannot be written: all outputs are written together or none is.
    const auto r = rodar({ "--csv", csv, "--jsonl", pasta.path().toStdString() });
    // The directory itself was given as the JSONL file, so that output cannot be written although
    // the CSV could be.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lerArquivo(csv), "conteúdo antigo\n");
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 1) << "no temporary left behind";
}

TEST(LinhaComandoProcesso, StatusDeSaidaDoPrograma)
{
    int status = -1;
    // The order of the redirections matters: standard error goes to the pipe first, then standard
    // output is dropped. Reversed, both would be lost.
    const std::string erro
        = saidaDoComando(std::string(VASTREL_SIM) + " --habitantes abc 2>&1 >/dev/null", &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(erro, "vastrel-sim: O valor \"abc\" de --habitantes não é um número válido.\n");
    // status was 2 after the run above, so a 0 here has to come from this one.
    saidaDoComando(std::string(VASTREL_SIM) + " --versao", &status);
    EXPECT_EQ(status, 0);
    const std::string ajuda = saidaDoComando(std::string(VASTREL_SIM) + " --ajuda", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(ajuda.find("--varrer <NOME=INICIO:FIM:PASSO>"), std::string::npos);
    EXPECT_NE(ajuda.find("--dados-fim <DATA|DIA>"), std::string::npos);
}

} // namespace

// The runner starts without Qt's graphical application only when nothing it runs draws and no
// argument could be one that a graphical application takes out of the list for itself.
struct CasoAplicacao {
    const char* nome;
    std::vector<const char*> argumentos;
    bool grafica;
};

class AplicacaoDoExecutor : public ::testing::TestWithParam<CasoAplicacao> { };

TEST_P(AplicacaoDoExecutor, GraficaSoParaDesenharOuParaOpcoesQueNaoSaoDoExecutor)
{
    // Laid out like argv, with the program name first and the case's arguments after it.
    QStringList argumentos { "vastrel-sim" };
    for (const char* a : GetParam().argumentos)
        argumentos.push_back(QString::fromUtf8(a));
    EXPECT_EQ(precisaDeAplicacaoGrafica(argumentos), GetParam().grafica);
}

// An argument the runner does not know may be Qt's, so --xyz asks for the graphical application,
// and so does -3, a value that looks like an option. A lone "-" does not, and the runner's own
// options are recognized with one dash, with two, or with =value attached.
INSTANTIATE_TEST_SUITE_P(Casos, AplicacaoDoExecutor,
    ::testing::Values(CasoAplicacao { "SemArgumentos", {}, false },
        CasoAplicacao { "Dados", { "--dias", "30", "--csv", "a.csv", "--resumo" }, false },
        CasoAplicacao { "SaidaPadraoETracoSimples", { "--csv", "-", "--r0=2.5" }, false },
        CasoAplicacao { "OpcoesComUmTraco", { "-r0", "2.5", "-resumo", "-h" }, false },
        CasoAplicacao { "IncertezaELote", { "--incerteza", "r0=2:3", "--lote", "x.jsonl" }, false },
        CasoAplicacao { "Figura", { "--figura", "infectados:png:a.png" }, true },
        CasoAplicacao { "FiguraComIgual", { "-figura=infectados:png:a.png" }, true },
        CasoAplicacao { "Relatorio", { "--dias", "30", "--relatorio", "r.pdf" }, true },
        CasoAplicacao { "OpcaoDaPlataforma", { "-platform", "offscreen", "--resumo" }, true },
        CasoAplicacao { "OpcaoDoQtComDoisTracos", { "--reverse", "--resumo" }, true },
        CasoAplicacao { "EstiloComIgual", { "-style=fusion" }, true },
        CasoAplicacao { "OpcaoDesconhecida", { "--xyz" }, true },
        CasoAplicacao { "ValorQueComecaComTraco", { "--r0", "-3" }, true }),
    [](const auto& info) { return std::string(info.param.nome); });
