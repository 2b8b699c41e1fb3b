/*
 * Converts between day counts and calendar dates, leaving leap years and month lengths to Boost.
 * Outside values enter through de(), directly or by way of lerIso(), which refuses what is not a
 * date instead of letting Boost throw. Once built, a date is only an integer, so moving it is an
 * addition and the calendar is consulted again just to get fields or text.
 */
#include "datacivil.h"

#include <algorithm>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <cmath>
#include <fmt/format.h>

namespace {

namespace gregorian = boost::gregorian;

const gregorian::date& epoca()
{
    static const gregorian::date data(1970, 1, 1);
    return data;
}

// Boost raises an exception when the result leaves its calendar, so `dias` must fall within it.
gregorian::date calendario(int dias)
{
    return epoca() + gregorian::days(dias);
}

// A run of decimal digits, none for any other character.
std::optional<int> digitos(std::string_view texto)
{
    // An empty text gives 0 and nothing guards against overflow; callers pass pieces of two or
    // four characters.
    int valor = 0;
    for (const char c : texto) {
        if (c < '0' || c > '9')
            return std::nullopt;
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

} // namespace

std::optional<DataCivil> DataCivil::de(int ano, int mes, int dia)
{
    // The ranges come before the casts, since a negative number would wrap around as unsigned
    // short, and the month must be valid before its last day is asked for.
    if (ano < anoMinimo || ano > anoMaximo || mes < 1 || mes > 12 || dia < 1)
        return std::nullopt;
    if (dia > gregorian::gregorian_calendar::end_of_month_day(
            static_cast<unsigned short>(ano), static_cast<unsigned short>(mes)))
        return std::nullopt;
    const gregorian::date data(static_cast<unsigned short>(ano), static_cast<unsigned short>(mes),
        static_cast<unsigned short>(dia));
    // Dates before the epoch are negative: 1969-12-31 is -1 and 1970-01-02 is 1.
    return DataCivil(static_cast<int>((data - epoca()).days()));
}

std::optional<DataCivil> DataCivil::lerIso(std::string_view texto)
{
    // The length is tested first, which makes the fixed positions below valid to index.
    if (texto.size() != 10 || texto[4] != '-' || texto[7] != '-')
        return std::nullopt;
    const auto ano = digitos(texto.substr(0, 4));
    const auto mes = digitos(texto.substr(5, 2));
    const auto dia = digitos(texto.substr(8, 2));
    if (!ano || !mes || !dia)
        return std::nullopt;
    return de(*ano, *mes, *dia);
}

int DataCivil::ano() const
{
    return calendario(_dias).year();
}

int DataCivil::mes() const
{
    return calendario(_dias).month();
}

int DataCivil::dia() const
{
    return calendario(_dias).day();
}

DataCivil DataCivil::doDia(double t) const
{
    // A run lasts at most 9999 days; a time far beyond (or not a number) stays inside the
    // calendar, which spans the years 1400 to 9999.
    constexpr double antes = -100'000.0, depois = 2'000'000.0;
    if (std::isnan(t))
        return *this;
    // Clamping precedes the cast because converting a double beyond the range of int is undefined;
    // infinities are caught too. Floor, unlike truncation, puts t = -0.5 on the day before.
    return mais(static_cast<int>(std::floor(std::clamp(t, antes, depois))));
}

std::string DataCivil::iso() const
{
    const auto ymd = calendario(_dias).year_month_day();
    return fmt::format("{:04d}-{:02d}-{:02d}", int(ymd.year), int(ymd.month), int(ymd.day));
}

std::string DataCivil::diaMesAno() const
{
    const auto ymd = calendario(_dias).year_month_day();
    return fmt::format("{:02d}/{:02d}/{:04d}", int(ymd.day), int(ymd.month), int(ymd.year));
}

std::string DataCivil::diaMes() const
{
    const auto ymd = calendario(_dias).year_month_day();
    return fmt::format("{:02d}/{:02d}", int(ymd.day), int(ymd.month));
}

const std::string& IsoPorDia::texto(double t)
{
    const DataCivil data = _dia0.doDia(t);
    // _ultima starts empty and so differs from any date, which makes the first call format. Times
    // 3.0 and 3.5 share one text; the returned reference changes content when another day is asked
    // for.
    if (data != _ultima) {
        _ultima = data;
        _texto = data.iso();
    }
    return _texto;
}

std::string sufixoData(const std::optional<DataCivil>& dia0, double t)
{
    return dia0 ? fmt::format(" ({})", textoDataDoDia(*dia0, t)) : std::string();
}

std::optional<std::string> motivoDataInvalida(std::string_view texto)
{
    if (DataCivil::lerIso(texto))
        return std::nullopt;
    // Reasons go from form to year to existence, so "2021-13-01" passes the first two and is told
    // as a date that does not exist.
    if (texto.size() != 10 || texto[4] != '-' || texto[7] != '-' || !digitos(texto.substr(0, 4))
        || !digitos(texto.substr(5, 2)) || !digitos(texto.substr(8, 2)))
        return fmt::format("\"{}\" não está na forma AAAA-MM-DD", texto);
    // Can be dereferenced without a test: the condition above returned if these digits were bad.
    const int ano = *digitos(texto.substr(0, 4));
    if (ano < DataCivil::anoMinimo || ano > DataCivil::anoMaximo)
        return fmt::format("o ano de \"{}\" deve estar entre {} e {}", texto, DataCivil::anoMinimo,
            DataCivil::anoMaximo);
    return fmt::format("a data \"{}\" não existe", texto);
}
