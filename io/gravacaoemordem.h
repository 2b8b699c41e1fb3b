#pragma once

#include "gravacaoatomica.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// One file made of pieces that are ready in any order, on any threads: piece [de, ate) holds
// the units (rows, say) from `de` to `ate`, and is written as soon as every piece before it
// is, by the thread that gave the piece that was missing. The file is mostly written, and on
// its way to the disk, by the time its last piece is made; its bytes are those of the pieces
// joined in order.
class GravacaoEmOrdem {
public:
    // `abrir` makes the file's write (a GravacaoAtomica of a regular file) when the first
    // piece is written, not before. The file holds `unidades` units: the thread that writes
    // the last of them also concludes the write (GravacaoAtomica::concluir), so the sync
    // overlaps what other threads still do.
    GravacaoEmOrdem(std::function<std::unique_ptr<GravacaoAtomica>()> abrir, std::size_t unidades);
    GravacaoEmOrdem(const GravacaoEmOrdem&) = delete;
    GravacaoEmOrdem& operator=(const GravacaoEmOrdem&) = delete;

    // The piece of units [de, ate), from any thread: each unit in one piece only, the pieces
    // together from 0 without gaps. Raises what the opening or a write raised (ErroGravacao),
    // here and in every call after it; the file then stays unfinished.
    void entregar(std::size_t de, std::size_t ate, std::string dados);

    // Once every unit was given: the write, every byte written and concluded (for
    // GravacaoConjunta). Raises std::logic_error when a piece is missing.
    std::unique_ptr<GravacaoAtomica> concluida();

private:
    // Writes the pieces that follow the last one written; called with `trava` held by the one
    // thread that writes, which it releases around each write.
    void gravarSeguintes(std::unique_lock<std::mutex>& trava);

    std::function<std::unique_ptr<GravacaoAtomica>()> _abrir;
    std::unique_ptr<GravacaoAtomica> _gravacao;
    std::mutex _guarda;
    std::map<std::size_t, std::pair<std::size_t, std::string>> _esperando; // by first unit
    std::size_t _unidades;
    std::size_t _proxima = 0; // the first unit not written
    std::size_t _desdeAdiantar = 0; // bytes written since the last GravacaoAtomica::adiantar
    bool _gravando = false;
    std::exception_ptr _erro;
};
