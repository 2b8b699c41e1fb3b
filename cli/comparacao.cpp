/*
 * Builds each scenario's file name by putting a cleaned form of its name into a model.
 */
#include "comparacao.h"

bool temMarcadorNome(std::string_view modelo)
{
    return modelo.find(marcadorNome) != std::string_view::npos;
}

std::string nomeParaArquivo(std::string_view nome)
{
    std::string texto(nome);
    bool inicio = true;
    for (char& c : texto) {
        const auto byte = static_cast<unsigned char>(c);
        // `inicio` stays true across leading dots, so "..a" becomes "__a" while "a.b" is kept.
        if (inicio && c == '.') {
            c = '_';
            continue;
        }
        inicio = false;
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f)
            c = '_';
    }
    return texto;
}

std::string arquivoDoCenario(std::string_view modelo, std::string_view nome)
{
    const std::string parte = nomeParaArquivo(nome);
    std::string arquivo;
    for (;;) {
        const std::size_t marcador = modelo.find(marcadorNome);
        if (marcador == std::string_view::npos)
            break;
        arquivo.append(modelo.substr(0, marcador));
        arquivo += parte;
        // Searching resumes after the marker, so a name that itself holds "{nome}" is not expanded
        // again.
        modelo.remove_prefix(marcador + marcadorNome.size());
    }
    arquivo.append(modelo);
    return arquivo;
}
