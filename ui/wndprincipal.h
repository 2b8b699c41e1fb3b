#pragma once

#include "dialogos.h"
#include "ui_wPrincipal.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>

class Simulacao;
struct Resultados;
enum class FormatoFigura;
struct DadosRelatorio;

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

    WndPrincipal();
    ~WndPrincipal() override;

    // Writes the simulation's parameters and the simulated days into the ten fields.
    void simulacaoParaView();
    // Reads the ten fields into the simulation and the simulated days, in a fixed order,
    // stopping at the first field that does not parse or whose value is rejected; then checks
    // the complete set (Simulacao::verificarConjunto), failing at the first field it names.
    std::optional<FalhaLeitura> viewParaSimulacao();

    const Simulacao& simulacaoAtual() const { return *simulacao; }
    int periodoAtual() const { return periodo; }
    Dialogos& dialogos() { return _dialogos; }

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

private:
    struct LinhaPainel;
    std::array<LinhaPainel, 10> linhasPainel() const;
    // A comma typed in a decimal field becomes its decimal point.
    void lerVirgulaComoPonto();

    // Runs the simulation behind a progress dialog; false (and the user told) when it failed.
    bool executarComProgresso();
    void criarPaginas();
    void atualizarPaginas();

    // Saves the figure of the current tab, or explains why the table has none. `formatoTexto`
    // is the format's name in lower case, as the explanation shows it.
    void exportarFigura(FormatoFigura formato, const QString& formatoTexto, const QString& titulo,
        const QString& filtro);
    using GravadorDados = void (*)(const Resultados&, const std::string&);
    // Writes the series of the last completed run with `gravar`.
    void exportarDados(GravadorDados gravar, const QString& titulo, const QString& filtro);

    int periodo = 0;
    std::unique_ptr<Simulacao> simulacao;
    QList<QWidget*> _pag;
    Dialogos _dialogos;
    // The run the pages show, for the report: its simulation and the parameters it used.
    std::unique_ptr<DadosRelatorio> _execucaoMostrada;
};
