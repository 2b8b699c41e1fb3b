#include "comandos.h"
#include "combinacoes.h"
#include "errouso.h"
#include "exportacao.h"
#include "figurasestudo.h"
#include "saidascomando.h"

namespace {

// Every scenario with the command line's values over the file's, checked before any runs.
std::vector<ParametrosExecucao> parametrosDosCenarios(const ComandoLido& comando)
{
    std::vector<ParametrosExecucao> parametros;
    for (const CenarioNomeado& c : comando.cenarios.cenarios) {
        const Cenario cenario = aplicarOpcoes(comando.opcoes, Cenario::de(c.parametros));
        try {
            cenario.verificar();
        } catch (const ErroUso& e) {
            throw ErroUso(noCenario(c.nome, e.what()));
        }
        parametros.push_back(ParametrosExecucao::de(cenario.simulacao, cenario.dias));
    }
    return parametros;
}

std::vector<ExecucaoEstudo> executarCenarios(
    const ComandoLido& comando, const std::vector<ParametrosExecucao>& parametros)
{
    std::vector<ExecucaoEstudo> execucoes;
    for (std::size_t k = 0; k < parametros.size(); ++k) {
        try {
            execucoes.push_back(Estudo::executarCenario(parametros[k],
                aplicarOpcoesLeitos(comando.opcoes, comando.cenarios.cenarios[k].leitos)));
        } catch (const std::runtime_error& e) {
            throw ErroUso(noCenario(comando.cenarios.cenarios[k].nome, e.what()));
        }
    }
    return execucoes;
}

// As the window's report after opening the set: the first scenario is the current run, the
// others are pinned beside it.
QByteArray relatorioDaComparacao(const ComandoLido& comando,
    const std::vector<ParametrosExecucao>& parametros, const std::vector<ExecucaoEstudo>& execucoes)
{
    Estudo estudo;
    estudo.definirParametros(parametros.front());
    estudo.definirLeitos(
        aplicarOpcoesLeitos(comando.opcoes, comando.cenarios.cenarios.front().leitos));
    estudo.definirDataInicial(dataDoComando(comando));
    estudo.executar();
    for (std::size_t k = 1; k < execucoes.size(); ++k)
        estudo.fixar(comando.cenarios.cenarios[k].nome, execucoes[k]);
    return relatorioDoEstudo(estudo);
}

// The summary table: the study's, when every scenario is pinned in it; a set larger than the
// pins hold (allowed without figures) lists each run directly.
std::string tabelaResumo(
    const ComandoLido& comando, const Estudo& estudo, const std::vector<ExecucaoEstudo>& execucoes)
{
    if (estudo.fixadas().size() == execucoes.size())
        return bytesComparacao(estudo, FormatoDados::Csv);
    std::vector<LinhaResumo> linhas;
    for (std::size_t k = 0; k < execucoes.size(); ++k)
        linhas.push_back({ comando.cenarios.cenarios[k].nome, resumir(execucoes[k]) });
    return bytesComparacao(linhas, FormatoDados::Csv);
}

} // namespace

int executarComparacao(const ComandoLido& comando, std::ostream& saida)
{
    const std::vector<ParametrosExecucao> parametros = parametrosDosCenarios(comando);
    const std::vector<ExecucaoEstudo> execucoes = executarCenarios(comando, parametros);
    // No current run: the scenarios are the pinned runs, in file order and palette colours.
    Estudo estudo;
    for (std::size_t k = 0; k < execucoes.size(); ++k)
        estudo.fixar(comando.cenarios.cenarios[k].nome, execucoes[k]);
    // The figures on the first scenario's date of day 0; each data file on its own.
    estudo.definirDataInicial(dataDoComando(comando));

    // Everything is made in memory first; nothing is written unless all of it was made.
    std::vector<QByteArray> figuras;
    const std::vector<DestinoComparacao> destinos = destinosComparacao(comando);
    std::vector<Saida> saidas;
    for (const DestinoComparacao& d : destinos) {
        switch (d.tipo) {
        case DestinoComparacao::Tipo::Dados:
            saidas.push_back({ d.arquivo, bytesPara(d.arquivo, [&] {
                                  return bytesExecucao(execucoes[d.indice], d.formato,
                                      dataDoComando(comando, d.indice));
                              }) });
            break;
        case DestinoComparacao::Tipo::Figura:
            if (figuras.empty())
                figuras = figurasDoEstudo(estudo, comando.figuras);
            saidas.push_back({ d.arquivo, figuras[d.indice].toStdString() });
            break;
        case DestinoComparacao::Tipo::Relatorio:
            saidas.push_back(
                { d.arquivo, relatorioDaComparacao(comando, parametros, execucoes).toStdString() });
            break;
        }
    }
    if (comando.opcoes.tem("resumo") || destinos.empty())
        saidas.push_back({ "-", tabelaResumo(comando, estudo, execucoes) });
    gravarSaidas(std::move(saidas), saida);
    return 0;
}
