#pragma once

#include "serie.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <memory>

class QwtPlot;
class QwtPlotIntervalCurve;

// An interval of the axes at every x: from baixo[i] to alto[i] at x[i], read from shared series
// without a copy, with a label in the legend. An area fills the region between the two edges
// with a translucent colour; whiskers draw at every x a vertical stroke from edge to edge with
// a cap at each end as wide as setBigodes says (in units of x, so it follows the scale), and an
// interval of no height is then one cap.
class Faixa {
public:
    enum class Forma { Area, Bigodes };

    Faixa(QwtPlot* figura, Serie x, Serie baixo, Serie alto, const QColor& cor,
        const QString& rotulo, Forma forma = Forma::Area);
    ~Faixa();
    Faixa(const Faixa&) = delete;
    Faixa& operator=(const Faixa&) = delete;

    // Replaces the three series; the interval has as many points as the shortest.
    void setData(Serie x, Serie baixo, Serie alto);
    const Serie& x() const;
    const Serie& baixo() const;
    const Serie& alto() const;
    std::size_t tamanho() const;

    // The smallest rectangle holding every interval (empty without points).
    QRectF limites() const;

    Forma forma() const { return _forma; }
    // The fill of an area (with its transparency), the stroke of whiskers.
    QColor cor() const;
    QString rotulo() const;
    // Width of the whiskers' caps in units of x, and of their stroke in points.
    void setBigodes(double larguraCapa, double espessura);
    // Whiskers whose intervals have no height (a median): a horizontal stroke in the legend.
    void setMarca(bool marca);

    // Drawn over the lines of a lower order, under those of a higher one (see Linha).
    void setOrdem(double ordem);
    // A band drawn without an entry of its own in the legend.
    void setNaLegenda(bool naLegenda);

private:
    void setCorBigodes(const QColor& cor, double espessura);

    QwtPlot* _figura;
    std::unique_ptr<QwtPlotIntervalCurve> _curva;
    Forma _forma;
};
