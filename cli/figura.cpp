/*
 * Turns a figure request such as casos:png:casos.png into the bytes of a picture. Reading the
 * request checks what the text alone can show; whether a sample or the bed results exist is
 * checked once there is a run to look at. The drawing functions then describe a comparison, a
 * simulation or a whole study, and hand that to the renderer. What the user can mend, drawing
 * failures included, comes out as ErroUso. Nothing here opens the output file; the bytes go back
 * to the caller.
 */
#include "figura.h"

#include "catalogo.h"
#include "errofigura.h"
#include "errouso.h"
#include "figuraresultados.h"
#include "leitura.h"
#include "renderizacao.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <memory>
#include <string_view>

PedidoFigura lerPedidoFigura(std::string_view texto)
{
    const auto primeiro = texto.find(':');
    // A missing first colon carries npos over to segundo, so one test covers both. Only the first
    // two colons split the text; later ones stay in the file name, as in "casos:png:C:/x.png". An
    // empty name is refused: in "casos:png:" the second colon is at 9 and the size is 10.
    const auto segundo
        = primeiro == std::string_view::npos ? primeiro : texto.find(':', primeiro + 1);
    if (segundo == std::string_view::npos || segundo + 1 >= texto.size())
        throw ErroUso(fmt::format(
            "Figura inválida: \"{}\"; use PAGINA:FORMATO:ARQUIVO, por exemplo casos:png:casos.png.",
            texto));
    PedidoFigura pedido;
    std::string_view pagina = texto.substr(0, primeiro);
    const std::string_view formato = texto.substr(primeiro + 1, segundo - primeiro - 1);
    pedido.arquivo = std::string(texto.substr(segundo + 1));

    // "barras@30" gives sample 30 and leaves "barras" as the page, so the suffix has to be cut
    // before the page name is checked. Whether sample 30 exists cannot be known until the
    // simulation has run.
    if (const auto arroba = pagina.find('@'); arroba != std::string_view::npos) {
        if (pagina.substr(0, arroba) != "barras")
            throw ErroUso(fmt::format("Só a página barras aceita uma amostra: \"{}\".", pagina));
        pedido.amostra = lerInteiro(pagina.substr(arroba + 1));
        if (!pedido.amostra)
            throw ErroUso(fmt::format("Amostra inválida em \"{}\".", pagina));
        pagina = pagina.substr(0, arroba);
    }
    if (pagina != "casos" && pagina != "infectados" && pagina != "suscetiveis"
        && pagina != "circulacao" && pagina != "barras" && pagina != "leitos")
        throw ErroUso(
            fmt::format("Página desconhecida: \"{}\"; use casos, infectados, suscetiveis, "
                        "circulacao, barras ou leitos.",
                pagina));
    pedido.pagina = std::string(pagina);

    if (formato == "pdf")
        pedido.formato = FormatoFigura::Pdf;
    else if (formato == "png")
        pedido.formato = FormatoFigura::Png;
    else if (formato == "jpg")
        pedido.formato = FormatoFigura::Jpg;
    else if (formato == "svg")
        pedido.formato = FormatoFigura::Svg;
    else
        throw ErroUso(
            fmt::format("Formato desconhecido: \"{}\"; use pdf, png, jpg ou svg.", formato));
    return pedido;
}

void verificarPedidoFigura(const Resultados& resultados, const PedidoFigura& pedido)
{
    if (!pedido.amostra)
        return;
    // Samples count from 0, so 101 of them end at 100. The conversion to a signed number comes
    // before the subtraction: with no samples the last is -1 and any request is refused, where an
    // unsigned count would wrap to a huge limit.
    const int ultima = static_cast<int>(resultados.amostras()) - 1;
    if (*pedido.amostra < 0 || *pedido.amostra > ultima)
        throw ErroUso(fmt::format("A amostra {} não existe: a simulação tem amostras de 0 a {}.",
            *pedido.amostra, ultima));
}

