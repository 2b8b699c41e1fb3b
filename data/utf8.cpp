/*
 * Serializes the bytes as a JSON string; nlohmann::json's dump throws type_error on invalid UTF-8.
 */
#include "utf8.h"

#include <nlohmann/json.hpp>
#include <string>

bool utf8Valido(std::string_view texto)
{
    try {
        (void)nlohmann::json(std::string(texto)).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}
