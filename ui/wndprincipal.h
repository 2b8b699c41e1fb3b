#pragma once

#include "dialogos.h"
#include "incerteza.h"
#include "parametrosexecucao.h"
#include "simulacao.h"
#include "ui_wPrincipal.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class FormatoFigura;
class Observacoes;
class PageComparacao;
class PaginaResultados;
class ResumoIncerteza;
struct LinhaResumo;

// The program's main window: the parameter panel bound to the one simulation, the result tabs,
// the help dock, the menus and the tool bar.
class WndPrincipal : public QMainWindow, public Ui_wPrincipal {
    Q_OBJECT

public:
    // Why reading the panel stopped: the field that failed and the message for the user.
    struct FalhaLeitura {
        QLineEdit* campo;
        QString mensagem;
    };

    // A run pinned for comparison: what it used, what it made, and how the pages show it.
    struct ExecucaoFixada {
        QString nome;
        QColor cor;
        ParametrosExecucao parametros;
        Resultados resultados;
        EventosExecucao eventos;
        bool visivel = true;
    };
    static constexpr std::size_t maximoFixadas = 8;

    WndPrincipal();
    ~WndPrincipal() override;

    // Writes the simulation's parameters and the simulated days into the ten fields.
    void simulacaoParaView();
    // Reads the ten fields into the simulation and the simulated days, in a fixed order,
    // stopping at the first field that does not parse or whose value is rejected; then checks
    // the complete set (Simulacao::verificarConjunto), failing at the first field it names.
    std::optional<FalhaLeitura> viewParaSimulacao();

    // Writes a scenario's parameters into the ten fields (nothing runs).
    void mostrarNoPainel(const ParametrosExecucao& parametros);
    // Reads the ten fields as viewParaSimulacao does into `parametros`, leaving the
    // simulation as it is.
    std::optional<FalhaLeitura> parametrosDoPainel(ParametrosExecucao& parametros);

    const Simulacao& simulacaoAtual() const { return *simulacao; }
    // What the last completed run used (nothing before the first).
    const std::optional<ParametrosExecucao>& parametrosDaExecucao() const
    {
        return _parametrosExecucao;
    }
    const std::vector<ExecucaoFixada>& fixadas() const { return _fixadas; }
    // The comparison page, while something is pinned.
    PageComparacao* paginaComparacao() const { return _comparacao; }
    // The summary rows: the current run ("Simulação atual") first, then the pinned runs.
    std::vector<LinhaResumo> linhasComparacao() const;

    // Opens a scenario file as "Abrir cenário..." does; false (and the user told) when the
    // file is refused, the panel then keeping what it had.
    bool abrirCenario(const QString& arquivo);
    // Saves the panel's scenario and the pinned runs as "Salvar cenário..." does.
    bool salvarCenario(const QString& arquivo);
    int periodoAtual() const { return periodo; }

    // Runs the panel with uncertainty bands from `pedido`'s ranges, draws and seed (its
    // snapshot is the panel's), as "Executar" in "Incerteza..." does: the ensemble first,
    // then the panel's own run; false when either did not complete, everything shown then
    // staying as it was. While bands are on, "Atualizar Simulação" does the same.
    bool executarComIncerteza(const PedidoIncerteza& pedido);
    // "Remover incerteza": back to the single run.
    void removerIncerteza();
    // The bands shown and the request that made them (nothing while they are off).
    const std::shared_ptr<const ResultadoIncerteza>& faixas() const { return _faixas; }
    const std::optional<PedidoIncerteza>& pedidoIncerteza() const { return _incerteza; }
    ResumoIncerteza* resumoIncerteza() const { return _resumoIncerteza; }
    Dialogos& dialogos() { return _dialogos; }
    // The result pages, in the order they were made (none before the first run).
    const QList<PaginaResultados*>& paginas() const { return _pag; }
    // The observed cases loaded and the fit to them.
    Observacoes& observacoes() const { return *_observacoes; }

signals:
    // The result pages were made, after the first completed run.
    void paginasCriadas();

private slots:
    void on_actionSair_triggered();
    void on_actionAjuda_triggered();
    void on_acNERU_triggered();
    void on_acTOLM_triggered();
    void on_actionSobre_triggered();
    void on_btAtualizacao_clicked();
    void on_actionExportar_como_PDF_triggered();
    void on_actionExportar_como_PNG_triggered();
    void on_actionExportar_como_JPG_triggered();
    void on_actionExportar_como_SVG_triggered();
    void on_actionExportar_como_CSV_triggered();
    void on_actionExportar_como_Excel_triggered();
    void on_actionExportar_como_JSON_triggered();
    void on_actionRelatorio_PDF_triggered();
    void on_actionFixar_triggered();
    void on_btFixar_clicked();
    void on_actionAbrir_cenario_triggered();
    void on_actionSalvar_cenario_triggered();
    void on_btRemoverCenario_clicked();
    void on_lwCenarios_itemChanged(QListWidgetItem* item);
    void on_lwCenarios_itemDoubleClicked(QListWidgetItem* item);
    void on_actionIncerteza_triggered();
    void on_btIncerteza_clicked();
    void on_actionRemoverIncerteza_triggered();

private:
    struct LinhaPainel;
    std::array<LinhaPainel, 10> linhasPainel() const;
    // A comma typed in a decimal field becomes its decimal point.
    void lerVirgulaComoPonto();

