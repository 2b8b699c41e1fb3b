#pragma once

#include "lote.h"

#include <memory>
#include <ostream>
#include <string>

// A batch spread over the ranks of an MPI run. Rank 0 reads the input, hands chunks of lines
// to the ranks that ask for work and writes every output line; the other ranks only run
// lines. MPI is started only for a batch, and only when the process was launched by mpirun
// or srun; without MPI in the build, iniciar() always gives nothing.
class Distribuicao {
public:
    // Nothing when the process was not launched by an MPI starter (or the build has no MPI,
    // or the run has a single rank); otherwise MPI is initialised until the object goes.
    static std::unique_ptr<Distribuicao> iniciar();
    virtual ~Distribuicao() = default;

    virtual int rank() const = 0;
    // "processo R de N em MAQUINA", for the progress lines.
    virtual std::string onde() const = 0;
    // Threads each rank runs by default: the host's cores shared among its ranks there.
    virtual unsigned nucleosPorRank() const = 0;

    // Ranks other than 0: run the chunks rank 0 hands out until it says the batch is over,
    // with the threads it asks for, first telling `progresso` (when given) how many;
    // returns the exit status of rank 0.
    virtual int trabalhar(std::ostream* progresso) = 0;

    // Rank 0: the batch is starting with `pedido` and `nucleos` threads a rank (0: the
    // default); the returned workers serve the other ranks from the window.
    virtual std::unique_ptr<TrabalhadoresRemotos> comecar(
        const PedidoLote& pedido, unsigned nucleos)
        = 0;
    // Rank 0: every rank ends with `status` (after comecar, or instead of it when the command
    // line failed).
    virtual void encerrar(int status) = 0;
};

// Whether the environment says an MPI starter (mpirun, srun) launched this process.
bool lancadoPorMpi();
