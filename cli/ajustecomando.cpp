/*
 * Turns the text of the data and fit options into the values a fit needs: the observed series, the
 * parameters to adjust with their limits, and the notification settings. Errors raised while
 * reading them are rethrown as ErroUso with their message, so callers handle bad input as one kind
 * of error.
 */
#include "ajustecomando.h"

#include "errouso.h"
#include "leitura.h"

#include <algorithm>
#include <fmt/format.h>

ObservadosEstudo lerDadosDoComando(const std::string& arquivo,
    const std::optional<std::string>& local, const std::optional<std::string>& inicio,
    const std::optional<std::string>& minimo, const std::optional<std::string>& fim)
{
    OpcoesDia0 opcoes;
    opcoes.inicio = inicio;
    opcoes.fim = fim;
    // The only option converted here; the start and end stay as text for serieObservada to
    // interpret.
    if (minimo) {
        const auto n = lerInteiro(*minimo);
        if (!n)
            throw ErroUso(fmt::format(
                "--dados-minimo precisa de um número inteiro de casos, não \"{}\".", *minimo));
        opcoes.minimoCasos = *n;
    }
    try {
        // The series starts empty because it is derived from the data that this object already
        // holds; the next line fills it.
        ObservadosEstudo observados { lerDadosObservados(arquivo, local), local, opcoes, {} };
        observados.serie = serieObservada(observados.dados, local, opcoes);
        return observados;
    } catch (const ErroDadosObservados& e) {
        throw ErroUso(e.what());
    }
}

std::vector<LimitesAjuste> lerListaAjuste(const std::string& lista, int ultimoDia)
{
    std::vector<LimitesAjuste> parametros;
    std::size_t inicio = 0;
    for (;;) {
        // Without another comma find gives npos, which min turns into the list's size, marking the
        // last item. In "r0, controle" the items end at 2 and 12, and 12 is the size, so the loop
        // returns there.
        const std::size_t fim = std::min(lista.find(',', inicio), lista.size());
        std::string nome = lista.substr(inicio, fim - inicio);
        // Only spaces are trimmed. A blank item, as after the final comma of "r0,", ends up empty
        // and is refused below.
        nome.erase(0, nome.find_first_not_of(' '));
        nome.erase(nome.find_last_not_of(' ') + 1);
        if (std::find(parametrosAjuste.begin(), parametrosAjuste.end(), nome)
            == parametrosAjuste.end())
            throw ErroUso(nome.empty()
                    ? std::string("--ajustar precisa de uma lista de parâmetros separados por "
                                  "vírgula, por exemplo r0,controle,inicio-controle.")
                    : fmt::format("--ajustar: \"{}\" não pode ser ajustado; podem ser ajustados "
                                  "r0, circulacao, controle e inicio-controle.",
                        nome));
        // Compared after trimming, so "r0, r0" is refused too.
        if (std::any_of(parametros.begin(), parametros.end(),
                [&](const LimitesAjuste& l) { return l.nome == nome; }))
            throw ErroUso(fmt::format("--ajustar: \"{}\" aparece mais de uma vez.", nome));
        parametros.push_back(limitesPadrao(nome, ultimoDia));
        if (fim == lista.size())
            return parametros;
        inicio = fim + 1;
    }
}

// An option that was not given leaves its field in the request as it was. The option's name goes
// along with its value to the reader.
void lerNotificacao(const OpcoesDadas& opcoes, PedidoAjuste& pedido)
{
    try {
        if (opcoes.tem(opcaoAtraso))
            pedido.atrasoNotificacao
                = lerAtrasoNotificacao(opcoes.valor(opcaoAtraso), "--atraso-notificacao");
        if (opcoes.tem(opcaoNotificados))
            pedido.notificados = lerNotificados(opcoes.valor(opcaoNotificados), "--notificados");
    } catch (const ErroAjuste& e) {
        throw ErroUso(e.what());
    }
}