    // Reads the ten fields into `alvo` and `dias` as viewParaSimulacao describes.
    std::optional<FalhaLeitura> lerPainel(Simulacao& alvo, int& dias);
    // Runs `alvo` over `dias` days behind a progress dialog; false (and the user told) when
    // it failed.
    bool executarComProgresso(Simulacao& alvo, int dias);
    // Reads the panel and runs it as the current run, with the bands of `incerteza` when
    // given (the bands shown, by default); false when it did not complete.
    bool executarPainel();
    bool executarPainel(std::optional<PedidoIncerteza> incerteza);
    // Hands the bands shown (or none) to the pages, the dock and the actions.
    void mostrarFaixas();

    // Pins a completed run under a name made unique among the pinned ones, in the first
    // palette colour no pinned run has.
    void fixar(const std::string& nome, const ParametrosExecucao& parametros,
        const Resultados& resultados, const EventosExecucao& eventos);
    void removerFixada(int indice);
    // Shows the pinned runs everywhere: the dock, the plot pages (unless only the current run
    // changed), the comparison tab and the state of "Fixar para comparação".
    void atualizarComparacao(bool fixadasMudaram = true);
    void atualizarAcaoFixar();
    bool nomeFixadoExiste(const std::string& nome, int exceto = -1) const;
    bool comparacaoAtual() const;
    void criarPaginas();
    void atualizarPaginas();

    // Saves the figure of the current tab, or explains why the table has none. `formatoTexto`
    // is the format's name in lower case, as the explanation shows it.
    void exportarFigura(FormatoFigura formato, const QString& formatoTexto, const QString& titulo,
        const QString& filtro);
    using GravadorDados = void (*)(const Resultados&, const std::string&);
    using GravadorResumo = void (*)(const std::vector<LinhaResumo>&, const std::string&);
    using GravadorIncerteza = void (*)(const ResultadoIncerteza&, const std::string&);
    // Writes the series of the last completed run with `gravar` (its percentile series with
    // `gravarIncerteza` while bands are on), or, while the comparison page is shown, its
    // table in the order shown with `gravarResumo`.
    void exportarDados(GravadorDados gravar, GravadorResumo gravarResumo,
        GravadorIncerteza gravarIncerteza, const QString& titulo, const QString& filtro);

    int periodo = 0;
    std::unique_ptr<Simulacao> simulacao;
    QList<PaginaResultados*> _pag;
    std::optional<ParametrosExecucao> _parametrosExecucao;
    std::vector<ExecucaoFixada> _fixadas;
    PageComparacao* _comparacao = nullptr;
    bool _mostrandoFixadas = false; // the dock is being filled: its item signals are ours
    Dialogos _dialogos;
    Observacoes* _observacoes = nullptr;
    std::optional<PedidoIncerteza> _incerteza;
    std::shared_ptr<const ResultadoIncerteza> _faixas;
    ResumoIncerteza* _resumoIncerteza = nullptr;
};
