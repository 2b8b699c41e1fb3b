#include "pagegraphinfectados.h"

PageGraphInfectados::PageGraphInfectados(Simulacao& simulacao)
    : PageGraph(simulacao,
        { QColor(0, 0, 255), QStringLiteral("Infectados"), QStringLiteral("Nº de habitantes"),
            QStringLiteral("Pessoas infectadas ao longo do tempo"),
            [](const Resultados& r) { return colunaDoEstado(r, 1); },
            [](const ResultadoIncerteza& r) -> const PercentisSerie& { return r.infectados; },
            1.0 })
{ }
