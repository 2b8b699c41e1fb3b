#pragma once

#include "metaleitos.h"
#include "painelparametros.h"
#include "parametrosleitos.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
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
    DialogoLeitos(const std::optional<ParametrosLeitos>& leitos, QWidget* parent = nullptr);

    QCheckBox* calcular() const { return _calcular; }
    // The field of parameter i of parametrosLeitos.
    QLineEdit* campo(std::size_t i) const { return _campos.at(i); }

    // The hospital part as the fields hold it (none while unchecked), or the refusal of the
    // first field that does not read.
    std::optional<FalhaLeitura> ler(std::optional<ParametrosLeitos>& leitos) const;
    // What OK accepted.
    const std::optional<ParametrosLeitos>& aceito() const { return _aceito; }

    void accept() override;

private:
    void mostrar(const ParametrosLeitos& leitos);

    QCheckBox* _calcular;
    std::array<QLineEdit*, 9> _campos {};
    std::optional<ParametrosLeitos> _aceito;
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
