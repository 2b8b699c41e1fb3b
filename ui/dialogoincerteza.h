#pragma once

#include "incerteza.h"
#include "ui_wIncerteza.h"

#include <QDialog>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;

// "Incerteza...": a range (minimum, maximum) for each uncertain parameter, in the panel's unit,
// the number of draws and the seed. OK checks the request against the panel's snapshot and
// stays open with the reason in Portuguese while it cannot run.
class DialogoIncerteza : public QDialog, public Ui_wIncerteza {
    Q_OBJECT

public:
    // `base` is the panel's snapshot, whose values fill the ranges not yet given; `anterior`
    // the request of the bands shown, whose ranges, draws and seed the form starts from.
    // With the hospital part `leitos`, rows for its five shares and times follow the six.
    DialogoIncerteza(const ParametrosExecucao& base, const std::optional<PedidoIncerteza>& anterior,
        QWidget* parent = nullptr, const std::optional<ParametrosLeitos>& leitos = std::nullopt);

    // The request the form holds, checked (verificarIncerteza), or the reason it cannot run.
    std::optional<PedidoIncerteza> pedido(QString* motivo = nullptr) const;
    // The request of the accepted form.
    const PedidoIncerteza& aceito() const { return _aceito; }

    // One row of the form: the parameter's short name and its three widgets.
    struct LinhaFaixa {
        const char* nome;
        QCheckBox* marcada;
        QLineEdit* minimo;
        QLineEdit* maximo;
    };
    std::array<LinhaFaixa, 6> linhas() const;
    // The hospital part's rows, none while it is off.
    const std::vector<LinhaFaixa>& linhasLeitos() const { return _linhasLeitos; }

public slots:
    void accept() override;

private:
    void criarLinhasLeitos(const std::optional<PedidoIncerteza>& anterior);
    void preencherLinha(const LinhaFaixa& linha, const QString& valor,
        const std::optional<PedidoIncerteza>& anterior);
    // The rows of the ten's ranges and of the hospital part's, in that order.
    std::vector<LinhaFaixa> todasAsLinhas() const;

    ParametrosExecucao _base;
    std::optional<ParametrosLeitos> _leitos;
    std::vector<LinhaFaixa> _linhasLeitos;
    PedidoIncerteza _aceito;
};

// A message of the ensemble with each parameter named by the label of its panel field
// ("Índice de reprodução basal") instead of its short name ("r0").
QString comRotulos(std::string mensagem);
