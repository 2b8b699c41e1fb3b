/*
 * Shares a batch among MPI processes by letting the workers ask for lines. Rank 0 broadcasts the
 * settings and the base's phases; each worker then sends a request holding its finished results,
 * gets a chunk back, and stops at an empty one, after which a last broadcast carries the exit
 * status. Both sides must make the same broadcasts in the same order, or the run hangs or reads
 * the wrong bytes. Messages are packed by hand as eight-byte numbers and raw text, so each writer
 * and its reader must change together. A build without MPI keeps only the launch test and an
 * iniciar that gives nothing.
 */
#include "distribuicao.h"

#include <cstdlib>

// Only the presence of a variable counts, not its value. One match is enough, as different
// starters set different ones.
bool lancadoPorMpi()
{
    // mpirun of Open MPI, and srun (or another starter) through PMIx or PMI-2.
    for (const char* variavel : { "OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK", "PMI_SIZE" })
        if (std::getenv(variavel))
            return true;
    return false;
}

#ifndef VASTREL_COM_MPI

std::unique_ptr<Distribuicao> Distribuicao::iniciar()
{
    return nullptr;
}

#else

#include "parametrocenario.h"
#include "pooltrabalho.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <fmt/format.h>
#include <map>
#include <mpi.h>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

constexpr int etiquetaPedido = 1; // worker → rank 0: results of the last chunk, more please
constexpr int etiquetaTarefas = 2; // rank 0 → worker: a chunk; empty when the batch is over

// What rank 0 tells every rank at the start, sent as its bytes; status ≥ 0 ends the run at once
// with it. The base's later phases, a list, follow it in a broadcast of their own.
struct Configuracao {
    // Negative means that the batch goes ahead, so a real exit status sent here must be zero or
    // more.
    int status = -1;
    int series = 0;
    unsigned nucleos = 0;
    // The base's ten in the engine's units, and how many later phases it has.
    std::array<double, parametrosCenario.size()> base {};
    // Sent ahead of the phases so that each receiver can size its vector before their broadcast
    // arrives.
    std::uint64_t fases = 0;
    int comLeitos = 0;
    ParametrosLeitos leitos;
};
// Both types travel as raw memory. A member such as a string or vector would send a pointer that
// means nothing in another process, and these lines stop the build if one is added.
static_assert(std::is_trivially_copyable_v<Configuracao>);
static_assert(std::is_trivially_copyable_v<FaseControle>);

// The vector must already have the same length on each rank, since the byte count is worked out
// from it locally. With no phases the call still takes place, with zero bytes, to keep the
// broadcasts in step.
void broadcastFases(std::vector<FaseControle>& fases)
{
    MPI_Bcast(fases.data(), static_cast<int>(fases.size() * sizeof(FaseControle)), MPI_BYTE, 0,
        MPI_COMM_WORLD);
}

void poe(std::string& bytes, std::uint64_t valor)
{
    char b[sizeof valor];
    std::memcpy(b, &valor, sizeof valor);
    bytes.append(b, sizeof valor);
}

// Reads the next eight bytes and moves posicao past them; the caller must be at the start of a
// number. Copying the bytes avoids reading at an address that is not aligned, as texts of any
// length come before the numbers.
std::uint64_t tira(const std::string& bytes, std::size_t& posicao)
{
    std::uint64_t valor = 0;
    std::memcpy(&valor, bytes.data() + posicao, sizeof valor);
    posicao += sizeof valor;
    return valor;
}

// Undoes a length followed by its bytes: for "abc" it reads 3, takes three characters and leaves
// posicao 11 further on. The length lets the text hold any byte, with no separator to escape.
std::string tiraTexto(const std::string& bytes, std::size_t& posicao)
{
    const auto tamanho = static_cast<std::size_t>(tira(bytes, posicao));
    std::string texto = bytes.substr(posicao, tamanho);
    posicao += tamanho;
    return texto;
}

// Probes first because the size is not known beforehand. The receive then names the sender found
// by the probe, so that even with a wildcard origin the buffer fits the message taken. A message
// of zero bytes gives an empty string, which trabalhar reads as the end.
std::string receber(int origem, int etiqueta, int* quem = nullptr)
{
    MPI_Status estado;
    MPI_Probe(origem, etiqueta, MPI_COMM_WORLD, &estado);
    int tamanho = 0;
    MPI_Get_count(&estado, MPI_BYTE, &tamanho);
    std::string bytes(static_cast<std::size_t>(tamanho), '\0');
    MPI_Recv(bytes.data(), tamanho, MPI_BYTE, estado.MPI_SOURCE, etiqueta, MPI_COMM_WORLD,
        MPI_STATUS_IGNORE);
    if (quem)
        *quem = estado.MPI_SOURCE;
    return bytes;
}

void enviar(const std::string& bytes, int destino, int etiqueta)
{
    MPI_Send(
        bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, destino, etiqueta, MPI_COMM_WORLD);
}

// Rank 0's side of the other ranks: chunks out to whoever asks, results back into the window.
class Servidor : public TrabalhadoresRemotos {
public:
    explicit Servidor(int ranks)
        : _ranks(ranks)
    { }

