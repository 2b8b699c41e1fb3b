/*
 * Turns a study's run, bands, comparison rows or fit into finished bytes or text, leaving the
 * writing of files to its callers. A data export goes through one switch on the format, which
 * calls just the matching writer from the export headers. The overloads that take a whole study
 * first check that the needed result exists, raising SaidaIndisponivel if not, then hand its parts
 * to the overloads that take plain values. Bands, when present, take the place of the single run
 * in both the data and the summary. The fit's JSON line is built from the fitted values, the
 * values held fixed and the observed series.
 */
#include "saidas.h"

#include "exportacao.h"
#include "exportacaoincerteza.h"
#include "exportacaoresumo.h"
#include "parametrocenario.h"
#include "parametrosjson.h"
#include "tabelaexportacao.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

// The one choice of a writer by format.
template <typename Csv, typename Xlsx, typename Jsonl>
std::string noFormato(FormatoDados formato, Csv csv, Xlsx xlsx, Jsonl jsonl)
{
    // Each writer arrives as a callable, so only the chosen format does any work. There is no
    // default case: a value outside the enumeration falls through to the throw below.
    switch (formato) {
    case FormatoDados::Csv:
        return csv();
    case FormatoDados::Xlsx:
        return xlsx();
    case FormatoDados::Jsonl:
        return jsonl();
    }
    throw std::invalid_argument("formato de dados desconhecido");
}

} // namespace

std::string_view nomeFormato(FormatoDados formato)
{
    // Indexed by the enumerator's value, so the names must keep the order of FormatoDados. A value
    // past the last makes at() throw std::out_of_range.
    static constexpr std::array<std::string_view, 3> nomes { "csv", "xlsx", "jsonl" };
    return nomes.at(static_cast<std::size_t>(formato));
}

std::string bytesExecucao(
    const ExecucaoEstudo& execucao, FormatoDados formato, const std::optional<DataCivil>& dia0)
{
    const TabelaExportacao tabela(execucao.resultados, execucao.ocupacao);
    return noFormato(
        formato, [&] { return textoCsv(tabela, dia0); }, [&] { return bytesXlsx(tabela, dia0); },
        [&] { return textoJsonl(tabela, dia0); });
}

std::string bytesFaixas(const ResultadoIncerteza& faixas, FormatoDados formato,
    const PoolTrabalho* pool, const std::optional<DataCivil>& dia0)
{
    return noFormato(
        formato,
        [&] {
            // Only the two text formats use the pool; the workbook writer below is called the same
            // way with or without one.
            return pool ? textoCsvIncertezaEmBlocos(faixas, *pool, dia0)
                        : textoCsvIncerteza(faixas, dia0);
        },
        [&] { return bytesXlsxIncerteza(faixas, dia0); },
        [&] {
            return pool ? textoJsonlIncertezaEmBlocos(faixas, *pool, dia0)
                        : textoJsonlIncerteza(faixas, dia0);
        });
}

std::string bytesComparacao(const std::vector<LinhaResumo>& linhas, FormatoDados formato)
{
    return noFormato(
        formato, [&] { return textoCsvResumo(linhas); }, [&] { return bytesXlsxResumo(linhas); },
        [&] { return textoJsonlResumo(linhas); });
}

namespace {

// Returns a reference into the study's own optional, so it must not be kept past a change of the
// current run.
const ExecucaoEstudo& execucaoDe(const Estudo& estudo)
{
    if (!estudo.execucao())
        throw SaidaIndisponivel("Ainda não há simulação concluída: execute a simulação antes.");
    return *estudo.execucao();
}

} // namespace

std::string bytesDados(const Estudo& estudo, FormatoDados formato, const PoolTrabalho* pool)
{
    // Checked before the bands are looked at, so a study holding bands but no run still raises
    // SaidaIndisponivel.
    const ExecucaoEstudo& execucao = execucaoDe(estudo);
    if (estudo.faixas())
        return bytesFaixas(*estudo.faixas(), formato, pool, estudo.dataInicial());
    return bytesExecucao(execucao, formato, estudo.dataInicial());
}

