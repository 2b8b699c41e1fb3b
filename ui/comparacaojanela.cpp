// The main window's pinned runs: "Fixar para comparação", the Cenários dock (rename, hide,
// remove, double click to the panel) and the Comparação tab.
#include "pagecomparacao.h"
#include "paginasjanela.h"
#include "wndprincipal.h"

#include <QDockWidget>
#include <QKeyEvent>
#include <algorithm>
#include <functional>

namespace {

// Delete on a list (not while one of its names is being edited) removes the selected row.
class TeclaDeRemover : public QObject {
public:
    TeclaDeRemover(QObject* parent, std::function<void()> remover)
        : QObject(parent)
        , _remover(std::move(remover))
    { }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        // The editor of a name is a widget of its own, so the keys typed in it go there and not to
        // the list this filter watches.
        if (evento->type() == QEvent::KeyPress
            && static_cast<const QKeyEvent*>(evento)->matches(QKeySequence::Delete)) {
            _remover();
            return true;
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    std::function<void()> _remover;
};

} // namespace

void WndPrincipal::conectarComparacao()
{
    connect(_ui.actionFixar, &QAction::triggered, this, &WndPrincipal::fixarAtual);
    // The button goes through the action, which ignores a trigger while it is disabled.
    connect(_ui.btFixar, &QPushButton::clicked, _ui.actionFixar, &QAction::trigger);
    // With no row selected currentRow() is -1, which removerFixada ignores.
    const auto removerSelecionada = [this] { removerFixada(_ui.lwCenarios->currentRow()); };
    connect(_ui.btRemoverCenario, &QPushButton::clicked, this, removerSelecionada);
    _ui.lwCenarios->installEventFilter(new TeclaDeRemover(_ui.lwCenarios, removerSelecionada));
    connect(_ui.lwCenarios, &QListWidget::itemChanged, this, &WndPrincipal::fixadaEditada);
    connect(_ui.lwCenarios, &QListWidget::itemDoubleClicked, this, &WndPrincipal::fixadaEscolhida);
}

bool WndPrincipal::comparacaoAtual() const
{
    // Without the null check, an empty tab widget, whose current widget is null, would count as
    // showing the comparison.
    return _comparacao && _ui.tabVisualizacao->currentWidget() == _comparacao;
}

void WndPrincipal::fixar(const std::string& nome, ExecucaoEstudo execucao)
{
    // A refused pin changes nothing, so the removed runs can still be brought back.
    if (!_estudo.fixar(nome, std::move(execucao)))
        return;
    esquecerRemovidas();
    _ui.dkCenarios->show();
    mostrarComparacao();
}

void WndPrincipal::fixarAtual()
{
    if (!_estudo.fixarAtual())
        return;
    esquecerRemovidas();
    _ui.dkCenarios->show();
    mostrarComparacao();
}

void WndPrincipal::removerFixada(int indice)
{
    if (indice < 0 || indice >= static_cast<int>(_estudo.fixadas().size()))
        return;
    const auto i = static_cast<std::size_t>(indice);
    // Copied before the removal, with the index it had then. Undo takes the last entry first, so
    // each index fits the list again: removing A and then B from A, B, C stores (0, A) and (0, B);
    // B returns to 0, then A to 0.
    _removidas.emplace_back(i, _estudo.fixadas()[i]);
    _estudo.removerFixada(i);
    mostrarComparacao();
    atualizarDesfazer();
}

void WndPrincipal::fixadaEditada(QListWidgetItem* item)
{
    // Filling the list also emits itemChanged, for the flags and check state of each new row;
    // without this flag those signals would be taken for edits by the user.
    if (_mostrandoFixadas)
        return;
    const int indice = _ui.lwCenarios->row(item);
    if (indice < 0 || indice >= static_cast<int>(_estudo.fixadas().size()))
        return;
    const auto i = static_cast<std::size_t>(indice);
    // The item is read in full before mostrarComparacao, whose clear() deletes it.
    _estudo.mostrarFixada(i, item->checkState() == Qt::Checked);
    _estudo.renomearFixada(i, item->text().simplified().toStdString());
    mostrarComparacao();
}

void WndPrincipal::fixadaEscolhida(QListWidgetItem* item)
{
    const int indice = _ui.lwCenarios->row(item);
    if (indice >= 0 && indice < static_cast<int>(_estudo.fixadas().size()))
        definirParametros(_estudo.fixadas()[static_cast<std::size_t>(indice)].execucao.parametros);
}

void WndPrincipal::atualizarAcaoFixar()
{
    QString dica = QStringLiteral("Fixa a simulação atual para compará-la com as próximas");
    bool pode = true;
    // The lack of a current run is tested first, so its hint wins when the pinned runs are also at
    // their maximum.
    if (!_estudo.execucao()) {
        pode = false;
        dica = QStringLiteral("Execute uma simulação antes de fixá-la para comparação");
    } else if (!_estudo.podeFixar()) {
        pode = false;
        dica = QStringLiteral("Já há %1 simulações fixadas, o máximo; remova uma no painel "
                              "Cenários para fixar outra")
                   .arg(Estudo::maximoFixadas);
    }
    _ui.actionFixar->setEnabled(pode);
    _ui.actionFixar->setToolTip(dica);
    _ui.btFixar->setEnabled(pode);
    _ui.btFixar->setToolTip(dica);
}

// Rebuilds the dock from the study rather than patching it, then creates, fills or deletes the
// comparison tab. With `fixadasMudaram` false the pages are not given the pinned runs again.
void WndPrincipal::mostrarComparacao(bool fixadasMudaram)
{
    // The dock, row for row in the order of the pinned runs.
    _mostrandoFixadas = true;
    QListWidget* lista = _ui.lwCenarios;
    // Read before clear(), which loses the current row. The clamp below then keeps it in range:
    // row 2 of three, once removed, becomes row 1 of two, and -1 becomes 0.
    const int selecionada = lista->currentRow();
    lista->clear();
    for (const ExecucaoFixada& f : _estudo.fixadas()) {
        QPixmap amostra(16, 16);
        amostra.fill(QColor(QRgb(f.cor)));
        auto* item = new QListWidgetItem(QIcon(amostra), QString::fromStdString(f.nome), lista);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
            | Qt::ItemIsUserCheckable);
        item->setCheckState(f.visivel ? Qt::Checked : Qt::Unchecked);
    }
    if (!_estudo.fixadas().empty())
        lista->setCurrentRow(std::clamp(selecionada, 0, lista->count() - 1));
    _mostrandoFixadas = false;

    if (fixadasMudaram)
        _paginas->mostrarFixadas(_estudo);

    if (_estudo.fixadas().empty()) {
        if (_comparacao) {
            // removeTab only takes the page out of the tab widget, so it is deleted here; the null
            // pointer makes the next pin create a new one.
            _ui.tabVisualizacao->removeTab(_ui.tabVisualizacao->indexOf(_comparacao));
            delete _comparacao;
            _comparacao = nullptr;
        }
    } else {
        if (!_comparacao) {
            _comparacao = new PageComparacao;
            _ui.tabVisualizacao->addTab(_comparacao, QStringLiteral("Comparação"));
        }
        _comparacao->setLinhas(_estudo.linhasComparacao());
    }
    atualizarAcaoFixar();
}
