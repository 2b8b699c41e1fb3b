#pragma once

#include "serie.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <memory>

class QwtPlot;
class QwtPlotCurve;

// Points of the axes drawn as markers, without a line between them: a circle with a solid
// outline and a translucent fill, its diameter in points, and a label shown with the marker in the
// legend.
class Marcadores {
public:
    Marcadores(QwtPlot* figura, Serie x, Serie y, const QColor& cor, double diametro,
        const QString& rotulo);
    ~Marcadores();
    Marcadores(const Marcadores&) = delete;
    Marcadores& operator=(const Marcadores&) = delete;

    const Serie& x() const;
    const Serie& y() const;
    std::size_t tamanho() const;
    // The smallest rectangle holding every point (empty without points).
    QRectF limites() const;

    QString rotulo() const;
    // Markers of a higher order are drawn over lines and markers of a lower one.
    void setOrdem(double ordem);
    // Markers drawn without an entry of their own in the legend.
    void setNaLegenda(bool naLegenda);

private:
    QwtPlot* _figura;
    std::unique_ptr<QwtPlotCurve> _curva;
};
