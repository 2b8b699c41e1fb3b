#include "cenario.h"

#include "errouso.h"

#include <fmt/format.h>

Cenario Cenario::de(const ParametrosExecucao& p)
{
    Cenario cenario;
    cenario.simulacao = Simulacao(p);
    cenario.dias = p.dias;
    return cenario;
}

void Cenario::atribuir(std::string_view nome, std::string_view texto)
{
    const ParametroCenario* p = parametroCenario(nome);
    if (!p)
        throw ErroUso(fmt::format("Parâmetro desconhecido: \"{}\".", nome));
    int novosDias = dias;
    if (!p->atribuir(simulacao, novosDias, texto))
        throw ErroUso(fmt::format("O valor \"{}\" de --{} não é um número válido.", texto, nome));
    // The panel's field holds four digits; longer runs would only exhaust memory.
    if (novosDias > diasMaximos)
        throw ErroUso(
            fmt::format("O tempo de simulação deve ser de no máximo {} dias.", diasMaximos));
    dias = novosDias;
}

void Cenario::verificar() const
{
    try {
        simulacao.verificarConjunto();
    } catch (const ConjuntoImpossivel& e) {
        throw ErroUso(e.what());
    }
}
