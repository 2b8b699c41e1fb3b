/*
 * Holds the beds figure in a canvas with its navigation bar, and forwards to it the run and the
 * items drawn with it. The hospital part goes directly to the figure, not into the run stored by
 * the base.
 */
#include "pagegraphleitos.h"

#include "canvas.h"
#include "navbar.h"

#include <QVBoxLayout>

PageGraphLeitos::PageGraphLeitos(QWidget* parent)
    : PaginaResultados(parent)
    , _canvas(new Canvas(this))
    , _navbar(new NavBar(_canvas, this))
    , _figura(std::make_unique<FiguraLeitos>(*_canvas))
{
    _navbar->updateHelp();
    auto* layout = new QVBoxLayout;
    layout->addWidget(_canvas);
    layout->addWidget(_navbar->linhaComLeitura());
    setLayout(layout);
}

PageGraphLeitos::~PageGraphLeitos() = default;

void PageGraphLeitos::setLeitos(const std::optional<ParametrosLeitos>& leitos)
{
    // Must come before mostrarExecucao: the figure takes this part for the run shown next, and
    // nothing is redrawn from here.
    _figura->setLeitos(leitos);
}

void PageGraphLeitos::execucaoMostrada()
{
    _figura->mostrarExecucao(resultados(), parametros());
}

void PageGraphLeitos::setCurvasFixadas(const std::vector<CurvaFixada>& curvas)
{
    _figura->setCurvasFixadas(curvas);
}

void PageGraphLeitos::setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas)
{
    _figura->setFaixas(std::move(faixas));
}

void PageGraphLeitos::setCurvaAtualVisivel(bool visivel)
{
    _figura->setCurvaAtualVisivel(visivel);
}

void PageGraphLeitos::setDataInicial(const std::optional<DataCivil>& dia0)
{
    _figura->setDataInicial(dia0);
}
