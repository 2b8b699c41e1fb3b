#pragma once

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// File and process helpers shared by the test folders.
namespace apoio {

inline std::string lerArquivo(const std::string& arquivo)
{
    std::ifstream entrada(arquivo, std::ios::binary);
    if (!entrada)
        throw std::runtime_error("não abriu " + arquivo);
    return { std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>() };
}

inline void escreverArquivo(const std::string& arquivo, const std::string& dados)
{
    std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
    saida << dados;
    if (!saida)
        throw std::runtime_error("não gravou " + arquivo);
}

// Standard output of a shell command, and its exit status when `status` is given.
inline std::string saidaDoComando(const std::string& comando, int* status = nullptr)
{
    FILE* processo = ::popen(comando.c_str(), "r");
    if (!processo)
        throw std::runtime_error("popen falhou");
    std::string texto;
    char bloco[65536];
    std::size_t lidos;
    while ((lidos = std::fread(bloco, 1, sizeof bloco, processo)) > 0)
        texto.append(bloco, lidos);
    const int fim = ::pclose(processo);
    if (status)
        *status = WIFEXITED(fim) ? WEXITSTATUS(fim) : -1;
    return texto;
}

// A fresh folder under /tmp, removed with all it holds at the end of the test.
class PastaTemporaria {
public:
    PastaTemporaria()
    {
        std::string modelo
            = (std::filesystem::temp_directory_path() / "vastrel-teste-XXXXXX").string();
        if (!::mkdtemp(modelo.data()))
            throw std::runtime_error("mkdtemp falhou");
        _caminho = modelo;
    }
    ~PastaTemporaria()
    {
        std::error_code erro;
        std::filesystem::remove_all(_caminho, erro);
    }
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;

    const std::filesystem::path& caminho() const { return _caminho; }
    std::string operator/(const std::string& nome) const { return (_caminho / nome).string(); }

    // Names of the entries directly inside the folder.
    std::set<std::string> conteudo() const
    {
        std::set<std::string> nomes;
        for (const auto& entrada : std::filesystem::directory_iterator(_caminho))
            nomes.insert(entrada.path().filename().string());
        return nomes;
    }

private:
    std::filesystem::path _caminho;
};

// A new FIFO with a thread that reads it whole until terminar().
class FifoComLeitor {
public:
    explicit FifoComLeitor(const std::string& caminho)
        : _caminho(caminho)
    {
        if (::mkfifo(caminho.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo falhou");
        // Opening for reading without blocking lets the writer's non-blocking open succeed.
        _leitura = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK);
        _leitor = std::thread([this] {
            char bloco[4096];
            for (;;) {
                const ssize_t n = ::read(_leitura, bloco, sizeof bloco);
                if (n > 0)
                    _lido.append(bloco, static_cast<std::size_t>(n));
                else if (n == 0 && _terminar)
                    break;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~FifoComLeitor()
    {
        if (_leitor.joinable())
            terminar();
    }
    std::string terminar()
    {
        _terminar = true;
        _leitor.join();
        ::close(_leitura);
        return _lido;
    }

private:
    std::string _caminho;
    int _leitura = -1;
    std::atomic<bool> _terminar { false };
    std::string _lido;
    std::thread _leitor;
};

// Makes every write beyond a few bytes fail, as on a full disk (a rename still works);
// undone at the end of scope. SIGXFSZ keeps its default action: the writes must not let it
// kill the process.
class LimiteDeTamanho {
public:
    explicit LimiteDeTamanho(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &_anterior);
        rlimit limite = _anterior;
        limite.rlim_cur = bytes;
        _ativo = ::setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    ~LimiteDeTamanho() { ::setrlimit(RLIMIT_FSIZE, &_anterior); }
    LimiteDeTamanho(const LimiteDeTamanho&) = delete;
    LimiteDeTamanho& operator=(const LimiteDeTamanho&) = delete;
    bool ativo() const { return _ativo; }

private:
    rlimit _anterior {};
    bool _ativo = false;
};

} // namespace apoio
