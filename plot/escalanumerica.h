#pragma once

#include <qwt_scale_draw.h>

// Tick labels written with "." as the decimal point and no thousands grouping, whatever the
// locale, like every other number the program writes.
class EscalaNumerica : public QwtScaleDraw {
public:
    QwtText label(double valor) const override;

    // The text of one tick value on a scale of the given span.
    static QString texto(double valor, double extensao);
};
