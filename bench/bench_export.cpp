/*
 * Times the export of simulation results as CSV, XLSX and JSON lines, both written to a file and
 * built only in memory. The benchmarks share a run of 9999 days, built on first use and then kept
 * read-only. The uncertainty benchmarks use bands assembled from the columns of that same run, so
 * asking for the bands also builds the run. Small function templates hold the common loops, and
 * the exporter under test is passed to them as a template argument.
 */
#include "exportacao.h"
#include "exportacaoincerteza.h"
#include "simulacao.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// The longest run the main window allows, made once for all export benchmarks.
const Resultados& execucaoLonga()
{
    static const Resultados resultados = [] {
        // The lambda returns the results by value, so they outlive this local simulation.
        Simulacao simulacao;
        simulacao.execute(9999);
        return simulacao.resultados();
    }();
    return resultados;
}

// The folder for the benchmark files, removed at the end of the program.
std::string arquivoDoBenchmark(const char* nome)
{
    static const QTemporaryDir pasta;
    // QTemporaryDir throws nothing when it can't create the folder. Without this check the failure
    // would only show later, as an export to a bad path.
    if (!pasta.isValid())
        throw std::runtime_error("no temporary folder for the benchmark files");
    return pasta.filePath(QString::fromLatin1(nome)).toStdString();
}

// The run and the path are fetched before the loop, so neither the simulation nor the creation of
// the folder is timed. Each iteration exports to the same path.
template <void (*exportar)(const Resultados&, const std::string&)>
void exportarArquivo(benchmark::State& state, const char* nome)
{
    const Resultados& resultados = execucaoLonga();
    const std::string arquivo = arquivoDoBenchmark(nome);
    for (auto _ : state)
        exportar(resultados, arquivo);
    state.counters["linhas"] = static_cast<double>(resultados.amostras());
    // Read after the loop, so this is the size left by the last export; file_size throws if there
    // is no such file.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(arquivo));
}

void BM_ExportCsv(benchmark::State& state)
{
    // The cast spells out the signature with results and path, which selects that overload
    // wherever the name has several.
    exportarArquivo<static_cast<void (*)(const Resultados&, const std::string&)>(&exportarCsv)>(
        state, "dados.csv");
}

void BM_ExportXlsx(benchmark::State& state)
{
    exportarArquivo<static_cast<void (*)(const Resultados&, const std::string&)>(&exportarXlsx)>(
        state, "dados.xlsx");
}

void BM_ExportJsonl(benchmark::State& state)
{
    exportarArquivo<static_cast<void (*)(const Resultados&, const std::string&)>(&exportarJsonl)>(
        state, "dados.json");
}

// The same texts built in memory only, without the file.
void BM_ExportTextoCsv(benchmark::State& state)
{
    const Resultados& resultados = execucaoLonga();
    // DoNotOptimize keeps the compiler from dropping a text that nobody reads. Freeing the string
    // is part of the timed work.
    for (auto _ : state)
        benchmark::DoNotOptimize(textoCsv(resultados));
}

void BM_ExportTextoJsonl(benchmark::State& state)
{
    const Resultados& resultados = execucaoLonga();
    // The table is built inside the loop, so its construction counts towards the time.
    for (auto _ : state)
        benchmark::DoNotOptimize(textoJsonl(TabelaExportacao(resultados)));
}

void BM_ExportBytesXlsx(benchmark::State& state)
{
    const Resultados& resultados = execucaoLonga();
    for (auto _ : state)
        benchmark::DoNotOptimize(bytesXlsx(TabelaExportacao(resultados)));
}

// The same with a date of day 0: each row ends with its date, one text formatted per day.
void BM_ExportTextoCsvComDatas(benchmark::State& state)
{
    // Parsed once before the loop, so only the formatting of the dates is timed, not the reading
    // of day 0.
    const auto dia0 = DataCivil::lerIso("2020-03-16");
    for (auto _ : state)
        benchmark::DoNotOptimize(textoCsv(TabelaExportacao(execucaoLonga()), dia0));
}

