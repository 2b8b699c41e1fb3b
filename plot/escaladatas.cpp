/*
 * Turns tick positions in days into date texts, snapping each to a whole day before flooring it
 * and comparing its year with that of the tick before.
 */
#include "escaladatas.h"

#include <QLocale>
#include <cmath>
#include <optional>
#include <qwt_scale_div.h>

namespace {
// Tick values are sums of steps and may miss a whole day by a rounding error.
double diaInteiro(double valor, double extensao)
{
    // With a span of 100 the tolerance is 1e-7: 2.99999999 becomes 3 instead of being floored to
    // day 2, while 2.5 stays.
    const double perto = std::round(valor);
    return std::abs(valor - perto) <= 1e-9 * std::max(1.0, std::abs(extensao)) ? perto : valor;
}
} // namespace

QDate EscalaDatas::data(double t) const
{
    // Infinity and NaN have no integer value to cast, so they give a null date.
    if (!std::isfinite(t))
        return {};
    return _dia0.addDays(static_cast<qint64>(std::floor(t)));
}

QString EscalaDatas::textoData(double t) const
{
    return QLocale::c().toString(data(t), QStringLiteral("dd/MM/yyyy"));
}

QString EscalaDatas::texto(double valor, const QList<double>& marcas, double extensao) const
{
    const double dia = diaInteiro(valor, extensao);
    const QDate esta = data(dia);
    // The nearest smaller tick is searched for, so `marcas` needs no order.
    std::optional<double> anterior;
    for (const double marca : marcas) {
        const double outro = diaInteiro(marca, extensao);
        if (outro < dia && (!anterior || outro > *anterior))
            anterior = outro;
    }
    const bool comAno = !anterior || data(*anterior).year() != esta.year();
    return QLocale::c().toString(
        esta, comAno ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM"));
}

QwtText EscalaDatas::label(double valor) const
{
    return QwtText(texto(valor, scaleDiv().ticks(QwtScaleDiv::MajorTick), scaleDiv().range()));
}
