#pragma once

#include <string>
#include <string_view>

// Whether the bytes are valid UTF-8 throughout, by the JSON library's own strict check
// (no overlong forms, surrogates or code points past U+10FFFF).
bool utf8Valido(std::string_view texto);

// Windows-1252 bytes as UTF-8: 0x80-0x9F as the signs that code page puts there (0x92 is ’),
// its five bytes without a sign (0x81, 0x8D, 0x8F, 0x90, 0x9D) as the code points of the same
// value, and every other byte as the Latin-1 code point of its value.
std::string windows1252ParaUtf8(std::string_view texto);

// The UTF-8 text with every control character (U+0000-U+001F, U+007F, U+0080-U+009F) written
// as "<U+XXXX>", so that a message shows it and nothing in it acts on the terminal or cuts
// it short. Bytes that are not valid UTF-8 pass as they are.
std::string controlesEscapados(std::string_view texto);
