#pragma once

#include <QStringList>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The options given on the command line, by their long names ("csv", "dados-inicio", "r0"),
// each with its values in the order given; a flag has one empty value.
// Nothing here is read as a number or a file yet.
class OpcoesDadas {
public:
    void dar(const std::string& nome, std::string valor);

    bool tem(std::string_view nome) const { return vezes(nome) > 0; }
    std::size_t vezes(std::string_view nome) const { return valores(nome).size(); }
    // None for an option not given.
    const std::vector<std::string>& valores(std::string_view nome) const;
    // The last value given, "" for an option not given.
    std::string valor(std::string_view nome) const;
    std::optional<std::string> valorSeDado(std::string_view nome) const;

    // Arguments that are no option's value.
    std::vector<std::string> posicionais;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> _valores;
};

// Reads the arguments (argumentos[0] is the program's name) by the runner's table of options.
// Raises ErroUso, in Portuguese, for an unknown option or a missing or unexpected value.
OpcoesDadas lerOpcoes(const QStringList& argumentos);

// Whether the command line needs Qt's graphical application object (QApplication), else a
// QCoreApplication does: it asks for figures (--figura) or a report (--relatorio), or holds an
// argument that starts with "-" and is neither "-" nor one of the runner's options, which a
// graphical application may take for itself (-platform, -style, -reverse and the like). With
// none of them, both give arguments() the same list.
bool precisaDeAplicacaoGrafica(const QStringList& argumentos);

// --ajuda: the options with their descriptions and how they work together.
std::string textoAjuda();
// --versao.
inline constexpr std::string_view textoVersao = "vastrel-sim 1.0 - maio/2020\n";
