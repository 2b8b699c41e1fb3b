/*
 * Builds artificial series of cumulative cases. Each function runs the simulation once, takes the
 * daily increases of its cases, draws a random count around each and adds the counts up again. The
 * generator is local to the call and seeded by the caller; the order of the draws is part of the
 * result, so an added or moved draw changes the series for a given seed.
 */
#include "seriesintetica.h"

#include "simulacao.h"

#include <algorithm>
#include <cmath>
#include <random>

std::vector<std::pair<int, double>> serieSintetica(
    const ParametrosExecucao& parametros, int dias, std::uint64_t semente, double dispersao)
{
    Simulacao simulacao;
    parametros.aplicar(simulacao);
    const Resultados r = simulacao.execute(dias);
    const auto emDia = [&r](int dia) { return casosNoDia(r, dia); };
    std::mt19937_64 gerador(semente);
    std::vector<std::pair<int, double>> serie;
    double acumulado = std::round(emDia(0));
    serie.emplace_back(0, acumulado);
    for (int dia = 1; dia <= dias; ++dia) {
        // For a mean of 10 and dispersao 3 the gamma has shape 5 and scale 2: mean 10, variance
        // 20. The Poisson draw adds 10, giving 30, three times the mean.
        double media = std::max(emDia(dia) - emDia(dia - 1), 0.0);
        // Gamma(shape m / (d − 1), scale d − 1) has mean m and adds (d − 1)·m to the variance.
        if (media > 0.0 && dispersao > 1.0)
            media = std::gamma_distribution<double>(media / (dispersao - 1.0), dispersao - 1.0)(
                gerador);
        // Tested again because poisson_distribution needs a mean above 0; a day without one
        // repeats the total.
        if (media > 0.0)
            acumulado += static_cast<double>(std::poisson_distribution<long long>(media)(gerador));
        serie.emplace_back(dia, acumulado);
    }
    return serie;
}

std::vector<std::pair<int, double>> serieNotificada(const ParametrosExecucao& contagios, int dias,
    int atraso, double notificados, std::uint64_t semente)
{
    Simulacao simulacao;
    contagios.aplicar(simulacao);
    // Observed day d reads model day d − atraso, so 90 days with a delay of 10 need a run of 80.
    const Resultados r = simulacao.execute(std::max(dias - atraso, 0));
    const auto notificadosEm = [&](int dia) { return notificados * casosNoDia(r, dia - atraso); };
    std::mt19937_64 gerador(semente);
    const double primeiro = std::round(notificadosEm(atraso));
    std::vector<std::pair<int, double>> serie;
    // A straight climb rounded down: with primeiro 30 and atraso 4 the days before are 6, 12, 18
    // and 24, and day 4 has the 30.
    for (int dia = 0; dia < atraso; ++dia)
        serie.emplace_back(dia, std::floor(primeiro * (dia + 1) / (atraso + 1)));
    double acumulado = primeiro;
    serie.emplace_back(atraso, acumulado);
    for (int dia = atraso + 1; dia <= dias; ++dia) {
        const double media = std::max(notificadosEm(dia) - notificadosEm(dia - 1), 0.0);
        if (media > 0.0)
            acumulado += static_cast<double>(std::poisson_distribution<long long>(media)(gerador));
        serie.emplace_back(dia, acumulado);
    }
    return serie;
}
