#pragma once

#include <string>
#include <string_view>

// The runner's comparison of several scenarios writes one data file per scenario, named by
// putting the scenario's name where the file name given holds {nome}.
inline constexpr std::string_view marcadorNome = "{nome}";

bool temMarcadorNome(std::string_view modelo);

// The name as part of a file name: "/", "\", control characters and leading dots become "_",
// so a name never leaves the folder, hides the file or breaks the line of a message.
std::string nomeParaArquivo(std::string_view nome);

// `modelo` with every {nome} replaced by nomeParaArquivo(nome).
std::string arquivoDoCenario(std::string_view modelo, std::string_view nome);
