#pragma once

#include "barranavegacao.h"

// The navigation bar under every figure page: the plotting component's tool bar with
// Portuguese tool tips.
class NavBar : public BarraNavegacao {
    Q_OBJECT

public:
    NavBar(Canvas* canvas, QWidget* parent);

    // Gives the eight navigation actions their Portuguese tool tips, found by their texts.
    void updateHelp();

    // A row made of this bar and its coordinates readout at its right, in the bar's parent,
    // for the page to lay out where the bar goes.
    QWidget* linhaComLeitura();
};
