/*
 * Draws a study's figures and its report in memory, one figure per request in the order given; an
 * exception on one request returns no figures.
 */
#include "figurasestudo.h"

#include "catalogo.h"

#include <QDateTime>

std::vector<QByteArray> figurasDoEstudo(
    const Estudo& estudo, const std::vector<PedidoFigura>& pedidos)
{
    std::vector<QByteArray> figuras;
    for (const PedidoFigura& pedido : pedidos)
        figuras.push_back(renderizarFigura(estudo, pedido));
    return figuras;
}

QByteArray relatorioDoEstudo(const Estudo& estudo)
{
    return QByteArray::fromStdString(
        bytesSaida(estudo, SaidaRelatorio { QDateTime::currentDateTime() }));
}
