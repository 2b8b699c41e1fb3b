/*
 * Turns the command line's options into typed values and lays them over scenarios. lerComando runs
 * first and fails early on bad values; its ComandoLido keeps the options themselves, so
 * aplicarOpcoes and aplicarOpcoesLeitos can be run again later over each scenario's own base.
 * Neither checks the scenario as a whole: a caller that needs that calls Cenario::verificar on the
 * result.
 */
#include "comando.h"

#include "errouso.h"
#include "leitura.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <stdexcept>

namespace {

// --nucleos, or 0 (every core) when it is not given.
unsigned lerNucleos(const OpcoesDadas& opcoes)
{
    if (!opcoes.tem("nucleos"))
        return 0;
    const auto n = lerInteiro(opcoes.valor("nucleos"));
    // Zero is refused here because 0 is the internal value for every core, which is reached only
    // by leaving the option out.
    if (!n || *n < 1)
        throw ErroUso("--nucleos precisa de um número inteiro maior que zero.");
    return static_cast<unsigned>(*n);
}

CenariosLidos lerCenarios(const std::vector<std::string>& arquivos)
{
    CenariosLidos lidos;
    for (const std::string& arquivo : arquivos) {
        ArquivoCenario arquivoLido;
        try {
            arquivoLido = lerArquivoCenario(arquivo);
        } catch (const ErroCenario& e) {
            throw ErroUso(e.what());
        }
        // A set counts as a comparison even when it holds a single scenario, so the flag is taken
        // from the file as well as from the total below.
        lidos.comparacao = lidos.comparacao || arquivoLido.conjunto;
        for (CenarioNomeado& c : arquivoLido.cenarios) {
            // The name is tested against all scenarios gathered so far, earlier ones of this same
            // file included, so it must be settled before the push.
            c.nome = nomeUnico(c.nome, [&](const std::string& nome) {
                return std::any_of(lidos.cenarios.begin(), lidos.cenarios.end(),
                    [&](const CenarioNomeado& outro) { return outro.nome == nome; });
            });
            lidos.cenarios.push_back(std::move(c));
        }
    }
    lidos.comparacao = lidos.comparacao || lidos.cenarios.size() > 1;
    return lidos;
}

// --data-inicial, none when it is not given.
std::optional<DataCivil> lerDataInicial(const OpcoesDadas& opcoes)
{
    if (!opcoes.tem("data-inicial"))
        return std::nullopt;
    const std::string texto = opcoes.valor("data-inicial");
    if (const std::optional<std::string> motivo = motivoDataInvalida(texto))
        throw ErroUso(
            fmt::format("O valor \"{}\" de --data-inicial não é aceito: {}.", texto, *motivo));
    return DataCivil::lerIso(texto);
}

} // namespace

ComandoLido lerComando(OpcoesDadas opcoes)
{
    ComandoLido comando;
    comando.nucleos = lerNucleos(opcoes);
    comando.dataInicial = lerDataInicial(opcoes);
    // Both results are dropped: these calls only raise the errors of bad values, and they do so
    // before any scenario file is opened.
    aplicarOpcoes(opcoes, Cenario());
    aplicarOpcoesLeitos(opcoes, std::nullopt);
    for (const std::string& figura : opcoes.valores("figura"))
        comando.figuras.push_back(lerPedidoFigura(figura));
    comando.cenarios = lerCenarios(opcoes.valores("cenario"));
    // Moved last, since every reader above still needs the options.
    comando.opcoes = std::move(opcoes);
    return comando;
}

