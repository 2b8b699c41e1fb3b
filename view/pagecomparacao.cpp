/*
 * Shows run summaries in a sortable table. Rows go into the model, a proxy orders them by the
 * model's sort role, and the view shows the proxy, so sorting never reorders the stored rows.
 */
#include "pagecomparacao.h"

#include "modelocomparacao.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

PageComparacao::PageComparacao(QWidget* parent)
    : QWidget(parent)
    , _modelo(new ModeloComparacao(this))
    , _ordem(new QSortFilterProxyModel(this))
    , _visao(new QTableView(this))
{
    _ordem->setSourceModel(_modelo);
    _ordem->setSortRole(ModeloComparacao::papelOrdem);
    _ordem->setSortCaseSensitivity(Qt::CaseInsensitive);
    _ordem->setSortLocaleAware(true);
    _visao->setModel(_ordem);
    // Enabling sorting sorts at once by the header's current indicator, so the indicator is
    // cleared and the proxy unsorted after this call, not before.
    _visao->setSortingEnabled(true);
    // Unsorted until the user clicks a header: the current run first, then the pinned ones.
    _visao->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Column -1 puts the proxy back in the source model's order.
    _ordem->sort(-1);
    _visao->setSelectionBehavior(QAbstractItemView::SelectRows);
    _visao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _visao->verticalHeader()->hide();
    _visao->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    _visao->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_visao);
}

void PageComparacao::setLinhas(std::vector<LinhaResumo> linhas)
{
    _modelo->setLinhas(std::move(linhas));
}

std::vector<LinhaResumo> PageComparacao::linhasMostradas() const
{
    std::vector<LinhaResumo> linhas;
    // A row on screen is a proxy row and must be mapped back: with names C, A, B sorted ascending,
    // shown row 0 is source row 1.
    for (int i = 0; i < _ordem->rowCount(); ++i)
        linhas.push_back(_modelo->linhas()[static_cast<std::size_t>(
            _ordem->mapToSource(_ordem->index(i, 0)).row())]);
    return linhas;
}
