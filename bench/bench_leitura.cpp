#include "datacivil.h"
#include "processomedido.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The size of the Ministry of Health's national panel: every municipality, a year of days.
constexpr int municipios = 5570;
constexpr int dias = 365;

// A panel of `municipios` places (names with accents, 27 states) of `dias` days each, written
// place after place as the Ministry's file comes.
void escreverPainel(const std::string& arquivo)
{
    static const char* const ufs[]
        = { "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
              "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO" };
    std::ofstream saida(arquivo, std::ios::binary);
    saida << "regiao;estado;municipio;coduf;codmun;codRegiaoSaude;nomeRegiaoSaude;data;semanaEpi;"
             "populacaoTCU2019;casosAcumulado;casosNovos;obitosAcumulado;obitosNovos\n";
    // The days of 2020 from 1 January, the same for every place.
    const DataCivil primeiro = *DataCivil::de(2020, 1, 1);
    std::vector<std::string> datas;
    for (int d = 0; d < dias; ++d)
        datas.push_back(primeiro.mais(d).iso());
    fmt::memory_buffer bloco;
    for (int m = 0; m < municipios; ++m) {
        const int uf = m % 27;
        const int habitantes = 5000 + (m * 7919) % 900000;
        long long casos = 0;
        for (int d = 0; d < dias; ++d) {
            const long long novos = (d * 31 + m) % 17;
            casos += novos;
            fmt::format_to(std::back_inserter(bloco),
                "Região {};{};São Pedro {};{};{};{};REGIÃO DE SAÚDE "
                "{};{};{};{};{};{};"
                "0;0\n",
                uf % 5, ufs[uf], m, 11 + uf, 110000 + m, 11000 + m % 450, m % 450,
                datas[static_cast<std::size_t>(d)], 1 + d / 7, habitantes, casos, novos);
        }
        saida.write(bloco.data(), static_cast<std::streamsize>(bloco.size()));
        bloco.clear();
    }
}

} // namespace

// Reading one place of a national panel as a whole process (the runner with --dados, --local
// and --resumo): its time, and its peak memory, which must not grow with the file, in MB.
static void BM_LerPainelNacional(benchmark::State& state)
{
    char pasta[] = "/tmp/vastrel-bench-painel.XXXXXX";
    if (!::mkdtemp(pasta)) {
        state.SkipWithError("sem pasta temporária");
        return;
    }
    const std::string painel = std::string(pasta) + "/painel.csv";
    escreverPainel(painel);
    const auto tamanho = std::filesystem::file_size(painel);
    double picoMb = 0.0;
    for (auto _ : state) {
        const std::optional<double> pico = picoDoProcesso(
            { VASTREL_SIM, "--dados", painel, "--local", "São Pedro 2785/BA", "--resumo" });
        if (!pico) {
            state.SkipWithError("a leitura falhou");
            break;
        }
        picoMb = std::max(picoMb, *pico);
    }
    state.counters["pico_MB"] = picoMb;
    state.counters["arquivo_MB"] = static_cast<double>(tamanho) / (1024.0 * 1024.0);
    std::filesystem::remove_all(pasta);
}
BENCHMARK(BM_LerPainelNacional)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
