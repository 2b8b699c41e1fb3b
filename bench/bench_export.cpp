#include "exportacao.h"
#include "simulacao.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// The longest run the main window allows, made once for all export benchmarks.
const Resultados& execucaoLonga()
{
    static const Resultados resultados = [] {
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
    if (!pasta.isValid())
        throw std::runtime_error("no temporary folder for the benchmark files");
    return pasta.filePath(QString::fromLatin1(nome)).toStdString();
}

template <void (*exportar)(const Resultados&, const std::string&)>
void exportarArquivo(benchmark::State& state, const char* nome)
{
    const Resultados& resultados = execucaoLonga();
    const std::string arquivo = arquivoDoBenchmark(nome);
    for (auto _ : state)
        exportar(resultados, arquivo);
    state.counters["linhas"] = static_cast<double>(resultados.amostras());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(arquivo));
}

void BM_ExportCsv(benchmark::State& state)
{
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
    for (auto _ : state)
        benchmark::DoNotOptimize(textoCsv(resultados));
}

void BM_ExportTextoJsonl(benchmark::State& state)
{
    const Resultados& resultados = execucaoLonga();
    for (auto _ : state)
        benchmark::DoNotOptimize(textoJsonl(TabelaExportacao(resultados)));
}

void BM_ExportBytesXlsx(benchmark::State& state)
{
    const Resultados& resultados = execucaoLonga();
    for (auto _ : state)
        benchmark::DoNotOptimize(bytesXlsx(TabelaExportacao(resultados)));
}

} // namespace

BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJsonl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTextoCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTextoJsonl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportBytesXlsx)->Unit(benchmark::kMillisecond);
