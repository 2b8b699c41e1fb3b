#pragma once

#include "simulacao.h"

#include <string>

// The figures a report of one run needs.
struct Resumo {
    double picoInfectados = 0.0;
    double diaPico = 0.0;
    double casosFim = 0.0;
    double diaFim = 0.0;
    double suscetiveisFim = 0.0; // share of the inhabitants, 0..1
    EventosExecucao eventos;
};

// The summary of the simulation's last run.
Resumo resumir(const Simulacao& simulacao);

// A short report in Portuguese, one fact a line.
std::string textoResumo(const Resumo& resumo);