    // Runs until each worker has been sent its empty chunk. Nothing is lost at that point, because
    // a worker hands in the results of its last chunk with the same request that the empty one
    // answers.
    void servir(JanelaLote& janela, const PedidoLote&) override
    {
        int ativos = _ranks - 1;
        std::deque<int> esperando;
        std::map<int, std::size_t> tamanhoDoPedaco;
        while (ativos > 0) {
            bool algo = false;
            while (!esperando.empty()) {
                const int rank = esperando.front();
                bool fim = false;
                const std::vector<TarefaLote> tarefas
                    = janela.tentarTomar(tamanhoDoPedaco[rank], fim);
                // Nothing to hand out yet, but the input is not over. The rank keeps its place at
                // the front while the loop goes on to receive results; an empty message sent now
                // would end that worker too early.
                if (tarefas.empty() && !fim)
                    break;
                std::string bytes;
                for (const TarefaLote& t : tarefas) {
                    poe(bytes, t.ordem);
                    poe(bytes, t.linha.numero);
                    poe(bytes, t.linha.longaDemais ? 1 : 0);
                    poe(bytes, t.linha.texto.size());
                    bytes += t.linha.texto;
                }
                enviar(bytes, rank, etiquetaTarefas);
                if (tarefas.empty())
                    --ativos;
                esperando.pop_front();
                algo = true;
            }
            int chegou = 0;
            MPI_Status estado;
            MPI_Iprobe(MPI_ANY_SOURCE, etiquetaPedido, MPI_COMM_WORLD, &chegou, &estado);
            if (chegou) {
                int rank = 0;
                const std::string bytes = receber(estado.MPI_SOURCE, etiquetaPedido, &rank);
                std::size_t posicao = 0;
                const auto nucleos = static_cast<std::size_t>(tira(bytes, posicao));
                if (tamanhoDoPedaco.count(rank) == 0) {
                    // A chunk keeps the rank's threads busy; twice that may be in flight.
                    tamanhoDoPedaco[rank] = 8 * std::max<std::size_t>(1, nucleos);
                    janela.ampliar(2 * tamanhoDoPedaco[rank]);
                }
                // A first request holds only the thread count, so this loop does not run. The
                // numbers are read in separate statements to fix their order, which must match the
                // one trabalhar writes.
                while (posicao < bytes.size()) {
                    const std::uint64_t ordem = tira(bytes, posicao);
                    const bool falhou = tira(bytes, posicao) != 0;
                    janela.entregar(ordem, { tiraTexto(bytes, posicao), falhou });
                }
                esperando.push_back(rank);
                algo = true;
            }
            // The probe returns at once, so without this pause rank 0 would spin on a processor
            // while it waits for lines or results.
            if (!algo)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }

private:
    int _ranks;
};

class DistribuicaoMpi : public Distribuicao {
public:
    DistribuicaoMpi()
    {
        int fornecido = 0;
        MPI_Init_thread(nullptr, nullptr, MPI_THREAD_SERIALIZED, &fornecido);
        MPI_Comm_rank(MPI_COMM_WORLD, &_rank);
        MPI_Comm_size(MPI_COMM_WORLD, &_ranks);
        MPI_Comm local;
        // Groups the ranks that can share memory, which are those on one host. Only their number
        // is wanted, so the communicator is freed straight away.
        MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &local);
        MPI_Comm_size(local, &_ranksNoHost);
        MPI_Comm_free(&local);
    }

    // If rank 0 leaves without calling encerrar, say through an exception, status 2 goes out in
    // the broadcast that is due. It must precede MPI_Finalize, after which no message can be sent.
    ~DistribuicaoMpi() override
    {
        if (_rank == 0 && !_encerrado)
            encerrar(2);
        MPI_Finalize();
    }

    int rank() const override { return _rank; }

    std::string onde() const override
    {
        char nome[MPI_MAX_PROCESSOR_NAME] = {};
        int tamanho = 0;
        MPI_Get_processor_name(nome, &tamanho);
        return fmt::format("processo {} de {} em {}", _rank, _ranks, std::string(nome, tamanho));
    }

    unsigned nucleosPorRank() const override
    {
        // A rank the starter bound to some of the host's processors runs on those; an
        // unbound one shares them with the other ranks on its host.
        const unsigned disponiveis = processadoresDisponiveis();
        if (disponiveis < std::thread::hardware_concurrency())
            return disponiveis;
        // With 16 processors and 4 ranks on the host, each gets 4 threads; with 2 processors and 4
        // ranks the division gives 0 and is raised to 1.
        return std::max(1u, disponiveis / static_cast<unsigned>(std::max(1, _ranksNoHost)));
    }

