/*
 * Holds a study's state: the parameters, the observed data with the last fit to them, the
 * uncertainty request, the last completed run with its bands, and the pinned runs. Setters change
 * only the inputs; executar turns the parameters into a run and its bands and stores both together
 * at the end, so a cancelled run leaves the previous ones in place. Pinned runs carry their own
 * parameters and results and do not follow later changes to the study. The summaries, the
 * comparison rows and the figure descriptions are built on request from this stored state.
 */
#include "estudo.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

// Needs a series with at least one point. The first point's cases are rounded to the nearest whole
// number, halves away from zero: 12.5 gives 13.
int confirmadosDoDia0(const SerieObservada& serie)
{
    return static_cast<int>(std::llround(serie.pontos.front().second));
}

Resumo resumir(const ExecucaoEstudo& execucao)
{
    Resumo resumo = resumir(execucao.resultados, execucao.eventos, execucao.parametros.habitantes);
    if (execucao.leitos && execucao.ocupacao.uti)
        resumo.leitos
            = resumirLeitos(*execucao.resultados.periodo, execucao.ocupacao, *execucao.leitos);
    return resumo;
}

// Recomputes the occupancy from the results already held, so changing the beds needs no new
// simulation. Both fields are set here so that they always match; none empties the occupancy as
// well.
void ExecucaoEstudo::ocupar(std::optional<ParametrosLeitos> novos)
{
    leitos = std::move(novos);
    ocupacao = leitos ? calcularOcupacao(resultados, *leitos) : OcupacaoLeitos {};
}

std::vector<std::pair<int, double>> Estudo::pontosObservados() const
{
    return _observados ? _observados->serie.pontos : std::vector<std::pair<int, double>>();
}

// The parameters that the series will set, less those the caller keeps. "habitantes" counts only
// when the series gives it: a series without it and `mantidos` = {"recuperados"} leave just
// "confirmados".
std::vector<std::string_view> Estudo::parametrosDosObservados(
    const SerieObservada& serie, const std::vector<std::string>& mantidos)
{
    std::vector<std::string_view> nomes;
    for (const std::string_view nome : { "habitantes", "confirmados", "recuperados" })
        if ((nome != "habitantes" || serie.habitantes)
            && std::find(mantidos.begin(), mantidos.end(), nome) == mantidos.end())
            nomes.push_back(nome);
    return nomes;
}

void Estudo::definirObservados(
    ObservadosEstudo observados, const std::vector<std::string>& mantidos)
{
    const SerieObservada& serie = observados.serie;
    // Checked before anything is changed, so a refused series leaves the study as it was;
    // confirmadosDoDia0 also relies on a first point.
    if (serie.pontos.empty())
        throw std::invalid_argument("série observada sem pontos");
    for (const std::string_view nome : parametrosDosObservados(serie, mantidos)) {
        if (nome == "habitantes")
            _parametros.habitantes = *serie.habitantes;
        else if (nome == "confirmados")
            _parametros.confirmados = confirmadosDoDia0(serie);
        else
            _parametros.recuperados = 0;
    }
    // `serie` refers into `observados`, so this move has to come after the last read of it.
    _observados = std::move(observados);
    // The stored fit was made to the previous data.
    _ajuste.reset();
}

void Estudo::redefinirDia0(const OpcoesDia0& opcoes, SerieObservada serie)
{
    if (!_observados)
        return;
    // Only the options and the series change; the parameters and the stored fit stay.
    _observados->opcoes = opcoes;
    _observados->serie = std::move(serie);
}

std::optional<DataCivil> Estudo::dataDosObservados() const
{
    if (!_observados || !_observados->serie.dia0)
        return std::nullopt;
    return DataCivil::lerIso(*_observados->serie.dia0);
}

std::optional<DataCivil> Estudo::dataInicial() const
{
    // The observed data's date wins while the study follows it; if they have none, the study's own
    // date is used.
    if (_datasDosObservados)
        if (const std::optional<DataCivil> observada = dataDosObservados())
            return observada;
    return _dataInicial;
}

void Estudo::definirDataInicial(std::string_view texto)
{
    if (texto.empty()) {
        _dataInicial.reset();
        return;
    }
    // Thrown before the assignment, so a refused text keeps the earlier date; an empty text has
    // already cleared it above.
    if (const std::optional<std::string> motivo = motivoDataInvalida(texto))
        throw std::invalid_argument(fmt::format("A data do dia 0 não é aceita: {}.", *motivo));
    _dataInicial = DataCivil::lerIso(texto);
}

