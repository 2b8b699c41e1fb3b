/*
 * Shows a name only at whole positions that have one; other ticks stay blank.
 */
#include "escalacategorias.h"

#include <cmath>

EscalaCategorias::EscalaCategorias(const QStringList& nomes)
    : _nomes(nomes)
{
    setTickLength(QwtScaleDiv::MinorTick, 0);
    setTickLength(QwtScaleDiv::MediumTick, 0);
}

QwtText EscalaCategorias::label(double valor) const
{
    // 1.9999999 rounds to 2 and gets the third name; 0.5 gets none.
    const double posicao = std::round(valor);
    if (std::abs(valor - posicao) > 1e-6 || posicao < 0 || posicao >= _nomes.size())
        return QwtText();
    return QwtText(_nomes.at(static_cast<int>(posicao)));
}
