#include "pagegraph.h"

#include "canvas.h"
#include "eixos.h"
#include "linha.h"
#include "navbar.h"

#include <QVBoxLayout>
#include <algorithm>

namespace {
// Pinned curves lie under the current run's.
constexpr double ordemFixada = 20.0;
constexpr double ordemAtual = 30.0;
} // namespace

PageGraph::PageGraph(Simulacao& simulacao, Estilo estilo)
    : QWidget(nullptr)
    , _simulacao(simulacao)
    , _estilo(std::move(estilo))
{
    _canvas = new Canvas(this);
    _navbar = new NavBar(_canvas, this);
    _navbar->updateHelp();
    _ax = _canvas->eixos();
    _plot = nullptr;

    auto* layout = new QVBoxLayout;
    layout->addWidget(_canvas);
    layout->addWidget(_navbar->linhaComLeitura());
    setLayout(layout);

    updateData();
}

Serie PageGraph::colunaDoEstado(const Resultados& resultados, int coluna)
{
    const auto& estado = resultados.result;
    if (!estado || estado->rows() == 0)
        return {};
    return { estado, estado->data() + coluna, static_cast<std::size_t>(estado->rows()),
        static_cast<std::size_t>(estado->cols()) };
}

void PageGraph::updateData()
{
    const Resultados resultados = _simulacao.resultados();
    _periodo = resultados.periodo;
    _result = resultados.result;
    _casos = resultados.casos;
    _circulacao = resultados.circulacao;

    const Serie x = Serie::de(_periodo);
    const Serie y = _estilo.serie(resultados);
    if (!_plot) {
        // First draw, inside the constructor: the canvas renders it when first painted.
        _plot = _ax->plot(x, y, _estilo.cor, 1.0, _estilo.rotulo);
        _ax->setXLabel(QStringLiteral("Período (Dias)"));
        _ax->setYLabel(_estilo.rotuloY);
        _ax->setTitle(_estilo.titulo, 16);
        return;
    }
    _plot->setData(x, y);
    _ax->relim();
    _ax->autoscaleView();
    _canvas->draw();
}

void PageGraph::setCurvasFixadas(const std::vector<CurvaFixada>& curvas)
{
    // Nothing shown before or after: the page stays exactly as it is.
    if (_fixadas.empty() && std::none_of(curvas.begin(), curvas.end(), [](const CurvaFixada& c) {
            return c.visivel;
        }))
        return;
    for (Linha* linha : _fixadas)
        _ax->removerLinha(linha);
    _fixadas.clear();
    for (const CurvaFixada& curva : curvas) {
        if (!curva.visivel)
            continue;
        const Serie x = Serie::de(curva.resultados.periodo);
        const Serie y = _estilo.serie(curva.resultados);
        Linha* linha = _ax->plot(x, y, curva.cor, larguraFixada, curva.nome, true);
        linha->setOrdem(ordemFixada);
        _fixadas.push_back(linha);
    }
    arrumarCurvas();
}

void PageGraph::setCurvaAtualVisivel(bool visivel)
{
    _atualVisivel = visivel;
    arrumarCurvas();
}

void PageGraph::arrumarCurvas()
{
    const bool comparacao = !_fixadas.empty();
    _plot->setVisivel(_atualVisivel);
    _plot->setOrdem(ordemAtual);
    _plot->setRotulo(comparacao ? rotuloAtual() : _estilo.rotulo);
    // The legend is made again, so that it names the items in the order they are drawn
    // whatever order they came in.
    _ax->setLegenda(false);
    _ax->setLegenda(comparacao || temItensProprios());
    _ax->relim();
    _ax->autoscaleView();
    _canvas->draw();
}
