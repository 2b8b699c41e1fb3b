/*
 * Converts panel text to UTF-8 for the readers in leitura.h; each view lasts only for its call.
 */
#include "numeropainel.h"

#include "leitura.h"

#include <string>

std::optional<int> lerInteiro(const QString& texto)
{
    return lerInteiro(std::string_view(texto.toStdString()));
}

std::optional<double> lerDecimal(const QString& texto, int expoente10)
{
    return lerDecimal(std::string_view(texto.toStdString()), expoente10);
}
