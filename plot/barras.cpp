/*
 * Keeps the category names here and the bar heights in a plot item, as samples (i, height) that
 * the reading, bounds and hit-testing code all go back to.
 */
#include "barras.h"

#include "graficobarras.h"

#include <algorithm>
#include <cmath>
#include <qwt_plot.h>

Barras::Barras(QwtPlot* figura, const QStringList& categorias, const std::vector<double>& alturas,
    const QColor& cor)
    : _categorias(categorias)
{
    // Starts at zero, so categories without a height get a flat bar; surplus heights are ignored.
    QVector<double> valores(categorias.size(), 0.0);
    for (int i = 0; i < valores.size() && i < static_cast<int>(alturas.size()); ++i)
        valores[i] = alturas[i];
    _grafico = std::make_unique<GraficoBarras>(valores, cor);
    _grafico->setLayoutHint(largura);
    // The bars name themselves on the category axis, not in a legend.
    _grafico->setItemAttribute(QwtPlotItem::Legend, false);
    _grafico->attach(figura);
}

// Defined here because unique_ptr needs the complete GraficoBarras to delete it.
Barras::~Barras() = default;

double Barras::altura(int indice) const
{
    return _grafico->sample(indice).y();
}

void Barras::setAltura(int indice, double altura)
{
    // Rebuilds the whole series with one height replaced; an index out of range changes nothing.
    QVector<QPointF> amostras;
    amostras.reserve(quantidade());
    for (int i = 0; i < quantidade(); ++i)
        amostras.append(QPointF(i, i == indice ? altura : this->altura(i)));
    _grafico->setSamples(amostras);
}

QColor Barras::cor(int indice) const
{
    return _grafico->cor(indice);
}

void Barras::setCor(int indice, const QColor& cor)
{
    _grafico->setCor(indice, cor);
}

QRectF Barras::limites() const
{
    double baixo = 0.0, alto = 0.0;
    for (int i = 0; i < quantidade(); ++i) {
        baixo = std::min(baixo, altura(i));
        alto = std::max(alto, altura(i));
    }
    const double esquerda = -largura / 2;
    // Three bars span -0.4 to 2.4.
    const double direita = quantidade() - 1 + largura / 2;
    return QRectF(esquerda, baixo, direita - esquerda, alto - baixo);
}

int Barras::barraEm(double x, double y) const
{
    // Rounding picks the nearest bar: x = 1.3 hits bar 1, while 1.45 falls in the gap.
    const int indice = static_cast<int>(std::lround(x));
    if (indice < 0 || indice >= quantidade() || std::abs(x - indice) > largura / 2)
        return -1;
    const double h = altura(indice);
    // Negative bars hang below zero, hence the min and max.
    return y >= std::min(0.0, h) && y <= std::max(0.0, h) ? indice : -1;
}
