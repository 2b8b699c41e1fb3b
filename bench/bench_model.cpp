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

// A plan of 20 phases alternating between 30 % and 80 % every 450 days, which never reaches the
// adherence region, over the given number of days.
static void BM_ExecuteFases(benchmark::State& state)
{
    ParametrosExecucao parametros;
    parametros.controle = 0.3;
    for (int i = 1; i < 20; ++i)
        parametros.fases.push_back({ parametros.inicioControle + 450 * i, i % 2 ? 0.8 : 0.3, 5 });
    Simulacao simulacao(parametros);
    const int dias = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Resultados r = simulacao.execute(dias);
        benchmark::DoNotOptimize(r.casos->back());
    }
    state.counters["amostras"] = static_cast<double>(simulacao.resultados().amostras());
    state.counters["aderencia"] = simulacao.eventos().aderencia ? 1.0 : 0.0;
}
BENCHMARK(BM_ExecuteFases)->Arg(9999)->Unit(benchmark::kMicrosecond);
