#pragma once

#include "simulacao.h"

#include <QAbstractTableModel>
#include <memory>
#include <vector>

// Read-only table over one run's result series: one row per sample, the columns circulation
// (%), cases, susceptible, infected, removed and a blank one; the sample times are the row
// headers. Texts are formatted when asked for; nothing is stored but the shared arrays.
class TableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using Vetor = std::shared_ptr<const std::vector<double>>;
    using Estado = std::shared_ptr<const MatrizEstado>;

    TableModel(
        Estado dados, Vetor periodo, Vetor casos, Vetor circulacao, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Shows another run's series, announced as a change of layout.
    void updateData(Estado dados, Vetor periodo, Vetor casos, Vetor circulacao);

    // The value behind a data cell (column 0 in percent); NaN for the blank column.
    double valor(int linha, int coluna) const;
    // The cell text of a value in a column.
    static QString texto(int coluna, double valor);

private:
    Estado _dados;
    Vetor _periodo;
    Vetor _casos;
    Vetor _circulacao;
};
