/*
 * Checks text for valid UTF-8, converts Windows-1252 bytes to UTF-8 and makes control characters
 * visible. The three functions are independent and keep no state; only the conversion uses the
 * table and encoder above it. None of them changes its input.
 */
#include "utf8.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

// The code points of Windows-1252's bytes 0x80-0x9F.
constexpr char32_t windows1252[32]
    = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
          0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

// A code point of the Basic Multilingual Plane in UTF-8.
void acrescentar(std::string& saida, char32_t codigo)
{
    if (codigo < 0x80) {
        saida += static_cast<char>(codigo);
    } else if (codigo < 0x800) {
        saida += static_cast<char>(0xC0 | (codigo >> 6));
        saida += static_cast<char>(0x80 | (codigo & 0x3F));
    } else {
        saida += static_cast<char>(0xE0 | (codigo >> 12));
        saida += static_cast<char>(0x80 | ((codigo >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (codigo & 0x3F));
    }
}

} // namespace

bool utf8Valido(std::string_view texto)
{
    // dump() throws type_error at the first invalid sequence; the text is wrapped as a string
    // value, not parsed, so it need not be JSON.
    try {
        (void)nlohmann::json(std::string(texto)).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

std::string windows1252ParaUtf8(std::string_view texto)
{
    std::string saida;
    saida.reserve(texto.size() + texto.size() / 8);
    for (const char c : texto) {
        // Where char is signed, 0x92 would be negative and miss the table's range without this
        // cast.
        const auto byte = static_cast<unsigned char>(c);
        // Byte 0x92 takes entry 18, 0x2019, which is written as E2 80 99.
        acrescentar(saida, byte >= 0x80 && byte < 0xA0 ? windows1252[byte - 0x80] : byte);
    }
    return saida;
}

std::string controlesEscapados(std::string_view texto)
{
    std::string saida;
    saida.reserve(texto.size());
    for (std::size_t k = 0; k < texto.size(); ++k) {
        const auto byte = static_cast<unsigned char>(texto[k]);
        // Zero after the last byte makes a final 0xC2 pass through unchanged.
        const auto seguinte = k + 1 < texto.size() ? static_cast<unsigned char>(texto[k + 1]) : 0u;
        if (byte < 0x20 || byte == 0x7F) {
            saida += fmt::format("<U+{:04X}>", byte);
        } else if (byte == 0xC2 && seguinte >= 0x80 && seguinte < 0xA0) {
            // After 0xC2 the second byte equals the code point: C2 85 becomes "<U+0085>", and ++k
            // skips the byte already used.
            saida += fmt::format("<U+{:04X}>", seguinte);
            ++k;
        } else {
            saida += texto[k];
        }
    }
    return saida;
}