std::string bytesComparacao(const Estudo& estudo, FormatoDados formato)
{
    // Pinned runs alone are enough here, unlike the data and summary outputs, which need a current
    // run.
    if (!estudo.execucao() && estudo.fixadas().empty())
        throw SaidaIndisponivel("Não há simulações para comparar: execute ou fixe uma antes.");
    return bytesComparacao(estudo.linhasComparacao(), formato);
}

std::string textoResumoEstudo(const Estudo& estudo)
{
    const ExecucaoEstudo& execucao = execucaoDe(estudo);
    // The seed is read from the study's request, not from the bands; with bands but no request, 0
    // is printed.
    if (estudo.faixas())
        return textoResumoIncerteza(*estudo.faixas(),
            estudo.incerteza() ? estudo.incerteza()->semente : 0, estudo.dataInicial());
    return textoResumo(resumir(execucao), estudo.dataInicial());
}

std::string textoResumoIncerteza(
    const ResultadoIncerteza& r, std::uint64_t semente, const std::optional<DataCivil>& dia0)
{
    // With a date of day 0, each day of the peak's line is followed by its date.
    const auto dia = [&dia0](double d) { return fmt::format("{:.2f}{}", d, sufixoData(dia0, d)); };
    // Both forms end in their own line break, so the "{}" that receives this text below stands
    // without one.
    const std::string linhaDia = dia0 ? fmt::format("Dia do pico: {}, de {} a {}\n",
                                     dia(r.diaPico.mediana), dia(r.diaPico.p5), dia(r.diaPico.p95))
                                      : fmt::format("Dia do pico: {:.2f} (de {:.2f} a {:.2f})\n",
                                          r.diaPico.mediana, r.diaPico.p5, r.diaPico.p95);
    return fmt::format("Sorteios: {} (semente {}); medianas e intervalos de 90 % (p5 a p95)\n"
                       "Pico de infectados: {:.0f} pessoas (de {:.0f} a {:.0f})\n"
                       "{}"
                       "Casos no fim da simulação: {:.0f} (de {:.0f} a {:.0f})\n",
               r.sorteios, semente, r.pico.mediana, r.pico.p5, r.pico.p95, linhaDia,
               r.casosFim.mediana, r.casosFim.p5, r.casosFim.p95)
        + textoChanceFalta(r);
}

std::string textoChanceFalta(const ResultadoIncerteza& r)
{
    std::string texto;
    // An absent share writes no line, while a share of 0 still writes "0%". Shares are fractions:
    // 0.37 over 500 draws gives "37% (dos 500 sorteios)".
    const auto linha = [&](std::string_view tipo, const std::optional<double>& parcela) {
        if (parcela)
            texto += fmt::format("Chance de faltar leitos de {}: {:.0f}% (dos {} sorteios)\n", tipo,
                100.0 * *parcela, r.sorteios);
    };
    linha("enfermaria", r.faltaEnfermaria);
    linha("UTI", r.faltaUti);
    return texto;
}

std::vector<std::pair<std::string_view, double>> valoresFixos(const AjusteEstudo& ajuste)
{
    const ResultadoAjuste& resultado = ajuste.resultado;
    std::vector<std::pair<std::string_view, double>> fixos;
    // The same index reads the name here and the value through valorPainel, so both must follow
    // the order of parametrosCenario. With two of the ten parameters fitted, eight are added here
    // and the two reporting values after them make ten.
    for (std::size_t i = 0; i < parametrosCenario.size(); ++i) {
        const std::string_view nome = parametrosCenario[i].nome;
        if (std::none_of(resultado.valores.begin(), resultado.valores.end(),
                [&](const ValorAjustado& v) { return v.nome == nome; }))
            fixos.emplace_back(nome, resultado.ajustados.valorPainel(i));
    }
    fixos.emplace_back(opcaoAtraso, ajuste.pedido.atrasoNotificacao);
    // The request holds this share as a fraction, and the output is in percent: 0.25 becomes 25.
    fixos.emplace_back(opcaoNotificados, ajuste.pedido.notificados * 100.0);
    return fixos;
}