void Estudo::removerObservados()
{
    _observados.reset();
    _ajuste.reset();
}

PedidoAjuste Estudo::pedidoAjuste(std::vector<LimitesAjuste> limites) const
{
    if (!_observados)
        throw std::logic_error("ajuste sem dados observados");
    return { _parametros, _observados->serie.pontos, std::move(limites) };
}

std::optional<ResultadoAjuste> Estudo::ajustar(
    const PedidoAjuste& pedido, const ControleTrabalho& controle, const PoolTrabalho* pool)
{
    // The `::` reaches the free function; without it the name would mean this method. When no
    // result comes back, the earlier fit is kept.
    std::optional<ResultadoAjuste> resultado = ::ajustar(pedido, controle, pool);
    if (resultado)
        _ajuste = AjusteEstudo { pedido, *resultado };
    return resultado;
}

void Estudo::aplicarAjuste()
{
    if (_ajuste)
        _parametros = ::aplicarAjuste(_ajuste->resultado, _ajuste->pedido);
}

// Only stores the request: bands already computed stay until the next executar, while
// removerIncerteza drops them at once.
void Estudo::definirIncerteza(std::optional<PedidoIncerteza> pedido)
{
    _incerteza = std::move(pedido);
}

void Estudo::removerIncerteza()
{
    _incerteza.reset();
    _faixas.reset();
}

// Works from its arguments alone and touches no member of the study, so executar can run it
// alongside the draws and store the result only at the end.
ExecucaoEstudo Estudo::executarCenario(const ParametrosExecucao& parametros,
    const std::optional<ParametrosLeitos>& leitos, const ReceptorProgresso& progresso)
{
    Simulacao simulacao;
    const int dias = parametros.aplicar(simulacao);
    simulacao.execute(dias, tLimPadrao, vLimPadrao, iLimPadrao, passoPadrao, progresso);
    ExecucaoEstudo execucao { parametros, simulacao.resultados(), simulacao.eventos(), std::nullopt,
        {} };
    execucao.ocupar(leitos);
    return execucao;
}

bool Estudo::executar(const ControleEstudo& controle, const PoolTrabalho* pool)
{
    // Checked before the ensemble, so that a set that cannot run is told at once.
    {
        Simulacao verificacao;
        _parametros.aplicar(verificacao);
    }
    std::shared_ptr<const ResultadoIncerteza> faixas;
    std::optional<ExecucaoEstudo> execucao;
    if (_incerteza) {
        PedidoIncerteza pedido = *_incerteza;
        // The request's own base and beds are replaced by the study's current ones, so the bands
        // describe the same scenario as the run.
        pedido.base = _parametros;
        pedido.leitos = _leitos;
        ControleTrabalho trabalho;
        trabalho.cancelado = controle.cancelado;
        if (controle.progresso) {
            const auto total = static_cast<std::size_t>(pedido.sorteios);
            trabalho.progresso = [&controle, total](std::size_t feitos) {
                controle.progresso({ ProgressoEstudo::Etapa::Sorteios, feitos, total });
            };
        }
        const PoolTrabalho proprio(pool ? pool->threads() : 0);
        // Without a receiver to tell the two apart, the run of the parameters goes on the pool
        // with the draws instead of after them.
        std::function<void()> junto;
        if (!controle.progresso)
            junto = [&] { execucao = executarCenario(_parametros, _leitos); };
        std::optional<ResultadoIncerteza> feitas = executarIncerteza(
            pedido, pool ? *pool : proprio, trabalho, junto, controle.faixasProntas);
        // No result means no bands to store; returning here leaves the previous run and bands
        // untouched.
        if (!feitas)
            return false;
        faixas = std::make_shared<const ResultadoIncerteza>(std::move(*feitas));
    }
    if (controle.cancelado && controle.cancelado())
        return false;
    ReceptorProgresso receptor;
    if (controle.progresso)
        receptor = [&controle](int percentual) {
            controle.progresso(
                { ProgressoEstudo::Etapa::Execucao, static_cast<std::size_t>(percentual), 100 });
        };
    // Already filled when `junto` ran with the draws; otherwise the run is made now, reporting its
    // percentage if there is a receiver.
    if (!execucao)
        execucao = executarCenario(_parametros, _leitos, receptor);
    _execucao = std::move(*execucao);
    _faixas = std::move(faixas);
    return true;
}

