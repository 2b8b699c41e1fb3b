/*
 * Searches for the highest candidate restriction under which one kind of bed stays within its
 * capacity, by simulating chosen candidates. A candidate's index becomes a scenario, the scenario
 * a run, the run a bed occupancy, and that a peak and a verdict. The search rejects a request
 * without capacity or with phases that do not hold, then tries the run without control, then a
 * coarse grid, and last the indices just above the best grid point. One evaluator serves these
 * stages and keeps each candidate's outcome, so asking for it again costs no run.
 */
#include "metaleitos.h"

#include "fasecontrole.h"
#include "leitura.h"
#include "ocupacao.h"
#include "parametrocenario.h"
#include "simulacao.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <vector>

namespace {

constexpr std::size_t passoGrosso = 10;

int capacidade(const PedidoMetaLeitos& pedido)
{
    return pedido.alvo == AlvoMetaLeitos::Uti ? pedido.leitos.leitosUti : pedido.leitos.leitos;
}

// The runs of a search, each candidate at most once, with progress and cancel.
class Avaliador {
public:
    // Holds references to the request and the control, so both must outlive it. The cache gets its
    // full size here and is not resized later, which keeps the references returned by operator()
    // valid across further calls.
    Avaliador(const PedidoMetaLeitos& pedido, const ControleTrabalho& controle)
        : _pedido(pedido)
        , _controle(controle)
        , _feitas(candidatosMeta(pedido), std::nullopt)
    { }

    bool cancelado() const { return _controle.cancelado && _controle.cancelado(); }

    const AvaliacaoMeta& operator()(std::size_t k)
    {
        if (!_feitas[k]) {
            _feitas[k] = avaliarMeta(_pedido, cenarioCandidato(_pedido, k));
            contar();
        }
        return *_feitas[k];
    }

    // This run is no candidate and stays out of the cache: menorPico does not see its peak, so the
    // caller has to combine the two.
    AvaliacaoMeta semRestricao()
    {
        ParametrosExecucao livre = _pedido.base;
        livre.controle = 0.0;
        livre.fases.clear(); // no control at all
        const AvaliacaoMeta a = avaliarMeta(_pedido, livre);
        contar();
        return a;
    }

    // Infinity while no candidate has run, so a std::min with another peak keeps that other one.
    double menorPico() const
    {
        double menor = std::numeric_limits<double>::infinity();
        for (const auto& a : _feitas)
            if (a)
                menor = std::min(menor, a->pico);
        return menor;
    }

private:
    void contar()
    {
        if (_controle.progresso)
            _controle.progresso(++_rodadas);
    }

    const PedidoMetaLeitos& _pedido;
    const ControleTrabalho& _controle;
    std::vector<std::optional<AvaliacaoMeta>> _feitas;
    std::size_t _rodadas = 0;
};

// The highest candidate that fits among 0, 10, 20, ... and the last; none when none does.
std::optional<std::size_t> maiorGrossoQueCabe(Avaliador& avaliar, std::size_t n)
{
    std::vector<std::size_t> grossos;
    for (std::size_t k = 0; k < n; k += passoGrosso)
        grossos.push_back(k);
    // With 25 candidates the grid is 0, 10, 20 and 24; with 21 the last is already on it and must
    // not be added twice. n has to be at least 1, which candidatosMeta ensures.
    if (grossos.back() != n - 1)
        grossos.push_back(n - 1);
    std::optional<std::size_t> achado;
    // A failure does not end the loop: a higher candidate may still fit, and the last one that
    // does replaces those before it.
    for (const std::size_t k : grossos) {
        // Cancelling gives the same empty result as a grid where nothing fits, so the caller asks
        // cancelado again before it reads the result as impossible.
        if (avaliar.cancelado())
            return std::nullopt;
        if (avaliar(k).cabe)
            achado = k;
    }
    return achado;
}

} // namespace

std::string_view nomeAlvo(AlvoMetaLeitos alvo)
{
    return alvo == AlvoMetaLeitos::Uti ? "uti" : "enfermaria";
}

std::string_view nomeAjuste(AjusteMetaLeitos ajustar)
{
    return ajustar == AjusteMetaLeitos::Controle ? "controle" : "inicio-controle";
}

std::string_view nomeResultado(ResultadoMetaLeitos::Tipo tipo)
{
    switch (tipo) {
    case ResultadoMetaLeitos::Tipo::Encontrado:
        return "encontrado";
    case ResultadoMetaLeitos::Tipo::SemRestricao:
        return "sem-restricao";
    case ResultadoMetaLeitos::Tipo::Impossivel:
        break;
    }
    return "impossivel";
}

std::size_t candidatosMeta(const PedidoMetaLeitos& pedido)
{
    if (pedido.ajustar == AjusteMetaLeitos::InicioControle) {
        int ultimo = std::max(pedido.base.dias, 0);
        // With a plan in phases the first phase starts before the second.
        if (!pedido.base.fases.empty())
            ultimo = std::min(ultimo, pedido.base.fases.front().inicio - 1);
        // Day 0 counts as a candidate, hence the + 1: a first later phase starting on day 30
        // leaves days 0 to 29, which is 30 candidates. The second clamp covers a phase starting on
        // day 0.
        return static_cast<std::size_t>(std::max(ultimo, 0)) + 1;
    }
    // Tenths of a point up to the circulation, as the panel writes it.
    const double decimos = std::round(pedido.base.circulacao * 1000.0);
    // A circulation of 0.6 gives 600 candidates, the last being 60.0 %. At least one is kept even
    // when the circulation is 0, so that "last index" is always defined.
    return static_cast<std::size_t>(std::max(decimos, 1.0));
}

