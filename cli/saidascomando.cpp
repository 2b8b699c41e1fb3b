/*
 * Sends a command's outputs to a joint file write and to the given stream, and commits the files
 * only once the stream has accepted its text.
 */
#include "saidascomando.h"

#include "errogravacao.h"
#include "errouso.h"
#include "gravacaoconjunta.h"
#include "saidadescritor.h"

void gravarSaidas(
    std::vector<Saida> saidas, std::ostream& saida, std::unique_ptr<GravacaoAtomica> gravada)
{
    GravacaoConjunta conjunta;
    const Saida* padrao = nullptr;
    try {
        if (gravada)
            conjunta.adicionar(std::move(gravada));
        for (Saida& s : saidas) {
            if (s.arquivo == "-")
                padrao = &s;
            else
                conjunta.adicionar(s.arquivo, std::move(s.dados));
        }
        if (padrao) {
            saida.write(padrao->dados.data(), static_cast<std::streamsize>(padrao->dados.size()));
            // Flushing brings out a failure of buffered bytes here, while throwing can still keep
            // confirmar from running.
            saida.flush();
            if (!saida)
                falhaNaSaidaPadrao(saida);
        }
        conjunta.confirmar();
    } catch (const ErroGravacao& e) {
        throw ErroUso(e.what());
    }
}
