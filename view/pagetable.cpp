#include "pagetable.h"

#include "tablemodel.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

PageTable::PageTable(QWidget* parent)
    : PaginaResultados(parent)
{
    modelo = new TableModel(nullptr, nullptr, nullptr, nullptr, this);
    visao = new QTableView;
    visao->setModel(modelo);

    titulo = visao->horizontalHeader();
    indice = visao->verticalHeader();
    titulo->setSectionResizeMode(QHeaderView::Fixed);
    indice->setSectionResizeMode(QHeaderView::Fixed);
    // The blank last column takes what room is left and no more. Qt never shrinks a stretched
    // last section below the size it had when stretching was turned on, so that size must be
    // the smallest one, or the column pushes a horizontal scroll bar in.
    titulo->setDefaultSectionSize(titulo->minimumSectionSize());
    titulo->setStretchLastSection(true);

    auto* layout = new QVBoxLayout;
    layout->addWidget(visao);
    setLayout(layout);

    for (QWidget* w : { static_cast<QWidget*>(visao), static_cast<QWidget*>(titulo),
             static_cast<QWidget*>(indice) })
        w->installEventFilter(this);
    ajustarCabecalhos();
}

void PageTable::execucaoMostrada()
{
    const Resultados& r = resultados();
    modelo->updateData(r.result, r.periodo, r.casos, r.circulacao);
    modelo->setOcupacao(
        _leitos && r.amostras() > 0 ? calcularOcupacao(r, *_leitos) : OcupacaoLeitos {});
    ajustarCabecalhos();
}

void PageTable::setObservados(const std::vector<std::pair<int, double>>& pontos)
{
    modelo->setObservados(pontos);
    ajustarCabecalhos();
}

void PageTable::setDataInicial(const std::optional<DataCivil>& dia0)
{
    // Every run shown passes the date again: the same one leaves the headers as they are.
    if (dia0 == modelo->dataInicial())
        return;
    modelo->setDataInicial(dia0);
    ajustarCabecalhos();
}

void PageTable::setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas)
{
    modelo->setFaixas(faixas);
    ajustarCabecalhos();
}

bool PageTable::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (!_ajustando && (tipo == QEvent::FontChange || tipo == QEvent::StyleChange))
        ajustarCabecalhos();
    return QWidget::eventFilter(objeto, evento);
}

void PageTable::ajustarCabecalhos()
{
    _ajustando = true;
    // The style sheet of the application takes effect on polishing.
    visao->ensurePolished();

    // The option the view gives its delegate when it measures a cell.
    QStyleOptionViewItem opcao;
    opcao.initFrom(visao);
    opcao.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    opcao.font = visao->font();
    const int icone = visao->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, visao);
    opcao.decorationSize = visao->iconSize().isValid() ? visao->iconSize() : QSize(icone, icone);
    opcao.decorationPosition = QStyleOptionViewItem::Left;
    opcao.decorationAlignment = Qt::AlignCenter;
    opcao.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    opcao.textElideMode = visao->textElideMode();
    opcao.showDecorationSelected = true;
    if (visao->wordWrap())
        opcao.features = QStyleOptionViewItem::WrapText;
    opcao.locale = visao->locale();
    opcao.widget = visao;
    const int grade = visao->showGrid() ? 1 : 0;

    const int linhas = modelo->rowCount();
    for (int coluna = 0; coluna < modelo->columnCount() - 1; ++coluna) {
        int largura = titulo->sectionSizeHint(coluna);
        // Blank cells (NaN) are left out of the search.
        int menor = -1, maior = -1;
        for (int linha = 0; linha < linhas; ++linha) {
            const double v = modelo->valor(linha, coluna);
            if (std::isnan(v))
                continue;
            if (menor < 0 || v < modelo->valor(menor, coluna))
                menor = linha;
            if (maior < 0 || v > modelo->valor(maior, coluna))
                maior = linha;
        }
        if (menor >= 0) {
            for (const int linha : { menor, maior }) {
                const QModelIndex celula = modelo->index(linha, coluna);
                largura = std::max(
                    largura, visao->itemDelegate(celula)->sizeHint(opcao, celula).width() + grade);
            }
        }
        titulo->resizeSection(coluna, largura);
    }

    if (linhas > 0) {
        // QTableView hides the public sizeHintForRow of its base; the call goes to its own.
        const QAbstractItemView* vista = visao;
        indice->setDefaultSectionSize(
            std::max(vista->sizeHintForRow(0), indice->sectionSizeHint(0)));
    }
    _ajustando = false;
}
