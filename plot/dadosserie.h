#pragma once

#include "serie.h"

#include <QPointF>
#include <QRectF>
#include <qwt_series_data.h>

// Points of a curve read straight from two shared series, x and y; no copy is made.
class DadosSerie : public QwtSeriesData<QPointF> {
public:
    DadosSerie(Serie x, Serie y);

    size_t size() const override;
    QPointF sample(size_t i) const override;
    QRectF boundingRect() const override;

    const Serie& x() const { return _x; }
    const Serie& y() const { return _y; }

private:
    Serie _x;
    Serie _y;
    std::size_t _tamanho;
};
