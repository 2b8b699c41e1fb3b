#include "ajustecomando.h"
#include "comandos.h"
#include "errogravacao.h"
#include "errouso.h"
#include "exportacao.h"
#include "exportacaoincerteza.h"
#include "figurasestudo.h"
#include "gravacaoemordem.h"
#include "incertezacomando.h"
#include "metacomando.h"
#include "saidas.h"
#include "saidascomando.h"
#include "varredura.h"

#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <optional>

namespace {

// --datas: the observed data's date of day 0 is the study's. A date given on the command line
// does not go with dated data, whose day 0 has its own.
void datasDosDados(const ComandoLido& comando, Estudo& estudo)
{
    const std::optional<DataCivil> dosDados = estudo.dataDosObservados();
    if (dosDados && comando.dataInicial)
        throw ErroUso(fmt::format("--data-inicial não combina com dados observados com datas: o "
                                  "dia 0 dos dados já é {}. Tire --data-inicial (e use --datas).",
            dosDados->iso()));
    if (!comando.opcoes.tem("datas"))
        return;
    if (!dosDados)
        throw ErroUso(fmt::format("--datas pede dados observados com datas; \"{}\" dá números "
                                  "de dias.",
            comando.opcoes.valor("dados")));
    estudo.usarDatasDosObservados(true);
}

// The study of the one scenario: its parameters and, with --dados, the observed cases, which
// fill the parameters the command line does not give.
Estudo estudoDoComando(const ComandoLido& comando)
{
    const Cenario cenario = cenarioDoComando(comando);
    Estudo estudo;
    estudo.definirParametros(ParametrosExecucao::de(cenario.simulacao, cenario.dias));
    const OpcoesDadas& opcoes = comando.opcoes;
    const auto& cenarios = comando.cenarios.cenarios;
    estudo.definirLeitos(
        aplicarOpcoesLeitos(opcoes, cenarios.empty() ? std::nullopt : cenarios.front().leitos));
    estudo.definirDataInicial(dataDoComando(comando));
    if (opcoes.tem("dados")) {
        estudo.definirObservados(
            lerDadosDoComando(opcoes.valor("dados"), opcoes.valorSeDado("local"),
                opcoes.valorSeDado("dados-inicio"), opcoes.valorSeDado("dados-minimo"),
                opcoes.valorSeDado("dados-fim")),
            parametrosDoUsuario(opcoes));
        datasDosDados(comando, estudo);
    }
    // Told before the ranges or the fit are read, as they need a scenario that can run: a
    // setter's refusal or persons who cannot exist together.
    Simulacao verificacao;
    estudo.parametros().aplicar(verificacao);
    return estudo;
}

// --incerteza, --amostras and --semente around the study's parameters.
void pedirFaixas(const OpcoesDadas& opcoes, Estudo& estudo)
{
    PedidoIncerteza pedido;
    pedido.base = estudo.parametros();
    pedido.leitos = estudo.leitos();
    for (const std::string& faixa : opcoes.valores("incerteza"))
        pedido.faixas.push_back(lerFaixaIncerteza(faixa));
    if (opcoes.tem("amostras"))
        pedido.sorteios = lerSorteios(opcoes.valor("amostras"));
    if (opcoes.tem("semente"))
        pedido.semente = lerSemente(opcoes.valor("semente"));
    verificarIncerteza(pedido);
    estudo.definirIncerteza(pedido);
}

// --ajustar: the fit to the observed cases, its values then the study's parameters rounded to
// the panel's places, as the window's "Aplicar" runs them.
void ajustarEstudo(const OpcoesDadas& opcoes, Estudo& estudo, const PoolTrabalho& pool)
{
    const int ultimoDia = estudo.pontosObservados().back().first;
    PedidoAjuste pedido = estudo.pedidoAjuste(lerListaAjuste(opcoes.valor("ajustar"), ultimoDia));
    lerNotificacao(opcoes, pedido);
    try {
        estudo.ajustar(pedido, {}, &pool);
    } catch (const ErroAjuste& e) {
        throw ErroUso(e.what());
    }
    estudo.aplicarAjuste();
}

// A fit whose population is neither the file's nor given by the user says so on standard error.
void avisarPopulacao(const OpcoesDadas& opcoes, const Estudo& estudo, std::ostream& erro)
{
    if (opcoes.tem("habitantes") || estudo.observados()->serie.habitantes)
        return;
    erro << fmt::format("vastrel-sim: o arquivo não traz a população; usei {} habitantes\n",
        estudo.ajuste()->resultado.ajustados.habitantes);
}

// Whether the bands' --csv file is written while the percentiles are made: when it is the
// command's one file, a regular file or a new one (a FIFO or a device is written with the
// others, after them all).
bool faixasDuranteOsPercentis(const ComandoLido& comando)
{
    const OpcoesDadas& opcoes = comando.opcoes;
    if (!opcoes.tem("incerteza") || !opcoes.tem("csv") || opcoes.tem("xlsx") || opcoes.tem("jsonl")
        || opcoes.tem("relatorio") || !comando.figuras.empty())
        return false;
    const std::string arquivo = opcoes.valor("csv");
    if (arquivo == "-")
        return false;
    std::error_code erro;
    const auto tipo = std::filesystem::status(arquivo, erro).type();
    return tipo == std::filesystem::file_type::regular
        || tipo == std::filesystem::file_type::not_found;
}

// The bands' CSV text as its samples' percentiles are made, written in order to `arquivo`
// (opened with the first rows): the same bytes as bytesDados.
class FaixasCsvEmArquivo {
public:
    FaixasCsvEmArquivo(
        const std::string& arquivo, std::size_t amostras, std::optional<DataCivil> dia0)
        : _dia0(std::move(dia0))
        , _gravacao(
              [arquivo] {
                  auto gravacao = std::make_unique<GravacaoAtomica>(arquivo);
                  // A regular file or a new one before the run: a FIFO or device put there since
                  // is not written in pieces.
                  if (gravacao->noLugar())
                      gravacao->falhar("o arquivo mudou de tipo enquanto era aberto");
                  return gravacao;
              },
              amostras)
    { }

