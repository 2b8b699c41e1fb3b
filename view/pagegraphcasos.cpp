#include "pagegraphcasos.h"

PageGraphCasos::PageGraphCasos(Simulacao& simulacao)
    : PageGraph(simulacao,
        { QColor(255, 0, 0), QStringLiteral("Casos"), QStringLiteral("Nº de habitantes"),
            QStringLiteral("Número total de casos ao longo do tempo"),
            [](const Resultados& r) { return Serie::de(r.casos); },
            [](const ResultadoIncerteza& r) -> const PercentisSerie& { return r.casos; }, 1.0 })
{ }
