/*
 * Reduces a run to its peak, final values and control events, and words them in Portuguese.
 * resumir reads the simulation; textoResumo needs only the resulting Resumo.
 */
#include "resumo.h"

#include <fmt/format.h>

Resumo resumir(const Simulacao& simulacao)
{
    const Resultados r = simulacao.resultados();
    Resumo resumo;
    resumo.eventos = simulacao.eventos();
    // Without samples there is no maximum or last element to read, so the figures stay zero and
    // only the events are filled.
    if (r.amostras() == 0)
        return resumo;
    Eigen::Index pico = 0;
    r.result->col(1).maxCoeff(&pico);
    resumo.picoInfectados = (*r.result)(pico, 1);
    resumo.diaPico = (*r.periodo)[static_cast<std::size_t>(pico)];
    resumo.casosFim = r.casos->back();
    resumo.diaFim = r.periodo->back();
    // A share, not a percentage: 0.25 here is printed as 25.00%.
    resumo.suscetiveisFim = (*r.result)(r.result->rows() - 1, 0) / simulacao.habitantes();
    return resumo;
}

std::string textoResumo(const Resumo& resumo)
{
    const EventosExecucao& e = resumo.eventos;
    std::string texto = fmt::format("Pico de infectados: {:.0f} pessoas no dia {:.2f}\n"
                                    "Casos no fim da simulação (dia {:.2f}): {:.0f}\n"
                                    "Suscetíveis no fim: {:.2f}% da população\n",
        resumo.picoInfectados, resumo.diaPico, resumo.diaFim, resumo.casosFim,
        100.0 * resumo.suscetiveisFim);
    // The order decides the wording: with adherence on day 40 and the planned end on day 60, the
    // transition was interrupted on day 40. Equal days also count as interrupted.
    if (!e.inicioControle)
        texto += "Transição de controle: não aplicada\n";
    else if (e.aderencia && *e.aderencia <= *e.fimControle)
        texto += fmt::format(
            "Transição de controle: iniciada no dia {:.2f}, interrompida no dia {:.2f} "
            "pela região de aderência\n",
            *e.inicioControle, *e.aderencia);
    else
        texto += fmt::format("Transição de controle: do dia {:.2f} ao dia {:.2f}\n",
            *e.inicioControle, *e.fimControle);
    if (e.aderencia)
        texto += fmt::format("Região de aderência: alcançada no dia {:.2f}\n", *e.aderencia);
    else
        texto += "Região de aderência: não alcançada\n";
    return texto;
}
