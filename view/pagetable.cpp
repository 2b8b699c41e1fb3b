#include "pagetable.h"

#include "tablemodel.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

PageTable::PageTable(Simulacao& simulacao)
    : QWidget(nullptr)
    , _simulacao(simulacao)
{
    const Resultados resultados = _simulacao.resultados();
    _periodo = resultados.periodo;
    _result = resultados.result;
    _casos = resultados.casos;
    _circulacao = resultados.circulacao;

    modelo = new TableModel(_result, _periodo, _casos, _circulacao, this);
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

void PageTable::updateData()
{
    const Resultados resultados = _simulacao.resultados();
    _periodo = resultados.periodo;
    _result = resultados.result;
    _casos = resultados.casos;
    _circulacao = resultados.circulacao;
    modelo->updateData(_result, _periodo, _casos, _circulacao);
    ajustarCabecalhos();
}

void PageTable::setFaixas(const std::shared_ptr<const ResultadoIncerteza>& faixas)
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
        if (linhas > 0) {
            int menor = 0, maior = 0;
            for (int linha = 1; linha < linhas; ++linha) {
                const double v = modelo->valor(linha, coluna);
                if (v < modelo->valor(menor, coluna))
                    menor = linha;
                if (v > modelo->valor(maior, coluna))
                    maior = linha;
            }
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
