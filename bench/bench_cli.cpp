/*
 * Times a parameter sweep and a batch at several thread counts, and measures the peak memory of a
 * batch run as a separate process. The in-process batch makes its input lines in memory and drops
 * its output, which keeps the disk out of its timing. The separate process works on files in a
 * temporary folder that is removed at the end.
 */
#include "lote.h"
#include "processomedido.h"
#include "varredura.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// A sweep of 200 scenarios of 9999 days each, on the given number of threads.
static void BM_Sweep(benchmark::State& state)
{
    Cenario base;
    base.atribuir("dias", "9999");
    // From 0.05 to 10 in steps of 0.05, which makes the 200 scenarios.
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
    // The tests keep a thread count from being registered twice: 8 processors give 1, 2 and 8, two
    // give 1 and 2, and one gives 1.
    b->Arg(1);
    if (todos >= 2)
        b->Arg(2);
    if (todos > 2)
        b->Arg(todos);
}
// Real time is used because CPU time is by default that of the main thread and would miss the work
// of the others.
BENCHMARK(BM_Sweep)->Apply(nucleos)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// 100 000 scenarios of 80 days through the batch path (reading, window, writing) on the
// given number of threads; the rate to set against BM_Execute/80.
class FonteGerada : public FonteLinhas {
public:
    explicit FonteGerada(std::uint64_t linhas)
        : _linhas(linhas)
    { }
    std::optional<LinhaLote> proxima(const std::atomic<bool>&) override
    {
        // Numbers run from 1 to _linhas, then the source stays at its end. It cannot be rewound,
        // so BM_Lote makes a new one for each iteration.
        if (_numero == _linhas)
            return std::nullopt;
        ++_numero;
        return LinhaLote { _numero,
            "{\"id\": " + std::to_string(_numero)
                + ", \"controle\": " + std::to_string(_numero % 40) + ".5, \"dias\": 80}",
            false };
    }

private:
    std::uint64_t _linhas;
    std::uint64_t _numero = 0;
};

// Output that is counted and dropped.
class SaidaDescartada : public std::streambuf {
protected:
    // Claiming all n characters as written matters: a smaller count would make the stream set its
    // error state.
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    // With no buffer set, single characters come here. not_eof makes sure that the result is not
    // taken for a failure.
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

static void BM_Lote(benchmark::State& state)
{
    constexpr std::uint64_t cenarios = 100000;
    OpcoesLote opcoes;
    opcoes.nucleos = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        FonteGerada fonte(cenarios);
        SaidaDescartada descartada;
        std::ostream saida(&descartada);
        std::ostringstream erro;
        benchmark::DoNotOptimize(executarLote(fonte, saida, erro, PedidoLote {}, opcoes));
    }
    state.counters["cenarios_por_s"] = benchmark::Counter(
        static_cast<double>(cenarios) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

static void umETodos(benchmark::internal::Benchmark* b)
{
    b->Arg(1);
    b->Arg(static_cast<long>(std::max(1u, std::thread::hardware_concurrency())));
}
// One iteration is already 100 000 scenarios, so the count is fixed instead of being searched for.
BENCHMARK(BM_Lote)->Apply(umETodos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A batch of long series as a whole process, written to a file (--jsonl) or to standard output
// redirected to a file, on the given threads: the process's peak memory, which must not grow
// with the batch's output, in MB.
static void BM_LoteArquivo(benchmark::State& state)
{
    const auto nucleos = std::to_string(state.range(0));
    const bool noArquivo = state.range(1) == 1;
    // A writable array, because mkdtemp replaces the X's in place with the name of the folder it
    // made.
    char pasta[] = "/tmp/vastrel-bench-lote.XXXXXX";
    if (!::mkdtemp(pasta)) {
        state.SkipWithError("sem pasta temporária");
        return;
    }
    const std::string entrada = std::string(pasta) + "/lote.jsonl";
    const std::string saida = std::string(pasta) + "/saida.jsonl";
    {
        // The enclosing block closes the file, so its lines are flushed before the process reads
        // it.
        std::ofstream linhas(entrada);
        for (int k = 0; k < 300; ++k)
            linhas << "{\"id\": " << k << ", \"dias\": 3000, \"controle\": " << (k % 40) + 0.5
                   << "}\n";
    }
    double picoMb = 0.0;
    for (auto _ : state) {
        // Built anew in each iteration, since it is moved into picoDoProcesso.
        std::vector<std::string> argumentos { VASTREL_SIM, "--lote", entrada, "--lote-series",
            "--nucleos", nucleos };
        if (noArquivo) {
            argumentos.push_back("--jsonl");
            argumentos.push_back(saida);
        }
        const std::optional<double> pico
            = picoDoProcesso(std::move(argumentos), noArquivo ? std::string() : saida);
        if (!pico) {
            // SkipWithError does not leave the loop by itself. A break rather than a return still
            // reaches the removal of the folder.
            state.SkipWithError("o lote falhou");
            break;
        }
        picoMb = std::max(picoMb, *pico);
    }
    state.counters["pico_MB"] = picoMb;
    std::filesystem::remove_all(pasta);
}
// Crosses one thread and all threads with standard output (0) and --jsonl (1), four combinations.
BENCHMARK(BM_LoteArquivo)
    ->ArgsProduct(
        { { 1, static_cast<long>(std::max(1u, std::thread::hardware_concurrency())) }, { 0, 1 } })
    ->ArgNames({ "nucleos", "arquivo" })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
