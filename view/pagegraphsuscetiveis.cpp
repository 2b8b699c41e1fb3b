#include "pagegraphsuscetiveis.h"

PageGraphSuscetiveis::PageGraphSuscetiveis(QWidget* parent)
    : PageGraph(
        { QColor(0, 0, 255), QStringLiteral("Suscetíveis"), QStringLiteral("Nº de habitantes"),
            QStringLiteral("Pessoas suscetíveis ao longo do tempo"),
            [](const Resultados& r) { return colunaDoEstado(r, 0); },
            [](const ResultadoIncerteza& r) -> const PercentisSerie& { return r.suscetiveis; },
            1.0 },
        parent)
{ }
