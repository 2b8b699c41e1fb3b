/*
 * Edits the canvas's four margins with live effect: a change in any spin box runs aplicar(), which
 * sends all four values and redraws. The margins found at construction are kept in _iniciais, and
 * restaurar() sends them back through setMargens(). Closing the dialog keeps the margins last
 * applied.
 */
#include "dialogomargens.h"

#include "canvas.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

DialogoMargens::DialogoMargens(Canvas* canvas, QWidget* parent)
    : QDialog(parent)
    , _canvas(canvas)
    , _iniciais(canvas->margens())
{
    setWindowTitle(QStringLiteral("Margens do gráfico"));
    auto* formulario = new QFormLayout;
    auto campo = [&](const QString& rotulo, int valor) {
        auto* caixa = new QSpinBox(this);
        caixa->setRange(0, 400);
        caixa->setSuffix(QStringLiteral(" px"));
        caixa->setValue(valor);
        // Connected after setValue(), so filling the form does not run aplicar(). That matters
        // because aplicar() reads all four boxes, and the later ones do not exist yet.
        connect(caixa, qOverload<int>(&QSpinBox::valueChanged), this, &DialogoMargens::aplicar);
        formulario->addRow(rotulo, caixa);
        return caixa;
    };
    _esquerda = campo(QStringLiteral("Esquerda"), _iniciais.left());
    _superior = campo(QStringLiteral("Superior"), _iniciais.top());
    _direita = campo(QStringLiteral("Direita"), _iniciais.right());
    _inferior = campo(QStringLiteral("Inferior"), _iniciais.bottom());

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Reset | QDialogButtonBox::Close, this);
    botoes->button(QDialogButtonBox::Reset)->setText(QStringLiteral("Restaurar"));
    botoes->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fechar"));
    // Reset has neither an accept nor a reject role, so its click is connected directly; Close
    // arrives through rejected().
    connect(botoes->button(QDialogButtonBox::Reset), &QPushButton::clicked, this,
        &DialogoMargens::restaurar);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formulario);
    layout->addWidget(botoes);
}

void DialogoMargens::setMargens(const QMargins& margens)
{
    // Without the blockers each setValue() could apply a mix of old and new margins and redraw up
    // to four times. With them the new set is applied once, below, even when no value changed.
    const QSignalBlocker b1(_esquerda), b2(_superior), b3(_direita), b4(_inferior);
    _esquerda->setValue(margens.left());
    _superior->setValue(margens.top());
    _direita->setValue(margens.right());
    _inferior->setValue(margens.bottom());
    aplicar();
}

QMargins DialogoMargens::margens() const
{
    return { _esquerda->value(), _superior->value(), _direita->value(), _inferior->value() };
}

void DialogoMargens::restaurar()
{
    setMargens(_iniciais);
}

void DialogoMargens::aplicar()
{
    _canvas->setMargens(margens());
    _canvas->draw();
}
