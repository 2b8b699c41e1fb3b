/*
 * Checks that writing a file either replaces the whole content or fails with a clear message and
 * leaves the folder as it was. One table runs gravarArquivo on many kinds of target, another gives
 * several outputs to GravacaoConjunta, and falhaDe turns the error into text to compare with
 * mensagem. Most tests follow one path: prepare a folder, record its names, write, then look at
 * names and bytes again. Signals and the file-size limit of the system are tried in a forked
 * child, because they can end the process or change it for good.
 */
#include "apoiocomum.h"
#include "errogravacao.h"
#include "gravacaoatomica.h"
#include "gravacaoconjunta.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Old bytes placed in a target before the write; finding them afterwards shows that a failed write
// did not touch it.
const std::string anterior = "anterior\n";
const std::string novo = "dados novos\n";

// The message quotes the name the caller asked for, not the file a link leads to. For a link
// "atalho" to "falta/dados", the text expected has the path of "atalho".
std::string mensagem(const std::string& alvo, const std::string& motivo)
{
    return "Não foi possível gravar o arquivo \"" + alvo + "\": " + motivo;
}

// Runs `gravar` and returns the message of the ErroGravacao it raised, empty if none.
std::string falhaDe(const std::function<void()>& gravar)
{
    // Only ErroGravacao is turned into text; another type of exception passes through and fails
    // the test.
    try {
        gravar();
    } catch (const ErroGravacao& erro) {
        return erro.what();
    }
    return {};
}

// Target kinds: each prepares the folder and names the target; the expected message is
// empty for a write that must succeed.
struct Alvo {
    const char* nome;
    // Runs inside the test, once its folder exists, so building the list touches no file. It
    // returns the path to write.
    std::function<std::string(const apoio::PastaTemporaria&)> preparar;
    std::string motivo;
    // Where the new bytes must be found after a successful write (relative to the folder).
    const char* conteudoEm;
};

