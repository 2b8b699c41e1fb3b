#pragma once

#include "parametrosleitos.h"
#include "simulacao.h"

#include <QColor>
#include <QString>
#include <array>
#include <optional>

// A pinned run as the plot pages draw it: its name in the legend, its colour, its own result
// series (shared, never changed by a later run) and whether it is shown.
struct CurvaFixada {
    QString nome;
    QColor cor;
    Resultados resultados;
    bool visivel = true;
    std::optional<ParametrosLeitos> leitos = std::nullopt; // the beds page's
};

// The colours of pinned runs (paletaFixadas) as the pages draw them, in the order they are
// handed out.
const std::array<QColor, 8>& paletaComparacao();
