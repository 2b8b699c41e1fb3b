#pragma once

#include "incerteza.h"
#include "simulacao.h"

#include <QAbstractTableModel>
#include <memory>
#include <vector>

// Read-only table over one run's result series: one row per sample, the columns circulation
// (%), cases, susceptible, infected, removed, the extra columns (uncertainty bands) and a
// blank one; the sample times are the row headers. Texts are formatted when asked for; nothing is
// stored but the shared arrays.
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

    // While bands are shown, the columns "Infectados p5", "Infectados p50", "Infectados p95",
    // "Casos p5", "Casos p50" and "Casos p95" stand before the blank one; nullptr takes them
    // away. Announced as columns removed and inserted.
    void setFaixas(const std::shared_ptr<const ResultadoIncerteza>& faixas);

    // The value behind a data cell (column 0 in percent); NaN for the blank column and for a
    // row an extra column does not reach.
    double valor(int linha, int coluna) const;
    // The cell text of a value in a column.
    static QString texto(int coluna, double valor);

private:
    // A column between the run's and the blank one: whole persons, one value per row.
    struct ColunaExtra {
        QString titulo;
        Vetor valores;
    };

    Estado _dados;
    Vetor _periodo;
    Vetor _casos;
    Vetor _circulacao;
    std::vector<ColunaExtra> _extras;
};
