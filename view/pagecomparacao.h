#pragma once

#include "resumo.h"

#include <QWidget>
#include <vector>

class ModeloComparacao;
class QSortFilterProxyModel;
class QTableView;

// The comparison page: the summary table of the current run and the pinned ones, sortable by
// any column (by the numbers, not their texts).
class PageComparacao : public QWidget {
    Q_OBJECT

public:
    explicit PageComparacao(QWidget* parent = nullptr);

    void setLinhas(std::vector<LinhaResumo> linhas);
    // The rows in the order shown now.
    std::vector<LinhaResumo> linhasMostradas() const;

    ModeloComparacao* modelo() const { return _modelo; }
    QTableView* tableView() const { return _visao; }

private:
    ModeloComparacao* _modelo;
    QSortFilterProxyModel* _ordem;
    QTableView* _visao;
};
