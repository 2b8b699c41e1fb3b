/*
 * Converts the pinned runs' palette to QColor once, on first use.
 */
#include "curvafixada.h"

#include "descricaofigura.h"

const std::array<QColor, 8>& paletaComparacao()
{
    static const std::array<QColor, 8> paleta = [] {
        std::array<QColor, 8> cores;
        // QColor(QRgb) ignores the alpha byte, so the colours are opaque.
        for (std::size_t i = 0; i < cores.size(); ++i)
            cores[i] = QColor(static_cast<QRgb>(paletaFixadas()[i]));
        return cores;
    }();
    return paleta;
}
