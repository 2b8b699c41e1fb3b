#include "figurarelatorio.h"

#include "canvas.h"
#include "curvafixada.h"
#include "pagegraphbars.h"
#include "pagegraphcasos.h"
#include "pagegraphcirculacao.h"
#include "pagegraphinfectados.h"
#include "pagegraphsuscetiveis.h"

#include <QPaintDevice>
#include <QPainter>
#include <memory>

namespace {

std::unique_ptr<PageGraph> paginaDeCurva(PaginaFigura pagina, Simulacao& simulacao)
{
    switch (pagina) {
    case PaginaFigura::Casos:
        return std::make_unique<PageGraphCasos>(simulacao);
    case PaginaFigura::Infectados:
        return std::make_unique<PageGraphInfectados>(simulacao);
    case PaginaFigura::Suscetiveis:
        return std::make_unique<PageGraphSuscetiveis>(simulacao);
    default:
        return std::make_unique<PageGraphCirculacao>(simulacao);
    }
}

} // namespace

QRectF desenharFigura(const DescricaoFigura& d, QPainter& pintor, const QRectF& area)
{
    // The pages read the current run from a simulation: the run is made again from the
    // parameters it used, which gives the same series.
    Simulacao simulacao;
    if (d.atual)
        simulacao.execute(d.parametros.aplicar(simulacao));

    std::unique_ptr<QWidget> pagina;
    const Canvas* canvas = nullptr;
    if (d.pagina == PaginaFigura::Barras) {
        auto barras = std::make_unique<PageGraphBars>(simulacao);
        if (d.faixas)
            barras->setFaixas(d.faixas);
        barras->on_sbDias_valueChanged(d.amostra);
        canvas = barras->canvas();
        pagina = std::move(barras);
    } else {
        std::unique_ptr<PageGraph> grafico = paginaDeCurva(d.pagina, simulacao);
        std::vector<CurvaFixada> curvas;
        for (const CurvaDescrita& c : d.fixadas)
            curvas.push_back(
                { QString::fromStdString(c.nome), QColor(QRgb(c.cor)), c.resultados, c.visivel });
        if (!d.atual)
            grafico->setCurvaAtualVisivel(false);
        grafico->setCurvasFixadas(curvas);
        if (d.faixas)
            grafico->setFaixas(d.faixas);
        if (auto* casos = dynamic_cast<PageGraphCasos*>(grafico.get()))
            casos->setObservados(d.observados);
        canvas = grafico->canvas();
        pagina = std::move(grafico);
    }

    const double dpi = pintor.device()->logicalDpiX();
    const QRectF natural(0, 0, Canvas::larguraPolegadas * dpi, Canvas::alturaPolegadas * dpi);
    const double escala = area.width() / natural.width();
    pintor.save();
    pintor.translate(area.topLeft());
    pintor.scale(escala, escala);
    const QRectF quadro = canvas->desenhar(pintor, natural);
    pintor.restore();
    if (quadro.isEmpty())
        return {};
    return QRectF(area.left() + quadro.left() * escala, area.top() + quadro.top() * escala,
        quadro.width() * escala, quadro.height() * escala);
}
