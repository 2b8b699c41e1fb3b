#pragma once

#include <array>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

class GravacaoAtomica;

// A stream buffer over an open descriptor (the runner's standard output), or over a file
// being written through the one write (its temporary file gets the bytes as they come), that
// keeps the reason of a failed write, which std::ostream itself forgets.
class SaidaDescritor : public std::streambuf {
public:
    explicit SaidaDescritor(int descritor)
        : _descritor(descritor)
    {
        setp(_bloco.data(), _bloco.data() + _bloco.size());
    }
    explicit SaidaDescritor(GravacaoAtomica& gravacao)
        : _gravacao(&gravacao)
    {
        setp(_bloco.data(), _bloco.data() + _bloco.size());
    }
    ~SaidaDescritor() override { sync(); }
    SaidaDescritor(const SaidaDescritor&) = delete;
    SaidaDescritor& operator=(const SaidaDescritor&) = delete;

    // 0, or the errno value of the first write that failed.
    int codigo() const { return _codigo; }
    // The file's own message when a write to it failed.
    const std::string& falhaDoArquivo() const { return _falhaDoArquivo; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* dados, std::streamsize tamanho) override;

private:
    bool esvaziar();
    int gravar(std::string_view dados);

    int _descritor = -1;
    GravacaoAtomica* _gravacao = nullptr;
    int _codigo = 0;
    std::string _falhaDoArquivo;
    std::array<char, 65536> _bloco {};
};

// The runner's standard output could not take what was written to it: raises SaidaFechada for
// a reader that went away (| head), no mistake worth a line as for the shell's tools, and
// otherwise ErroUso with the reason (the file's own message for a file).
[[noreturn]] void falhaNaSaidaPadrao(std::ostream& saida);
