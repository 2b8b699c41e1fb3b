#include "ajustecomando.h"

#include "errouso.h"
#include "exportacao.h"
#include "leitura.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

SerieObservada lerDadosDoComando(const std::string& arquivo,
    const std::optional<std::string>& local, const std::optional<std::string>& inicio,
    const std::optional<std::string>& minimo)
{
    OpcoesDia0 opcoes;
    opcoes.inicio = inicio;
    if (minimo) {
        const auto n = lerInteiro(*minimo);
        if (!n)
            throw ErroUso(fmt::format(
                "--dados-minimo precisa de um número inteiro de casos, não \"{}\".", *minimo));
        opcoes.minimoCasos = *n;
    }
    try {
        const DadosObservados dados = lerDadosObservados(arquivo);
        return serieObservada(dados, local, opcoes);
    } catch (const ErroDadosObservados& e) {
        throw ErroUso(e.what());
    }
}

std::vector<LimitesAjuste> lerListaAjuste(const std::string& lista, int ultimoDia)
{
    std::vector<LimitesAjuste> parametros;
    std::size_t inicio = 0;
    for (;;) {
        const std::size_t fim = std::min(lista.find(',', inicio), lista.size());
        std::string nome = lista.substr(inicio, fim - inicio);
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
        if (std::any_of(parametros.begin(), parametros.end(),
                [&](const LimitesAjuste& l) { return l.nome == nome; }))
            throw ErroUso(fmt::format("--ajustar: \"{}\" aparece mais de uma vez.", nome));
        parametros.push_back(limitesPadrao(nome, ultimoDia));
        if (fim == lista.size())
            return parametros;
        inicio = fim + 1;
    }
}

std::string linhaJsonAjuste(const ResultadoAjuste& resultado, const SerieObservada& serie)
{
    using Json = nlohmann::ordered_json;
    // Whole days for the start of the control, the JSON lines rounding for the rest.
    const auto numero = [](const std::string& nome, double v) -> Json {
        if (nome == "inicio-controle")
            return static_cast<long long>(std::llround(v));
        return arredondadoJson(v);
    };
    const auto ponta = [&](const std::string& nome, const std::optional<double>& v) -> Json {
        return v ? numero(nome, *v) : Json(nullptr);
    };
    Json ajuste = Json::object();
    for (const ValorAjustado& v : resultado.valores) {
        Json valor = Json::object();
        valor["valor"] = numero(v.nome, v.valor);
        valor["ic95"] = v.identificavel
            ? Json::array({ ponta(v.nome, v.inferior), ponta(v.nome, v.superior) })
            : Json::array({ nullptr, nullptr });
        ajuste[v.nome] = std::move(valor);
    }
    Json linha = Json::object();
    linha["ajuste"] = std::move(ajuste);
    linha["rmse_log"] = arredondadoJson(resultado.rmseLog);
    linha["pontos"] = resultado.pontos;
    linha["dia0"] = serie.dia0 ? Json(*serie.dia0) : Json(nullptr);
    linha["correcoes"] = serie.correcoes;
    return linha.dump() + '\n';
}