double candidatoMeta(const PedidoMetaLeitos& pedido, std::size_t k)
{
    if (pedido.ajustar == AjusteMetaLeitos::InicioControle)
        return static_cast<double>(k);
    // Goes through the decimal text so that the value is the one read from the same digits in the
    // panel: k = 142 gives "14.3".
    return *lerDecimal(fmt::format("{}.{}", (k + 1) / 10, (k + 1) % 10), 2);
}

ParametrosExecucao cenarioCandidato(const PedidoMetaLeitos& pedido, std::size_t k)
{
    ParametrosExecucao p = pedido.base;
    if (pedido.ajustar == AjusteMetaLeitos::InicioControle)
        p.inicioControle = static_cast<int>(k);
    else
        p.controle = candidatoMeta(pedido, k);
    return p;
}

void verificarFasesDaMeta(const PedidoMetaLeitos& pedido)
{
    const bool inicio = pedido.ajustar == AjusteMetaLeitos::InicioControle;
    const std::string_view nome = inicio ? "inicio-controle" : "controle";
    const std::size_t ultimo = candidatosMeta(pedido) - 1;
    try {
        // Candidates grow with their index, so the first and the last are the ends of the range to
        // check.
        verificarFasesEntre(pedido.base, indiceParametro(nome), candidatoMeta(pedido, 0),
            candidatoMeta(pedido, ultimo));
    } catch (const FasesInvalidas& e) {
        std::string motivo = e.what();
        // The message below ends with its own full stop, so those of the reason are dropped.
        while (!motivo.empty() && motivo.back() == '.')
            motivo.pop_back();
        throw ErroMetaLeitos(fmt::format("A busca por \"{}\" não é aceita: {}.",
            inicio ? "Início do controle" : "Circulação de controle", motivo));
    }
}

AvaliacaoMeta avaliarMeta(const PedidoMetaLeitos& pedido, const ParametrosExecucao& parametros)
{
    Simulacao simulacao;
    const int dias = parametros.aplicar(simulacao);
    const Resultados r = simulacao.execute(dias);
    const OcupacaoLeitos o = calcularOcupacao(r, pedido.leitos);
    const std::vector<double>& alvo = pedido.alvo == AlvoMetaLeitos::Uti ? *o.uti : *o.enfermaria;
    AvaliacaoMeta a;
    a.pico = alvo.empty() ? 0.0 : *std::max_element(alvo.begin(), alvo.end());
    // Occupancy equal to the capacity still fits. A capacity of 0 would also count as fitting,
    // because primeiraFalta then reports nothing; procurarMetaLeitos rules that out before it
    // evaluates.
    a.cabe = !primeiraFalta(*r.periodo, alvo, capacidade(pedido));
    return a;
}

std::optional<ResultadoMetaLeitos> procurarMetaLeitos(
    const PedidoMetaLeitos& pedido, const ControleTrabalho& controle)
{
    ResultadoMetaLeitos resultado;
    resultado.leitos = capacidade(pedido);
    resultado.parametros = pedido.base;
    if (resultado.leitos <= 0)
        throw ErroMetaLeitos(pedido.alvo == AlvoMetaLeitos::Uti
                ? "Dê os leitos de UTI disponíveis para procurar a restrição que cabe neles."
                : "Dê os leitos de enfermaria disponíveis para procurar a restrição que cabe "
                  "neles.");
    verificarFasesDaMeta(pedido);
    Avaliador avaliar(pedido, controle);
    const AvaliacaoMeta livre = avaliar.semRestricao();
    if (livre.cabe) {
        resultado.tipo = ResultadoMetaLeitos::Tipo::SemRestricao;
        resultado.pico = livre.pico;
        return resultado;
    }
    const std::size_t n = candidatosMeta(pedido);
    const std::optional<std::size_t> grosso = maiorGrossoQueCabe(avaliar, n);
    if (avaliar.cancelado())
        return std::nullopt;
    if (!grosso) {
        resultado.tipo = ResultadoMetaLeitos::Tipo::Impossivel;
        resultado.pico = std::min(livre.pico, avaliar.menorPico());
        return resultado;
    }
    std::size_t achado = *grosso;
    // Looks at up to nine indices above the grid point. If 20 fits and 30 failed, it tries 21 to
    // 29 and stops at the first failure; when 23 fails, 22 is the answer.
    for (std::size_t k = *grosso + 1; k < n && k < *grosso + passoGrosso; ++k) {
        if (avaliar.cancelado())
            return std::nullopt;
        if (!avaliar(k).cabe)
            break;
        achado = k;
    }
    resultado.tipo = ResultadoMetaLeitos::Tipo::Encontrado;
    // The control as the panel writes it (14.3), the start as its day.
    resultado.valor = pedido.ajustar == AjusteMetaLeitos::Controle
        ? static_cast<double>(achado + 1) / 10.0
        : candidatoMeta(pedido, achado);
    // Already in the cache, so this adds no run and no progress step.
    resultado.pico = avaliar(achado).pico;
    resultado.parametros = cenarioCandidato(pedido, achado);
    return resultado;
}
