#include "pagegraph.h"

#include "canvas.h"
#include "eixos.h"
#include "linha.h"
#include "navbar.h"

#include <QVBoxLayout>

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
