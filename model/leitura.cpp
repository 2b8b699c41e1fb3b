/*
 * Converts between typed text and numbers without consulting the locale. Both readers trim blanks,
 * check the characters themselves and only then call std::from_chars, so a refused text gives an
 * empty optional rather than an exception. The writer goes the other way and spells an exponent
 * out as zeros, because the decimal reader takes only digits and one point.
 */
#include "leitura.h"

#include <charconv>
#include <fmt/format.h>
#include <string>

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
    // std::from_chars would take a leading minus, so the digits are checked first: "-5" and "1.0"
    // have no value here.
    for (char c : texto)
        if (!digito(c))
            return std::nullopt;
    int valor = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    // Digits alone can still overflow: "3000000000" does not fit in a 32-bit int and gives no
    // value.
    if (erro != std::errc() || fim != texto.data() + texto.size())
        return std::nullopt;
    return valor;
}

std::optional<double> lerDecimal(std::string_view texto, int expoente10)
{
    texto = semEspacos(texto);
    // The digits without the point, and how many of them follow it. A comma is the decimal
    // point as a Brazilian user writes it.
    std::string digitos;
    // For "1,25" with expoente10 = 2, digitos ends as "125" and casas as 2, so the text converted
    // is "125e-4", which is 0.0125.
    int casas = 0;
    bool ponto = false;
    for (char c : texto) {
        // A second separator falls through to the refusal, so "1.234,5" has no value.
        if ((c == '.' || c == ',') && !ponto) {
            ponto = true;
        } else if (digito(c)) {
            digitos.push_back(c);
            if (ponto)
                ++casas;
        } else {
            return std::nullopt;
        }
    }
    if (digitos.empty())
        return std::nullopt;
    // One correctly rounded conversion of digits x 10^-(casas + expoente10).
    const std::string cientifico = digitos + "e" + std::to_string(-(casas + expoente10));
    double valor = 0.0;
    const auto [fim, erro] = std::from_chars(cientifico.data(),
        cientifico.data() + cientifico.size(), valor, std::chars_format::scientific);
    if (erro != std::errc() || fim != cientifico.data() + cientifico.size())
        return std::nullopt;
    return valor;
}

std::string textoDecimalCurto(double valor)
{
    const std::string curto = fmt::format("{}", valor);
    const std::size_t e = curto.find('e');
    if (e == std::string::npos)
        return curto;
    // d.ddde±x: the digits, and where the point falls among them.
    std::string mantissa = curto.substr(0, e);
    const int expoente = std::stoi(curto.substr(e + 1));
    std::string sinal;
    if (!mantissa.empty() && mantissa.front() == '-') {
        sinal = "-";
        mantissa.erase(0, 1);
    }
    const std::size_t ponto = mantissa.find('.');
    int posicao = static_cast<int>(ponto == std::string::npos ? mantissa.size() : ponto);
    if (ponto != std::string::npos)
        mantissa.erase(ponto, 1);
    // 1.5e-07 leaves the digits "15" and moves the point from 1 to -6, giving "0.", six zeros and
    // "15"; 1e+20 moves it to 21, so twenty zeros follow the "1".
    posicao += expoente;
    const int tamanho = static_cast<int>(mantissa.size());
    if (posicao <= 0)
        return sinal + "0." + std::string(static_cast<std::size_t>(-posicao), '0') + mantissa;
    if (posicao >= tamanho)
        return sinal + mantissa + std::string(static_cast<std::size_t>(posicao - tamanho), '0');
    return sinal + mantissa.substr(0, static_cast<std::size_t>(posicao)) + "."
        + mantissa.substr(static_cast<std::size_t>(posicao));
}
