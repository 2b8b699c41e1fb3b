// The main window's "Editar › Desfazer": a pinned run removed from the Cenários dock comes back
// at its place, as it was, until the next pin or run.
#include "wndprincipal.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

namespace {

// Whether the user types in `campo`, whose own Ctrl+Z undoes the typing.
bool campoDeTexto(const QWidget* campo)
{
    if (qobject_cast<const QLineEdit*>(campo) || qobject_cast<const QAbstractSpinBox*>(campo))
        return true;
    if (const auto* texto = qobject_cast<const QTextEdit*>(campo))
        return !texto->isReadOnly();
    if (const auto* texto = qobject_cast<const QPlainTextEdit*>(campo))
        return !texto->isReadOnly();
    return false;
}

// The action's shortcut does nothing while a text field has the focus; the menu still works.
class AtalhoForaDosCampos : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::Shortcut && campoDeTexto(QApplication::focusWidget()))
            return true;
        return QObject::eventFilter(alvo, evento);
    }
};

} // namespace

void WndPrincipal::conectarDesfazer()
{
    _ui.actionDesfazer->setShortcutContext(Qt::WindowShortcut);
    _ui.actionDesfazer->installEventFilter(new AtalhoForaDosCampos(_ui.actionDesfazer));
    connect(_ui.actionDesfazer, &QAction::triggered, this, &WndPrincipal::desfazerRemocao);
    atualizarDesfazer();
}

void WndPrincipal::desfazerRemocao()
{
    if (_removidas.empty())
        return;
    auto [indice, fixada] = std::move(_removidas.back());
    _removidas.pop_back();
    if (_estudo.inserirFixada(indice, std::move(fixada))) {
        _ui.dkCenarios->show();
        mostrarComparacao();
        _ui.lwCenarios->setCurrentRow(
            static_cast<int>(std::min(indice, _estudo.fixadas().size() - 1)));
    }
    atualizarDesfazer();
}

void WndPrincipal::esquecerRemovidas()
{
    _removidas.clear();
    atualizarDesfazer();
}

void WndPrincipal::atualizarDesfazer()
{
    _ui.actionDesfazer->setEnabled(!_removidas.empty());
    _ui.actionDesfazer->setToolTip(_removidas.empty()
            ? QStringLiteral("Traz de volta a simulação fixada removida por último")
            : QStringLiteral("Traz de volta \"%1\" ao painel Cenários")
                  .arg(QString::fromStdString(_removidas.back().second.nome)));
}
