#include "seriesintetica.h"

#include "simulacao.h"

#include <algorithm>
#include <cmath>
#include <random>

std::vector<std::pair<int, double>> serieSintetica(
    const ParametrosExecucao& parametros, int dias, std::uint64_t semente)
{
    Simulacao simulacao;
    ParametrosExecucao p = parametros;
    p.dias = dias;
    p.aplicar(simulacao);
    const Resultados r = simulacao.execute(dias);
    const std::vector<double>& periodo = *r.periodo;
    const std::vector<double>& casos = *r.casos;
    const auto emDia = [&](int dia) {
        const double passo = periodo[1] - periodo[0];
        const auto k = std::min(static_cast<std::size_t>(dia / passo), periodo.size() - 2);
        const double peso = (dia - periodo[k]) / (periodo[k + 1] - periodo[k]);
        return casos[k] + peso * (casos[k + 1] - casos[k]);
    };
    std::mt19937_64 gerador(semente);
    std::vector<std::pair<int, double>> serie;
    double acumulado = std::round(emDia(0));
    serie.emplace_back(0, acumulado);
    for (int dia = 1; dia <= dias; ++dia) {
        const double media = std::max(emDia(dia) - emDia(dia - 1), 0.0);
        if (media > 0.0)
            acumulado += static_cast<double>(std::poisson_distribution<long long>(media)(gerador));
        serie.emplace_back(dia, acumulado);
    }
    return serie;
}
