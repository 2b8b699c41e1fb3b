#pragma once

#include <QStringList>
#include <qwt_scale_draw.h>

// Category axis of a bar chart: the bar at position k is labelled with the k-th name.
class EscalaCategorias : public QwtScaleDraw {
public:
    explicit EscalaCategorias(const QStringList& nomes);

    QwtText label(double valor) const override;

private:
    QStringList _nomes;
};