namespace {

// "DIA:CIRCULACAO:EFETIVACAO" of --fase, each read as the panel reads the first phase's field.
FaseControle lerFase(const std::string& texto)
{
    std::array<double, 3> valores {};
    std::size_t inicio = 0;
    static constexpr std::array<std::string_view, 3> nomes { "inicio-controle", "controle",
        "efetivacao" };
    for (std::size_t k = 0; k < nomes.size(); ++k) {
        const std::size_t separador = texto.find(':', inicio);
        const bool ultimo = k + 1 == nomes.size();
        // Exactly two colons pass: "30:50" fails at k = 1, where none is left, and "30:50:7:9" at
        // k = 2, where one too many is found. For "30:50:7" the parts start at 0, 3 and 6.
        if (ultimo != (separador == std::string::npos))
            throw ErroUso(
                fmt::format("O valor \"{}\" de --fase deve ser DIA:CIRCULACAO:EFETIVACAO.", texto));
        const std::size_t fim = ultimo ? texto.size() : separador;
        // The names above must stay known to parametroCenario, which returns null for others.
        const ParametroCenario& p = *parametroCenario(nomes[k]);
        const std::optional<double> lido
            = p.lerTexto(std::string_view(texto).substr(inicio, fim - inicio));
        if (!lido)
            throw ErroUso(fmt::format(
                "O valor \"{}\" de --fase deve ser DIA:CIRCULACAO:EFETIVACAO, com números.",
                texto));
        try {
            // Limits are tested on the panel's form of the value, while the value stored is the
            // one lerTexto gave.
            verificarLimites(p, p.painel(*lido));
        } catch (const std::invalid_argument& e) {
            throw ErroUso(
                fmt::format("O valor \"{}\" de --fase não é aceito: {}", texto, e.what()));
        }
        valores[k] = *lido;
        inicio = fim + 1;
    }
    return { static_cast<int>(valores[0]), valores[1], static_cast<int>(valores[2]) };
}

// --fase replaces the scenario's phases, --sem-fases drops them.
void aplicarFases(const OpcoesDadas& opcoes, Cenario& base)
{
    if (opcoes.tem("fase") && opcoes.tem("sem-fases"))
        throw ErroUso("--fase e --sem-fases não combinam.");
    if (opcoes.tem("sem-fases"))
        base.simulacao.setFases({});
    if (!opcoes.tem("fase"))
        return;
    std::vector<FaseControle> fases;
    for (const std::string& texto : opcoes.valores("fase"))
        fases.push_back(lerFase(texto));
    // Set once with the full list, so several --fase options build up phases in the order given
    // instead of replacing each other.
    base.simulacao.setFases(std::move(fases));
}

} // namespace

Cenario aplicarOpcoes(const OpcoesDadas& opcoes, Cenario base)
{
    for (const ParametroCenario& p : parametrosCenario) {
        if (!opcoes.tem(p.nome))
            continue;
        const std::string valor = opcoes.valor(p.nome);
        try {
            base.atribuir(p.nome, valor);
        } catch (const std::invalid_argument& e) {
            throw ErroUso(
                fmt::format("O valor \"{}\" de --{} não é aceito: {}", valor, p.nome, e.what()));
        }
    }
    // Comes after the single parameters, so the phase options have the last word on the phases.
    aplicarFases(opcoes, base);
    return base;
}

std::optional<ParametrosLeitos> aplicarOpcoesLeitos(
    const OpcoesDadas& opcoes, std::optional<ParametrosLeitos> base)
{
    for (std::size_t i = 0; i < parametrosLeitos.size(); ++i) {
        const ParametroLeitos& p = parametrosLeitos[i];
        if (!opcoes.tem(p.nome))
            continue;
        const std::string valor = opcoes.valor(p.nome);
        const std::optional<double> lido = p.lerTexto(valor);
        if (!lido)
            throw ErroUso(fmt::format("O valor \"{}\" de --{} não é um número{}.", valor, p.nome,
                p.tipo == ParametroLeitos::Tipo::Inteiro ? " inteiro" : ""));
        if (!dentroDosLimites(p, p.painel(*lido)))
            throw ErroUso(fmt::format(
                "O valor \"{}\" de --{} não é aceito: {}", valor, p.nome, mensagemLimites(p)));
        // Created only once a value has passed both checks; with no hospital option given, an
        // empty base stays empty.
        if (!base)
            base = ParametrosLeitos {};
        base->definirMotor(i, *lido);
    }
    return base;
}

Cenario cenarioDoComando(const ComandoLido& comando)
{
    const auto& cenarios = comando.cenarios.cenarios;
    // Only the first scenario counts here; comparisons apply the options to each one themselves.
    return aplicarOpcoes(
        comando.opcoes, cenarios.empty() ? Cenario() : Cenario::de(cenarios.front().parametros));
}

std::optional<DataCivil> dataDoComando(const ComandoLido& comando, std::size_t indice)
{
    if (comando.dataInicial)
        return comando.dataInicial;
    const auto& cenarios = comando.cenarios.cenarios;
    // An index past the end gives no date, which also covers a command without scenario files.
    return indice < cenarios.size() ? cenarios[indice].dataInicial : std::nullopt;
}

std::vector<std::string> parametrosDoUsuario(const OpcoesDadas& opcoes)
{
    std::vector<std::string> nomes;
    // estudoDoComando passes these names along with the observed cases, so that the data fill only
    // the other parameters.
    for (const ParametroCenario& p : parametrosCenario)
        if (opcoes.tem(p.nome))
            nomes.emplace_back(p.nome);
    return nomes;
}
