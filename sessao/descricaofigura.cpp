#include "descricaofigura.h"

const std::array<CorRgb, 8>& paletaFixadas()
{
    static const std::array<CorRgb, 8> paleta = {
        0xC47A00, // laranja (Okabe-Ito's orange, darkened)
        0x0082A0, // azul-petróleo
        0xCC79A7, // rosa (Okabe-Ito's reddish purple)
        0x000000, // preto
        0x80801A, // oliva (Tol's olive, darkened)
        0x882255, // vinho (Tol's wine)
        0x767676, // cinza
        0x8C510A, // marrom
    };
    return paleta;
}
