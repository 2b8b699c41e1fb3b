#pragma once

#include <QColor>
#include <QVector>
#include <qwt_plot_barchart.h>

// Bars at the positions 0, 1, 2, ... each with its own fill colour.
class GraficoBarras : public QwtPlotBarChart {
public:
    explicit GraficoBarras(const QVector<double>& alturas, const QColor& cor);

    void setCor(int indice, const QColor& cor);
    QColor cor(int indice) const { return _cores.at(indice); }

protected:
    QwtColumnSymbol* specialSymbol(int indice, const QPointF& amostra) const override;

private:
    QVector<QColor> _cores;
};
