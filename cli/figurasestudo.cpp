#include "figurasestudo.h"

#include "curvafixada.h"
#include "relatorio.h"

#include <QDateTime>

namespace {

QString q(const std::string& texto)
{
    return QString::fromStdString(texto);
}

QColor cor(CorRgb rgb)
{
    return QColor(static_cast<QRgb>(rgb));
}

// The pages and the report draw a simulation: the current run made again, which gives the
// same series.
Simulacao simulacaoDaExecucao(const ExecucaoEstudo& execucao)
{
    Simulacao simulacao;
    simulacao.execute(execucao.parametros.aplicar(simulacao));
    return simulacao;
}

} // namespace

std::vector<QByteArray> figurasDoEstudo(
    const Estudo& estudo, const std::vector<PedidoFigura>& pedidos)
{
    std::vector<QByteArray> figuras;
    if (pedidos.empty())
        return figuras;
    if (!estudo.execucao()) {
        std::vector<CurvaFixada> curvas;
        for (const ExecucaoFixada& f : estudo.fixadas())
            curvas.push_back({ q(f.nome), cor(f.cor), f.execucao.resultados, f.visivel });
        for (const PedidoFigura& pedido : pedidos)
            figuras.push_back(renderizarComparacao(curvas, pedido));
        return figuras;
    }
    Simulacao simulacao = simulacaoDaExecucao(*estudo.execucao());
    for (const PedidoFigura& pedido : pedidos)
        figuras.push_back(
            renderizarFigura(simulacao, pedido, estudo.faixas(), estudo.pontosObservados()));
    return figuras;
}

QByteArray relatorioDoEstudo(const Estudo& estudo)
{
    const ExecucaoEstudo& execucao = estudo.execucao().value();
    DadosRelatorio dados = DadosRelatorio::daExecucao(
        simulacaoDaExecucao(execucao), execucao.parametros.dias, QDateTime::currentDateTime());
    for (const ExecucaoFixada& f : estudo.fixadas())
        dados.comparacao.push_back(
            { q(f.nome), cor(f.cor), f.execucao.resultados, resumir(f.execucao), f.visivel });
    return gerarRelatorio(dados);
}
