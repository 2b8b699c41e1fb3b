#pragma once

#include "leitorlinhas.h"
#include "parametrosexecucao.h"
#include "parametrosleitos.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// What every line of a batch shares: the base its parameters start from, and whether its
// output carries the result series.
struct PedidoLote {
    ParametrosExecucao base;
    bool series = false;
    // The hospital part the lines start from; none: off unless a line gives a hospital key.
    std::optional<ParametrosLeitos> leitos;
};

// The output line of one batch line, ended by LF; `falhou` when it is an error line.
struct ResultadoLinha {
    std::string texto;
    bool falhou = false;
};

// Runs one batch line (line `numero` of the input, from 1) and gives its output line: the
// id, the ten parameters and the summary (with the series if asked), or the error. The same
// line gives the same bytes on every thread and every machine.
ResultadoLinha processarLinha(
    std::string_view linha, std::uint64_t numero, const PedidoLote& pedido);

// One line of the input that is not blank.
struct LinhaLote {
    std::uint64_t numero = 0; // physical line, from 1
    std::string texto;
    bool longaDemais = false; // cut at tamanhoMaximoLinha; texto is empty
};
inline constexpr std::size_t tamanhoMaximoLinha = 1 << 20;

// processarLinha of a line as read, or the error of a line too long to hold.
ResultadoLinha processarLinhaLida(const LinhaLote& linha, const PedidoLote& pedido);

// The lines of a batch as they come.
class FonteLinhas {
public:
    virtual ~FonteLinhas() = default;
    // The next line that is not blank, or nothing at the end of the input (or when `parar`
    // is set). Raises ErroUso when the input cannot be read.
    virtual std::optional<LinhaLote> proxima(const std::atomic<bool>& parar) = 0;
};

// Lines from an open descriptor (standard input, a file, a pipe), read in blocks as they
// arrive; a pipe that stays silent is waited on without holding up `parar`.
class LeitorDescritor : public FonteLinhas {
public:
    LeitorDescritor(int descritor, std::string nome);
    std::optional<LinhaLote> proxima(const std::atomic<bool>& parar) override;

private:
    LeitorLinhas _leitor;
    std::string _nome;
};

// A task of the batch: line `linha.numero`, the `ordem`-th read.
struct TarefaLote {
    std::uint64_t ordem = 0;
    LinhaLote linha;
};

// The scenarios in flight between the reader and the writer, bounded in count and in bytes
// (of the lines waiting and of the results not yet written; workers wait while the results
// alone fill it), so memory stays the same whatever the length of the batch and the threads.
struct LimitesLote {
    std::size_t cenarios = 64;
    std::size_t bytes = std::size_t(64) << 20;
};

class JanelaLote {
public:
    explicit JanelaLote(LimitesLote limites);

    // Reader: waits for room and queues the task; false once the batch stops.
    bool admitir(TarefaLote tarefa);
    void encerrarEntrada();
    // Stops the batch: the reader and the workers give up, what is queued is dropped.
    void parar();
    const std::atomic<bool>& parado() const { return _parado; }

    // Workers: the next task, waiting for one; nothing once the input ended and the queue is
    // empty, or the batch stopped.
    std::optional<TarefaLote> tomar();
    // Up to `maximo` tasks without waiting; `fim` says no more will come.
    std::vector<TarefaLote> tentarTomar(std::size_t maximo, bool& fim);
    void entregar(std::uint64_t ordem, ResultadoLinha resultado);
    // More scenarios in flight for workers that join later (other machines).
    void ampliar(std::size_t cenarios);

    // Writer: waits until the next result in order is ready (or until `ate`), and takes every
    // result ready in order from there. `fim` once every task read has been taken.
    std::vector<ResultadoLinha> proximos(std::chrono::steady_clock::time_point ate, bool& fim);
    void falhaDeLeitura(std::string mensagem);
    std::optional<std::string> erroDeLeitura() const;

    std::uint64_t lidos() const;
    std::uint64_t escritos() const;
    std::size_t maiorOcupacao() const;

private:
    bool cheia() const;
    bool prontosDemais() const;

    mutable std::mutex _mutex;
    std::condition_variable _leitor, _trabalhadores, _escritor;
    LimitesLote _limites;
    std::deque<TarefaLote> _fila;
    std::map<std::uint64_t, ResultadoLinha> _prontos;
    std::uint64_t _lidos = 0;
    std::uint64_t _escritos = 0;
    std::size_t _bytesFila = 0; // of the lines no worker has taken yet
    std::size_t _bytesProntos = 0; // of the results waiting for the writer
    std::size_t _maiorOcupacao = 0;
    bool _entradaEncerrada = false;
    std::atomic<bool> _parado { false };
    std::optional<std::string> _erroDeLeitura;
};

// Workers outside this process (the other ranks of an MPI run): served from the window on a
// thread of their own until every one of them has been told the batch is over.
class TrabalhadoresRemotos {
public:
    virtual ~TrabalhadoresRemotos() = default;
    virtual void servir(JanelaLote& janela, const PedidoLote& pedido) = 0;
};

struct OpcoesLote {
    unsigned nucleos = 0; // 0: one per core
    bool progresso = false;
    std::chrono::milliseconds intervaloProgresso { 10000 };
    std::optional<LimitesLote> limites; // by default from the threads
};

// Runs the batch: every line of `fonte` on the worker threads (and `remotos`), the output
// lines written to `saida` in input order as soon as all before them are done, a progress
// line on `erro` every intervaloProgresso with `progresso`. Returns 1 when a line failed,
// 0 otherwise; raises ErroUso (or SaidaFechada) when the input or the output fails.
// `maiorOcupacao` receives the most scenarios that were in flight at once.
int executarLote(FonteLinhas& fonte, std::ostream& saida, std::ostream& erro,
    const PedidoLote& pedido, const OpcoesLote& opcoes, TrabalhadoresRemotos* remotos = nullptr,
    std::size_t* maiorOcupacao = nullptr);

// One per core when `nucleos` is 0.
unsigned nucleosEfetivos(unsigned nucleos);

// The progress line of the cores a process of the batch runs on, and how many processors it
// may use; `onde` names the MPI rank and its machine ("processo 1 de 4 em no07"), empty alone.
std::string linhaNucleos(unsigned nucleos, const std::string& onde = {});
