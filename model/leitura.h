#pragma once

#include <optional>
#include <string>
#include <string_view>

// Numbers typed by the user, read the same way wherever they come from (the parameter
// panel, the command line): "." or "," is the decimal point whatever the locale, spaces
// around the number are ignored, and anything else does not parse.

// A run of decimal digits that fits in an int.
std::optional<int> lerInteiro(std::string_view texto);

// Decimal digits with at most one decimal point ("." or ",") and at least one digit, divided
// by 10^expoente10 (2 turns a percentage into a fraction) in one correctly rounded step, so
// "1.2" with expoente10 = 2 gives exactly the double nearest to 0.012.
std::optional<double> lerDecimal(std::string_view texto, int expoente10 = 0);

// The shortest decimal text that reads back as `valor`, without an exponent ("1.2",
// "0.00001"), so that lerDecimal takes it: how a number given as a double (a file, a batch
// line, a drawn range) becomes the text the panel would read.
std::string textoDecimalCurto(double valor);