    AmostrasProntas receptor()
    {
        return [this](const ResultadoIncerteza& faixas, std::size_t de, std::size_t ate) {
            std::string texto = linhasCsvIncerteza(faixas, de, ate, _dia0);
            if (de == 0)
                texto.insert(0, cabecalhoCsvIncerteza(faixas, _dia0));
            _gravacao.entregar(de, ate, std::move(texto));
        };
    }

    std::unique_ptr<GravacaoAtomica> concluida() { return _gravacao.concluida(); }

private:
    std::optional<DataCivil> _dia0;
    GravacaoEmOrdem _gravacao;
};

// Everything the command asks of the study, made in memory in the order it is written: the
// data files, the figures, the report, then standard output (the fit's line, the summary, or
// the data when nothing else is asked). The bands' text is formatted on the pool; with
// `csvGravado`, the bands' --csv file is written already.
std::vector<Saida> saidasDoEstudo(const ComandoLido& comando, const Estudo& estudo,
    const PoolTrabalho& pool, bool csvGravado = false)
{
    const OpcoesDadas& opcoes = comando.opcoes;
    std::vector<Saida> saidas;
    for (const FormatoDados formato : formatosDados)
        if (opcoes.tem(nomeFormato(formato)) && !(csvGravado && formato == FormatoDados::Csv)) {
            const std::string arquivo = opcoes.valor(nomeFormato(formato));
            saidas.push_back({ arquivo,
                bytesPara(arquivo, [&] { return bytesDados(estudo, formato, &pool); }) });
        }
    const std::vector<QByteArray> figuras = figurasDoEstudo(estudo, comando.figuras);
    for (std::size_t k = 0; k < figuras.size(); ++k)
        saidas.push_back({ comando.figuras[k].arquivo, figuras[k].toStdString() });
    if (opcoes.tem("relatorio"))
        saidas.push_back({ opcoes.valor("relatorio"), relatorioDoEstudo(estudo).toStdString() });
    const bool comArquivos = csvGravado || !saidas.empty();
    if (opcoes.tem("meta-leitos"))
        return saidas;
    if (estudo.ajuste())
        saidas.push_back({ "-", linhaJsonAjuste(estudo) });
    else if (opcoes.tem("resumo"))
        saidas.push_back({ "-", textoResumoEstudo(estudo) });
    else if (!comArquivos)
        saidas.push_back({ "-", bytesDados(estudo, FormatoDados::Csv, &pool) });
    return saidas;
}

// --varrer: one run per value, one line each, to --csv or standard output.
int executarVarredura(const ComandoLido& comando, std::ostream& saida)
{
    const Varredura varredura = lerVarredura(comando.opcoes.valor("varrer"));
    const std::string texto
        = textoVarredura(varrer(cenarioDoComando(comando), varredura, comando.nucleos));
    const std::string arquivo = comando.opcoes.tem("csv") ? comando.opcoes.valor("csv") : "-";
    gravarSaidas({ { arquivo, texto } }, saida);
    return 0;
}

// --meta-leitos: the search over the study's scenario; the study then holds the scenario
// found (or its own), whose outputs follow the search's JSON line.
std::string procurarMeta(const OpcoesDadas& opcoes, Estudo& estudo)
{
    const PedidoMetaLeitos pedido
        = lerPedidoMeta(opcoes, estudo.parametros(), estudo.leitos().value_or(ParametrosLeitos {}));
    const std::optional<ResultadoMetaLeitos> resultado = procurarMetaLeitos(pedido);
    estudo.definirParametros(resultado->parametros);
    if (!estudo.leitos())
        estudo.definirLeitos(pedido.leitos);
    return linhaJsonMeta(pedido, *resultado);
}

} // namespace

int executarCenarioUnico(const ComandoLido& comando, std::ostream& saida, std::ostream& erro)
{
    const OpcoesDadas& opcoes = comando.opcoes;
    if (opcoes.tem("varrer"))
        return executarVarredura(comando, saida);
    Estudo estudo = estudoDoComando(comando);
    const PoolTrabalho pool(comando.nucleos);
    if (opcoes.tem("incerteza"))
        pedirFaixas(opcoes, estudo);
    if (opcoes.tem("ajustar")) {
        ajustarEstudo(opcoes, estudo, pool);
        avisarPopulacao(opcoes, estudo, erro);
    }
    const std::string meta = opcoes.tem("meta-leitos") ? procurarMeta(opcoes, estudo) : "";
    std::optional<FaixasCsvEmArquivo> csv;
    ControleEstudo controle;
    if (faixasDuranteOsPercentis(comando)) {
        csv.emplace(
            opcoes.valor("csv"), amostrasExecucao(estudo.parametros().dias), estudo.dataInicial());
        controle.faixasProntas = csv->receptor();
    }
    std::unique_ptr<GravacaoAtomica> gravada;
    try {
        estudo.executar(controle, &pool);
        if (csv)
            gravada = csv->concluida();
    } catch (const ErroGravacao& e) {
        throw ErroUso(e.what());
    }
    for (const PedidoFigura& f : comando.figuras)
        verificarPedidoFigura(estudo.execucao()->resultados, f);
    std::vector<Saida> saidas = saidasDoEstudo(comando, estudo, pool, csv.has_value());
    if (!meta.empty())
        saidas.push_back({ "-", meta });
    gravarSaidas(std::move(saidas), saida, std::move(gravada));
    return 0;
}
