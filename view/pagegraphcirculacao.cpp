#include "pagegraphcirculacao.h"

PageGraphCirculacao::PageGraphCirculacao(QWidget* parent)
    : PageGraph(
        { QColor(0, 128, 0), QStringLiteral("Circulação"), QStringLiteral("Circulação (%)"),
            QStringLiteral("Variação do percentual de circulação ao longo do tempo"),
            [](const Resultados& r) { return Serie::de(r.circulacao, 100.0); },
            [](const ResultadoIncerteza& r) -> const PercentisSerie& { return r.circulacao; },
            100.0 },
        parent)
{ }
