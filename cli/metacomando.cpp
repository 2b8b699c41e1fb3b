/*
 * Turns the two bed-goal options and the study's parameters into a checked search request, and a
 * request with its result into one JSON line.
 */
#include "metacomando.h"

#include "errouso.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

PedidoMetaLeitos lerPedidoMeta(
    const OpcoesDadas& opcoes, const ParametrosExecucao& base, const ParametrosLeitos& leitos)
{
    PedidoMetaLeitos pedido;
    pedido.base = base;
    pedido.leitos = leitos;
    // Any text but "enfermaria" selects the ICU here, the empty string of an option that was not
    // given included.
    pedido.alvo = opcoes.valor("meta-leitos") == "enfermaria" ? AlvoMetaLeitos::Enfermaria
                                                              : AlvoMetaLeitos::Uti;
    pedido.ajustar = opcoes.valor("meta-ajustar") == "inicio-controle"
        ? AjusteMetaLeitos::InicioControle
        : AjusteMetaLeitos::Controle;
    const int capacidade = pedido.alvo == AlvoMetaLeitos::Uti ? leitos.leitosUti : leitos.leitos;
    if (capacidade <= 0)
        throw ErroUso(pedido.alvo == AlvoMetaLeitos::Uti
                ? "Com --meta-leitos uti, dê os leitos de UTI disponíveis (--leitos-uti)."
                : "Com --meta-leitos enfermaria, dê os leitos de enfermaria disponíveis "
                  "(--leitos).");
    // A refused phase leaves as ErroUso with the same text, so callers meet one type of error for
    // both checks.
    try {
        verificarFasesDaMeta(pedido);
    } catch (const ErroMetaLeitos& e) {
        throw ErroUso(e.what());
    }
    return pedido;
}

std::string linhaJsonMeta(const PedidoMetaLeitos& pedido, const ResultadoMetaLeitos& resultado)
{
    using Json = nlohmann::ordered_json;
    // The peak goes through its one-decimal text and back, so that dump prints a short number:
    // 59.84 becomes "59.8", then 59.8.
    const std::string texto = fmt::format("{:.1f}", resultado.pico);
    double pico = resultado.pico;
    std::from_chars(texto.data(), texto.data() + texto.size(), pico);
    Json linha = Json::object();
    linha["meta"] = std::string(nomeAlvo(pedido.alvo));
    linha["ajustar"] = std::string(nomeAjuste(pedido.ajustar));
    linha["resultado"] = std::string(nomeResultado(resultado.tipo));
    if (!resultado.valor)
        linha["valor"] = nullptr;
    else if (pedido.ajustar == AjusteMetaLeitos::InicioControle)
        linha["valor"] = static_cast<long long>(std::llround(*resultado.valor));
    else
        linha["valor"] = *resultado.valor;
    // Adding 0.0 turns a negative zero, which -0.04 rounds to, into plain 0.0.
    linha["pico"] = pico + 0.0;
    linha["leitos"] = resultado.leitos;
    return linha.dump() + '\n';
}
