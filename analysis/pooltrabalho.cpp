/*
 * Runs one job's numbered tasks on threads started for that call and joined before it returns. The
 * calling thread works beside them, so a pool of one thread starts none. The workers take their
 * next index from a shared atomic counter, while a mutex guards the count of finished tasks and
 * the lowest failure with its exception.
 */
#include "pooltrabalho.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

unsigned processadoresDisponiveis()
{
#ifdef __linux__
    cpu_set_t permitidos;
    CPU_ZERO(&permitidos);
    if (sched_getaffinity(0, sizeof permitidos, &permitidos) == 0 && CPU_COUNT(&permitidos) > 0)
        return static_cast<unsigned>(CPU_COUNT(&permitidos));
#endif
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

PoolTrabalho::PoolTrabalho(unsigned threads)
    : _threads(threads > 0 ? threads : processadoresDisponiveis())
{ }

bool PoolTrabalho::executar(std::size_t n, const std::function<void(std::size_t)>& tarefa,
    const ControleTrabalho& controle) const
{
    std::atomic<std::size_t> proxima { 0 };
    std::atomic<bool> parar { false };
    std::atomic<bool> cancelou { false };
    std::mutex guarda;
    std::size_t feitas = 0;
    // n is no task's index, so it stands for no failure yet and the first failing i is below it.
    std::size_t falhou = n;
    std::exception_ptr erro;

    const auto trabalhar = [&] {
        for (;;) {
            if (parar.load(std::memory_order_relaxed))
                return;
            if (controle.cancelado && controle.cancelado()) {
                cancelou = true;
                parar = true;
                return;
            }
            // Both stop checks come before this step: an index below n, once taken, is run. The
            // counter may end above n, since a worker learns that the tasks are over by taking one
            // too many.
            const std::size_t i = proxima.fetch_add(1);
            if (i >= n)
                return;
            try {
                tarefa(i);
            } catch (...) {
                const std::lock_guard<std::mutex> trava(guarda);
                // Every task below i was handed out before it, so the lowest failure is the
                // same whatever the threads.
                if (i < falhou) {
                    falhou = i;
                    erro = std::current_exception();
                }
                parar = true;
                continue;
            }
            // Still held during progresso, which keeps its calls one at a time and its counts
            // increasing; a slow callback holds up the other workers here.
            const std::lock_guard<std::mutex> trava(guarda);
            ++feitas;
            if (controle.progresso)
                controle.progresso(feitas);
        }
    };

    // With 8 threads and 3 tasks this is 3: two threads are started and the caller is the third.
    // With no tasks it is 0 and nothing runs.
    const auto quantos = static_cast<unsigned>(std::min<std::size_t>(_threads, n));
    std::vector<std::thread> trabalhadores;
    trabalhadores.reserve(quantos > 0 ? quantos - 1 : 0);
    try {
        for (unsigned t = 1; t < quantos; ++t)
            trabalhadores.emplace_back(trabalhar);
    } catch (...) {
        // Starting a thread can throw. Those already running must be joined first, because
        // destroying a joinable std::thread ends the program.
        parar = true;
        for (auto& t : trabalhadores)
            t.join();
        throw;
    }
    if (quantos > 0)
        trabalhar();
    for (auto& t : trabalhadores)
        t.join();

    if (erro)
        std::rethrow_exception(erro);
    return !cancelou && feitas == n;
}
