#pragma once

#include "parametrosexecucao.h"
#include "ui_wFases.h"

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

// "Simulação › Fases do controle...": the plan's phases as a table (Início, Circulação (%),
// Efetivação (dias)). Its first row is the panel's own control, shown greyed; the rows below it
// are phases 2..20, edited in fields with the panel's masks and decimal comma. "OK" keeps the
// table only when the plan keeps its rules, and otherwise says why under the table, the field
// at fault focused.
class DialogoFases : public QDialog {
    Q_OBJECT

public:
    // `parametros` gives phase 1 (as the panel holds it) and the phases to edit.
    explicit DialogoFases(const ParametrosExecucao& parametros, QWidget* parent = nullptr);

    // The phases 2..m of the table, once accepted.
    const std::vector<FaseControle>& fases() const { return _fases; }

    // Reads the table into `fases`; the message of the first refusal otherwise, its field
    // focused and selected.
    std::optional<QString> ler(std::vector<FaseControle>& fases) const;

    void accept() override;

private:
    // Steps of the constructor.
    void prepararTabela();
    void prepararBotoes();
    void selecionarAoEditar();
    void mostrarPrimeiraFase();
    // A row for a phase, below the others.
    void adicionarLinha(const FaseControle& fase);
    void adicionarFase();
    void removerFase();
    void atualizarBotoes();
    QLineEdit* campo(int linha, int coluna) const;
    // A column's title, as the form writes it.
    QString titulo(std::size_t coluna) const;

    Ui::wFases _ui;
    ParametrosExecucao _parametros;
    std::vector<FaseControle> _fases;
};
