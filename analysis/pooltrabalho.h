#pragma once

#include <cstddef>
#include <functional>

// What the caller of a long job can do while it runs. Both may be called from any worker
// thread: `cancelado` at any time (it must be safe to call concurrently), `progresso` one call
// at a time with the number of tasks finished so far, increasing.
struct ControleTrabalho {
    std::function<bool()> cancelado;
    std::function<void(std::size_t)> progresso;
};

// The processors this process may run on: its affinity set (what taskset, a batch system or
// an MPI starter's binding leaves it), which is the machine's processors when nothing binds
// it. At least 1.
unsigned processadoresDisponiveis();

// The worker threads of ensembles, sweeps and fits: runs the tasks of one job on a fixed
// number of std::threads and returns when they are all done. Tasks are handed out in index
// order; which thread runs a task never changes what the task computes.
class PoolTrabalho {
public:
    // `threads` workers; 0 takes one per processor the process may run on
    // (processadoresDisponiveis).
    explicit PoolTrabalho(unsigned threads = 0);

    unsigned threads() const { return _threads; }

    // Runs tarefa(0) ... tarefa(n - 1) and waits for them. No new task starts once `cancelado`
    // returns true or a task has thrown; the tasks already running finish. Rethrows the
    // exception of the lowest-numbered task that threw; otherwise returns false when the job
    // was cancelled before every task had run, true when all ran.
    bool executar(std::size_t n, const std::function<void(std::size_t)>& tarefa,
        const ControleTrabalho& controle = {}) const;

private:
    unsigned _threads;
};
