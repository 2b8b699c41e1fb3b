#include "curvafixada.h"

const std::array<QColor, 8>& paletaComparacao()
{
    static const std::array<QColor, 8> paleta = {
        QColor(0xC4, 0x7A, 0x00), // laranja (Okabe-Ito's orange, darkened)
        QColor(0x00, 0x82, 0xA0), // azul-petróleo
        QColor(0xCC, 0x79, 0xA7), // rosa (Okabe-Ito's reddish purple)
        QColor(0x00, 0x00, 0x00), // preto
        QColor(0x80, 0x80, 0x1A), // oliva (Tol's olive, darkened)
        QColor(0x88, 0x22, 0x55), // vinho (Tol's wine)
        QColor(0x76, 0x76, 0x76), // cinza
        QColor(0x8C, 0x51, 0x0A), // marrom
    };
    return paleta;
}
