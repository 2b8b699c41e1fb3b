#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A file that could not be read. what() is the reason, in Portuguese, in lower case and without
// a final period, for the caller to put in its own message; tipo() and codigo() let it say the
// reason its own way.
class ErroLeitura : public std::runtime_error {
public:
    enum class Tipo {
        NaoExiste, // the path names nothing
        Pasta, // the path is a folder
        Abertura, // the file could not be opened (codigo)
        Leitura, // a read failed midway (codigo)
    };
    ErroLeitura(Tipo tipo, int codigo);
    Tipo tipo() const { return _tipo; }
    // The errno value of the failed call; 0 for NaoExiste and Pasta.
    int codigo() const { return _codigo; }

private:
    Tipo _tipo;
    int _codigo;
};

// One line of the input as read: without its LF (a CR before it stays), numbered from 1.
struct LinhaLida {
    std::uint64_t numero = 0;
    // Valid until the next read from the same reader.
    std::string_view texto;
    // Longer than the reader's limit: `texto` empty. It is told as soon as it passes the
    // limit; the next read drops the rest of it.
    bool longaDemais = false;
};

struct OpcoesLeitor {
    // The longest line held, in bytes; a longer one comes as longaDemais. 0: no limit.
    std::size_t maximoLinha = 0;
    // Whether opening a FIFO waits for its writer (as a program reading a pipe expects); without
    // it the open returns at once and a FIFO with no writer reads as empty.
    bool esperarEscritor = true;
};

// The one way the program reads what comes in: a file, a FIFO, a device or standard input
// ("-"), read in blocks as it arrives and given line by line (or whole, up to a size), so that
// what is read is never held beyond the line at hand. No Qt.
class LeitorLinhas {
public:
    // Opens the path ("-" for standard input). Raises ErroLeitura.
    explicit LeitorLinhas(const std::string& caminho, OpcoesLeitor opcoes = {});
    // Reads an open descriptor, which stays open.
    LeitorLinhas(int descritor, OpcoesLeitor opcoes);
    // Reads bytes already in memory.
    static LeitorLinhas deTexto(std::string_view texto, OpcoesLeitor opcoes = {});
    ~LeitorLinhas();
    LeitorLinhas(LeitorLinhas&& outro) noexcept;
    LeitorLinhas(const LeitorLinhas&) = delete;
    LeitorLinhas& operator=(const LeitorLinhas&) = delete;
    LeitorLinhas& operator=(LeitorLinhas&&) = delete;

    // The next line, blank or not; nothing at the end of the input. With `parar`, a pipe that
    // stays silent is waited on in short steps, and nothing comes back once `parar` is set.
    // Raises ErroLeitura when a read fails.
    std::optional<LinhaLida> proxima(const std::atomic<bool>* parar = nullptr);

    // The rest of the input whole; nothing when it has more than `maximo` bytes (reading stops
    // there). Raises ErroLeitura when a read fails.
    std::optional<std::string> resto(std::size_t maximo);

    // Whether the input is a regular file, which can be opened and read again.
    bool arquivoComum() const { return _arquivoComum; }

private:
    LeitorLinhas(OpcoesLeitor opcoes);
    // Reads one more block; false at the end of the input, or when `parar` is set first.
    bool encher(const std::atomic<bool>* parar);
    bool saltarResto(const std::atomic<bool>* parar);

    OpcoesLeitor _opcoes;
    int _descritor = -1;
    bool _fechar = false;
    bool _arquivoComum = false;
    std::string _bloco;
    std::size_t _inicio = 0; // of the line at hand in _bloco
    std::size_t _procurado = 0; // _bloco holds no LF between _inicio and here
    bool _saltando = false; // within a line too long, told already, its rest to drop
    bool _fim = false;
    std::uint64_t _linhas = 0;
};