const std::vector<Alvo>& alvos()
{
    static const std::vector<Alvo> lista = {
        { "ArquivoNovo", [](const auto& p) { return p / "novo"; }, "", "novo" },
        { "ArquivoExistente",
            [](const auto& p) {
                apoio::escreverArquivo(p / "dados", anterior);
                return p / "dados";
            },
            "", "dados" },
        { "LigacaoParaArquivo",
            [](const auto& p) {
                apoio::escreverArquivo(p / "real", anterior);
                // A relative link is resolved from the folder that holds it, not from the working
                // directory of the process.
                fs::create_symlink("real", p.caminho() / "atalho");
                return p / "atalho";
            },
            "", "real" },
        { "CadeiaDeLigacoesEmOutraPasta",
            [](const auto& p) {
                fs::create_directory(p.caminho() / "sub");
                apoio::escreverArquivo(p / "sub/real", anterior);
                fs::create_symlink("sub/real", p.caminho() / "meio");
                // The path goes from atalho to meio and then to sub/real. The file to replace is
                // in another folder than the name given, and both links must remain.
                fs::create_symlink(p / "meio", p.caminho() / "atalho");
                return p / "atalho";
            },
            "", "sub/real" },
        { "LigacaoPendenteCriaOAlvo",
            [](const auto& p) {
                // The link points to a file that does not exist yet: the write must create
                // "criado" and keep the link.
                fs::create_symlink("criado", p.caminho() / "atalho");
                return p / "atalho";
            },
            "", "criado" },
        { "CicloDeLigacoes",
            [](const auto& p) {
                fs::create_symlink("b", p.caminho() / "a");
                fs::create_symlink("a", p.caminho() / "b");
                return p / "a";
            },
            "as ligações simbólicas do caminho formam um ciclo", nullptr },
        { "FifoSemLeitor",
            [](const auto& p) {
                ::mkfifo((p / "canal").c_str(), 0600);
                // A plain blocking open for writing would wait here until a reader came, so the
                // write has to report the lack of one instead of hanging.
                return p / "canal";
            },
            "nenhum programa está lendo esse canal (FIFO)", nullptr },
        { "DispositivoNulo", [](const auto&) { return std::string("/dev/null"); }, "", nullptr },
        { "LigacaoParaDispositivoNulo",
            [](const auto& p) {
                // The bytes go through the link to the device and cannot be read back, so there is
                // no content to check, only that the link is still a link.
                fs::create_symlink("/dev/null", p.caminho() / "nulo");
                return p / "nulo";
            },
            "", nullptr },
        { "DispositivoCheio", [](const auto&) { return std::string("/dev/full"); },
            "não há espaço livre no disco", nullptr },
        { "PastaInexistente", [](const auto& p) { return p / "falta/dados"; }, "a pasta não existe",
            nullptr },
        { "LigacaoParaPastaInexistente",
            [](const auto& p) {
                // The link itself exists, but the folder of the file it names does not, so the
                // write cannot create that file.
                fs::create_symlink("falta/dados", p.caminho() / "atalho");
                return p / "atalho";
            },
            "a pasta não existe", nullptr },
        { "Pasta",
            [](const auto& p) {
                fs::create_directory(p.caminho() / "pasta");
                return p / "pasta";
            },
            "já existe uma pasta com esse nome", nullptr },
        { "Soquete",
            [](const auto& p) {
                const std::string caminho = p / "soquete";
                const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un endereco {};
                endereco.sun_family = AF_UNIX;
                // Copies at most one byte less than the array holds; the structure starts zeroed,
                // so the path stays terminated.
                caminho.copy(endereco.sun_path, sizeof endereco.sun_path - 1);
                ::bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
                ::close(s);
                // bind created the name in the folder and close does not remove it, so the target
                // is a socket that nobody serves.
                return caminho;
            },
            "o nome é de um soquete, que o programa não grava", nullptr },
        { "PastaOndeNaoSeCriaArquivo", [](const auto&) { return std::string("/proc/vastrel"); },
            "não é possível criar arquivos nessa pasta", nullptr },
        { "NomeVazio", [](const auto&) { return std::string(); }, "o nome do arquivo está vazio",
            nullptr },
    };
    return lista;
}

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// structure.
void PrintTo(const Alvo& alvo, std::ostream* saida)
{
    *saida << alvo.nome;
}

class TiposDeAlvo : public ::testing::TestWithParam<Alvo> {
protected:
    apoio::PastaTemporaria pasta;
};

TEST_P(TiposDeAlvo, GravaOuFalhaSemDeixarRastro)
{
    const Alvo& alvo = GetParam();
    const std::string nome = alvo.preparar(pasta);
    // Taken after preparar, so that the links, pipes and folders it made count as part of the
    // state to preserve.
    const auto antes = pasta.conteudo();
    // Links are noted before the write because a replacement by rename could turn one into a
    // regular file with the right content.
    std::set<std::string> ligacoes;
    for (const auto& entrada : antes)
        if (fs::is_symlink(pasta.caminho() / entrada))
            ligacoes.insert(entrada);

    const std::string erro = falhaDe([&] { gravarArquivo(nome, novo); });

    if (alvo.motivo.empty()) {
        EXPECT_EQ(erro, "");
        // Null for the devices, whose bytes cannot be read back.
        if (alvo.conteudoEm) {
            EXPECT_EQ(apoio::lerArquivo(pasta / alvo.conteudoEm), novo);
        }
    } else {
        EXPECT_EQ(erro, mensagem(nome, alvo.motivo));
        EXPECT_EQ(pasta.conteudo(), antes) << "a falha mudou a pasta";
        // is_regular_file follows links, and the form without an error code would throw on the
        // cycle of "a" and "b". With the code it just returns false and the entry is passed over.
        for (const auto& entrada : antes)
            if (std::error_code semErro; fs::is_regular_file(pasta.caminho() / entrada, semErro)) {
                EXPECT_EQ(apoio::lerArquivo(pasta / entrada), anterior) << entrada;
            }
    }
    // Links stay links, and no temporary file is left anywhere in the folder.
    for (const auto& entrada : ligacoes)
        EXPECT_TRUE(fs::is_symlink(pasta.caminho() / entrada)) << entrada;
    // Recursive because the real target may be in a subfolder, as with "sub/real", and a temporary
    // file could be left beside it.
    for (const auto& entrada : fs::recursive_directory_iterator(pasta.caminho()))
        EXPECT_NE(entrada.path().extension(), ".tmp") << entrada.path();
}

