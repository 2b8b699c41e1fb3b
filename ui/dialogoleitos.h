#pragma once

#include "datacivil.h"
#include "metaleitos.h"
#include "painelparametros.h"
#include "parametrosleitos.h"
#include "ui_wLeitos.h"
#include "ui_wMetaLeitos.h"

#include <QDialog>
#include <array>
#include <optional>

// "Simulação › Leitos e datas...": the hospital part of the study, off unless "Calcular
// ocupação de leitos" is checked, and its nine fields with the panel's rules (masks, tool tips,
// the decimal comma, a Portuguese refusal naming the field).
class DialogoLeitos : public QDialog {
    Q_OBJECT

public:
    // `dataDada` is the date of day 0 typed before; `dataDosDados`, the observed data's, which
    // the study takes instead while there is one: the field then shows it greyed with a note.
    DialogoLeitos(const std::optional<ParametrosLeitos>& leitos,
        const std::optional<DataCivil>& dataDada = std::nullopt,
        const std::optional<DataCivil>& dataDosDados = std::nullopt, QWidget* parent = nullptr);

    QCheckBox* calcular() const { return _ui.cbCalcularLeitos; }
    // "Data do dia 0": empty for none, DD/MM/AAAA or AAAA-MM-DD.
    QLineEdit* campoData() const { return _ui.edDataInicial; }
    // The note under it while the observed data give the date.
    QLabel* notaData() const { return _ui.lbDataDosDados; }
    // The field of parameter i of parametrosLeitos.
    QLineEdit* campo(std::size_t i) const { return _campos.at(i); }

    // The hospital part as the fields hold it (none while unchecked), or the refusal of the
    // first field that does not read.
    std::optional<FalhaLeitura> ler(std::optional<ParametrosLeitos>& leitos) const;
    // The date of day 0 as the field holds it (none when empty), or the field's refusal.
    std::optional<FalhaLeitura> lerData(std::optional<DataCivil>& data) const;
    // What OK accepted.
    const std::optional<ParametrosLeitos>& aceito() const { return _aceito; }
    const std::optional<DataCivil>& dataAceita() const { return _dataAceita; }

    void accept() override;

private:
    // Steps of the constructor.
    void criarCampos();
    void prepararBotoes();
    void mostrarData(const std::optional<DataCivil>& dataDosDados);
    void prepararMarca(bool ligada);
    void mostrar(const ParametrosLeitos& leitos);

    Ui::wLeitos _ui;
    std::array<QLineEdit*, 9> _campos {};
    std::optional<DataCivil> _dataDada;
    bool _dataDosDados = false;
    std::optional<ParametrosLeitos> _aceito;
    std::optional<DataCivil> _dataAceita;
};

// "Simulação › Encontrar restrição que cabe nos leitos...": what to search (the ICU or the ward
// beds, the control or its start), "Procurar" on the window's job runner with progress, the
// result as one Portuguese line, and "Aplicar" for a value found.
class DialogoMetaLeitos : public QDialog {
    Q_OBJECT

public:
    DialogoMetaLeitos(
        const ParametrosExecucao& base, const ParametrosLeitos& leitos, QWidget* janela);

    QComboBox* alvo() const { return _ui.cbAlvo; }
    QComboBox* ajustar() const { return _ui.cbAjustar; }
    QPushButton* procurar() const { return _procurar; }
    QPushButton* aplicar() const { return _aplicar; }
    QLabel* resultado() const { return _ui.lbResultadoMeta; }
    // The request of the fields, and the result of the last search that completed.
    PedidoMetaLeitos pedido() const;
    const std::optional<ResultadoMetaLeitos>& encontrado() const { return _encontrado; }

    // The result as the dialog writes it.
    static QString textoResultado(const PedidoMetaLeitos& pedido, const ResultadoMetaLeitos& r);

    // Runs the search as one job of the window; false when it was cancelled or refused.
    bool executarProcura();

private:
    // Steps of the constructor.
    void preencherEscolhas();
    void prepararBotoes();
    void esquecerAoMudar();

    Ui::wMetaLeitos _ui;
    ParametrosExecucao _base;
    ParametrosLeitos _leitos;
    QWidget* _janela;
    QPushButton* _procurar = nullptr;
    QPushButton* _aplicar = nullptr;
    std::optional<ResultadoMetaLeitos> _encontrado;
};
