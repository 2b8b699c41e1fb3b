#pragma once

#include "gravacaoatomica.h"

#include <memory>
#include <string>
#include <vector>

// The files of one command, written together: each regular target is written to its
// temporary file as it is added, and only when every one has been written does confirmar()
// write the FIFOs and devices and rename the temporary files over their targets. A failure
// before that raises ErroGravacao, and then no target has changed and no temporary file
// remains.
class GravacaoConjunta {
public:
    GravacaoConjunta() = default;
    GravacaoConjunta(const GravacaoConjunta&) = delete;
    GravacaoConjunta& operator=(const GravacaoConjunta&) = delete;

    // Adds one output. Two outputs that name the same file are refused.
    void adicionar(const std::string& arquivo, std::string dados);
    // Adds a regular file's write whose bytes are all written already (GravacaoEmOrdem, say);
    // it is concluded here, as the outputs above are once written.
    void adicionar(std::unique_ptr<GravacaoAtomica> gravacao);
    void confirmar();

    std::size_t tamanho() const { return _saidas.size(); }

private:
    // Refuses a regular file that another output already writes.
    void verificarUnica(const GravacaoAtomica& gravacao) const;

    struct Saida {
        std::unique_ptr<GravacaoAtomica> gravacao;
        std::string dados; // kept until confirmar() for a FIFO or device only
    };
    std::vector<Saida> _saidas;
};
