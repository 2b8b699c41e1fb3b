#pragma once

#include "simulacao.h"

#include <QColor>
#include <QString>
#include <array>

// A pinned run as the plot pages draw it: its name in the legend, its colour, its own result
// series (shared, never changed by a later run) and whether it is shown.
struct CurvaFixada {
    QString nome;
    QColor cor;
    Resultados resultados;
    bool visivel = true;
};

// The colours of pinned runs, in the order they are handed out. Each can be told apart with
// the common colour-vision deficiencies (after Okabe and Ito, and Tol), keeps a contrast of at
// least 3:1 on the white figure, and stays away from the pages' own red, blue and green.
const std::array<QColor, 8>& paletaComparacao();
