/*
 * Turns the description of a figure into calls on a figure object: criarFigura picks the class
 * from the page, and aplicarDescricao then hands it the run and what goes with it. The conversions
 * carry a pinned run between its described form and its Qt form.
 */
#include "figuraresultados.h"

#include "figurabarras.h"
#include "figuracurva.h"
#include "figuraleitos.h"

CurvaFixada curvaFixada(const CurvaDescrita& curva)
{
    // QColor ignores the alpha bits of a QRgb, so 0xFF0000 gives an opaque red.
    return { QString::fromStdString(curva.nome), QColor(static_cast<QRgb>(curva.cor)),
        curva.resultados, curva.visivel, curva.leitos };
}

CurvaDescrita curvaDescrita(const CurvaFixada& curva)
{
    // The mask drops the alpha that rgb() adds: 0xFFFF0000 is kept as 0xFF0000.
    return { curva.nome.toStdString(), static_cast<CorRgb>(curva.cor.rgb() & 0xFFFFFF),
        curva.resultados, curva.visivel, curva.leitos };
}

QDate dataQt(DataCivil data)
{
    return QDate(1970, 1, 1).addDays(data.dias());
}

std::unique_ptr<FiguraResultados> criarFigura(PaginaFigura pagina, Canvas& canvas)
{
    if (pagina == PaginaFigura::Barras)
        return std::make_unique<FiguraBarras>(canvas);
    if (pagina == PaginaFigura::Leitos)
        return std::make_unique<FiguraLeitos>(canvas);
    return std::make_unique<FiguraCurva>(canvas, pagina);
}

void aplicarDescricao(FiguraResultados& figura, const DescricaoFigura& descricao)
{
    figura.setLeitos(descricao.leitos);
    figura.setEventos(descricao.eventos);
    if (descricao.dataInicial)
        figura.setDataInicial(descricao.dataInicial);
    figura.mostrarExecucao(descricao.atual.value_or(Resultados {}), descricao.parametros);
    if (!descricao.atual)
        figura.setCurvaAtualVisivel(false);
    // From here an absent part is skipped, not cleared, which suits a figure fresh from
    // criarFigura.
    if (!descricao.fixadas.empty()) {
        std::vector<CurvaFixada> curvas;
        curvas.reserve(descricao.fixadas.size());
        for (const CurvaDescrita& curva : descricao.fixadas)
            curvas.push_back(curvaFixada(curva));
        figura.setCurvasFixadas(curvas);
    }
    if (descricao.faixas)
        figura.setFaixas(descricao.faixas);
    if (!descricao.observados.empty())
        figura.setObservados(descricao.observados);
    if (descricao.amostra)
        figura.mostrarAmostra(*descricao.amostra);
}
