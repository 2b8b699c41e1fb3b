#pragma once

#include <QColor>
#include <QRectF>
#include <QStringList>
#include <memory>
#include <vector>

class QwtPlot;
class GraficoBarras;

// Bars over named categories, one per name at the positions 0, 1, 2, ...; heights and fill
// colours change in place.
class Barras {
public:
    Barras(QwtPlot* figura, const QStringList& categorias, const std::vector<double>& alturas,
        const QColor& cor);
    ~Barras();
    Barras(const Barras&) = delete;
    Barras& operator=(const Barras&) = delete;

    int quantidade() const { return _categorias.size(); }
    const QStringList& categorias() const { return _categorias; }

    double altura(int indice) const;
    void setAltura(int indice, double altura);
    QColor cor(int indice) const;
    void setCor(int indice, const QColor& cor);

    // From the left edge of the first bar to the right edge of the last, from 0 (or the
    // lowest negative height) to the highest bar.
    QRectF limites() const;
    static constexpr double largura = 0.8;

    // The bar whose rectangle holds the point (x, y) of data, or -1.
    int barraEm(double x, double y) const;

private:
    QStringList _categorias;
    std::unique_ptr<GraficoBarras> _grafico;
};
