#include "pagegraphinfectados.h"

PageGraphInfectados::PageGraphInfectados(QWidget* parent)
    : PageGraph(
        { QColor(0, 0, 255), QStringLiteral("Infectados"), QStringLiteral("Nº de habitantes"),
            QStringLiteral("Pessoas infectadas ao longo do tempo"),
            [](const Resultados& r) { return colunaDoEstado(r, 1); },
            [](const ResultadoIncerteza& r) -> const PercentisSerie& { return r.infectados; },
            1.0 },
        parent)
{ }