std::string colunaDaPopulacaoUsada(const AjusteEstudo& ajuste, const SerieObservada& serie)
{
    // The column is named only while the fit used exactly the series' population; a fit run with
    // another number of inhabitants gives an empty name.
    return serie.habitantes && *serie.habitantes == ajuste.resultado.ajustados.habitantes
        ? serie.colunaPopulacao
        : std::string();
}

std::string linhaJsonAjuste(const AjusteEstudo& ajusteEstudo, const SerieObservada& serie)
{
    using Json = nlohmann::ordered_json;
    const ResultadoAjuste& resultado = ajusteEstudo.resultado;
    // Whole numbers as such (days, persons), the JSON lines rounding for the rest.
    const auto numero = [](std::string_view nome, double v) -> Json {
        // The lookup can give null, so p is tested before its type is read; a name without an
        // entry, unless it is the delay, takes the decimal rounding.
        const ParametroCenario* p = parametroCenario(nome);
        if (nome == opcaoAtraso || (p && p->tipo == ParametroCenario::Tipo::Inteiro))
            return static_cast<long long>(std::llround(v));
        return arredondadoJson(v);
    };
    const auto ponta = [&](const std::string& nome, const std::optional<double>& v) -> Json {
        return v ? numero(nome, *v) : Json(nullptr);
    };
    // ordered_json keeps insertion order, so the order of the assignments from here on is the
    // order of the keys in the line.
    Json ajuste = Json::object();
    for (const ValorAjustado& v : resultado.valores) {
        Json valor = Json::object();
        valor["valor"] = numero(v.nome, v.valor);
        // The fitted value is written even when the data do not determine it; only its interval
        // becomes two nulls. When they do, each end may still be null by itself.
        valor["ic95"] = v.identificavel
            ? Json::array({ ponta(v.nome, v.inferior), ponta(v.nome, v.superior) })
            : Json::array({ nullptr, nullptr });
        ajuste[v.nome] = std::move(valor);
    }
    Json fixos = Json::object();
    for (const auto& [nome, valor] : valoresFixos(ajusteEstudo))
        fixos[std::string(nome)] = numero(nome, valor);
    const std::string coluna = colunaDaPopulacaoUsada(ajusteEstudo, serie);
    Json linha = Json::object();
    linha["ajuste"] = std::move(ajuste);
    linha["fixos"] = std::move(fixos);
    linha["populacao"] = { { "valor", resultado.ajustados.habitantes },
        { "coluna", coluna.empty() ? Json(nullptr) : Json(coluna) } };
    // The plan's later phases, held while the fit moved the parameters.
    if (!ajusteEstudo.pedido.base.fases.empty())
        linha["fixos"]["fases"] = jsonFases(ajusteEstudo.pedido.base.fases);
    linha["rmse_log"] = arredondadoJson(resultado.rmseLog);
    linha["pontos"] = resultado.pontos;
    linha["dia0"] = serie.dia0 ? Json(*serie.dia0) : Json(nullptr);
    linha["correcoes"] = serie.correcoes;
    // dump() without an indent puts the whole object on one line, which the added line feed ends.
    return linha.dump() + '\n';
}

std::string linhaJsonAjuste(const Estudo& estudo)
{
    // A fit alone is not enough: day 0, the corrections and the population column come from the
    // observed series.
    if (!estudo.ajuste() || !estudo.observados())
        throw SaidaIndisponivel("Não há ajuste aos casos observados para descrever.");
    return linhaJsonAjuste(*estudo.ajuste(), estudo.observados()->serie);
}
