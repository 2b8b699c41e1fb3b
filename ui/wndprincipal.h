#pragma once

#include "dialogos.h"
#include "estudo.h"
#include "painelparametros.h"
#include "saidas.h"
#include "ui_wPrincipal.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct CenarioNomeado;
enum class FormatoFigura;
class Observacoes;
class PageComparacao;
class PaginaResultados;
class PaginasJanela;
class QCloseEvent;
class QListWidgetItem;
class ResumoIncerteza;

// The program's main window, a view over one study: the parameter panel edits the study's
// parameters, the result tabs and the docks show what came of them, the menus and the tool bar
// change it.
class WndPrincipal : public QMainWindow {
    Q_OBJECT

public:
    WndPrincipal();
    ~WndPrincipal() override;

    const Estudo& estudo() const { return _estudo; }
    // For the window's parts that change the study (observed cases), which then show it here.
    Estudo& estudo() { return _estudo; }

    // ------------------------------------------------------------ the panel
    // Reads the ten fields into the study's parameters (PainelParametros::ler).
    std::optional<FalhaLeitura> lerPainel();
    // The same, a refused field told under `titulo` (avisarCampo); false then.
    bool lerPainel(const QString& titulo);
    // Tells why a field was refused: a warning with the reason, the field focused and selected.
    void avisarCampo(const FalhaLeitura& falha, const QString& titulo);
    // The study's parameters in the ten fields, or in the fields of the short names `nomes`.
    void mostrarParametros();
    void mostrarParametros(const std::vector<std::string_view>& nomes);
    // The study's next parameters, shown in the panel; nothing runs.
    void definirParametros(const ParametrosExecucao& parametros);

    // ------------------------------------------------------------ running
    // "Atualizar Simulação": reads the panel and runs the study (with its bands, while they
    // are on). False when it did not complete; every result shown then stays as it was.
    bool executarPainel();
    // Runs the study's parameters as they are, as "Atualizar Simulação" does after reading the
    // panel, and shows the run.
    bool executarEstudo();
    // Reads the panel and runs it with uncertainty bands from `pedido`'s ranges, draws and seed,
    // as "Executar" in "Incerteza..." does; the request is kept only when the run completes.
    // While bands are on, "Atualizar Simulação" does the same.
    bool executarComIncerteza(const PedidoIncerteza& pedido);
    // "Remover incerteza": back to the single run.
    void removerIncerteza();
    // Shows the study's observed cases (on the pages, in the data actions) once they changed.
    void mostrarObservados();
    // Shows the study's date of day 0 (on the time axes, in the table and the bands' dock) once
    // it changed.
    void mostrarDataInicial();

    // Opens a scenario file as "Abrir cenário..." does; false (and the user told) when the
    // file is refused, the panel then keeping what it had.
    bool abrirCenario(const QString& arquivo);
    // Saves the panel's scenario and the pinned runs as "Salvar cenário..." does.
    bool salvarCenario(const QString& arquivo);

    Dialogos& dialogos() { return _dialogos; }
    Observacoes& observacoes() const { return *_observacoes; }
    ResumoIncerteza* resumoIncerteza() const { return _resumoIncerteza; }
    // The comparison page, while something is pinned.
    PageComparacao* paginaComparacao() const { return _comparacao; }
    // The result pages, in the order they were made (none before the first run).
    const QList<PaginaResultados*>& paginas() const;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    // Steps of the constructor.
    void prepararJanela();
    void criarPainel();
    void criarDocas();
    void conectarAcoes();
    void conectarExportacoes();
    void conectarComparacao();

