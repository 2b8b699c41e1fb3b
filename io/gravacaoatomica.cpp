#include "gravacaoatomica.h"

#include "errogravacao.h"
#include "temporarios.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <limits.h>
#include <memory>
#include <pthread.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Keeps the temporary name within the usual 255-byte limit of a file name.
constexpr std::size_t maiorPrefixo = 200;
constexpr int tentativas = 100;
// As the kernel, which gives up on a path after 40 links.
constexpr int maisLigacoes = 40;

// The first `bytes` bytes of a UTF-8 name, without cutting a character in two.
std::string prefixoUtf8(const std::string& nome, std::size_t bytes)
{
    if (nome.size() <= bytes)
        return nome;
    std::size_t fim = bytes;
    while (fim > 0 && (static_cast<unsigned char>(nome[fim]) & 0xC0) == 0x80)
        --fim;
    return nome.substr(0, fim);
}

std::string caminhoReal(const std::string& caminho, int& codigo)
{
    std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(caminho.c_str(), nullptr), &std::free);
    if (!real) {
        codigo = errno;
        return {};
    }
    codigo = 0;
    return real.get();
}

// SIGPIPE and SIGXFSZ stay blocked in this thread while a descriptor is written, so a reader
// that went away shows as EPIPE and a file-size limit as EFBIG, instead of killing the process;
// a signal raised by the write is taken out of the pending set afterwards.
class SemSinaisDeGravacao {
public:
    SemSinaisDeGravacao()
    {
        sigemptyset(&_sinais);
        sigset_t pendentes;
        sigpending(&pendentes);
        for (const int sinal : { SIGPIPE, SIGXFSZ })
            if (sigismember(&pendentes, sinal) != 1)
                sigaddset(&_sinais, sinal);
        sigset_t bloquear = _sinais;
        sigaddset(&bloquear, SIGPIPE);
        sigaddset(&bloquear, SIGXFSZ);
        _bloqueado = pthread_sigmask(SIG_BLOCK, &bloquear, &_anterior) == 0;
    }
    ~SemSinaisDeGravacao()
    {
        if (!_bloqueado)
            return;
        const timespec agora { 0, 0 };
        while (sigtimedwait(&_sinais, nullptr, &agora) > 0) { }
        pthread_sigmask(SIG_SETMASK, &_anterior, nullptr);
    }
    SemSinaisDeGravacao(const SemSinaisDeGravacao&) = delete;
    SemSinaisDeGravacao& operator=(const SemSinaisDeGravacao&) = delete;

private:
    sigset_t _sinais; // the ones not pending before: whatever of them the write raises is ours
    sigset_t _anterior;
    bool _bloqueado = false;
};

// Whether following the link `ligacao` is safe as Linux's protected_symlinks rule has it: a
// link in a sticky world-writable folder (such as /tmp) is followed only when it belongs to
// the caller or to the folder's owner.
bool ligacaoConfiavel(const std::string& ligacao, const struct stat& daLigacao)
{
    const fs::path pasta = fs::path(ligacao).parent_path();
    struct stat daPasta { };
    if (::stat(pasta.empty() ? "." : pasta.c_str(), &daPasta) != 0)
        return true; // the write itself then fails with the folder's own error
    const bool compartilhada = (daPasta.st_mode & S_ISVTX) && (daPasta.st_mode & S_IWOTH);
    return !compartilhada || daLigacao.st_uid == ::geteuid() || daLigacao.st_uid == daPasta.st_uid;
}

// The file a rename replaces goes away with it, and the system then drops its pages from the
// cache, which for a large file written a moment ago (the previous run's output) takes
// milliseconds: they are dropped now, while the new file is written, instead of in the
// rename. The file itself stays as it is; nothing happens when it cannot be read.
void soltarDaMemoria(const std::string& arquivo)
{
    const int descritor = ::open(arquivo.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descritor < 0)
        return;
    (void)::posix_fadvise(descritor, 0, 0, POSIX_FADV_DONTNEED);
    ::close(descritor);
}

} // namespace

int gravarDescritor(int descritor, std::string_view dados)
{
    const SemSinaisDeGravacao semSinais;
    while (!dados.empty()) {
        const ssize_t gravados = ::write(descritor, dados.data(), dados.size());
        if (gravados < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A descriptor left non-blocking by someone else: wait until it takes more.
                const timespec pausa { 0, 1000000 };
                ::nanosleep(&pausa, nullptr);
                continue;
            }
            return errno;
        }
        if (gravados == 0)
            return EIO;
        dados.remove_prefix(static_cast<std::size_t>(gravados));
    }
    return 0;
}

