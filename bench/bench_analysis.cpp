#include "incerteza.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <thread>

// An ensemble over the six uncertain parameters: state.range(0) draws of state.range(1) days
// on state.range(2) threads. Reports the bytes of the series kept for the percentiles and the
// process's peak resident memory so far.
static void BM_Incerteza(benchmark::State& state)
{
    PedidoIncerteza pedido;
    pedido.base.dias = static_cast<int>(state.range(1));
    pedido.faixas = { { "r0", 1.8, 3.0 }, { "tempo-infeccao", 4.5, 7.0 }, { "circulacao", 80, 100 },
        { "controle", 0.5, 3.0 }, { "inicio-controle", 20, 35 }, { "efetivacao", 2, 9 } };
    pedido.sorteios = static_cast<int>(state.range(0));
    const PoolTrabalho pool(static_cast<unsigned>(state.range(2)));
    for (auto _ : state) {
        auto resultado = executarIncerteza(pedido, pool);
        benchmark::DoNotOptimize(resultado);
    }
    const double amostras = static_cast<double>(amostrasExecucao(pedido.base.dias));
    state.counters["series_MB"] = 4.0 * 8.0 * amostras * static_cast<double>(pedido.sorteios) / 1e6;
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    state.counters["pico_RSS_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
    state.counters["sorteios_por_s"] = benchmark::Counter(
        static_cast<double>(pedido.sorteios) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

static void conjuntos(benchmark::internal::Benchmark* b)
{
    const auto todos = static_cast<long>(std::max(1u, std::thread::hardware_concurrency()));
    for (const auto& [sorteios, dias] : { std::pair { 1000L, 80L }, std::pair { 200L, 9999L } }) {
        // 1, 2, 4, ... cores, and all of them: the scaling on k cores.
        long nucleos = 1;
        for (; nucleos < todos; nucleos *= 2)
            b->Args({ sorteios, dias, nucleos });
        b->Args({ sorteios, dias, todos });
    }
    b->ArgNames({ "sorteios", "dias", "nucleos" });
}
BENCHMARK(BM_Incerteza)
    ->Apply(conjuntos)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
