/*
 * Prepares several outputs first and puts them in place together at the end.
 */
#include "gravacaoconjunta.h"

void GravacaoConjunta::adicionar(const std::string& arquivo, std::string dados)
{
    auto gravacao = std::make_unique<GravacaoAtomica>(arquivo);
    if (!gravacao->noLugar()) {
        // Resolved paths are compared, so two spellings of one file, such as a.csv and ./a.csv,
        // collide.
        for (const Saida& saida : _saidas)
            if (!saida.gravacao->noLugar() && saida.gravacao->destino() == gravacao->destino())
                gravacao->falhar("o mesmo arquivo foi pedido para mais de uma saída");
        gravacao->gravar(dados);
        gravacao->concluir();
        // The temporary file now holds the data; in-place outputs keep theirs until confirmar.
        dados = std::string();
    }
    _saidas.push_back({ std::move(gravacao), std::move(dados) });
}

void GravacaoConjunta::confirmar()
{
    // Devices and FIFOs first: they are the writes that may still fail.
    for (Saida& saida : _saidas)
        if (saida.gravacao->noLugar()) {
            saida.gravacao->gravar(saida.dados);
            saida.gravacao->confirmar();
        }
    // If an in-place write throws, no regular target has been replaced yet.
    for (Saida& saida : _saidas)
        if (!saida.gravacao->noLugar())
            saida.gravacao->confirmar();
    _saidas.clear();
}
