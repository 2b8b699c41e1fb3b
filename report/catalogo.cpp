/*
 * Turns a request into the bytes to be saved. std::visit picks the bytesDe() overload for the
 * alternative the variant holds, so a new kind of request needs a matching overload.
 */
#include "catalogo.h"

#include "relatorio.h"
#include "renderizacao.h"

namespace {

std::string bytesDe(const Estudo& estudo, const SaidaDados& pedido)
{
    switch (pedido.oque) {
    case SaidaDados::Oque::Comparacao:
        return bytesComparacao(estudo, pedido.formato);
    case SaidaDados::Oque::Ajuste:
        // The fit has a single form, so pedido.formato plays no part here.
        return linhaJsonAjuste(estudo);
    default:
        return bytesDados(estudo, pedido.formato);
    }
}

std::string bytesDe(const Estudo& estudo, const SaidaFigura& pedido)
{
    // Pinned runs alone are enough for a figure, even without a current run.
    if (!estudo.execucao() && estudo.fixadas().empty())
        throw SaidaIndisponivel("Execute uma simulação antes de salvar uma figura.");
    return renderizarFigura(estudo.figura(pedido.pagina, pedido.amostra), pedido.formato, 300)
        .toStdString();
}

std::string bytesDe(const Estudo& estudo, const SaidaRelatorio& pedido)
{
    // Unlike a figure, the report needs the current run; pinned ones do not replace it.
    if (!estudo.execucao())
        throw SaidaIndisponivel("Execute uma simulação antes de gerar o relatório.");
    return gerarRelatorio(estudo, pedido.geracao).toStdString();
}

} // namespace

std::string bytesSaida(const Estudo& estudo, const PedidoSaida& pedido)
{
    return std::visit([&estudo](const auto& qual) { return bytesDe(estudo, qual); }, pedido);
}
