#include "gravacaoatomica.h"

#include "errogravacao.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Keeps the temporary name within the usual 255-byte limit of a file name.
constexpr std::size_t maiorPrefixo = 200;
constexpr int tentativas = 100;

} // namespace

GravacaoAtomica::GravacaoAtomica(const std::string& arquivo)
    : _arquivo(arquivo)
    , _destino(arquivo)
{
    if (arquivo.empty())
        falhar("o nome do arquivo está vazio");

    std::error_code erro;
    // A link stays a link: the file it points to is the one replaced.
    if (fs::is_symlink(_destino, erro)) {
        const fs::path alvo = fs::weakly_canonical(_destino, erro);
        if (!erro)
            _destino = alvo.string();
    }

    const fs::path destino(_destino);
    const std::string nome = destino.filename().string();
    if (nome.empty() || nome == "." || nome == "..")
        falhar(ErroGravacao::motivoDoSistema(EISDIR));
    const fs::path pasta = destino.has_parent_path() ? destino.parent_path() : fs::path(".");

    struct stat atual { };
    const bool existe = ::stat(_destino.c_str(), &atual) == 0;
    if (existe && S_ISDIR(atual.st_mode))
        falhar(ErroGravacao::motivoDoSistema(EISDIR));

    std::random_device aleatorio;
    for (int i = 0; i < tentativas && _descritor < 0; ++i) {
        _temporario
            = (pasta / fmt::format(".{}.{:08x}.tmp", nome.substr(0, maiorPrefixo), aleatorio()))
                  .string();
        _descritor = ::open(_temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (_descritor < 0 && errno != EEXIST) {
            const int codigo = errno;
            _temporario.clear();
            falharDoSistema(codigo);
        }
    }
    if (_descritor < 0) {
        _temporario.clear();
        falharDoSistema(EEXIST);
    }
    // A replaced file keeps its permissions.
    if (existe && S_ISREG(atual.st_mode))
        (void)::fchmod(_descritor, atual.st_mode & 07777);
}

GravacaoAtomica::~GravacaoAtomica()
{
    if (_descritor >= 0)
        ::close(_descritor);
    if (!_confirmada && !_temporario.empty())
        ::unlink(_temporario.c_str());
}

void GravacaoAtomica::gravar(std::string_view dados)
{
    while (!dados.empty()) {
        const ssize_t gravados = ::write(_descritor, dados.data(), dados.size());
        if (gravados < 0) {
            if (errno == EINTR)
                continue;
            falharDoSistema(errno);
        }
        dados.remove_prefix(static_cast<std::size_t>(gravados));
    }
}

void GravacaoAtomica::confirmar()
{
    if (::fdatasync(_descritor) != 0 && errno != EINVAL)
        falharDoSistema(errno);
    const int descritor = _descritor;
    _descritor = -1;
    if (::close(descritor) != 0)
        falharDoSistema(errno);

    std::error_code erro;
    fs::rename(_temporario, _destino, erro);
    if (erro)
        falharDoSistema(erro.value());
    _confirmada = true;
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
