#include "cenario.h"

#include "errouso.h"
#include "leitura.h"

#include <fmt/format.h>

const ParametroCenario* parametroCenario(std::string_view nome)
{
    for (const auto& p : parametrosCenario)
        if (p.nome == nome)
            return &p;
    return nullptr;
}

void Cenario::atribuir(std::string_view nome, std::string_view texto)
{
    const ParametroCenario* p = parametroCenario(nome);
    if (!p)
        throw ErroUso(fmt::format("Parâmetro desconhecido: \"{}\".", nome));
    const auto invalido = [&] {
        return ErroUso(fmt::format("O valor \"{}\" de --{} não é um número válido.", texto, nome));
    };
    if (p->tipo == ParametroCenario::Tipo::Inteiro) {
        const auto valor = lerInteiro(texto);
        if (!valor)
            throw invalido();
        if (nome == "habitantes")
            simulacao.setHabitantes(*valor);
        else if (nome == "confirmados")
            simulacao.setConfirmados(*valor);
        else if (nome == "recuperados")
            simulacao.setRecuperados(*valor);
        else if (nome == "dias") {
            // The panel's field holds four digits; longer runs would only exhaust memory.
            if (*valor > diasMaximos)
                throw ErroUso(fmt::format(
                    "O tempo de simulação deve ser de no máximo {} dias.", diasMaximos));
            dias = *valor;
        } else if (nome == "inicio-controle")
            simulacao.setInicioControle(*valor);
        else
            simulacao.setDeltaT(*valor);
        return;
    }
    const bool percentual = p->tipo == ParametroCenario::Tipo::Percentual;
    const auto valor = lerDecimal(texto, percentual ? 2 : 0);
    if (!valor)
        throw invalido();
    if (nome == "r0")
        simulacao.setIndiceReproducaoBasal(*valor);
    else if (nome == "tempo-infeccao")
        simulacao.setTInfeccao(*valor);
    else if (nome == "circulacao")
        simulacao.setCirculacao(*valor);
    else
        simulacao.setControle(*valor);
}