// An empty `exceto` differs from every index, so all the pinned runs are then compared.
bool Estudo::nomeFixadoExiste(const std::string& nome, std::optional<std::size_t> exceto) const
{
    for (std::size_t i = 0; i < _fixadas.size(); ++i)
        if (i != exceto && _fixadas[i].nome == nome)
            return true;
    return false;
}

bool Estudo::fixar(const std::string& nome, ExecucaoEstudo execucao, std::optional<CorRgb> cor)
{
    if (!podeFixar())
        return false;
    // Takes the first palette colour that no pinned run has, so a removed run's colour is handed
    // out again: with the first and third in use, the second is chosen. If all are taken, the
    // palette's first is repeated.
    if (!cor) {
        cor = paletaFixadas().front();
        for (const CorRgb candidata : paletaFixadas())
            if (std::none_of(_fixadas.begin(), _fixadas.end(),
                    [&](const ExecucaoFixada& f) { return f.cor == candidata; })) {
                cor = candidata;
                break;
            }
    }
    const std::string unico
        = nomeUnico(nome, [this](const std::string& n) { return nomeFixadoExiste(n); });
    _fixadas.push_back({ unico, *cor, std::move(execucao), true });
    return true;
}

bool Estudo::fixarAtual()
{
    if (!_execucao)
        return false;
    return fixar(_execucao->parametros.nomePadrao(), *_execucao);
}

void Estudo::removerFixada(std::size_t indice)
{
    if (indice < _fixadas.size())
        _fixadas.erase(_fixadas.begin() + static_cast<std::ptrdiff_t>(indice));
}

// Keeps the run's colour and visibility, but its name is made unique again, as another run may
// have taken it meanwhile. An index past the end appends: 5 with three runs inserts at 3.
bool Estudo::inserirFixada(std::size_t indice, ExecucaoFixada fixada)
{
    if (!podeFixar())
        return false;
    fixada.nome
        = nomeUnico(fixada.nome, [this](const std::string& n) { return nomeFixadoExiste(n); });
    const std::size_t onde = std::min(indice, _fixadas.size());
    _fixadas.insert(_fixadas.begin() + static_cast<std::ptrdiff_t>(onde), std::move(fixada));
    return true;
}

void Estudo::renomearFixada(std::size_t indice, const std::string& nome)
{
    if (indice >= _fixadas.size() || nome.empty() || nome == _fixadas[indice].nome)
        return;
    // The run itself is left out of the check, so its present name does not count as taken.
    _fixadas[indice].nome = nomeUnico(
        nome, [this, indice](const std::string& n) { return nomeFixadoExiste(n, indice); });
}

void Estudo::mostrarFixada(std::size_t indice, bool visivel)
{
    if (indice < _fixadas.size())
        _fixadas[indice].visivel = visivel;
}

// The current run comes first, then the pinned ones in their order, hidden ones included.
std::vector<LinhaResumo> Estudo::linhasComparacao() const
{
    std::vector<LinhaResumo> linhas;
    if (_execucao)
        linhas.push_back({ std::string(nomeAtual), resumir(*_execucao) });
    for (const ExecucaoFixada& f : _fixadas)
        linhas.push_back({ f.nome, resumir(f.execucao) });
    return linhas;
}

DescricaoFigura Estudo::figura(PaginaFigura pagina, std::optional<int> amostra) const
{
    DescricaoFigura figura;
    figura.pagina = pagina;
    if (_execucao) {
        figura.atual = _execucao->resultados;
        figura.parametros = _execucao->parametros;
        figura.leitos = _execucao->leitos;
        figura.eventos = _execucao->eventos;
    }
    // Hidden runs are passed too, with their flag, so whoever draws the figure decides by
    // `visivel`.
    for (const ExecucaoFixada& f : _fixadas)
        figura.fixadas.push_back(
            { f.nome, f.cor, f.execucao.resultados, f.visivel, f.execucao.leitos });
    figura.faixas = _faixas;
    if (pagina == PaginaFigura::Casos)
        figura.observados = pontosObservados();
    figura.amostra = amostra;
    figura.dataInicial = dataInicial();
    return figura;
}
