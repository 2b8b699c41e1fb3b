#pragma once

#include "resumo.h"

#include <QAbstractTableModel>
#include <vector>

// Read-only table of run summaries: one row per scenario, the columns colunasResumo under
// Portuguese titles ("Pico de infectados"), each cell as the summary table writes it. The sort role
// holds the number behind a cell (the name for the first column), so that a sorting proxy orders by
// value.
class ModeloComparacao : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModeloComparacao(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static constexpr int papelOrdem = Qt::UserRole;

    // Shows other rows, announced as a reset of the model.
    void setLinhas(std::vector<LinhaResumo> linhas);
    const std::vector<LinhaResumo>& linhas() const { return _linhas; }

private:
    // The last column, the number of phases, shown when some row's plan has a second phase.
    QVariant dadoFases(const LinhaResumo& linha, int role) const;

    std::vector<LinhaResumo> _linhas;
    // Derived from the rows when they are set: the index of the phases' column (the number of
    // summary columns) and the number of columns shown.
    std::size_t _colunaFases = colunasResumo.size();
    int _colunas = static_cast<int>(colunasResumo.size());
};
