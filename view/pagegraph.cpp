#include "pagegraph.h"

#include "canvas.h"
#include "eixos.h"
#include "faixa.h"
#include "linha.h"
#include "navbar.h"

#include <QVBoxLayout>
#include <algorithm>

namespace {
// Bands lie under every curve, the median over the pinned curves, all under the current run's.
constexpr double ordemFaixa90 = 10.0;
constexpr double ordemFaixa50 = 11.0;
constexpr double ordemFixada = 20.0;
constexpr double ordemMediana = 25.0;
constexpr double ordemAtual = 30.0;
} // namespace

PageGraph::PageGraph(Estilo estilo, QWidget* parent)
    : PaginaResultados(parent)
    , _estilo(std::move(estilo))
{
    _canvas = new Canvas(this);
    _navbar = new NavBar(_canvas, this);
    _navbar->updateHelp();
    _ax = _canvas->eixos();
    // No run yet: the curve has no points; the canvas renders it when first painted.
    _plot = _ax->plot({}, {}, _estilo.cor, 1.0, _estilo.rotulo);
    _ax->setXLabel(QStringLiteral("Período (Dias)"));
    _ax->setYLabel(_estilo.rotuloY);
    _ax->setTitle(_estilo.titulo, 16);

    auto* layout = new QVBoxLayout;
    layout->addWidget(_canvas);
    layout->addWidget(_navbar->linhaComLeitura());
    setLayout(layout);
}

Serie PageGraph::colunaDoEstado(const Resultados& resultados, int coluna)
{
    const auto& estado = resultados.result;
    if (!estado || estado->rows() == 0)
        return {};
    return { estado, estado->data() + coluna, static_cast<std::size_t>(estado->rows()),
        static_cast<std::size_t>(estado->cols()) };
}

void PageGraph::execucaoMostrada()
{
    _plot->setData(Serie::de(resultados().periodo), _estilo.serie(resultados()));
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

void PageGraph::setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas)
{
    if (!faixas && !_faixas)
        return;
    if (_mediana) {
        _ax->removerLinha(_mediana);
        _ax->removerFaixa(_faixa50);
        _ax->removerFaixa(_faixa90);
        _mediana = nullptr;
        _faixa50 = _faixa90 = nullptr;
    }
    _faixas = std::move(faixas);
    if (_faixas) {
        const PercentisSerie& p = _estilo.percentis(*_faixas);
        const double k = _estilo.escala;
        const Serie x = Serie::de(_faixas->periodo);
        // The outer band is the fainter one; where both lie the inner one shows darker.
        QColor cor90 = _estilo.cor, cor50 = _estilo.cor;
        cor90.setAlpha(45);
        cor50.setAlpha(80);
        _faixa90 = _ax->faixa(x, Serie::de(p.p5, k), Serie::de(p.p95, k), cor90, rotuloFaixa90());
        _faixa90->setOrdem(ordemFaixa90);
        _faixa50 = _ax->faixa(x, Serie::de(p.p25, k), Serie::de(p.p75, k), cor50, rotuloFaixa50());
        _faixa50->setOrdem(ordemFaixa50);
        _mediana = _ax->plot(
            x, Serie::de(p.p50, k), _estilo.cor.darker(160), 1.5, rotuloMediana(), true);
        _mediana->setEstilo(Qt::DashLine);
        _mediana->setOrdem(ordemMediana);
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
    const bool legenda = !_fixadas.empty() || _faixas;
    _plot->setVisivel(_atualVisivel);
    _plot->setOrdem(ordemAtual);
    _plot->setRotulo(legenda ? rotuloAtual() : _estilo.rotulo);
    // The legend is made again, so that it names the items in the order they are drawn
    // whatever order they came in.
    _ax->setLegenda(false);
    _ax->setLegenda(legenda || temItensProprios());
    _ax->relim();
    _ax->autoscaleView();
    _canvas->draw();
}
