#pragma once

#include <optional>
#include <string>
#include <string_view>

// A calendar date (Gregorian), held as days since 1970-01-01, so that day t of a run whose day
// 0 is a date falls on that date plus floor(t) days. The texts are the program's own, whatever
// the locale: "2020-04-19" (ISO 8601), "19/04/2020" and "19/04".
class DataCivil {
public:
    // The earliest and latest years a date of day 0 may have: a run of the longest time
    // ends well inside the calendar.
    static constexpr int anoMinimo = 1900;
    static constexpr int anoMaximo = 2200;

    DataCivil() = default;
    static DataCivil deDias(int dias) { return DataCivil(dias); }
    // None for a day that does not exist (2021-02-29) or a year outside anoMinimo..anoMaximo.
    static std::optional<DataCivil> de(int ano, int mes, int dia);
    // "AAAA-MM-DD" with its digits, as the runner and the scenario files take it.
    static std::optional<DataCivil> lerIso(std::string_view texto);

    int dias() const { return _dias; }
    int ano() const;
    int mes() const;
    int dia() const;

    DataCivil mais(int dias) const { return DataCivil(_dias + dias); }
    // The date of time t (days from this date as day 0): the day of floor(t).
    DataCivil doDia(double t) const;

    std::string iso() const; // 2020-04-19
    std::string diaMesAno() const; // 19/04/2020
    std::string diaMes() const; // 19/04

    friend bool operator==(DataCivil a, DataCivil b) { return a._dias == b._dias; }
    friend bool operator!=(DataCivil a, DataCivil b) { return a._dias != b._dias; }

private:
    explicit DataCivil(int dias)
        : _dias(dias)
    { }
    int _dias = 0;
};

// The date of time t of a run whose day 0 is `dia0`, as "19/04/2020".
inline std::string textoDataDoDia(DataCivil dia0, double t)
{
    return dia0.doDia(t).diaMesAno();
}
// The ISO texts of the dates of a run's sample times in order, each day's formatted once.
class IsoPorDia {
public:
    explicit IsoPorDia(DataCivil dia0)
        : _dia0(dia0)
    { }
    // The date of time t as "2020-04-19".
    const std::string& texto(double t);

private:
    DataCivil _dia0;
    std::optional<DataCivil> _ultima;
    std::string _texto;
};

// " (19/04/2020)" after a day number when the run has a date of day 0; "" without one.
std::string sufixoData(const std::optional<DataCivil>& dia0, double t);

// The Portuguese reason a text is not a date of day 0 ("AAAA-MM-DD"), for the caller to
// place; none for a good one.
std::optional<std::string> motivoDataInvalida(std::string_view texto);
