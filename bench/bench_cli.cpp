#include "varredura.h"

#include <benchmark/benchmark.h>
#include <thread>

// A sweep of 200 scenarios of 9999 days each, on the given number of threads.
static void BM_Sweep(benchmark::State& state)
{
    Cenario base;
    base.atribuir("dias", "9999");
    const Varredura varredura = lerVarredura("controle=0.05:10:0.05");
    const auto nucleos = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        auto linhas = varrer(base, varredura, nucleos);
        benchmark::DoNotOptimize(linhas.data());
    }
    state.counters["cenarios"] = static_cast<double>(varredura.valores.size());
}

static void nucleos(benchmark::internal::Benchmark* b)
{
    const auto todos = static_cast<long>(std::max(1u, std::thread::hardware_concurrency()));
    b->Arg(1);
    if (todos >= 2)
        b->Arg(2);
    if (todos > 2)
        b->Arg(todos);
}
BENCHMARK(BM_Sweep)->Apply(nucleos)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
