#pragma once

#include "dialogos.h"
#include "ui_wPrincipal.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class Simulacao;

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
    // stopping at the first field that does not parse or whose value is rejected.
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

private:
    struct LinhaPainel;
    std::vector<LinhaPainel> linhasPainel();

    int periodo = 0;
    std::unique_ptr<Simulacao> simulacao;
    QList<QWidget*> _pag;
    Dialogos _dialogos;
};
