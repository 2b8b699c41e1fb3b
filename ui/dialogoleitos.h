#pragma once

#include "datacivil.h"
#include "metaleitos.h"
#include "painelparametros.h"
#include "parametrosleitos.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QFormLayout;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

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

    QCheckBox* calcular() const { return _calcular; }
    // "Data do dia 0": empty for none, DD/MM/AAAA or AAAA-MM-DD.
    QLineEdit* campoData() const { return _data; }
    // The note under it while the observed data give the date.
    QLabel* notaData() const { return _notaData; }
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
    void mostrar(const ParametrosLeitos& leitos);
    // The date's field and note, after the hospital fields.
    void adicionarData(QFormLayout* formulario, const std::optional<DataCivil>& dataDosDados);

    QCheckBox* _calcular;
    std::array<QLineEdit*, 9> _campos {};
    QLineEdit* _data;
    QLabel* _notaData;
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

    QComboBox* alvo() const { return _alvo; }
    QComboBox* ajustar() const { return _ajustar; }
    QPushButton* procurar() const { return _procurar; }
    QPushButton* aplicar() const { return _aplicar; }
    QLabel* resultado() const { return _resultado; }
    // The request of the fields, and the result of the last search that completed.
    PedidoMetaLeitos pedido() const;
    const std::optional<ResultadoMetaLeitos>& encontrado() const { return _encontrado; }

    // The result as the dialog writes it.
    static QString textoResultado(const PedidoMetaLeitos& pedido, const ResultadoMetaLeitos& r);

    // Runs the search as one job of the window; false when it was cancelled or refused.
    bool executarProcura();

private:
    ParametrosExecucao _base;
    ParametrosLeitos _leitos;
    QWidget* _janela;
    QComboBox* _alvo;
    QComboBox* _ajustar;
    QPushButton* _procurar;
    QPushButton* _aplicar;
    QLabel* _resultado;
    std::optional<ResultadoMetaLeitos> _encontrado;
};
