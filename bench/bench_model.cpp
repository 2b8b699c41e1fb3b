#include "simulacao.h"

#include <benchmark/benchmark.h>

// One run with the default parameters over the given number of days.
static void BM_Execute(benchmark::State& state)
{
    Simulacao simulacao;
    const int dias = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Resultados r = simulacao.execute(dias);
        benchmark::DoNotOptimize(r.casos->back());
    }
    state.counters["amostras"] = static_cast<double>(simulacao.resultados().amostras());
}
BENCHMARK(BM_Execute)->Arg(80)->Arg(9999)->Unit(benchmark::kMicrosecond);
