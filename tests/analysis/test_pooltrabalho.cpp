/*
 * Runs a task pool with one, two and eight threads and checks what a caller of executar can rely
 * on: each index runs once, progress comes in order, the lowest failing index decides the
 * exception, and cancelling ends the run early with false. The last two tests look at how the
 * thread count is chosen; one of them narrows the calling thread's processor affinity and puts it
 * back at the end.
 */
#include "pooltrabalho.h"

#include <atomic>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class PoolPorThreads : public ::testing::TestWithParam<unsigned> { };

TEST_P(PoolPorThreads, RunsEveryTaskOnceAndCountsProgressInOrder)
{
    const PoolTrabalho pool(GetParam());
    constexpr std::size_t n = 500;
    std::vector<std::atomic<int>> vezes(n);
    // A plain vector with no lock: the test relies on the pool never making two progress calls at
    // the same time.
    std::vector<std::size_t> progresso;
    const bool completo = pool.executar(n, [&](std::size_t i) { ++vezes[i]; },
        { {}, [&](std::size_t feitas) { progresso.push_back(feitas); } });
    EXPECT_TRUE(completo);
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(vezes[i], 1) << "tarefa " << i;
    ASSERT_EQ(progresso.size(), n);
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(progresso[i], i + 1);
}

TEST_P(PoolPorThreads, RethrowsTheLowestFailingTask)
{
    const PoolTrabalho pool(GetParam());
    try {
        // With several threads, 37, 41 and 150 may fail in any order; the exception must still be
        // that of 37, so the result does not depend on timing.
        pool.executar(200, [](std::size_t i) {
            if (i == 37 || i == 41 || i == 150)
                throw std::runtime_error("falhou " + std::to_string(i));
        });
        FAIL() << "nenhuma exceção";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "falhou 37");
    }
}

TEST_P(PoolPorThreads, CancellationStopsHandingOutTasks)
{
    const PoolTrabalho pool(GetParam());
    std::atomic<std::size_t> feitas { 0 };
    std::atomic<bool> cancelar { false };
    const bool completo = pool.executar(100000,
        [&](std::size_t) {
            if (++feitas == 10)
                cancelar = true;
        },
        { [&] { return cancelar.load(); }, {} });
    EXPECT_FALSE(completo);
    // At most one task more per thread starts after the flag is raised.
    EXPECT_LE(feitas.load(), 10 + pool.threads());
}

INSTANTIATE_TEST_SUITE_P(Threads, PoolPorThreads, ::testing::Values(1u, 2u, 8u));

TEST(PoolTrabalho, ZeroTakesTheCores)
{
    EXPECT_GE(PoolTrabalho(0).threads(), 1u);
    EXPECT_EQ(PoolTrabalho(3).threads(), 3u);
    // Zero tasks count as a complete run: the result is true and the task, which would fail the
    // test, is not called.
    EXPECT_TRUE(PoolTrabalho(4).executar(0, [](std::size_t) { FAIL(); }));
}

// A process bound to some processors (taskset, a batch system, an MPI starter) runs one thread
// per processor it may use, not one per processor of the machine.
TEST(PoolTrabalho, ZeroFollowsTheAffinitySet)
{
    cpu_set_t antes;
    CPU_ZERO(&antes);
    ASSERT_EQ(sched_getaffinity(0, sizeof antes, &antes), 0);
    std::vector<int> permitidos;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &antes))
            permitidos.push_back(cpu);
    ASSERT_FALSE(permitidos.empty());
    EXPECT_EQ(processadoresDisponiveis(), permitidos.size());

    for (const std::size_t quantos : { std::size_t { 1 }, std::size_t { 2 } }) {
        if (quantos > permitidos.size())
            continue;
        cpu_set_t alguns;
        CPU_ZERO(&alguns);
        for (std::size_t k = 0; k < quantos; ++k)
            CPU_SET(permitidos[k], &alguns);
        ASSERT_EQ(sched_setaffinity(0, sizeof alguns, &alguns), 0);
        EXPECT_EQ(processadoresDisponiveis(), quantos);
        EXPECT_EQ(PoolTrabalho(0).threads(), quantos);
        EXPECT_EQ(PoolTrabalho(5).threads(), 5u) << "an explicit count is kept";
    }
    // The mask outlives the test, so without this later tests in the same thread would see too few
    // processors.
    ASSERT_EQ(sched_setaffinity(0, sizeof antes, &antes), 0);
}

} // namespace
