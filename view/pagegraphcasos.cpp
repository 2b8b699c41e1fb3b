#include "pagegraphcasos.h"

#include "eixos.h"
#include "marcadores.h"

namespace {
// Over every curve; dark, to stand out from the red curve and the pinned palette alike.
constexpr double ordemObservados = 40.0;
const QColor corObservados(0x20, 0x20, 0x20);
constexpr double diametroObservados = 5.0;
} // namespace

PageGraphCasos::PageGraphCasos(QWidget* parent)
    : PageGraph(
        { QColor(255, 0, 0), QStringLiteral("Casos"), QStringLiteral("Nº de habitantes"),
            QStringLiteral("Número total de casos ao longo do tempo"),
            [](const Resultados& r) { return Serie::de(r.casos); },
            [](const ResultadoIncerteza& r) -> const PercentisSerie& { return r.casos; }, 1.0 },
        parent)
{ }

void PageGraphCasos::setObservados(const std::vector<std::pair<int, double>>& pontos)
{
    if (!_observados && pontos.empty())
        return;
    if (_observados) {
        eixos()->removerMarcadores(_observados);
        _observados = nullptr;
    }
    if (!pontos.empty()) {
        auto dias = std::make_shared<std::vector<double>>();
        auto casos = std::make_shared<std::vector<double>>();
        dias->reserve(pontos.size());
        casos->reserve(pontos.size());
        for (const auto& [dia, valor] : pontos) {
            dias->push_back(dia);
            casos->push_back(valor);
        }
        _observados = eixos()->scatter(Serie::de(dias), Serie::de(casos), corObservados,
            diametroObservados, rotuloObservados());
        _observados->setOrdem(ordemObservados);
    }
    arrumarCurvas();
}
