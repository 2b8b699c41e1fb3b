#pragma once

#include "paginaresultados.h"
#include "parametrosexecucao.h"
#include "simulacao.h"

#include <cmath>

// Result pages shown the last run of a simulation, as the window shows a completed run.
namespace apoio {

// The parameters of the simulation's last run, its days the last sample's time.
inline ParametrosExecucao parametrosDaUltima(const Simulacao& simulacao)
{
    const Resultados r = simulacao.resultados();
    const int dias = r.amostras() > 0 ? static_cast<int>(std::lround(r.periodo->back())) : 0;
    return ParametrosExecucao::de(simulacao, dias);
}

inline void mostrarUltima(PaginaResultados& pagina, const Simulacao& simulacao)
{
    pagina.mostrarExecucao(simulacao.resultados(), parametrosDaUltima(simulacao));
}

// A new page of type `Pagina` showing the simulation's last run.
template <typename Pagina> Pagina* comUltima(const Simulacao& simulacao)
{
    auto* pagina = new Pagina;
    mostrarUltima(*pagina, simulacao);
    return pagina;
}

} // namespace apoio
