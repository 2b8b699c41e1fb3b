#pragma once

#include <QString>
#include <optional>

// Numbers as the parameter panel holds them: ASCII digits, "." as the decimal point whatever the
// locale, spaces around the number ignored.

// A run of decimal digits that fits an int.
std::optional<int> lerInteiro(const QString& texto);

// Digits with at most one "." and at least one digit, divided by 10^expoente10 (2 turns a
// percentage into a fraction); the result is the double nearest to the exact quotient.
std::optional<double> lerDecimal(const QString& texto, int expoente10 = 0);
