/*
 * Turns commas into points as they enter a field, whether typed or pasted. A typed comma is
 * swallowed and a point key sent in its place, for line edits and spin boxes alike. For line
 * edits, the paste shortcut and the context menu's paste action both end in colar().
 */
#include "virgulacomoponto.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>

namespace {
// Pasted text gets the same treatment as typed text: its commas become points.
void colar(QLineEdit* campo)
{
    // Read-only stops the user's edits but not insert(), so it is tested here.
    if (campo->isReadOnly())
        return;
    // insert() replaces the selection, as an ordinary paste does; "1,5" goes in as "1.5".
    campo->insert(QGuiApplication::clipboard()->text().replace(QLatin1Char(','), QLatin1Char('.')));
}

// The field's own menu, whose "Colar" pastes as colar() does.
void mostrarMenu(QLineEdit* campo, const QPoint& onde)
{
    QMenu* menu = campo->createStandardContextMenu();
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString atalho = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    // The paste action is known by its object name or, failing that, by the shortcut written after
    // the tab in its text.
    for (QAction* acao : menu->actions())
        if (acao->objectName() == QLatin1String("edit-paste")
            || (!atalho.isEmpty() && acao->text().endsWith(QLatin1Char('\t') + atalho))) {
            // With its own connection left in place, the action would also paste the text with its
            // commas.
            QObject::disconnect(acao, &QAction::triggered, nullptr, nullptr);
            QObject::connect(acao, &QAction::triggered, campo, [campo] { colar(campo); });
        }
    menu->popup(onde);
}
} // namespace

bool VirgulaComoPonto::eventFilter(QObject* alvo, QEvent* evento)
{
    auto* campo = qobject_cast<QLineEdit*>(alvo);
    if ((campo || qobject_cast<QAbstractSpinBox*>(alvo)) && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<const QKeyEvent*>(evento);
        if (tecla->text() == QLatin1String(",")) {
            // The new event passes through this filter again, but its text is "." and so it goes
            // on to the field without a loop.
            QKeyEvent ponto(QEvent::KeyPress, Qt::Key_Period, tecla->modifiers(),
                QStringLiteral("."), tecla->isAutoRepeat(), static_cast<ushort>(tecla->count()));
            QCoreApplication::sendEvent(alvo, &ponto);
            return true;
        }
        if (campo && tecla->matches(QKeySequence::Paste)) {
            colar(campo);
            return true;
        }
    }
    if (campo && evento->type() == QEvent::ContextMenu) {
        mostrarMenu(campo, static_cast<const QContextMenuEvent*>(evento)->globalPos());
        return true;
    }
    return QObject::eventFilter(alvo, evento);
}
