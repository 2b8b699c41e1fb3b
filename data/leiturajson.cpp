/*
 * Finds which number in a JSON text overflowed a double, and under which key. The number is taken
 * from the parser's own error message, replaced in the text by a marked string, and the text is
 * parsed again so that the place of the mark tells the key. NumeroForaDoIntervalo then carries
 * both to the caller.
 */
#include "leiturajson.h"

#include <fmt/format.h>

namespace {
std::string motivo(const std::string& chave, const std::string& numero)
{
    if (chave.empty())
        return fmt::format("o número {} está fora do intervalo dos números", numero);
    return fmt::format("o valor de {} ({}) está fora do intervalo dos números", chave, numero);
}
} // namespace

// The base is initialised before the members, so motivo reads both strings while they are still
// whole; only afterwards are they moved.
NumeroForaDoIntervalo::NumeroForaDoIntervalo(std::string chave, std::string numero)
    : std::runtime_error(motivo(chave, numero))
    , _chave(std::move(chave))
    , _numero(std::move(numero))
{ }

namespace leiturajson {

namespace {
// The mark as JSON text: parsed, it gives `marca`.
constexpr std::string_view marcaEmJson = "\"\\u0001numero fora do intervalo\\u0001\"";
} // namespace

// Depends on the wording of the library's message as well as on its id. With another wording it
// returns nothing and analisarJson lets the original exception through.
std::optional<std::string> numeroDoEstouro(const nlohmann::json::out_of_range& erro)
{
    const std::string_view texto = erro.what();
    constexpr std::string_view prefixo = "number overflow parsing '";
    const auto inicio = texto.find(prefixo);
    if (erro.id != 406 || inicio == std::string_view::npos)
        return std::nullopt;
    const auto de = inicio + prefixo.size();
    const auto ate = texto.find('\'', de);
    if (ate == std::string_view::npos || ate == de)
        return std::nullopt;
    return std::string(texto.substr(de, ate - de));
}

std::string comMarca(std::string_view texto, const std::string& numero)
{
    const auto ehDoNumero = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    bool emTexto = false;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (emTexto) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                emTexto = false;
            continue;
        }
        if (c == '"') {
            emTexto = true;
            continue;
        }
        // Both neighbours are tested so that only a whole number matches: 1e999 is not found
        // inside 11e999 or 1e9999.
        const bool inicio = i == 0 || !ehDoNumero(texto[i - 1]);
        const std::size_t fim = i + numero.size();
        if (inicio && texto.compare(i, numero.size(), numero) == 0
            && (fim == texto.size() || !ehDoNumero(texto[fim])))
            return fmt::format("{}{}{}", texto.substr(0, i), marcaEmJson, texto.substr(fim));
    }
    // Not found: the text goes back unchanged, the second parse overflows again and the key stays
    // unknown.
    return std::string(texto);
}

} // namespace leiturajson
