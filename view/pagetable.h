#pragma once

#include "paginaresultados.h"

#include <utility>
#include <vector>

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
class PageTable : public PaginaResultados {
    Q_OBJECT

public:
    explicit PageTable(QWidget* parent = nullptr);

    // Shows observed cumulative cases (day, cases) in their column; none removes it.
    void setObservados(const std::vector<std::pair<int, double>>& pontos) override;

    // Shows the p5, p50 and p95 columns of infected and cases of an ensemble (TableModel),
    // or takes them away with nullptr.
    void setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas) override;

    // The hospital part of the run shown next: its occupancy in the columns "Enfermaria" and
    // "UTI"; none takes them away.
    void setLeitos(const std::optional<ParametrosLeitos>& leitos) override { _leitos = leitos; }

    // The date beside the time in each row's header (TableModel::setDataInicial).
    void setDataInicial(const std::optional<DataCivil>& dia0) override;

    TableModel* tableModel() const { return modelo; }
    QTableView* tableView() const { return visao; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void execucaoMostrada() override;

private:
    void ajustarCabecalhos();

    TableModel* modelo;
    QTableView* visao;
    QHeaderView* titulo;
    QHeaderView* indice;
    bool _ajustando = false;
    std::optional<ParametrosLeitos> _leitos;
};