namespace {
const char* const semComparacaoDeBarras
    = "A página barras mostra um só cenário e não tem figura de comparação; use casos, "
      "infectados, suscetiveis ou circulacao.";

// Relies on lerPedidoFigura having refused unknown names: whatever matches none of the tests is
// drawn as Barras, so a new page needs a line here as well as there.
PaginaFigura paginaDoPedido(const PedidoFigura& pedido)
{
    if (pedido.pagina == "casos")
        return PaginaFigura::Casos;
    if (pedido.pagina == "infectados")
        return PaginaFigura::Infectados;
    if (pedido.pagina == "suscetiveis")
        return PaginaFigura::Suscetiveis;
    if (pedido.pagina == "circulacao")
        return PaginaFigura::Circulacao;
    if (pedido.pagina == "leitos")
        return PaginaFigura::Leitos;
    return PaginaFigura::Barras;
}

// The parameters of the simulation's last run; its days are the last sample's time.
ParametrosExecucao parametrosDaExecucao(const Simulacao& simulacao)
{
    const Resultados r = simulacao.resultados();
    // Rounds because the time is a floating-point sum that may fall just short of a whole day:
    // 179.9999 must give 180, not 179. The test for samples keeps back() away from an empty
    // series.
    const int dias = r.amostras() > 0 ? static_cast<int>(std::lround(r.periodo->back())) : 0;
    return ParametrosExecucao::de(simulacao, dias);
}

// Turns the renderer's own error into ErroUso with the page named, so that callers have one kind
// of error to handle.
QByteArray renderizarPedido(const DescricaoFigura& descricao, const PedidoFigura& pedido)
{
    // The picture depends only on its description, size and resolution: no page, no window.
    try {
        return renderizarFigura(descricao, pedido.formato, 300);
    } catch (const ErroFigura& e) {
        throw ErroUso(fmt::format("Não foi possível desenhar a figura da página {}: {}.",
            pedido.pagina, e.motivo().toStdString()));
    }
}
} // namespace

QByteArray renderizarComparacao(
    const std::vector<CurvaFixada>& cenarios, const PedidoFigura& pedido)
{
    // Bars show a single scenario, and without this test the description would reach the renderer
    // with no current run for them.
    if (pedido.pagina == "barras")
        throw ErroUso(semComparacaoDeBarras);
    // No current run: the scenarios alone.
    DescricaoFigura descricao;
    descricao.pagina = paginaDoPedido(pedido);
    for (const CurvaFixada& cenario : cenarios)
        descricao.fixadas.push_back(curvaDescrita(cenario));
    return renderizarPedido(descricao, pedido);
}

QByteArray renderizarFigura(Simulacao& simulacao, const PedidoFigura& pedido,
    const std::shared_ptr<const ResultadoIncerteza>& faixas,
    const std::vector<std::pair<int, double>>& observados)
{
    // Checked before the description is filled, so a sample outside the run is told as such and
    // does not reach the renderer.
    verificarPedidoFigura(simulacao.resultados(), pedido);
    DescricaoFigura descricao;
    descricao.pagina = paginaDoPedido(pedido);
    descricao.atual = simulacao.resultados();
    descricao.parametros = parametrosDaExecucao(simulacao);
    descricao.faixas = faixas;
    descricao.observados = observados;
    descricao.amostra = pedido.amostra;
    return renderizarPedido(descricao, pedido);
}

QByteArray renderizarFigura(const Estudo& estudo, const PedidoFigura& pedido)
{
    // One run with beds is enough, be it the study's current one or a pinned one; the page is
    // refused only when none has them.
    if (pedido.pagina == "leitos" && !estudo.leitos()
        && std::none_of(estudo.fixadas().begin(), estudo.fixadas().end(),
            [](const ExecucaoFixada& f) { return f.execucao.leitos.has_value(); }))
        throw ErroUso("A figura leitos precisa do cálculo de leitos: dê --leitos, --leitos-uti "
                      "ou outra opção de leitos.");
    // Without a current run there are no samples to check against. Only barras can carry a sample,
    // and that page is refused here, so none slips through.
    if (estudo.execucao())
        verificarPedidoFigura(estudo.execucao()->resultados, pedido);
    else if (pedido.pagina == "barras")
        throw ErroUso(semComparacaoDeBarras);
    // This path draws through bytesSaida and not renderizarPedido, so it has to translate
    // ErroFigura itself.
    try {
        return QByteArray::fromStdString(bytesSaida(
            estudo, SaidaFigura { paginaDoPedido(pedido), pedido.amostra, pedido.formato }));
    } catch (const ErroFigura& e) {
        throw ErroUso(fmt::format("Não foi possível desenhar a figura da página {}: {}.",
            pedido.pagina, e.motivo().toStdString()));
    }
}
