/*
 * Turns a descriptor, or a text already in memory, into lines through one growing buffer. Data
 * enters through encher(), which appends blocks to _bloco; proxima() and resto() take it out by
 * moving _inicio forward, so used bytes are only cut away on the next fill. A line that passes the
 * limit is reported first and its tail discarded by saltarResto() on the following call. State
 * stays consistent when `parar` interrupts a wait, so a later call picks up where the earlier one
 * left off.
 */
#include "leitorlinhas.h"

#include "errogravacao.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t tamanhoBloco = 64 * 1024;
// How long a silent pipe is waited on before `parar` is looked at again.
constexpr int esperaMs = 200;

// `codigo` counts only for Abertura and Leitura, where the system's own text is used; the other
// two types have fixed texts.
std::string motivo(ErroLeitura::Tipo tipo, int codigo)
{
    switch (tipo) {
    case ErroLeitura::Tipo::NaoExiste:
        return "o arquivo não existe";
    case ErroLeitura::Tipo::Pasta:
        return "é uma pasta, não um arquivo";
    default:
        return ErroGravacao::motivoDoSistema(codigo);
    }
}

bool ehArquivoComum(int descritor)
{
    // A failed fstat counts as not regular, so the input is then taken as one that can't be read
    // again.
    struct stat estado { };
    return ::fstat(descritor, &estado) == 0 && S_ISREG(estado.st_mode);
}

} // namespace

ErroLeitura::ErroLeitura(Tipo tipo, int codigo)
    : std::runtime_error(motivo(tipo, codigo))
    , _tipo(tipo)
    , _codigo(codigo)
{ }

LeitorLinhas::LeitorLinhas(OpcoesLeitor opcoes)
    : _opcoes(opcoes)
{ }

LeitorLinhas::LeitorLinhas(int descritor, OpcoesLeitor opcoes)
    : _opcoes(opcoes)
    , _descritor(descritor)
{
    _arquivoComum = ehArquivoComum(descritor);
}

LeitorLinhas LeitorLinhas::deTexto(std::string_view texto, OpcoesLeitor opcoes)
{
    LeitorLinhas leitor(opcoes);
    leitor._bloco.assign(texto);
    // With the end already marked, encher() returns before it touches the descriptor, which is
    // still -1 here.
    leitor._fim = true;
    return leitor;
}

// Positions are offsets and not pointers, so they stay right when the buffer changes owner. The
// source gives up the descriptor below; otherwise both destructors would close it.
LeitorLinhas::LeitorLinhas(LeitorLinhas&& outro) noexcept
    : _opcoes(outro._opcoes)
    , _descritor(outro._descritor)
    , _fechar(outro._fechar)
    , _arquivoComum(outro._arquivoComum)
    , _bloco(std::move(outro._bloco))
    , _inicio(outro._inicio)
    , _procurado(outro._procurado)
    , _saltando(outro._saltando)
    , _fim(outro._fim)
    , _linhas(outro._linhas)
{
    outro._descritor = -1;
    outro._fechar = false;
}

LeitorLinhas::~LeitorLinhas()
{
    if (_fechar)
        ::close(_descritor);
}

LeitorLinhas::LeitorLinhas(const std::string& caminho, OpcoesLeitor opcoes)
    : LeitorLinhas(opcoes)
{
    if (caminho == "-") {
        _descritor = STDIN_FILENO;
        _arquivoComum = ehArquivoComum(_descritor);
        return;
    }
    struct stat estado { };
    const int descritor
        = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | (opcoes.esperarEscritor ? 0 : O_NONBLOCK));
    if (descritor < 0) {
        const int codigo = errno;
        throw ErroLeitura(
            codigo == ENOENT ? ErroLeitura::Tipo::NaoExiste : ErroLeitura::Tipo::Abertura,
            codigo == ENOENT ? 0 : codigo);
    }
    // Opening a folder for reading succeeds, so it has to be told apart here and not by the result
    // of open.
    if (::fstat(descritor, &estado) == 0 && S_ISDIR(estado.st_mode)) {
        ::close(descritor);
        throw ErroLeitura(ErroLeitura::Tipo::Pasta, 0);
    }
    // Blocking reads from here: a FIFO is read to its end.
    if (!opcoes.esperarEscritor)
        ::fcntl(descritor, F_SETFL, ::fcntl(descritor, F_GETFL) & ~O_NONBLOCK);
    // Ownership is taken last: the delegated constructor has already finished, so an exception
    // above runs the destructor, which must not close the descriptor a second time.
    _descritor = descritor;
    _fechar = true;
    _arquivoComum = S_ISREG(estado.st_mode);
}