GravacaoAtomica::GravacaoAtomica(const std::string& arquivo)
    : _arquivo(arquivo)
{
    if (arquivo.empty())
        falhar("o nome do arquivo está vazio");
    verificarLigacoes();

    struct stat atual { };
    if (::stat(arquivo.c_str(), &atual) == 0) {
        if (S_ISFIFO(atual.st_mode) || S_ISCHR(atual.st_mode)) {
            abrirNoLugar();
            return;
        }
        if (S_ISDIR(atual.st_mode))
            falharDoSistema(EISDIR);
        if (S_ISBLK(atual.st_mode))
            falhar("o nome é de um dispositivo de blocos, que o programa não grava");
        if (S_ISSOCK(atual.st_mode))
            falhar("o nome é de um soquete, que o programa não grava");
        if (!S_ISREG(atual.st_mode))
            falhar("o nome não é de um arquivo comum");
        int codigo = 0;
        _destino = caminhoReal(arquivo, codigo);
        if (codigo != 0)
            falharDoSistema(codigo);
        criarTemporario(&atual);
        return;
    }

    const int codigo = errno;
    if (codigo != ENOENT)
        falharDoSistema(codigo);

    // Nothing exists under the name: it is either new, or a link (or a chain of links) whose
    // last target is missing, which is then the file to create.
    std::string caminho = arquivo;
    for (int ligacoes = 0;; ++ligacoes) {
        struct stat ligacao { };
        if (::lstat(caminho.c_str(), &ligacao) != 0 || !S_ISLNK(ligacao.st_mode))
            break;
        if (ligacoes == maisLigacoes)
            falharDoSistema(ELOOP);
        std::string alvo(PATH_MAX, '\0');
        const ssize_t tamanho = ::readlink(caminho.c_str(), alvo.data(), alvo.size());
        if (tamanho < 0)
            falharDoSistema(errno);
        alvo.resize(static_cast<std::size_t>(tamanho));
        const fs::path pasta = fs::path(caminho).parent_path();
        caminho = fs::path(alvo).is_absolute() || pasta.empty() ? alvo : (pasta / alvo).string();
    }

    const fs::path novo(caminho);
    const std::string nome = novo.filename().string();
    if (nome.empty() || nome == "." || nome == "..")
        falharDoSistema(EISDIR);
    const std::string pasta = novo.has_parent_path() ? novo.parent_path().string() : ".";
    struct stat daPasta { };
    if (::stat(pasta.c_str(), &daPasta) != 0)
        falharDoSistema(errno);
    if (!S_ISDIR(daPasta.st_mode))
        falharDoSistema(ENOTDIR);
    int codigoPasta = 0;
    const std::string pastaReal = caminhoReal(pasta, codigoPasta);
    if (codigoPasta != 0)
        falharDoSistema(codigoPasta);
    _destino = (fs::path(pastaReal) / nome).string();
    criarTemporario(nullptr);
}

void GravacaoAtomica::verificarLigacoes() const
{
    std::string caminho = _arquivo;
    for (int ligacoes = 0; ligacoes < maisLigacoes; ++ligacoes) {
        struct stat ligacao { };
        if (::lstat(caminho.c_str(), &ligacao) != 0 || !S_ISLNK(ligacao.st_mode))
            return;
        if (!ligacaoConfiavel(caminho, ligacao))
            falhar("a ligação simbólica pertence a outro usuário numa pasta compartilhada");
        std::string alvo(PATH_MAX, '\0');
        const ssize_t tamanho = ::readlink(caminho.c_str(), alvo.data(), alvo.size());
        if (tamanho < 0)
            return;
        alvo.resize(static_cast<std::size_t>(tamanho));
        const fs::path pasta = fs::path(caminho).parent_path();
        caminho = fs::path(alvo).is_absolute() || pasta.empty() ? alvo : (pasta / alvo).string();
    }
}

