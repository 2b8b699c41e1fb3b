/*
 * Holds several pending writes until confirmar(). Regular files reach their temporary files on
 * being added, while data for FIFOs and devices waits in memory, since it cannot be taken back
 * once sent.
 */
#include "gravacaoconjunta.h"

void GravacaoConjunta::adicionar(const std::string& arquivo, std::string dados)
{
    auto gravacao = std::make_unique<GravacaoAtomica>(arquivo);
    if (!gravacao->noLugar()) {
        // Checked before the data is written; on a refusal the unique_ptr destroys the write,
        // which removes its temporary file.
        verificarUnica(*gravacao);
        gravacao->gravar(dados);
        gravacao->concluir();
        dados = std::string();
    }
    _saidas.push_back({ std::move(gravacao), std::move(dados) });
}

void GravacaoConjunta::adicionar(std::unique_ptr<GravacaoAtomica> gravacao)
{
    if (gravacao->noLugar())
        gravacao->falhar("a gravação em partes é só de arquivos comuns");
    verificarUnica(*gravacao);
    gravacao->concluir();
    _saidas.push_back({ std::move(gravacao), {} });
}

void GravacaoConjunta::verificarUnica(const GravacaoAtomica& gravacao) const
{
    // Compares resolved paths, so a link and its target count as the same file. FIFOs and devices
    // may repeat.
    for (const Saida& saida : _saidas)
        if (!saida.gravacao->noLugar() && saida.gravacao->destino() == gravacao.destino())
            gravacao.falhar("o mesmo arquivo foi pedido para mais de uma saída");
}

void GravacaoConjunta::confirmar()
{
    // Devices and FIFOs first: they are the writes that may still fail.
    for (Saida& saida : _saidas)
        if (saida.gravacao->noLugar()) {
            saida.gravacao->gravar(saida.dados);
            saida.gravacao->confirmar();
        }
    for (Saida& saida : _saidas)
        if (!saida.gravacao->noLugar())
            saida.gravacao->confirmar();
    // With the list empty, a second confirmar() does nothing.
    _saidas.clear();
}