    // Runs a copy of the study with the bands of `incerteza` (none: the single run) as one job,
    // and takes it when the job completes; tells the user when it failed.
    bool executarEstudo(std::optional<PedidoIncerteza> incerteza);
    // A scenario run alone as one job (Estudo::executarCenario); nothing, and the user told,
    // when it failed.
    std::optional<ExecucaoEstudo> executarCenario(const ParametrosExecucao& parametros,
        const std::optional<ParametrosLeitos>& leitos = std::nullopt);
    void avisarFalhaDaSimulacao(const QString& erro);
    void mostrarExecucao();
    // The bands' dock and "Remover incerteza" as the study's bands are.
    void mostrarResumoFaixas();
    void habilitarExportacoes(bool habilitar);
    void pedirIncerteza();
    // "Simulação › Fases do controle...": the plan's later phases in their editor, kept for the
    // next run when accepted.
    void editarFases();
    void abrirSobre();
    // "Leitos e datas...": the study's hospital part, run again when a run is shown.
    void pedirLeitos();
    // "Encontrar restrição que cabe nos leitos...": the search, and "Aplicar" runs its value.
    void pedirMetaLeitos();

    // Pins a completed run (Estudo::fixar) and shows it.
    void fixar(const std::string& nome, ExecucaoEstudo execucao);
    void fixarAtual();
    void removerFixada(int indice);
    void fixadaEditada(QListWidgetItem* item);
    void fixadaEscolhida(QListWidgetItem* item);
    // Shows the pinned runs everywhere: the dock, the plot pages (unless only the current run
    // changed), the comparison tab and the state of "Fixar para comparação".
    void mostrarComparacao(bool fixadasMudaram = true);
    void atualizarAcaoFixar();
    bool comparacaoAtual() const;

    // "Desfazer": the last pinned run removed comes back at its place.
    void conectarDesfazer();
    void desfazerRemocao();
    // A pin or a run came after the removals: they can no longer be undone.
    void esquecerRemovidas();
    void atualizarDesfazer();

    void pedirCenarioParaAbrir();
    // "Salvar cenário...": true when a file was saved.
    bool pedirCenarioParaSalvar();
    // The pinned runs of an opened comparison set, run and pinned after its first scenario.
    void fixarCenarios(const std::vector<CenarioNomeado>& cenarios);
    // The bytes "Salvar cenário..." would write now, with the pinned runs from `primeira` on;
    // none while the panel does not read.
    std::optional<std::string> textoCenarios(std::size_t primeira = 0) const;

    // "Arquivo › Sair" and closing the window: asks first (salvarAntes) when the panel or the
    // pinned runs differ from the last scenario file opened or saved, or, with none, when
    // anything is pinned; false when the user cancels or the save did not happen.
    bool confirmarSaida();
    bool cenariosPorSalvar() const;
    void sair();

    // Saves the figure of the current tab, or explains why the table has none. `formatoTexto`
    // is the format's name in lower case, as the explanation shows it.
    void exportarFigura(FormatoFigura formato, const QString& formatoTexto, const QString& titulo,
        const QString& filtro);
    // Writes the study's data in `formato` (the series of the last completed run, or its
    // percentile series while bands are on), or, while the comparison page is shown, its table
    // in the order shown.
    void exportarDados(FormatoDados formato, const QString& titulo, const QString& filtro);
    void exportarRelatorio();
    // The status bar says for a while where a file went: "`oQue` em /pasta/arquivo".
    void avisarGravacao(const QString& oQue, const QString& arquivo);
    // The figure pages' own Save says it too.
    void conectarBarrasDasPaginas();
    // The study's report written to `arquivo`; raises what the writer raises.
    void gravarRelatorio(const QString& arquivo) const;

    Ui::wPrincipal _ui;
    Estudo _estudo;
    std::unique_ptr<PainelParametros> _painel;
    std::unique_ptr<PaginasJanela> _paginas;
    PageComparacao* _comparacao = nullptr;
    bool _mostrandoFixadas = false; // the dock is being filled: its item signals are ours
    // The pinned runs removed since the last pin or run, each with its place, the last last.
    std::vector<std::pair<std::size_t, ExecucaoFixada>> _removidas;
    Dialogos _dialogos;
    // What the last scenario file opened or saved holds, as textoCenarios writes it (empty when
    // it could not be written); none before the first.
    std::optional<std::string> _cenarioGuardado;
    Observacoes* _observacoes = nullptr;
    ResumoIncerteza* _resumoIncerteza = nullptr;
};
