/*
 * Turns a command line into an exit status by one fixed route: help or version, stray arguments,
 * batch, comparison, single scenario, the first that applies ending the run. Options are read in
 * two stages, raw first and then as a checked command. Failures travel as exceptions to one
 * handler, which rethrows the one in hand to sort it by type.
 */
#include "linhacomando.h"

#include "comandos.h"
#include "combinacoes.h"
#include "errouso.h"
#include "opcoes.h"
#include "saidascomando.h"

#include <fmt/format.h>
#include <new>

namespace {

int executar(const QStringList& argumentos, std::ostream& saida, std::ostream& erro)
{
    OpcoesDadas opcoes = lerOpcoes(argumentos);
    if (opcoes.tem("ajuda") || opcoes.tem("versao")) {
        gravarSaidas(
            { { "-", opcoes.tem("ajuda") ? textoAjuda() : std::string(textoVersao) } }, saida);
        return 0;
    }
    if (!opcoes.posicionais.empty())
        throw ErroUso(fmt::format(
            "Argumento inesperado: \"{}\" (veja --ajuda).", opcoes.posicionais.front()));
    // A batch reads and checks the rest once it knows it is not a worker of an MPI run.
    if (opcoes.tem("lote"))
        return executarModoLote(opcoes, saida, erro);
    // The raw options are moved away here, so the tests on them come earlier.
    const ComandoLido comando = lerComando(std::move(opcoes));
    verificarCombinacoes(comando);
    if (comando.cenarios.comparacao)
        return executarComparacao(comando, saida);
    return executarCenarioUnico(comando, saida, erro);
}

// A message on one line whatever the values it quotes: control characters are escaped.
std::string emUmaLinha(std::string_view texto)
{
    std::string linha;
    linha.reserve(texto.size());
    for (const char c : texto) {
        switch (c) {
        case '\n':
            linha += "\\n";
            break;
        case '\r':
            linha += "\\r";
            break;
        case '\t':
            linha += "\\t";
            break;
        default:
            // The cast matters where char is signed: the UTF-8 bytes of "ã", C3 A3, would be
            // negative there, compare below 0x20 and be escaped.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                linha += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
            else
                linha += c;
        }
    }
    return linha;
}

} // namespace

int executarLinhaComando(const QStringList& argumentos, std::ostream& saida, std::ostream& erro)
{
    try {
        return executar(argumentos, saida, erro);
    } catch (const std::exception&) {
        return comunicarFalha(erro);
    }
}

int comunicarFalha(std::ostream& erro)
{
    try {
        // Needs an exception being handled: without one, a bare throw ends the program.
        // std::bad_alloc is tested before its base std::exception, which would otherwise take it.
        throw;
    } catch (const std::bad_alloc&) {
        erro << "vastrel-sim: memória insuficiente para esta simulação.\n";
        return 2;
    } catch (const SaidaFechada&) {
        return 2;
    } catch (const std::exception& e) {
        // ErroUso, a setter's std::invalid_argument, a failed run or export.
        erro << "vastrel-sim: " << emUmaLinha(e.what()) << '\n';
        return 2;
    }
}
