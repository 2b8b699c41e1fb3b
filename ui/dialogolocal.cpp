/*
 * Lets the user pick one row of a list and gives back its index in the list received. Typing runs
 * filtrar(), which hides the rows that don't match instead of removing them, and makes the first
 * visible one current. That change of row enables or disables the OK button through escolhido(),
 * the same method the caller asks after the dialog is accepted.
 */
#include "dialogolocal.h"

#include "serieobservada.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The item's place in the file's list, kept while rows are hidden.
constexpr int papelIndice = Qt::UserRole;
} // namespace

DialogoLocal::DialogoLocal(const QStringList& locais, const QString& arquivo, QWidget* parent)
    : QDialog(parent)
    , _busca(new QLineEdit(this))
    , _lista(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Escolher local"));
    auto* texto = new QLabel(QStringLiteral("O arquivo %1 tem dados de %2 locais. Escolha o local:")
                                 .arg(QFileInfo(arquivo).fileName())
                                 .arg(locais.size()),
        this);
    texto->setWordWrap(true);
    _busca->setObjectName(QStringLiteral("edBuscaLocal"));
    _busca->setPlaceholderText(QStringLiteral("Buscar pelo nome"));
    _busca->setClearButtonEnabled(true);
    _lista->setObjectName(QStringLiteral("lwLocais"));
    for (int i = 0; i < locais.size(); ++i) {
        auto* item = new QListWidgetItem(locais[i], _lista);
        item->setData(papelIndice, i);
    }
    // Set before currentRowChanged is connected, so the button's handler does not run for this
    // first choice.
    _lista->setCurrentRow(0);

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Carregar"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(_lista, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(_busca, &QLineEdit::textChanged, this, &DialogoLocal::filtrar);
    // With no row chosen the button is disabled, so a search that finds nothing cannot be accepted
    // with it.
    connect(_lista, &QListWidget::currentRowChanged, this, [botoes, this] {
        botoes->button(QDialogButtonBox::Ok)->setEnabled(escolhido().has_value());
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto);
    layout->addWidget(_busca);
    layout->addWidget(_lista);
    layout->addWidget(botoes);
    resize(420, 360);
    _busca->setFocus();
}

// Both texts pass through nomeComparavel(), so they are compared in the same form. If that form of
// the search is empty, it is found in every name and all rows show. When nothing matches,
// `primeiro` stays null and the list is left without a current row.
void DialogoLocal::filtrar(const QString& texto)
{
    const std::string procurado = nomeComparavel(texto.toStdString());
    QListWidgetItem* primeiro = nullptr;
    for (int i = 0; i < _lista->count(); ++i) {
        QListWidgetItem* item = _lista->item(i);
        const bool mostra
            = nomeComparavel(item->text().toStdString()).find(procurado) != std::string::npos;
        item->setHidden(!mostra);
        if (mostra && !primeiro)
            primeiro = item;
    }
    // The first place still shown is the one Enter loads.
    _lista->setCurrentItem(primeiro);
}

// A current row can still be hidden, and it does not count as a choice. The index comes from the
// item's data, not from what is visible: with rows 0 to 4 hidden, the first one shown still gives
// 5.
std::optional<int> DialogoLocal::escolhido() const
{
    const QListWidgetItem* item = _lista->currentItem();
    if (!item || item->isHidden())
        return std::nullopt;
    return item->data(papelIndice).toInt();
}
