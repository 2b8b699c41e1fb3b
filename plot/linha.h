#pragma once

#include "serie.h"

#include <QColor>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <memory>

class QwtPlot;
class QwtPlotCurve;

// One line of the axes: the points (x[i], y[i]) drawn with a colour, a width in points, a pen
// style and a label. Its data can be replaced; the curve reads the shared series directly.
// A reduced line (x increasing) draws only the points that shape it on the pixels of the figure,
// for long series drawn many at once.
class Linha {
public:
    Linha(QwtPlot* figura, Serie x, Serie y, const QColor& cor, double largura,
        const QString& rotulo, bool reduzida = false);
    ~Linha();
    Linha(const Linha&) = delete;
    Linha& operator=(const Linha&) = delete;

    // Replaces both coordinates; the line has as many points as the shorter series.
    void setData(Serie x, Serie y);
    void setXData(Serie x);
    void setYData(Serie y);
    const Serie& x() const;
    const Serie& y() const;
    std::size_t tamanho() const;

    // The smallest rectangle holding every point (empty without points).
    QRectF limites() const;

    QColor cor() const;
    void setCor(const QColor& cor);
    double largura() const { return _largura; }
    void setLargura(double pontos);
    Qt::PenStyle estilo() const;
    void setEstilo(Qt::PenStyle estilo);
    QString rotulo() const;
    void setRotulo(const QString& rotulo);

    // A hidden line is not drawn, not named in the legend and not counted in the limits.
    bool visivel() const;
    void setVisivel(bool visivel);
    // Lines of a higher order are drawn over those of a lower one (equal orders: the later
    // line on top).
    void setOrdem(double ordem);
    // A line drawn without an entry of its own in the legend (one that another entry names).
    void setNaLegenda(bool naLegenda);
    // Distance in pixels of the figure on screen from `ponto` (in the plot area) to the
    // nearest point of the line; infinite for a hidden line or one without points.
    double distancia(const QPoint& ponto) const;

private:
    void atualizarCaneta(const QColor& cor, Qt::PenStyle estilo);

    QwtPlot* _figura;
    std::unique_ptr<QwtPlotCurve> _curva;
    double _largura;
};
