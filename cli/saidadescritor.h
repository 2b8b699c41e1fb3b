#pragma once

#include <array>
#include <ostream>
#include <streambuf>

// A stream buffer over an open descriptor (the runner's standard output) that keeps the
// reason of a failed write, which std::ostream itself forgets.
class SaidaDescritor : public std::streambuf {
public:
    explicit SaidaDescritor(int descritor)
        : _descritor(descritor)
    {
        setp(_bloco.data(), _bloco.data() + _bloco.size());
    }
    ~SaidaDescritor() override { sync(); }
    SaidaDescritor(const SaidaDescritor&) = delete;
    SaidaDescritor& operator=(const SaidaDescritor&) = delete;

    // 0, or the errno value of the first write that failed.
    int codigo() const { return _codigo; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* dados, std::streamsize tamanho) override;

private:
    bool esvaziar();

    int _descritor;
    int _codigo = 0;
    std::array<char, 65536> _bloco {};
};

// The runner's standard output could not take what was written to it: raises SaidaFechada for
// a reader that went away (| head), no mistake worth a line as for the shell's tools, and
// otherwise ErroUso with the reason.
[[noreturn]] void falhaNaSaidaPadrao(std::ostream& saida);
