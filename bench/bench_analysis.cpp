#include "ajuste.h"
#include "incerteza.h"
#include "metaleitos.h"
#include "ocupacao.h"
#include "seriesintetica.h"

#include <array>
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

// The fit of R0 and "controle" with a known start on 90 observed days that span the control
// (state.range(0) parameters), on one core. Reports the engine runs of one fit.
static void BM_Fit(benchmark::State& state)
{
    ParametrosExecucao verdade;
    verdade.habitantes = 2000000;
    verdade.confirmados = 30;
    verdade.recuperados = 0;
    verdade.indiceReproducaoBasal = 2.6;
    verdade.controle = 0.30;
    verdade.inicioControle = 22;
    PedidoAjuste pedido;
    pedido.base = verdade;
    pedido.base.indiceReproducaoBasal = 2.0;
    pedido.base.controle = 0.6;
    pedido.pontos = serieSintetica(verdade, 90, 1);
    const std::array<std::string_view, 2> nomes { "r0", "controle" };
    for (long i = 0; i < state.range(0); ++i)
        pedido.parametros.push_back(limitesPadrao(nomes[static_cast<std::size_t>(i)], 90));
    long long execucoes = 0;
    for (auto _ : state) {
        const auto resultado = ajustar(pedido);
        execucoes = resultado->execucoes;
        benchmark::DoNotOptimize(resultado);
    }
    state.counters["execucoes"] = static_cast<double>(execucoes);
}
BENCHMARK(BM_Fit)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The ward and ICU occupancy of one run of state.range(0) days, alone: to set against
// BM_Execute of the same days.
static void BM_Ocupacao(benchmark::State& state)
{
    Simulacao simulacao;
    const Resultados r = simulacao.execute(static_cast<int>(state.range(0)));
    const ParametrosLeitos leitos;
    for (auto _ : state) {
        OcupacaoLeitos o = calcularOcupacao(r, leitos);
        benchmark::DoNotOptimize(o.uti->back());
    }
    state.counters["amostras"] = static_cast<double>(r.amostras());
}
BENCHMARK(BM_Ocupacao)->Arg(80)->Arg(9999)->Unit(benchmark::kMicrosecond);

// The bed goal search over an 80-day run: the control that keeps ICU occupancy within 60
// beds, with the control started on day 20.
static void BM_MetaLeitos(benchmark::State& state)
{
    PedidoMetaLeitos pedido;
    pedido.base.inicioControle = 20;
    pedido.leitos.leitosUti = 60;
    pedido.ajustar = state.range(0) ? AjusteMetaLeitos::InicioControle : AjusteMetaLeitos::Controle;
    for (auto _ : state) {
        auto resultado = procurarMetaLeitos(pedido);
        benchmark::DoNotOptimize(resultado);
    }
}
BENCHMARK(BM_MetaLeitos)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
