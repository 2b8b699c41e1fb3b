/*
 * Checks what the runner leaves behind when a command fails, is cut short or writes to standard
 * output. Tables of cases feed the tests of refused commands: each case supplies arguments,
 * rodar() gives back status, output and error text, and the test compares them with the message
 * the case expects. Later tests start the runner as a process of its own, through a shell or fork
 * and exec, to meet a full disk, a closed pipe and signals. Wherever a file already existed, its
 * old text must survive the failure.
 */
#include "apoio.h"
#include "exportacao.h"
#include "simulacao.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Not empty, so that a file truncated or replaced by the runner differs from an untouched one.
const std::string anterior = "conteúdo anterior\n";

// A command line that must fail after its outputs were named, and must then leave every one
// of them as it was.
struct FalhaTardia {
    const char* nome;
    // A function and not a ready list, since the paths depend on a folder that exists only once
    // the test runs. It may also prepare that folder.
    std::vector<std::string> (*argumentos)(const apoio::PastaTemporaria&);
    // Empty when the case fixes no text; status, line count and files are still checked.
    std::string mensagem; // what follows "vastrel-sim: "
};

const FalhaTardia falhasTardias[] = {
    { "AmostraForaDaSimulacao",
        [](const apoio::PastaTemporaria& p) {
            // One day gives samples 0 to 4, as the message says, so sample 9 is out of range. The
            // faulty figure comes last, after two outputs that could have been written.
            return std::vector<std::string> { "--dias", "1", "--csv", p / "a.csv", "--figura",
                "casos:png:" + p / "b.png", "--figura", "barras@9:png:" + p / "c.png" };
        },
        "A amostra 9 não existe: a simulação tem amostras de 0 a 4." },
    { "SegundaSaidaEmPasta",
        [](const apoio::PastaTemporaria& p) {
            // Made before the test lists the folder, so it counts as earlier content. An output
            // cannot replace a folder.
            fs::create_directory(p.caminho() / "pasta");
            return std::vector<std::string> { "--csv", p / "a.csv", "--jsonl", p / "pasta" };
        },
        "" },
    { "UltimaFiguraSemPasta",
        [](const apoio::PastaTemporaria& p) {
            // The folder "falta" is never created, so only the last of three outputs has nowhere
            // to go.
            return std::vector<std::string> { "--csv", p / "a.csv", "--xlsx", p / "b.xlsx",
                "--figura", "casos:pdf:" + p / "falta/c.pdf" };
        },
        "" },
    { "DuasSaidasPadrao",
        [](const apoio::PastaTemporaria& p) {
            return std::vector<std::string> { "--csv", p / "a.csv", "--jsonl", "-", "--figura",
                "casos:png:-" };
        },
        "Só uma saída pode ser a saída padrão (\"-\")." },
    { "ResumoESaidaPadrao",
        [](const apoio::PastaTemporaria& p) {
            return std::vector<std::string> { "--csv", p / "a.csv", "--jsonl", "-", "--resumo" };
        },
        "Só uma saída pode ser a saída padrão (\"-\"); --resumo já escreve nela." },
    { "MesmoArquivoDuasVezes",
        [](const apoio::PastaTemporaria& p) {
            // Both outputs name one path, where the second would overwrite the first.
            return std::vector<std::string> { "--csv", p / "a.csv", "--jsonl", p / "a.csv" };
        },
        "" },
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the struct's bytes.
void PrintTo(const FalhaTardia& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class SaidasDoComando : public ::testing::TestWithParam<FalhaTardia> { };

TEST_P(SaidasDoComando, NadaMudaQuandoAlgoFalha)
{
    apoio::PastaTemporaria pasta;
    // c.png is left out on purpose: a runner that created it before failing would change the
    // folder's list of names.
    for (const char* nome : { "a.csv", "b.png", "b.xlsx" })
        escreverArquivo(pasta / nome, anterior);
    const auto argumentos = GetParam().argumentos(pasta);
    // Taken after argumentos(), which may add a folder of its own.
    const auto antes = pasta.conteudo();

    const auto r = rodar(argumentos);

    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.saida, "");
    if (!GetParam().mensagem.empty()) {
        EXPECT_EQ(r.erro, "vastrel-sim: " + GetParam().mensagem + "\n");
    }
    // Counts line ends even where no message is fixed, so every failure must be told in exactly
    // one line.
    EXPECT_EQ(std::count(r.erro.begin(), r.erro.end(), '\n'), 1) << r.erro;
    // Compares names only, which reveals new or leftover temporary files; the loop below compares
    // the contents.
    EXPECT_EQ(pasta.conteudo(), antes);
    for (const char* nome : { "a.csv", "b.png", "b.xlsx" })
        EXPECT_EQ(lerArquivo(pasta / nome), anterior) << nome;
}

INSTANTIATE_TEST_SUITE_P(Casos, SaidasDoComando, ::testing::ValuesIn(falhasTardias),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(SaidaPadrao, TracoEscreveNaSaidaPadraoOsMesmosBytes)
{
    apoio::PastaTemporaria pasta;
    // The commands below give no --dias, so their output must match a run of 80 days.
    const Resultados r = Simulacao().execute(80);

    const auto csv = rodar({ "--csv", "-", "--jsonl", pasta / "dados.json" });
    EXPECT_EQ(csv.status, 0) << csv.erro;
    EXPECT_EQ(csv.saida, textoCsv(r));
    EXPECT_EQ(lerArquivo(pasta / "dados.json"), textoJsonl(TabelaExportacao(r)));

    const auto xlsx = rodar({ "--xlsx", "-" });
    EXPECT_EQ(xlsx.status, 0) << xlsx.erro;
    // Equality byte by byte holds only if the workbook carries nothing that varies between two
    // runs, such as the time of writing.
    EXPECT_EQ(xlsx.saida, bytesXlsx(TabelaExportacao(r)));

    const auto figura = rodar({ "--figura", "casos:png:-" });
    EXPECT_EQ(figura.status, 0) << figura.erro;
    EXPECT_EQ(figura.saida.substr(0, 4), "\x89PNG");
    // Shows too that "-" never became a file of that name.
    EXPECT_EQ(pasta.conteudo(), std::set<std::string> { "dados.json" });
}

// Mistakes found while reading the command line: one line in Portuguese, whatever they quote.
struct ErroDeLinha {
    const char* nome;
    std::vector<std::string> argumentos;
    std::string mensagem;
};

void PrintTo(const ErroDeLinha& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class MensagensDoComando : public ::testing::TestWithParam<ErroDeLinha> { };

TEST_P(MensagensDoComando, UmaLinhaEmPortugues)
{
    const auto r = rodar(GetParam().argumentos);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(r.erro, "vastrel-sim: " + GetParam().mensagem + "\n");
}

// In the two QuebraDeLinha cases the argument holds a real line break, while the expected text has
// a backslash and an n: quoting it raw would split the message in two.
INSTANTIATE_TEST_SUITE_P(Casos, MensagensDoComando,
    ::testing::Values(
        ErroDeLinha { "FaltaValor", { "--csv" }, "Falta o valor da opção --csv (veja --ajuda)." },
        // The next option is not taken as the file's name.
        ErroDeLinha { "OpcaoComoValor", { "--csv", "--resumo" },
            "Falta o valor da opção --csv (veja --ajuda)." },
        ErroDeLinha { "OpcaoCurtaComoValor", { "--figura", "-h" },
            "Falta o valor da opção --figura (veja --ajuda)." },
        ErroDeLinha { "OpcaoComValorComoValor", { "--jsonl=--r0=3" },
            "Falta o valor da opção --jsonl (veja --ajuda)." },
        ErroDeLinha {
            "ValorDeMais", { "--resumo=sim" }, "A opção --resumo não leva valor (veja --ajuda)." },
        ErroDeLinha { "QuebraDeLinhaNoValor", { "--habitantes", "12\n34" },
            "O valor \"12\\n34\" de --habitantes não é um número válido." },
        ErroDeLinha { "QuebraDeLinhaNoArquivo", { "--csv", "/nao/existe/a\nb.csv" },
            "Não foi possível gravar o arquivo \"/nao/existe/a\\nb.csv\": a pasta não existe" },
        ErroDeLinha { "NucleosSemVarredura", { "--nucleos", "0" },
            "--nucleos precisa de um número inteiro maior que zero." }),
    [](const auto& info) { return std::string(info.param.nome); });

// The program as a process, for what only a process shows: its standard output and signals.
std::string sim()
{
    return std::string(VASTREL_SIM);
}

TEST(SaidaPadraoDoProcesso, DiscoCheioDizPorQue)
{
    int status = -1;
    // The order of redirections matters: standard error first takes over the pipe read here, then
    // standard output alone moves to /dev/full, where every write fails for lack of space.
    const std::string erro = saidaDoComando(sim() + " --dias 30 2>&1 >/dev/full", &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(erro,
        "vastrel-sim: Não foi possível escrever na saída padrão: não há espaço livre no disco\n");
}

// The shell behind popen may not know PIPESTATUS, hence bash; the single quotes keep the outer
// shell from expanding it.
TEST(SaidaPadraoDoProcesso, LeitorQueFechaTerminaEmSilencio)
{
    int status = -1;
    // 9999 days are 1.6 MB of text, far more than a pipe holds, so head closes it early.
    const std::string saida = saidaDoComando("bash -c '" + sim()
            + " --dias 9999 2>erro.txt | head -c 5 >/dev/null; echo ${PIPESTATUS[0]}; cat "
              "erro.txt; rm -f erro.txt'",
        &status);
    // The 2 is the runner's own status, and nothing follows it because erro.txt is empty. Death by
    // SIGPIPE would have printed 141 (128 + 13).
    EXPECT_EQ(saida, "2\n");
}

class InterrupcaoDoProcesso : public ::testing::TestWithParam<int> { };

// The runner is stopped while it waits to write standard output to a pipe nobody reads; its
// file output is then still a temporary file, which must not survive the signal.
TEST_P(InterrupcaoDoProcesso, NaoDeixaTemporarioETerminaPeloSinal)
{
    const int sinal = GetParam();
    apoio::PastaTemporaria pasta;
    const std::string alvo = pasta / "dados.csv";
    escreverArquivo(alvo, anterior);
    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);

    // The parent keeps the read end open without reading, so the child's writes block once the
    // pipe is full; with no reader left they would fail instead.
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // A test run in the background may have inherited an ignored SIGINT.
        std::signal(sinal, SIG_DFL);
        ::dup2(canal[1], STDOUT_FILENO);
        ::close(canal[0]);
        ::close(canal[1]);
        ::execl(VASTREL_SIM, VASTREL_SIM, "--dias", "9999", "--csv", alvo.c_str(), "--jsonl", "-",
            static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(canal[1]);
    bool temporario = false;
    // Waits up to 30 s (3000 times 10 ms) for a name beginning with ".dados.csv.".
    for (int i = 0; i < 3000 && !temporario; ++i) {
        for (const auto& nome : pasta.conteudo())
            temporario = temporario || nome.rfind(".dados.csv.", 0) == 0;
        if (!temporario)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Not an ASSERT: returning here would leave the child running.
    EXPECT_TRUE(temporario) << "o programa não chegou a gravar";
    // Standard output is written after the files are staged; give it time to block there.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(filho, sinal);
    int status = 0;
    pid_t fim = 0;
    // Polls for up to 10 s, so a runner that ignores the signal fails the test instead of hanging
    // it.
    for (int i = 0; i < 1000 && fim == 0; ++i) {
        fim = ::waitpid(filho, &status, WNOHANG);
        if (fim == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // SIGKILL cannot be caught, so the blocking wait that follows is sure to end and reap the
    // child.
    if (fim == 0) {
        ::kill(filho, SIGKILL);
        ::waitpid(filho, &status, 0);
        FAIL() << "o sinal não terminou o programa";
    }
    ::close(canal[0]);

    // True only for a death by signal: a handler that cleaned up and then called exit would not
    // pass, nor would the 127 of a failed exec.
    EXPECT_TRUE(WIFSIGNALED(status));
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), sinal);
    }
    EXPECT_EQ(pasta.conteudo(), std::set<std::string> { "dados.csv" });
    EXPECT_EQ(lerArquivo(alvo), anterior);
}

INSTANTIATE_TEST_SUITE_P(Sinais, InterrupcaoDoProcesso, ::testing::Values(SIGINT, SIGTERM),
    [](const auto& info) { return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM"); });

} // namespace
