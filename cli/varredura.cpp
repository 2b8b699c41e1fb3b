/*
 * Expands a range specification into a list of values, runs the base scenario once for each and
 * formats the results as text. lerVarredura does the expansion; varrer builds and checks one copy
 * of the scenario per value on the calling thread, then runs the copies through a thread pool;
 * textoVarredura formats the lines it returns. The values travel as text, which atribuir reads
 * into the scenario and which also labels the result lines and the error messages.
 */
#include "varredura.h"

#include "errouso.h"
#include "estudo.h"
#include "leitura.h"
#include "pooltrabalho.h"
#include "resumo.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

Varredura lerVarredura(std::string_view especificacao)
{
    const auto malformada = [&] {
        return ErroUso(fmt::format("Varredura inválida: \"{}\"; use NOME=INICIO:FIM:PASSO, por "
                                   "exemplo controle=0.5:10:0.5.",
            especificacao));
    };
    const auto igual = especificacao.find('=');
    if (igual == std::string_view::npos)
        throw malformada();
    Varredura v;
    v.nome = std::string(especificacao.substr(0, igual));
    const ParametroCenario* p = parametroCenario(v.nome);
    if (!p)
        throw ErroUso(fmt::format("Parâmetro desconhecido na varredura: \"{}\".", v.nome));

    std::string_view faixa = especificacao.substr(igual + 1);
    std::array<double, 3> numeros {};
    for (int i = 0; i < 3; ++i) {
        const auto doisPontos = faixa.find(':');
        // The first two numbers need a colon after them and the third must have none: "1:2" fails
        // on its second number, "1:2:3:4" on its third.
        if ((i < 2) == (doisPontos == std::string_view::npos))
            throw malformada();
        const auto numero = lerDecimal(faixa.substr(0, doisPontos));
        if (!numero)
            throw malformada();
        numeros[static_cast<std::size_t>(i)] = *numero;
        faixa = i < 2 ? faixa.substr(doisPontos + 1) : std::string_view {};
    }
    const auto [inicio, fim, passo] = numeros;
    if (!(passo > 0.0))
        throw ErroUso("O passo da varredura deve ser maior que zero.");
    if (fim < inicio)
        throw ErroUso("O fim da varredura deve ser maior ou igual ao início.");
    // The number of steps, one less than the number of values. The margins absorb rounding: for
    // 0:0.3:0.1 the division gives 2.9999999999999996, which floor alone would cut to 2, losing
    // the value 0.3. The limit below also keeps the conversion to long in range.
    const double contagem = std::floor((fim - inicio) / passo * (1.0 + 1e-12) + 1e-9);
    if (contagem >= 1e6)
        throw ErroUso("A varredura tem valores demais (no máximo um milhão).");

    const bool inteiro = p->tipo == ParametroCenario::Tipo::Inteiro;
    for (long i = 0; i <= static_cast<long>(contagem); ++i) {
        // Multiplying by i, rather than adding passo again and again, keeps rounding errors from
        // piling up over a long sweep.
        const double valor = inicio + static_cast<double>(i) * passo;
        if (inteiro) {
            // A gap of up to 1e-9 counts as rounding; 1:3:0.5 is refused at its second value, 1.5.
            if (std::abs(valor - std::round(valor)) > 1e-9)
                throw ErroUso(fmt::format(
                    "--{} aceita só números inteiros; a varredura daria {:.12g}.", v.nome, valor));
            v.valores.push_back(fmt::format("{:.0f}", std::round(valor)));
        } else {
            // Twelve significant digits drop the rounding of inicio + i * passo, so 0.1 steps
            // give 0.3, not 0.30000000000000004.
            v.valores.push_back(fmt::format("{:.12g}", valor));
        }
    }
    return v;
}

std::vector<LinhaVarredura> varrer(
    const Cenario& base, const Varredura& varredura, unsigned nucleos)
{
    const std::size_t n = varredura.valores.size();
    std::vector<Cenario> cenarios(n, base);
    for (std::size_t i = 0; i < n; ++i) {
        const auto recusado = [&](const char* motivo) {
            return ErroUso(fmt::format(
                "O valor {} de --varrer {}: {}", varredura.valores[i], varredura.nome, motivo));
        };
        try {
            cenarios[i].atribuir(varredura.nome, varredura.valores[i]);
            cenarios[i].verificar();
            // A share swept below 0.1 % would leave a plan in phases without its first target.
            const ParametrosExecucao valor
                = ParametrosExecucao::de(cenarios[i].simulacao, cenarios[i].dias);
            const std::size_t indice = indiceParametro(varredura.nome);
            verificarFasesEntre(valor, indice, valor.valorMotor(indice), valor.valorMotor(indice));
        } catch (const std::invalid_argument& e) {
            throw recusado(e.what());
        } catch (const ErroUso& e) {
            throw recusado(e.what());
        }
    }

    // Sized beforehand so that each task writes only its own element: this needs no lock, and the
    // order holds whichever run ends first.
    std::vector<LinhaVarredura> linhas(n);
    // The pool rethrows the failure of the lowest value, the one the sweep names.
    PoolTrabalho(nucleos).executar(n, [&](std::size_t i) {
        try {
            const Cenario& c = cenarios[i];
            const Resumo r
                = resumir(Estudo::executarCenario(ParametrosExecucao::de(c.simulacao, c.dias)));
            linhas[i] = { varredura.valores[i], r.picoInfectados, r.diaPico, r.casosFim };
        } catch (const std::exception& e) {
            throw ErroUso(fmt::format("{}={}: {}", varredura.nome, varredura.valores[i], e.what()));
        }
    });
    return linhas;
}

std::string textoVarredura(const std::vector<LinhaVarredura>& linhas)
{
    fmt::memory_buffer texto;
    // The peak and the cases are rounded to whole numbers: "0.5", 1234.6, 42.5 and 9800 give
    // "0.5;1235;42.50;9800".
    for (const auto& l : linhas)
        fmt::format_to(std::back_inserter(texto), "{};{:.0f};{:.2f};{:.0f}\n", l.valor,
            l.picoInfectados, l.diaPico, l.casosFim);
    return fmt::to_string(texto);
}
