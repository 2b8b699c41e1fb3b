#include "leitura.h"

#include <charconv>
#include <limits>

namespace {

std::string_view semEspacos(std::string_view texto)
{
    const auto espaco = [](char c) { return c == ' ' || c == '\t'; };
    while (!texto.empty() && espaco(texto.front()))
        texto.remove_prefix(1);
    while (!texto.empty() && espaco(texto.back()))
        texto.remove_suffix(1);
    return texto;
}

bool digito(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<int> lerInteiro(std::string_view texto)
{
    texto = semEspacos(texto);
    if (texto.empty())
        return std::nullopt;
    for (char c : texto)
        if (!digito(c))
            return std::nullopt;
    int valor = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (erro != std::errc() || fim != texto.data() + texto.size())
        return std::nullopt;
    return valor;
}

std::optional<double> lerDecimal(std::string_view texto)
{
    texto = semEspacos(texto);
    int pontos = 0;
    int digitos = 0;
    for (char c : texto) {
        if (c == '.')
            ++pontos;
        else if (digito(c))
            ++digitos;
        else
            return std::nullopt;
    }
    if (digitos == 0 || pontos > 1)
        return std::nullopt;
    double valor = 0.0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (erro != std::errc() || fim != texto.data() + texto.size())
        return std::nullopt;
    return valor;
}
