#pragma once

// The temporary files of the writes in progress, kept where a signal handler can reach
// them: on SIGINT or SIGTERM they are removed before the process ends by the signal.
namespace temporarios {

// Adds a path that must stay valid until esquecer(); at most capacidade paths at once, any
// further one is written as usual but not removed on a signal.
void registrar(const char* caminho);
void esquecer(const char* caminho);
inline constexpr int capacidade = 4096;

// Installs the handlers of SIGINT and SIGTERM.
void instalarLimpeza();

} // namespace temporarios
