/*
 * Joins a canvas, its navigation bar and a line figure into one page. The base class stores a run
 * and calls execucaoMostrada, which passes it to the figure; the setters go straight to the
 * figure.
 */
#include "pagegraph.h"

#include "canvas.h"
#include "navbar.h"

#include <QVBoxLayout>

PageGraph::PageGraph(PaginaFigura pagina, QWidget* parent)
    : PaginaResultados(parent)
    , _canvas(new Canvas(this))
    , _navbar(new NavBar(_canvas, this))
    , _figura(std::make_unique<FiguraCurva>(*_canvas, pagina))
{
    _navbar->updateHelp();

    auto* layout = new QVBoxLayout;
    layout->addWidget(_canvas);
    layout->addWidget(_navbar->linhaComLeitura());
    setLayout(layout);
}

// The figure, a member, is destroyed before the QWidget base deletes the child canvas it draws on.
PageGraph::~PageGraph() = default;

Eixos* PageGraph::eixos() const
{
    return _canvas->eixos();
}

void PageGraph::execucaoMostrada()
{
    // The events go first because the figure uses them while it draws the run.
    _figura->setEventos(eventos());
    _figura->mostrarExecucao(resultados(), parametros());
}

void PageGraph::setCurvasFixadas(const std::vector<CurvaFixada>& curvas)
{
    _figura->setCurvasFixadas(curvas);
}

void PageGraph::setCurvaAtualVisivel(bool visivel)
{
    _figura->setCurvaAtualVisivel(visivel);
}

void PageGraph::setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas)
{
    _figura->setFaixas(std::move(faixas));
}

void PageGraph::setDataInicial(const std::optional<DataCivil>& dia0)
{
    _figura->setDataInicial(dia0);
}

void PageGraph::setObservados(const std::vector<std::pair<int, double>>& pontos)
{
    _figura->setObservados(pontos);
}