bool LeitorLinhas::encher(const std::atomic<bool>* parar)
{
    if (_fim)
        return false;
    // The unfinished line moves to the front before more is appended, which keeps the buffer from
    // growing with lines already given. With _inicio 100 and _procurado 150 they become 0 and 50,
    // so the 50 bytes searched are not searched again.
    if (_inicio > 0) {
        _bloco.erase(0, _inicio);
        _procurado -= _inicio;
        _inicio = 0;
    }
    // With `parar` the wait is done in poll, since a blocking read could not notice the flag;
    // without it the read itself blocks.
    bool esperar = parar != nullptr;
    for (;;) {
        if (parar && *parar)
            return false;
        if (esperar) {
            pollfd espera { _descritor, POLLIN, 0 };
            const int pronto = ::poll(&espera, 1, parar ? esperaMs : -1);
            if (pronto < 0 && errno != EINTR)
                throw ErroLeitura(ErroLeitura::Tipo::Leitura, errno);
            // A timeout or an interrupted wait goes back to the top, where `parar` is tested
            // again.
            if (pronto <= 0)
                continue;
        }
        const std::size_t antes = _bloco.size();
        _bloco.resize(antes + tamanhoBloco);
        const ssize_t lidos = ::read(_descritor, &_bloco[antes], tamanhoBloco);
        // Saved before the resize, which may change errno. The resize then trims the block to what
        // arrived, or to its former size after a failure.
        const int codigo = errno;
        _bloco.resize(antes + static_cast<std::size_t>(std::max<ssize_t>(lidos, 0)));
        if (lidos < 0 && (codigo == EINTR || codigo == EAGAIN)) {
            // A descriptor left non-blocking by whoever gave it is waited on.
            esperar = esperar || codigo == EAGAIN;
            continue;
        }
        if (lidos < 0)
            throw ErroLeitura(ErroLeitura::Tipo::Leitura, codigo);
        if (lidos == 0) {
            _fim = true;
            return false;
        }
        return true;
    }
}

// The rest of a line too long, dropped as it comes; false when the input ends first.
bool LeitorLinhas::saltarResto(const std::atomic<bool>* parar)
{
    for (;;) {
        if (const void* achada
            = std::memchr(_bloco.data() + _inicio, '\n', _bloco.size() - _inicio)) {
            _inicio = _procurado
                = static_cast<std::size_t>(static_cast<const char*>(achada) - _bloco.data()) + 1;
            _saltando = false;
            return true;
        }
        // No LF in what is held, so all of it belongs to the dropped line. If the input stops here
        // _saltando stays set, and the next call goes on dropping.
        _bloco.clear();
        _inicio = _procurado = 0;
        if (!encher(parar))
            return false;
    }
}

std::optional<LinhaLida> LeitorLinhas::proxima(const std::atomic<bool>* parar)
{
    if (_saltando && !saltarResto(parar))
        return std::nullopt;
    const std::size_t maximo = _opcoes.maximoLinha;
    std::size_t quebra = std::string::npos;
    for (;;) {
        if (const void* achada
            = std::memchr(_bloco.data() + _procurado, '\n', _bloco.size() - _procurado)) {
            quebra = static_cast<std::size_t>(static_cast<const char*>(achada) - _bloco.data());
            break;
        }
        // All held bytes were searched; the next pass looks only at those that encher() appends.
        _procurado = _bloco.size();
        if (maximo > 0 && _bloco.size() - _inicio > maximo) {
            // Too long to hold: told at once, its rest dropped on the next read.
            _saltando = true;
            _bloco.clear();
            _inicio = _procurado = 0;
            return LinhaLida { ++_linhas, {}, true };
        }
        if (encher(parar))
            continue;
        // Stopped by `parar`, the partial line stays buffered for the next call. At the real end,
        // leftover bytes form a last line without LF: "a\nb" gives two lines, "a\n" only one.
        if (!_fim || _inicio >= _bloco.size())
            return std::nullopt;
        quebra = _bloco.size();
        break;
    }
    LinhaLida linha;
    linha.numero = ++_linhas;
    // A long line whose LF is already in the buffer needs no skipping: with a limit of 10, a line
    // of 12 bytes is flagged here and _inicio simply passes its LF.
    linha.longaDemais = maximo > 0 && quebra - _inicio > maximo;
    if (!linha.longaDemais)
        linha.texto = std::string_view(_bloco.data() + _inicio, quebra - _inicio);
    // At the end of the input `quebra` is the buffer's size, and one past it would be out of
    // range.
    _inicio = _procurado = std::min(quebra + 1, _bloco.size());
    return linha;
}

std::optional<std::string> LeitorLinhas::resto(std::size_t maximo)
{
    // Exactly `maximo` bytes still need one more read to prove that the input ends there; one byte
    // beyond leaves the loop and gives nothing.
    while (_bloco.size() - _inicio <= maximo)
        if (!encher(nullptr)) {
            std::string saida = _bloco.substr(_inicio);
            _inicio = _procurado = _bloco.size();
            return saida;
        }
    return std::nullopt;
}
