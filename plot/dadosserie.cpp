/*
 * Serves a curve's points to Qwt by pairing the values of two series at the same index.
 */
#include "dadosserie.h"

#include <algorithm>
#include <cmath>

// The shorter series sets the number of points: 5 x values with 3 y values give 3. The lengths are
// read from the members because the parameters have been moved from.
DadosSerie::DadosSerie(Serie x, Serie y)
    : _x(std::move(x))
    , _y(std::move(y))
    , _tamanho(std::min(_x.tamanho, _y.tamanho))
{
    // The bounding rectangle is asked often while drawing and scaling: compute it once.
    if (_tamanho == 0) {
        // The negative size means no points; a single point gives a size of zero.
        d_boundingRect = QRectF(0.0, 0.0, -1.0, -1.0);
        return;
    }
    double x0 = _x[0], x1 = _x[0], y0 = _y[0], y1 = _y[0];
    for (std::size_t i = 1; i < _tamanho; ++i) {
        const double xi = _x[i];
        const double yi = _y[i];
        x0 = std::min(x0, xi);
        x1 = std::max(x1, xi);
        y0 = std::min(y0, yi);
        y1 = std::max(y1, yi);
    }
    d_boundingRect = QRectF(x0, y0, x1 - x0, y1 - y0);
}

size_t DadosSerie::size() const
{
    return _tamanho;
}

QPointF DadosSerie::sample(size_t i) const
{
    return { _x[i], _y[i] };
}

QRectF DadosSerie::boundingRect() const
{
    return d_boundingRect;
}
