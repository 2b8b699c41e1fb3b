#include "escalanumerica.h"

#include <cmath>
#include <fmt/format.h>

QString EscalaNumerica::texto(double valor, double extensao)
{
    // Tick values are sums of steps and may miss zero by a rounding error.
    if (std::abs(valor) <= 1e-10 * std::abs(extensao))
        valor = 0.0;
    return QString::fromStdString(fmt::format("{:.10g}", valor));
}

QwtText EscalaNumerica::label(double valor) const
{
    return QwtText(texto(valor, scaleDiv().range()));
}