    int trabalhar(std::ostream* progresso) override
    {
        Configuracao configuracao;
        MPI_Bcast(&configuracao, sizeof configuracao, MPI_BYTE, 0, MPI_COMM_WORLD);
        if (configuracao.status >= 0)
            return configuracao.status;
        PedidoLote pedido { {}, configuracao.series != 0, std::nullopt };
        for (std::size_t i = 0; i < configuracao.base.size(); ++i)
            pedido.base.definirMotor(i, configuracao.base[i]);
        pedido.base.fases.resize(configuracao.fases);
        broadcastFases(pedido.base.fases);
        if (configuracao.comLeitos)
            pedido.leitos = configuracao.leitos;
        const unsigned nucleos = configuracao.nucleos > 0 ? configuracao.nucleos : nucleosPorRank();
        if (progresso)
            *progresso << linhaNucleos(nucleos, onde()) << std::flush;

        // The rank's own threads run each chunk through a window of their own.
        JanelaLote janela({ std::size_t(-1) / 2, std::size_t(-1) / 2 });
        std::vector<std::thread> threads;
        for (unsigned k = 0; k < nucleos; ++k)
            threads.emplace_back([&] {
                while (auto tarefa = janela.tomar())
                    janela.entregar(tarefa->ordem, processarLinhaLida(tarefa->linha, pedido));
            });
        std::string resultados;
        poe(resultados, nucleos);
        for (;;) {
            enviar(resultados, 0, etiquetaPedido);
            const std::string bytes = receber(0, etiquetaTarefas);
            if (bytes.empty())
                break;
            // Keeps rank 0's order numbers, as the local window counts in its own. Results leave
            // that window in the order the lines went in, so for a chunk numbered 40, 41, 42 the
            // first result out is sent back as 40.
            std::vector<std::uint64_t> ordens;
            std::size_t posicao = 0;
            while (posicao < bytes.size()) {
                TarefaLote tarefa;
                ordens.push_back(tira(bytes, posicao));
                tarefa.linha.numero = tira(bytes, posicao);
                tarefa.linha.longaDemais = tira(bytes, posicao) != 0;
                tarefa.linha.texto = tiraTexto(bytes, posicao);
                janela.admitir(std::move(tarefa));
            }
            resultados.clear();
            poe(resultados, nucleos);
            std::size_t recebidos = 0;
            while (recebidos < ordens.size()) {
                bool fim = false;
                // The one second only limits a single wait; the outer loop goes on until the whole
                // chunk is done, so a slow line delays the next request but is not dropped.
                for (ResultadoLinha& r : janela.proximos(
                         std::chrono::steady_clock::now() + std::chrono::seconds(1), fim)) {
                    poe(resultados, ordens[recebidos++]);
                    poe(resultados, r.falhou ? 1 : 0);
                    poe(resultados, r.texto.size());
                    resultados += r.texto;
                }
            }
        }
        // Has to come before the joins: the threads leave their loop only when tomar gives nothing
        // more. They also use janela and pedido by reference, so they must end before this
        // function does.
        janela.encerrarEntrada();
        for (auto& t : threads)
            t.join();
        int status = 0;
        MPI_Bcast(&status, 1, MPI_INT, 0, MPI_COMM_WORLD);
        return status;
    }

    // The sending half of the start of trabalhar. Absent beds are sent as default values with
    // comLeitos at 0, which tells the receiver to ignore them.
    std::unique_ptr<TrabalhadoresRemotos> comecar(
        const PedidoLote& pedido, unsigned nucleos) override
    {
        Configuracao configuracao;
        configuracao.series = pedido.series ? 1 : 0;
        configuracao.nucleos = nucleos;
        for (std::size_t i = 0; i < configuracao.base.size(); ++i)
            configuracao.base[i] = pedido.base.valorMotor(i);
        configuracao.fases = pedido.base.fases.size();
        configuracao.comLeitos = pedido.leitos ? 1 : 0;
        configuracao.leitos = pedido.leitos.value_or(ParametrosLeitos {});
        MPI_Bcast(&configuracao, sizeof configuracao, MPI_BYTE, 0, MPI_COMM_WORLD);
        // A copy, because MPI_Bcast takes a buffer it may write to, even on the rank that sends.
        std::vector<FaseControle> fases = pedido.base.fases;
        broadcastFases(fases);
        _comecou = true;
        if (_ranks == 1)
            return nullptr;
        return std::make_unique<Servidor>(_ranks);
    }

    // Does its work once, so the destructor or a second call sends nothing more. Before comecar
    // the other ranks are waiting for a whole Configuracao, so the status must travel inside one;
    // afterwards they wait for a single integer.
    void encerrar(int status) override
    {
        if (_encerrado)
            return;
        _encerrado = true;
        if (!_comecou) {
            Configuracao configuracao;
            configuracao.status = status;
            MPI_Bcast(&configuracao, sizeof configuracao, MPI_BYTE, 0, MPI_COMM_WORLD);
            return;
        }
        MPI_Bcast(&status, 1, MPI_INT, 0, MPI_COMM_WORLD);
    }

private:
    int _rank = 0;
    int _ranks = 1;
    int _ranksNoHost = 1;
    bool _comecou = false;
    bool _encerrado = false;
};

} // namespace

std::unique_ptr<Distribuicao> Distribuicao::iniciar()
{
    if (!lancadoPorMpi())
        return nullptr;
    return std::make_unique<DistribuicaoMpi>();
}

#endif
