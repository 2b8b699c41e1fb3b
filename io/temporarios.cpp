#include "temporarios.h"

#include <atomic>
#include <csignal>
#include <initializer_list>
#include <unistd.h>

namespace temporarios {

namespace {

// A signal handler can only read what is already in memory: a fixed table of pointers to
// paths, each slot taken and freed atomically.
std::atomic<const char*> caminhos[capacidade];

extern "C" void aoInterromper(int sinal)
{
    for (auto& caminho : caminhos)
        if (const char* c = caminho.load())
            ::unlink(c);
    // The handler was reset to the default action on entry, and the signal is not blocked:
    // raising it again ends the process as the signal would have.
    ::raise(sinal);
}

} // namespace

void registrar(const char* caminho)
{
    for (auto& lugar : caminhos) {
        const char* livre = nullptr;
        if (lugar.compare_exchange_strong(livre, caminho))
            return;
    }
}

void esquecer(const char* caminho)
{
    for (auto& lugar : caminhos) {
        const char* esperado = caminho;
        if (lugar.compare_exchange_strong(esperado, nullptr))
            return;
    }
}

void instalarLimpeza()
{
    struct sigaction acao { };
    acao.sa_handler = aoInterromper;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (const int sinal : { SIGINT, SIGTERM }) {
        struct sigaction anterior { };
        // A signal the caller's parent chose to ignore stays ignored, as shells expect.
        if (::sigaction(sinal, nullptr, &anterior) == 0 && anterior.sa_handler == SIG_IGN)
            continue;
        ::sigaction(sinal, &acao, nullptr);
    }
}

} // namespace temporarios
