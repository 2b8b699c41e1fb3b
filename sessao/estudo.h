#pragma once

#include "ajuste.h"
#include "datacivil.h"
#include "descricaofigura.h"
#include "incerteza.h"
#include "ocupacao.h"
#include "parametrosexecucao.h"
#include "pooltrabalho.h"
#include "resumo.h"
#include "serieobservada.h"
#include "simulacao.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One completed run: what it used and what it made.
struct ExecucaoEstudo {
    ParametrosExecucao parametros;
    Resultados resultados;
    EventosExecucao eventos;
    // With the hospital part on: what it used and the occupancy of its beds.
    std::optional<ParametrosLeitos> leitos;
    OcupacaoLeitos ocupacao;

    // The occupancy of `leitos` computed from the run's cases (none: the part off).
    void ocupar(std::optional<ParametrosLeitos> leitos);
};

// A run pinned for comparison: its name, palette colour, run and whether the figures show it.
struct ExecucaoFixada {
    std::string nome;
    CorRgb cor = 0;
    ExecucaoEstudo execucao;
    bool visivel = true;
};

// The observed cases of one place: the file as read, the place chosen in it, how day 0 was
// chosen and the series that came of it.
struct ObservadosEstudo {
    DadosObservados dados;
    std::optional<std::string> local;
    OpcoesDia0 opcoes;
    SerieObservada serie;
};

// A fit that completed: what it was asked and what it found.
struct AjusteEstudo {
    PedidoAjuste pedido;
    ResultadoAjuste resultado;
};

// How far a run of the study has gone: the draws of the ensemble, then the samples of the run
// (as a percentage).
struct ProgressoEstudo {
    enum class Etapa { Sorteios, Execucao };
    Etapa etapa = Etapa::Execucao;
    std::size_t feito = 0;
    std::size_t total = 0;
};

struct ControleEstudo {
    std::function<bool()> cancelado;
    std::function<void(const ProgressoEstudo&)> progresso;
    // Told of the bands' samples as their percentiles are made (AmostrasProntas).
    AmostrasProntas faixasProntas;
};

// The study: what the user asked (the parameters, observed cases, a fit, uncertainty ranges,
// pinned runs) and what came of it. The window, the runner and the report read and change it;
// none assembles its own. A run that is cancelled or fails leaves every result as it was.
class Estudo {
public:
    static constexpr std::size_t maximoFixadas = 8;
    // The current run's name in legends and in the comparison table.
    static constexpr std::string_view nomeAtual = "Simulação atual";

    // ------------------------------------------------------------ what the next run uses
    const ParametrosExecucao& parametros() const { return _parametros; }
    void definirParametros(const ParametrosExecucao& parametros) { _parametros = parametros; }

    // ------------------------------------------------------------ hospital part
    // The beds of the next run; none while the hospital part is off (the default).
    const std::optional<ParametrosLeitos>& leitos() const { return _leitos; }
    void definirLeitos(std::optional<ParametrosLeitos> leitos) { _leitos = std::move(leitos); }

    // ------------------------------------------------------------ observed cases
    const std::optional<ObservadosEstudo>& observados() const { return _observados; }
    // The points (day from day 0, cumulative cases), none while no data are loaded.
    std::vector<std::pair<int, double>> pontosObservados() const;
    // Loads a place's series. The parameters take the file's population (when it gives one),
    // the cases of day 0 as confirmed and no recovered, except the short names in `mantidos`
    // (parameters the user gave). A fit of earlier data is forgotten.
    void definirObservados(
        ObservadosEstudo observados, const std::vector<std::string>& mantidos = {});
    // The short names of the parameters definirObservados takes from `serie`, in the panel's
    // order: "habitantes" (when the series gives it), "confirmados", "recuperados", less those
    // in `mantidos`.
    static std::vector<std::string_view> parametrosDosObservados(
        const SerieObservada& serie, const std::vector<std::string>& mantidos = {});
    // The same place with other day-0 options: the series changes, the parameters do not.
    void redefinirDia0(const OpcoesDia0& opcoes, SerieObservada serie);
    void removerObservados();

    // ------------------------------------------------------------ calendar dates
    // The date of day 0 the figures, the table, the summary and the data outputs give beside
    // the days: the observed data's day 0 while the study takes its dates from them and they
    // have dates, else the one given; none counts days alone.
    std::optional<DataCivil> dataInicial() const;
    // The date given for day 0 (none clears it), kept apart from the observed data's.
    const std::optional<DataCivil>& dataInicialDada() const { return _dataInicial; }
    void definirDataInicial(std::optional<DataCivil> data) { _dataInicial = data; }
    // The same from "AAAA-MM-DD"; an empty text clears it. Raises std::invalid_argument with a
    // Portuguese message for a text that is not a date ("2021-02-29"), and changes nothing.
    void definirDataInicial(std::string_view texto);
    void removerDataInicial() { _dataInicial.reset(); }
    // Whether the date of day 0 of observed data with dates is the study's (the window: always;
    // the runner: with --datas).
    bool usaDatasDosObservados() const { return _datasDosObservados; }
    void usarDatasDosObservados(bool usar) { _datasDosObservados = usar; }
    // The date of day 0 of the loaded observed data, none for data of day numbers or no data.
    std::optional<DataCivil> dataDosObservados() const;