void GravacaoAtomica::abrirNoLugar()
{
    _noLugar = true;
    _destino = _arquivo;
    // Without O_NONBLOCK, opening a FIFO that nobody reads would wait for a reader forever.
    _descritor = ::open(_arquivo.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (_descritor < 0)
        falharDoSistema(errno);
    struct stat aberto { };
    if (::fstat(_descritor, &aberto) != 0 || !(S_ISFIFO(aberto.st_mode) || S_ISCHR(aberto.st_mode)))
        falhar("o arquivo mudou de tipo enquanto era aberto");
    // Once open, writes wait for a slow reader instead of failing.
    const int modos = ::fcntl(_descritor, F_GETFL);
    if (modos < 0 || ::fcntl(_descritor, F_SETFL, modos & ~O_NONBLOCK) != 0)
        falharDoSistema(errno);
}

void GravacaoAtomica::criarTemporario(const struct stat* anterior)
{
    const fs::path destino(_destino);
    const fs::path pasta = destino.parent_path();
    const std::string nome = prefixoUtf8(destino.filename().string(), maiorPrefixo);

    std::random_device aleatorio;
    for (int i = 0; i < tentativas && _descritor < 0; ++i) {
        _temporario = (pasta / fmt::format(".{}.{:08x}.tmp", nome, aleatorio())).string();
        _descritor = ::open(_temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (_descritor < 0 && errno != EEXIST) {
            const int codigo = errno;
            _temporario.clear();
            // The folder exists (it was resolved), so it is one where no file can be made,
            // such as under /proc.
            if (codigo == ENOENT)
                falhar("não é possível criar arquivos nessa pasta");
            falharDoSistema(codigo);
        }
    }
    if (_descritor < 0) {
        _temporario.clear();
        falharDoSistema(EEXIST);
    }
    temporarios::registrar(_temporario.c_str());

    // A replaced file keeps its owner (only root may give it) and its permissions.
    if (anterior) {
        soltarDaMemoria(_destino);
        if (::geteuid() == 0)
            (void)::fchown(_descritor, anterior->st_uid, anterior->st_gid);
        if (::fchmod(_descritor, anterior->st_mode & 07777) != 0)
            falharDoSistema(errno);
    }
}

GravacaoAtomica::~GravacaoAtomica()
{
    if (_descritor >= 0)
        ::close(_descritor);
    if (!_temporario.empty()) {
        if (!_confirmada)
            ::unlink(_temporario.c_str());
        temporarios::esquecer(_temporario.c_str());
    }
}

void GravacaoAtomica::gravar(std::string_view dados)
{
    if (_descritor < 0)
        falhar("a gravação já foi concluída");
    const int codigo = gravarDescritor(_descritor, dados);
    if (codigo != 0)
        falharDoSistema(codigo);
}

void GravacaoAtomica::adiantar()
{
#ifdef __linux__
    // Advice only: a system or file system that cannot do it leaves the work to the sync.
    if (_descritor >= 0 && !_noLugar)
        (void)::sync_file_range(_descritor, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

void GravacaoAtomica::concluir()
{
    if (_concluida)
        return;
    if (_descritor < 0)
        falhar("a gravação já foi concluída");
    // A device or FIFO has nothing to sync; a regular file must be on disk before the rename.
    if (!_noLugar && ::fsync(_descritor) != 0 && errno != EINVAL)
        falharDoSistema(errno);
    const int descritor = _descritor;
    _descritor = -1;
    if (::close(descritor) != 0 && errno != EINTR)
        falharDoSistema(errno);
    _concluida = true;
}

void GravacaoAtomica::confirmar()
{
    concluir();
    if (_noLugar || _confirmada)
        return;
    if (::rename(_temporario.c_str(), _destino.c_str()) != 0)
        falharDoSistema(errno);
    _confirmada = true;
    // The rename itself reaches the disk with its folder.
    const std::string pasta = fs::path(_destino).parent_path().string();
    const int descritorPasta = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descritorPasta >= 0) {
        (void)::fsync(descritorPasta);
        ::close(descritorPasta);
    }
}

void GravacaoAtomica::falhar(const std::string& motivo) const
{
    throw ErroGravacao(_arquivo, motivo);
}

void GravacaoAtomica::falharDoSistema(int codigo) const
{
    falhar(ErroGravacao::motivoDoSistema(codigo));
}

void gravarArquivo(const std::string& arquivo, std::string_view dados)
{
    GravacaoAtomica gravacao(arquivo);
    gravacao.gravar(dados);
    gravacao.confirmar();
}

void instalarLimpezaAoInterromper()
{
    temporarios::instalarLimpeza();
}
