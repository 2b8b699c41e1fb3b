/*
 * Builds one scenario from a snapshot or from option texts, turning an unknown name, an unreadable
 * text or an impossible set of persons into ErroUso.
 */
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
    // A false return means unreadable text only; a limit error leaves as an exception, which
    // aplicarOpcoes catches to name the option.
    if (!p->atribuir(simulacao, dias, texto))
        throw ErroUso(fmt::format("O valor \"{}\" de --{} não é um número válido.", texto, nome));
}

void Cenario::verificar() const
{
    try {
        simulacao.verificarConjunto();
    } catch (const ConjuntoImpossivel& e) {
        throw ErroUso(e.what());
    } catch (const FasesInvalidas& e) {
        throw ErroUso(e.what());
    }
}