    // ------------------------------------------------------------ fit
    const std::optional<AjusteEstudo>& ajuste() const { return _ajuste; }
    // The request for fitting `limites` to the loaded points from the current parameters.
    // Raises std::logic_error without observed data.
    PedidoAjuste pedidoAjuste(std::vector<LimitesAjuste> limites) const;
    // Fits the request and keeps the result; nothing (and nothing changed) when cancelled.
    // Raises ErroAjuste as ajustar does.
    std::optional<ResultadoAjuste> ajustar(const PedidoAjuste& pedido,
        const ControleTrabalho& controle = {}, const PoolTrabalho* pool = nullptr);
    // Keeps a fit made elsewhere (a dialog's own job).
    void definirAjuste(AjusteEstudo ajuste) { _ajuste = std::move(ajuste); }
    // The fitted values become the parameters, rounded to the panel's places, the days at least
    // the last observed one ("Aplicar"). Nothing without a fit.
    void aplicarAjuste();

    // ------------------------------------------------------------ uncertainty bands
    // The ranges, draws and seed of the bands; their base is always the parameters of the run.
    const std::optional<PedidoIncerteza>& incerteza() const { return _incerteza; }
    void definirIncerteza(std::optional<PedidoIncerteza> pedido);
    // The bands of the last completed run, none while they are off.
    const std::shared_ptr<const ResultadoIncerteza>& faixas() const { return _faixas; }
    // Bands off: back to the single run.
    void removerIncerteza();
    // Bands made elsewhere with the current run (the window's own job); none for off.
    void definirFaixas(std::shared_ptr<const ResultadoIncerteza> faixas)
    {
        _faixas = std::move(faixas);
    }

    // ------------------------------------------------------------ running
    // Runs what is asked: the ensemble first (while bands are asked), then the run of the
    // parameters. False when cancelled. Raises std::invalid_argument for parameters that cannot
    // run, ErroIncerteza for ranges that cannot, std::runtime_error when the integration fails.
    // In every case but success, every result stays as it was.
    bool executar(const ControleEstudo& controle = {}, const PoolTrabalho* pool = nullptr);
    // The last completed run (none before the first).
    const std::optional<ExecucaoEstudo>& execucao() const { return _execucao; }
    // A run completed elsewhere (the window's own) becomes the current one.
    void definirExecucao(ExecucaoEstudo execucao) { _execucao = std::move(execucao); }
    // Runs `parametros` alone, without touching the study (a scenario to pin), with the
    // hospital part of `leitos` (none: off).
    static ExecucaoEstudo executarCenario(const ParametrosExecucao& parametros,
        const std::optional<ParametrosLeitos>& leitos = std::nullopt,
        const ReceptorProgresso& progresso = {});

    // ------------------------------------------------------------ pinned runs
    const std::vector<ExecucaoFixada>& fixadas() const { return _fixadas; }
    bool podeFixar() const { return _fixadas.size() < maximoFixadas; }
    // Pins a run under `nome` made unique among the pinned ones, in `cor` when given (a run
    // that already has one), else in the first palette colour no pinned run has; false when
    // there is no room.
    bool fixar(const std::string& nome, ExecucaoEstudo execucao, std::optional<CorRgb> cor = {});
    // Pins the current run under its default name (ParametrosExecucao::nomePadrao).
    bool fixarAtual();
    void removerFixada(std::size_t indice);
    // Puts a pinned run back at `indice` (at the end past the last) as it was, its name made
    // unique among the pinned; false when there is no room.
    bool inserirFixada(std::size_t indice, ExecucaoFixada fixada);
    // An empty name keeps the old one; a repeated one gets " (2)", " (3)".
    void renomearFixada(std::size_t indice, const std::string& nome);
    void mostrarFixada(std::size_t indice, bool visivel);
    // Whether a pinned run other than `exceto` has that name.
    bool nomeFixadoExiste(const std::string& nome, std::optional<std::size_t> exceto = {}) const;
    // The summary rows: the current run (nomeAtual) first, when there is one, then the pinned.
    std::vector<LinhaResumo> linhasComparacao() const;

    // ------------------------------------------------------------ figures
    // The page as the study shows it: the current run, the pinned ones, the bands and, on the
    // cases page, the observed points; the bar page at sample `amostra` (none: its first look).
    DescricaoFigura figura(PaginaFigura pagina, std::optional<int> amostra = {}) const;

private:
    ParametrosExecucao _parametros;
    std::optional<ParametrosLeitos> _leitos;
    std::optional<ObservadosEstudo> _observados;
    std::optional<AjusteEstudo> _ajuste;
    std::optional<PedidoIncerteza> _incerteza;
    std::shared_ptr<const ResultadoIncerteza> _faixas;
    std::optional<ExecucaoEstudo> _execucao;
    std::vector<ExecucaoFixada> _fixadas;
    std::optional<DataCivil> _dataInicial;
    bool _datasDosObservados = false;
};

// The summary of a run, with the shares of its own inhabitants.
Resumo resumir(const ExecucaoEstudo& execucao);

// The observed cases of day 0 as the confirmed cases of a run: the nearest whole number.
int confirmadosDoDia0(const SerieObservada& serie);
