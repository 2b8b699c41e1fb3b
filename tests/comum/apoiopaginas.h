#pragma once

#include "incerteza.h"
#include "paginaresultados.h"
#include "parametrosexecucao.h"
#include "pooltrabalho.h"
#include "simulacao.h"

#include <cmath>
#include <memory>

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

// A small ensemble of the default run, made once: R0 uncertain, 20 draws of 80 days.
inline const std::shared_ptr<const ResultadoIncerteza>& conjuntoPequeno()
{
    static const std::shared_ptr<const ResultadoIncerteza> resultado = [] {
        PedidoIncerteza pedido;
        pedido.faixas = { { "r0", 2.0, 2.5 } };
        pedido.sorteios = 20;
        return std::make_shared<const ResultadoIncerteza>(
            *executarIncerteza(pedido, PoolTrabalho(2)));
    }();
    return resultado;
}

} // namespace apoio
