#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A number in JSON text too large for a double ("1e999"): the key that holds it (the innermost,
// empty at the top level) and the number as written. what() is the Portuguese reason.
class NumeroForaDoIntervalo : public std::runtime_error {
public:
    NumeroForaDoIntervalo(std::string chave, std::string numero);
    const std::string& chave() const { return _chave; }
    const std::string& numero() const { return _numero; }

private:
    std::string _chave;
    std::string _numero;
};

namespace leiturajson {

// The number of nlohmann's overflow message ("number overflow parsing '1e999'"), if it is one.
std::optional<std::string> numeroDoEstouro(const nlohmann::json::out_of_range& erro);
// `texto` with the first `numero` outside strings replaced by a string that marks it.
std::string comMarca(std::string_view texto, const std::string& numero);
inline constexpr std::string_view marca = "\x01numero fora do intervalo\x01";

template <typename Json> std::string chaveDaMarca(const Json& valor, const std::string& chave = {})
{
    if (valor.is_string() && valor.template get_ref<const std::string&>() == marca)
        return chave.empty() ? std::string("?") : chave;
    if (valor.is_object())
        for (const auto& [k, v] : valor.items())
            if (std::string achada = chaveDaMarca(v, k); !achada.empty())
                return achada;
    if (valor.is_array())
        for (const auto& v : valor)
            if (std::string achada = chaveDaMarca(v, chave); !achada.empty())
                return achada;
    return {};
}

} // namespace leiturajson

// Parses JSON text as Json::parse does (its parse_error for text that is not JSON), but a number
// too large for a double raises NumeroForaDoIntervalo instead of the library's English message;
// `documento` then gets the text read with that number left out (a string in its place), so
// that the rest, such as a batch line's id, can still be read.
template <typename Json> Json analisarJson(std::string_view texto, Json* documento = nullptr)
{
    try {
        return Json::parse(texto.begin(), texto.end());
    } catch (const typename Json::out_of_range& erro) {
        const std::optional<std::string> numero = leiturajson::numeroDoEstouro(erro);
        if (!numero)
            throw;
        std::string chave;
        try {
            Json marcado = Json::parse(leiturajson::comMarca(texto, *numero));
            chave = leiturajson::chaveDaMarca(marcado);
            if (documento)
                *documento = std::move(marcado);
        } catch (const std::exception&) {
            // Another number out of range, or the mark missed: the key stays unknown.
        }
        throw NumeroForaDoIntervalo(chave == "?" ? std::string() : chave, *numero);
    }
}
