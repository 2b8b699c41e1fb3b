#pragma once

#include "incerteza.h"
#include "simulacao.h"

#include <QWidget>

class QHeaderView;
class QTableView;
class TableModel;

// The table of every sample of the last run, one row per sample.
//
// The headers are sized as Qt's ResizeToContents would size them (each data column as wide as
// its widest text, the blank last column stretched, rows as high as their one line of text,
// the vertical header as wide as its widest time) without measuring every row: all rows hold
// one line of the same font, so one row gives the height of all, and the widest text of a
// column is the text of its largest or smallest value, since the formats only grow with the
// magnitude and the sign. The sizes are computed again on reload and on a change of font or
// style.
class PageTable : public QWidget {
    Q_OBJECT

public:
    explicit PageTable(Simulacao& simulacao);

    Simulacao& simulacao() const { return _simulacao; }
    // Reloads the table from the simulation's current result series.
    void updateData();

    // Shows the p5, p50 and p95 columns of infected and cases of an ensemble (TableModel),
    // or takes them away with nullptr.
    void setFaixas(const std::shared_ptr<const ResultadoIncerteza>& faixas);

    TableModel* tableModel() const { return modelo; }
    QTableView* tableView() const { return visao; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ajustarCabecalhos();

    Simulacao& _simulacao;
    std::shared_ptr<const std::vector<double>> _periodo;
    std::shared_ptr<const MatrizEstado> _result;
    std::shared_ptr<const std::vector<double>> _casos;
    std::shared_ptr<const std::vector<double>> _circulacao;
    TableModel* modelo;
    QTableView* visao;
    QHeaderView* titulo;
    QHeaderView* indice;
    bool _ajustando = false;
};