void BM_ExportTextoJsonlComDatas(benchmark::State& state)
{
    const auto dia0 = DataCivil::lerIso("2020-03-16");
    for (auto _ : state)
        benchmark::DoNotOptimize(textoJsonl(TabelaExportacao(execucaoLonga()), dia0));
}

// Bands of the longest run's length: every percentile of a series is that series of the run.
const ResultadoIncerteza& faixasLongas()
{
    static const ResultadoIncerteza faixas = [] {
        const Resultados& r = execucaoLonga();
        // Copies one column of the result matrix into a vector of its own, one element per sample.
        // The cast is there because Eigen indexes with a signed type.
        const auto coluna = [&](Eigen::Index c) {
            std::vector<double> v(r.amostras());
            for (std::size_t k = 0; k < v.size(); ++k)
                v[k] = (*r.result)(static_cast<Eigen::Index>(k), c);
            return std::make_shared<const std::vector<double>>(std::move(v));
        };
        // The five percentiles point to the same vector, so the bands have zero width and a series
        // is held in memory once, not five times.
        const auto serie = [](const std::shared_ptr<const std::vector<double>>& v) {
            return PercentisSerie { v, v, v, v, v };
        };
        ResultadoIncerteza f;
        f.periodo = r.periodo;
        f.casos = serie(r.casos);
        // Column 1 of the matrix holds the infected and column 0 the susceptible. The other two
        // series are already vectors in the results and need no copy.
        f.infectados = serie(coluna(1));
        f.suscetiveis = serie(coluna(0));
        f.circulacao = serie(r.circulacao);
        return f;
    }();
    return faixas;
}

// The bands' text or JSON lines: state.range(0) threads formatting blocks of rows, 0 for the
// export without a pool.
template <std::string (*deUmaVez)(const ResultadoIncerteza&),
    std::string (*emBlocos)(const ResultadoIncerteza&, const PoolTrabalho&)>
void textoDasFaixas(benchmark::State& state)
{
    const ResultadoIncerteza& faixas = faixasLongas();
    const auto threads = static_cast<unsigned>(state.range(0));
    // Built before the loop, so starting the threads is not timed. With argument 0 the pool still
    // gets one thread, but the loop then calls deUmaVez and leaves it idle.
    const PoolTrabalho pool(std::max(1u, threads));
    for (auto _ : state)
        benchmark::DoNotOptimize(threads == 0 ? deUmaVez(faixas) : emBlocos(faixas, pool));
    state.counters["linhas"] = static_cast<double>(faixas.periodo->size());
}

void BM_ExportTextoCsvIncerteza(benchmark::State& state)
{
    textoDasFaixas<&textoCsvIncerteza, &textoCsvIncertezaEmBlocos>(state);
}

void BM_ExportTextoJsonlIncerteza(benchmark::State& state)
{
    textoDasFaixas<&textoJsonlIncerteza, &textoJsonlIncertezaEmBlocos>(state);
}

// Without a pool, then 1, 2, 4, ... threads and every core.
void threadsDoTexto(benchmark::internal::Benchmark* b)
{
    // hardware_concurrency may return 0 when the number of cores is unknown; it then counts as 1.
    const auto todos = static_cast<long>(std::max(1u, std::thread::hardware_concurrency()));
    b->Arg(0);
    // The powers of two stop below the number of cores, which is added after them, so no count
    // appears twice: 8 cores give 0, 1, 2, 4, 8 and 6 cores give 0, 1, 2, 4, 6.
    for (long n = 1; n < todos; n *= 2)
        b->Arg(n);
    b->Arg(todos);
    b->ArgName("threads");
}

} // namespace

BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJsonl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTextoCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTextoJsonl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportBytesXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTextoCsvComDatas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTextoJsonlComDatas)->Unit(benchmark::kMillisecond);
// The pool's threads do the formatting, and the default CPU time covers only the main thread, so
// wall-clock time is what shows the gain from more threads.
BENCHMARK(BM_ExportTextoCsvIncerteza)
    ->Apply(threadsDoTexto)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ExportTextoJsonlIncerteza)
    ->Apply(threadsDoTexto)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