INSTANTIATE_TEST_SUITE_P(Alvos, TiposDeAlvo, ::testing::ValuesIn(alvos()),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(GravacaoEmFifo, OLeitorRecebeTudoEmOrdem)
{
    apoio::PastaTemporaria pasta;
    // The reader is there before the write starts; without it the result would be the error of
    // FifoSemLeitor.
    apoio::FifoComLeitor fifo(pasta / "canal");
    std::string grande;
    // The numbered lines add up to 1288890 bytes, far more than the 64 KiB a Linux pipe holds by
    // default, so the data cannot go in one piece. A lost, repeated or swapped part changes the
    // text.
    for (int i = 0; i < 200000; ++i)
        grande += std::to_string(i) + '\n';

    gravarArquivo(pasta / "canal", grande);

    EXPECT_EQ(fifo.terminar(), grande);
    EXPECT_EQ(pasta.conteudo(), std::set<std::string> { "canal" });
    struct stat depois { };
    ASSERT_EQ(::stat((pasta / "canal").c_str(), &depois), 0);
    EXPECT_TRUE(S_ISFIFO(depois.st_mode)) << "o canal foi trocado por um arquivo comum";
}

TEST(GravacaoSubstitui, MantemPermissoesEDono)
{
    apoio::PastaTemporaria pasta;
    const std::string alvo = pasta / "dados";
    // Much longer than the new content, so a write over the old bytes without truncation would
    // leave a visible tail.
    apoio::escreverArquivo(alvo, std::string(100000, 'x'));
    // chmod sets the exact mode, whatever the umask did when the file was created.
    ASSERT_EQ(::chmod(alvo.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    // Giving a file to another user needs root, so the owner is compared only then. User and group
    // differ so that a swap would show.
    if (root) {
        ASSERT_EQ(::chown(alvo.c_str(), 4321, 4322), 0);
    }

    gravarArquivo(alvo, novo);

    struct stat depois { };
    ASSERT_EQ(::stat(alvo.c_str(), &depois), 0);
    // The mask drops the file type and keeps the permissions with the setuid, setgid and sticky
    // bits.
    EXPECT_EQ(depois.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(depois.st_uid, 4321u);
        EXPECT_EQ(depois.st_gid, 4322u);
    }
    EXPECT_EQ(apoio::lerArquivo(alvo), novo);
}

struct CasoConjunto {
    const char* nome;
    // The outputs to add, in order; the folder holds "a" and "b" with the old bytes.
    std::vector<std::pair<std::string, std::string>> (*saidas)(const apoio::PastaTemporaria&);
    std::string motivo; // empty when every output must be written
    // Relative to the folder, and named in the expected message. A failing case with null here
    // means /dev/full, which is outside it.
    const char* arquivoDaFalha;
};

const CasoConjunto casosConjuntos[] = {
    { "TodasGravadas",
        [](const apoio::PastaTemporaria& p) {
            return std::vector<std::pair<std::string, std::string>> { { p / "a", "novo a" },
                { p / "b", "novo b" }, { p / "c", "novo c" } };
        },
        "", nullptr },
    { "ArquivoGrandeDemaisNoFim",
        [](const apoio::PastaTemporaria& p) {
            // 64 KiB is twice the limit of 32 KiB that the test sets, so "b" fails after "a" has
            // already been accepted.
            return std::vector<std::pair<std::string, std::string>> { { p / "a", "novo a" },
                { p / "b", std::string(64 * 1024, 'b') } };
        },
        "o arquivo passaria do tamanho máximo permitido a este programa", "b" },
    { "PastaInexistenteNoFim",
        [](const apoio::PastaTemporaria& p) {
            return std::vector<std::pair<std::string, std::string>> { { p / "a", "novo a" },
                { p / "b", "novo b" }, { p / "falta/c", "c" } };
        },
        "a pasta não existe", "falta/c" },
    { "FifoSemLeitorNoFim",
        [](const apoio::PastaTemporaria& p) {
            ::mkfifo((p / "canal").c_str(), 0600);
            return std::vector<std::pair<std::string, std::string>> { { p / "a", "novo a" },
                { p / "canal", "x" } };
        },
        "nenhum programa está lendo esse canal (FIFO)", "canal" },
    { "MesmoArquivoDuasVezes",
        [](const apoio::PastaTemporaria& p) {
            // The two outputs have different names but reach the same file through the link, so
            // comparing the names as text would not find the repetition.
            fs::create_symlink("a", p.caminho() / "outro-a");
            return std::vector<std::pair<std::string, std::string>> { { p / "a", "novo a" },
                { p / "outro-a", "novo a de novo" } };
        },
        "o mesmo arquivo foi pedido para mais de uma saída", "outro-a" },
    { "DispositivoCheioNoMeio",
        [](const apoio::PastaTemporaria& p) {
            // The device stands between two ordinary files, and its failure must keep both "a" and
            // "b" at their old bytes.
            return std::vector<std::pair<std::string, std::string>> { { p / "a", "novo a" },
                { "/dev/full", "x" }, { p / "b", "novo b" } };
        },
        "não há espaço livre no disco", nullptr },
};

void PrintTo(const CasoConjunto& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class GravacaoEmConjunto : public ::testing::TestWithParam<CasoConjunto> { };

TEST_P(GravacaoEmConjunto, TudoOuNada)
{
    const CasoConjunto& caso = GetParam();
    apoio::PastaTemporaria pasta;
    apoio::escreverArquivo(pasta / "a", anterior);
    apoio::escreverArquivo(pasta / "b", anterior);
    const auto saidas = caso.saidas(pasta);
    // Taken after saidas has run, since some cases create a pipe or a link there.
    const auto antes = pasta.conteudo();

    std::string erro;
    {
        // The limit covers only this block, so the checks below run without it. It applies to
        // every case, but the other outputs are a few bytes long.
        apoio::LimiteDeTamanho limite(32 * 1024);
        erro = falhaDe([&] {
            // Declared inside the lambda so that, on an error, it is destroyed before falhaDe
            // returns. The folder is examined only after that.
            GravacaoConjunta conjunta;
            for (const auto& [arquivo, dados] : saidas)
                conjunta.adicionar(arquivo, dados);
            // An error may come from adicionar or from here; the test accepts either, as long as
            // no output has changed.
            conjunta.confirmar();
        });
    }

    if (caso.motivo.empty()) {
        EXPECT_EQ(erro, "");
        for (const auto& [arquivo, dados] : saidas)
            EXPECT_EQ(apoio::lerArquivo(arquivo), dados);
        return;
    }
    const std::string alvo = caso.arquivoDaFalha ? pasta / caso.arquivoDaFalha : "/dev/full";
    EXPECT_EQ(erro, mensagem(alvo, caso.motivo));
    EXPECT_EQ(pasta.conteudo(), antes) << "sobrou um arquivo temporário";
    EXPECT_EQ(apoio::lerArquivo(pasta / "a"), anterior);
    EXPECT_EQ(apoio::lerArquivo(pasta / "b"), anterior);
}

INSTANTIATE_TEST_SUITE_P(Casos, GravacaoEmConjunto, ::testing::ValuesIn(casosConjuntos),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(GravarDescritor, LeitorQueFechouEEpipeSemMatarOProcesso)
{
    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);
    ::close(canal[0]);
    // With the reading end closed, a write raises SIGPIPE, whose default action ends the process.
    // The call must return the error number instead.
    EXPECT_EQ(gravarDescritor(canal[1], "x"), EPIPE);
    ::close(canal[1]);
    // A signal that was blocked and left pending would be delivered as soon as it was unblocked,
    // so the absence of a crash is not enough.
    sigset_t pendentes;
    sigpending(&pendentes);
    EXPECT_EQ(sigismember(&pendentes, SIGPIPE), 0) << "um SIGPIPE ficou pendente";
}

class Interrupcao : public ::testing::TestWithParam<int> { };

// A child starts a write, is stopped by the signal in the middle and must leave neither its
// temporary file nor a changed target, and end by that very signal.
TEST_P(Interrupcao, RemoveOTemporarioETerminaPeloSinal)
{
    const int sinal = GetParam();
    apoio::PastaTemporaria pasta;
    const std::string alvo = pasta / "dados";
    apoio::escreverArquivo(alvo, anterior);

    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    // The child leaves by the signal or by _exit, so it neither runs the rest of the tests nor
    // destroys its copy of pasta, which names the parent's folder. Exit status 0 means the signal
    // did not end it, and the parent's WIFSIGNALED check then fails.
    if (filho == 0) {
        // A test run in the background may have inherited an ignored SIGINT.
        std::signal(sinal, SIG_DFL);
        // Comes after the reset to SIG_DFL, which would otherwise undo a handler installed for the
        // same signal.
        instalarLimpezaAoInterromper();
        GravacaoAtomica gravacao(alvo);
        // Nothing more is called on gravacao before the signal, so the write is caught unfinished.
        gravacao.gravar("metade");
        ::kill(::getpid(), sinal);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(filho, &status, 0), filho);
    EXPECT_TRUE(WIFSIGNALED(status));
    // WTERMSIG has a meaning only for a process ended by a signal.
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), sinal);
    }
    EXPECT_EQ(pasta.conteudo(), std::set<std::string> { "dados" });
    EXPECT_EQ(apoio::lerArquivo(alvo), anterior);
}

INSTANTIATE_TEST_SUITE_P(Sinais, Interrupcao, ::testing::Values(SIGINT, SIGTERM),
    [](const auto& info) { return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM"); });

// With SIGXFSZ at its default action, a write past the file-size limit (ulimit -f) must fail
// with the limit's message instead of killing the process, leaving the old file and no
// temporary. The child reports by its exit status: 0 when all of that held.
TEST(LimiteDoSistema, UmArquivoGrandeDemaisFalhaSemMatarOProcesso)
{
    apoio::PastaTemporaria pasta;
    const std::string alvo = pasta / "dados";
    apoio::escreverArquivo(alvo, anterior);
    // The size limit and the signal action belong to the whole process, so they are changed in a
    // child and the parent keeps its own.
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limite {};
        ::getrlimit(RLIMIT_FSIZE, &limite);
        // Only the soft limit is lowered, to 16 bytes, which the 4096 bytes written below exceed.
        // The hard limit stays as it was read.
        limite.rlim_cur = 16;
        // Status 3 tells a failed setup apart from status 1, a wrong message or none.
        if (::setrlimit(RLIMIT_FSIZE, &limite) != 0)
            ::_exit(3);
        const std::string erro = falhaDe([&] { gravarArquivo(alvo, std::string(4096, 'x')); });
        const std::string esperado
            = mensagem(alvo, "o arquivo passaria do tamanho máximo permitido a este programa");
        ::_exit(erro == esperado ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(filho, &status, 0), filho);
    // Checked first because WEXITSTATUS has a meaning only after a normal exit.
    ASSERT_FALSE(WIFSIGNALED(status)) << "morto pelo sinal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(pasta.conteudo(), std::set<std::string> { "dados" });
    EXPECT_EQ(apoio::lerArquivo(alvo), anterior);
    sigset_t pendentes;
    sigpending(&pendentes);
    EXPECT_EQ(sigismember(&pendentes, SIGXFSZ), 0);
}

// A link in a sticky world-writable folder is followed only when it belongs to the writer or
// to the folder's owner; the file it points to stays as it was otherwise.
struct CasoLigacaoCompartilhada {
    const char* nome;
    mode_t modoPasta;
    // When false the owner is root, since the test is skipped for other users. The same holds for
    // ligacaoDeOutro.
    bool pastaDeOutro;
    bool ligacaoDeOutro;
    bool grava;
};

class LigacaoCompartilhada : public ::testing::TestWithParam<CasoLigacaoCompartilhada> { };

TEST_P(LigacaoCompartilhada, SegueSoLigacoesDeConfianca)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "dar uma ligação a outro usuário exige root";
    const CasoLigacaoCompartilhada& caso = GetParam();
    const uid_t outro = 65534; // nobody
    apoio::PastaTemporaria pasta;
    // The real file is in a separate folder, so the shared one holds nothing but the link.
    apoio::PastaTemporaria protegida;
    const std::string alvo = protegida / "segredo";
    apoio::escreverArquivo(alvo, anterior);
    ASSERT_EQ(::chmod(alvo.c_str(), 0600), 0);
    const std::string compartilhada = pasta / "compartilhada";
    ASSERT_EQ(::mkdir(compartilhada.c_str(), 0755), 0);
    // mkdir applies the umask to its mode, so chmod sets the exact bits, including the sticky one.
    ASSERT_EQ(::chmod(compartilhada.c_str(), caso.modoPasta), 0);
    if (caso.pastaDeOutro) {
        ASSERT_EQ(::chown(compartilhada.c_str(), outro, outro), 0);
    }
    const std::string ligacao = compartilhada + "/saida.csv";
    ASSERT_EQ(::symlink(alvo.c_str(), ligacao.c_str()), 0);
    if (caso.ligacaoDeOutro) {
        // lchown changes the link itself; chown would follow it and give away the file it points
        // to.
        ASSERT_EQ(::lchown(ligacao.c_str(), outro, outro), 0);
    }

    const std::string erro = falhaDe([&] { gravarArquivo(ligacao, novo); });
    if (caso.grava) {
        EXPECT_EQ(erro, "");
        EXPECT_EQ(apoio::lerArquivo(alvo), novo);
    } else {
        EXPECT_EQ(erro,
            mensagem(ligacao,
                "a ligação simbólica pertence a outro usuário numa pasta "
                "compartilhada"));
        EXPECT_EQ(apoio::lerArquivo(alvo), anterior);
    }
}

// The writer is root in each case. In the first, the link belongs to 65534 and the folder to root,
// so it is refused; in the third, both belong to 65534 and it is followed. Mode 0777 lacks the
// sticky bit and 01755 is not writable by others, so in the last two the owner of the link does
// not matter.
INSTANTIATE_TEST_SUITE_P(Casos, LigacaoCompartilhada,
    ::testing::Values(
        CasoLigacaoCompartilhada { "DeOutroEmPastaCompartilhada", 01777, false, true, false },
        CasoLigacaoCompartilhada { "PropriaEmPastaCompartilhada", 01777, false, false, true },
        CasoLigacaoCompartilhada { "DoDonoDaPasta", 01777, true, true, true },
        CasoLigacaoCompartilhada { "DeOutroEmPastaSemSticky", 0777, false, true, true },
        CasoLigacaoCompartilhada { "DeOutroEmPastaStickySoDoDono", 01755, false, true, true }),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
