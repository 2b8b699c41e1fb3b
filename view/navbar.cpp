/*
 * Translates the tool tips of the inherited navigation bar and pairs the bar with its coordinates
 * readout in one row widget.
 */
#include "navbar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>

NavBar::NavBar(Canvas* canvas, QWidget* parent)
    : BarraNavegacao(canvas, parent)
{ }

void NavBar::updateHelp()
{
    // The keys must equal the actions' texts exactly; an action whose text is not listed keeps the
    // tip it had.
    static const QHash<QString, QString> dicas = {
        { QStringLiteral("Home"), QStringLiteral("Reiniciar a vista") },
        { QStringLiteral("Back"), QStringLiteral("Voltar para a vista anterior") },
        { QStringLiteral("Forward"), QStringLiteral("Avançar para a próxima vista") },
        { QStringLiteral("Pan"),
            QStringLiteral("Botão esquerdo move eixos, botão direito faz zoom") },
        { QStringLiteral("Zoom"), QStringLiteral("Zoom da área retangular") },
        { QStringLiteral("Subplots"), QStringLiteral("Definir dimensões do gráfico") },
        { QStringLiteral("Customize"), QStringLiteral("Personalizar o gráfico") },
        { QStringLiteral("Save"), QStringLiteral("Salvar a figura em arquivo") },
    };
    for (QAction* acao : findChildren<QAction*>()) {
        const auto dica = dicas.constFind(acao->text());
        if (dica != dicas.constEnd())
            acao->setToolTip(*dica);
    }
}

QWidget* NavBar::linhaComLeitura()
{
    // The parent is read before the bar moves, because the layout makes `linha` the new parent of
    // both bar and readout. A second call would therefore put its row inside the first.
    auto* linha = new QWidget(parentWidget());
    auto* layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(this);
    // The stretch of 1 gives the readout the width the bar leaves over.
    layout->addWidget(leitura(), 1);
    leitura()->show();
    return linha;
}
