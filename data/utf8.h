#pragma once

#include <string_view>

// Whether the bytes are valid UTF-8 throughout, by the JSON library's own strict check
// (no overlong forms, surrogates or code points past U+10FFFF).
bool utf8Valido(std::string_view texto);
