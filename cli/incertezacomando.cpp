/*
 * Turns three command-line texts into an uncertainty range, a number of draws and a seed. Range
 * and draws are checked for form alone, and whatever cannot be read is thrown as ErroUso quoting
 * the text.
 */
#include "incertezacomando.h"

#include "errouso.h"
#include "leitura.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

FaixaIncerteza lerFaixaIncerteza(std::string_view texto)
{
    const auto malformada = [&] {
        return ErroUso(fmt::format("Faixa de incerteza inválida: \"{}\"; use NOME=MIN:MAX, por "
                                   "exemplo r0=2:3.",
            texto));
    };
    const auto igual = texto.find('=');
    if (igual == std::string_view::npos)
        throw malformada();
    // The split is at the first "=" and then the first ":" after it: "r0=2:3" gives r0, 2 and 3. A
    // minimum above the maximum still passes here.
    const std::string_view faixa = texto.substr(igual + 1);
    const auto doisPontos = faixa.find(':');
    if (doisPontos == std::string_view::npos)
        throw malformada();
    const auto minimo = lerDecimal(faixa.substr(0, doisPontos));
    const auto maximo = lerDecimal(faixa.substr(doisPontos + 1));
    if (!minimo || !maximo)
        throw malformada();
    return { std::string(texto.substr(0, igual)), *minimo, *maximo };
}

int lerSorteios(std::string_view texto)
{
    const auto n = lerInteiro(texto);
    if (!n)
        throw ErroUso(fmt::format("--amostras precisa de um número inteiro de sorteios, de {} a "
                                  "{}; foi \"{}\".",
            sorteiosMinimo, sorteiosMaximo, texto));
    return *n;
}

std::uint64_t lerSemente(std::string_view texto)
{
    std::uint64_t semente = 0;
    const char* fim = texto.data() + texto.size();
    const bool soDigitos = !texto.empty()
        && std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
    const auto [ptr, erro] = std::from_chars(texto.data(), fim, semente);
    // from_chars stops at the first character it cannot use, so ptr must reach the end;
    // 18446744073709551616, one past the largest, sets erro.
    if (!soDigitos || erro != std::errc() || ptr != fim)
        throw ErroUso(fmt::format(
            "--semente precisa de um número inteiro de 0 a 18446744073709551615; foi \"{}\".",
            texto));
    return semente;
}
