/*
 * Checks that the scenario fit finds again the parameters a series was made from, and that it
 * refuses requests it cannot answer. A fit test builds a PedidoAjuste from a base scenario,
 * observed points and bounds, passes it to ajustar, and compares the values and intervals with the
 * known truth or with a deviance computed here. Two scales meet: ParametrosExecucao holds the
 * control as a fraction, while bounds and fitted values use percent, so 0.30 on one side is 30 on
 * the other. Other tests cover cancelling, progress, rounding, and the report delay and share with
 * the texts typed for them.
 */
#include "ajuste.h"
#include "parametrocenario.h"
#include "serieobservada.h"
#include "seriesintetica.h"
#include "simulacao.h"

#include <atomic>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using Pontos = std::vector<std::pair<int, double>>;

// A city without control, sampled for 35 days.
ParametrosExecucao semControle()
{
    ParametrosExecucao p;
    p.habitantes = 2000000;
    p.confirmados = 30;
    p.recuperados = 0;
    p.indiceReproducaoBasal = 2.4;
    // Zero means that there is no control, not a control that lets nobody circulate. The fit
    // refuses 0 as a bound of the control for the same reason.
    p.controle = 0.0;
    return p;
}

// A city whose circulation drops to 30 % from day 22 over 5 days, sampled for 70 days.
ParametrosExecucao comControle()
{
    ParametrosExecucao p = semControle();
    p.indiceReproducaoBasal = 2.6;
    p.controle = 0.30;
    p.inicioControle = 22;
    p.deltaT = 5;
    return p;
}

// "AAAA-MM-DD" of day `dia` after 2020-03-10.
std::string data(int dia)
{
    // Civil date from days since 1970-01-01.
    long z = 18331 + dia + 719468; // 2020-03-10
    // The count now starts at 1 March of year 0, so a leap day comes last in its year and needs no
    // case of its own. An era is 400 years, or 146097 days: `dia` 0 gives 737799, which is era 5
    // with 7314 days left over.
    const long era = z / 146097;
    const long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365: (7314 - 5 + 0 - 0) / 365 = 20, the year
    // within the era. Without this the last days of a year would slip into the next one as the
    // leap days add up.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, and five months in a row from there have 153 days. Day 9 of
    // the year gives 47 / 153 = 0, March. `dia` 35 is day 44, which gives 222 / 153 = 1, April,
    // and then 44 - 31 + 1 = 14: 2020-04-14.
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    // January and February still belong to the year that began the March before, so one is added
    // to reach the calendar year.
    const long y = yoe + era * 400 + (m <= 2);
    return fmt::format("{:04}-{:02}-{:02}", y, m, d);
}

// The series in one of the layouts a user brings, with the city's population where the
// layout gives it; a second place beside it in the layouts that have places.
std::string arquivo(const std::string& layout, const Pontos& pontos, int habitantes)
{
    std::string texto;
    if (layout == "dias") {
        // This layout carries neither dates nor a population, so the test that reads it has to
        // supply the inhabitants itself and expects no date for day 0.
        texto = "dia;casos\n";
        for (const auto& [dia, casos] : pontos)
            texto += fmt::format("{};{:.0f}\n", dia, casos);
    } else if (layout == "painel") {
        texto = "regiao;estado;municipio;coduf;codmun;codRegiaoSaude;nomeRegiaoSaude;data;"
                "semanaEpi;populacaoTCU2019;casosAcumulado;casosNovos;obitosAcumulado;"
                "obitosNovos\n";
        // Two cities alternate under each date, so a reader that did not filter by municipality
        // would mix Santos into the series. Santos's total is just the day number and its
        // population is another one, which makes such a mix show when the points are compared.
        for (const auto& [dia, casos] : pontos) {
            texto += fmt::format(
                "Sudeste;SP;Campinas;35;350950;35071;CAMPINAS;{};12;{};{:.0f};0;0;0\n", data(dia),
                habitantes, casos);
            texto
                += fmt::format("Sudeste;SP;Santos;35;354850;35041;BAIXADA;{};12;433656;{};0;0;0\n",
                    data(dia), dia);
        }
    } else {
        // Newest first, as the community file comes.
        texto = "date,state,city,place_type,confirmed,deaths,order_for_place,is_last,"
                "estimated_population_2019,estimated_population,city_ibge_code,"
                "confirmed_per_100k_inhabitants,death_rate\n";
        for (auto p = pontos.rbegin(); p != pontos.rend(); ++p)
            texto += fmt::format("{},SP,Campinas,city,{:.0f},0,{},False,{},{},3509502,0.0,0.0\n",
                data(p->first), p->second, p->first + 1, habitantes, habitantes);
    }
    return texto;
}

// The request a user makes after loading the file: day 0's cases in the panel, no recovered,
// the file's population.
PedidoAjuste pedidoDe(const SerieObservada& serie, ParametrosExecucao base)
{
    PedidoAjuste pedido;
    base.confirmados = static_cast<int>(serie.pontos.front().second);
    base.recuperados = 0;
    if (serie.habitantes)
        base.habitantes = *serie.habitantes;
    pedido.base = base;
    pedido.pontos = serie.pontos;
    return pedido;
}

// Finds a fitted value by its parameter's name, so the tests do not depend on the order of
// `valores`. The reference points into `r`, which must outlive it; a name that was not fitted
// throws.
const ValorAjustado& valorDe(const ResultadoAjuste& r, const std::string& nome)
{
    for (const ValorAjustado& v : r.valores)
        if (v.nome == nome)
            return v;
    throw std::out_of_range(nome);
}

// Requires an interval with both ends that holds the truth and the estimate. `verdade` must be on
// the panel's scale, so callers multiply a control by 100. An ASSERT that fails here leaves this
// helper alone, before an empty end is read, and the calling test goes on to its next check.
void esperarDentro(const ValorAjustado& v, double verdade)
{
    ASSERT_TRUE(v.identificavel) << v.nome;
    ASSERT_TRUE(v.inferior && v.superior) << v.nome;
    EXPECT_LE(*v.inferior, verdade) << v.nome;
    EXPECT_GE(*v.superior, verdade) << v.nome;
    EXPECT_LE(*v.inferior, v.valor + 1e-9) << v.nome;
    EXPECT_GE(*v.superior, v.valor - 1e-9) << v.nome;
}

// ---- Round trip through the three layouts ----------------------------------------------------

class IdaEVolta : public ::testing::TestWithParam<const char*> { };

// Writes a known series in one layout, reads it back and fits R0 from a wrong guess. A failure
// where the points are compared lies in writing or reading the file; one after it lies in the
// request or in the fit.
TEST_P(IdaEVolta, DevolveOR0)
{
    const ParametrosExecucao verdade = semControle();
    const Pontos pontos = serieSintetica(verdade, 35, 20200310);
    const std::string layout = GetParam();
    const DadosObservados dados
        = lerTextoObservado(arquivo(layout, pontos, verdade.habitantes), "sintetico.csv");
    const SerieObservada serie = serieObservada(
        dados, layout == "dias" ? std::optional<std::string>() : std::string("Campinas"));
    ASSERT_EQ(serie.pontos, pontos);
    EXPECT_EQ(serie.dia0.has_value(), layout != "dias");
    // The 13-column caso.csv gives both estimates: the newer is preferred.
    EXPECT_EQ(serie.colunaPopulacao,
        layout == "dias"         ? ""
            : layout == "painel" ? "populacaoTCU2019"
                                 : "estimated_population");

    ParametrosExecucao palpite = semControle();
    palpite.habitantes = 100000; // the file's population must take its place
    // The search starts at more than twice the truth of 2.4, so an estimate near 2.4 has to come
    // from the data.
    palpite.indiceReproducaoBasal = 5.0;
    PedidoAjuste pedido = pedidoDe(serie, palpite);
    pedido.parametros = { limitesPadrao("r0", serie.pontos.back().first) };
    if (layout == "dias")
        pedido.base.habitantes = verdade.habitantes;
    const std::optional<ResultadoAjuste> r = ajustar(pedido);
    ASSERT_TRUE(r);
    const ValorAjustado& r0 = valorDe(*r, "r0");
    // Three percent of 2.4 is 0.072, so estimates from 2.328 to 2.472 pass. The interval is
    // checked separately, because a close estimate with too narrow an interval would still be
    // wrong.
    EXPECT_NEAR(r0.valor, verdade.indiceReproducaoBasal, 0.03 * verdade.indiceReproducaoBasal);
    esperarDentro(r0, verdade.indiceReproducaoBasal);
    EXPECT_EQ(r->pontos, 36);
    EXPECT_GT(r->rmseLog, 0.0);
    EXPECT_LT(r->rmseLog, 0.05);
    EXPECT_GT(r->execucoes, 0);
    EXPECT_DOUBLE_EQ(r->ajustados.indiceReproducaoBasal, r0.valor);
}

INSTANTIATE_TEST_SUITE_P(Formatos, IdaEVolta, ::testing::Values("dias", "painel", "caso"),
    [](const auto& info) { return std::string(info.param); });

// R0, the control's level and its start fitted together on a series that spans the control.
TEST(Ajuste, ControleComRampaConhecida)
{
    const ParametrosExecucao verdade = comControle();
    const Pontos pontos = serieSintetica(verdade, 70, 7);
    PedidoAjuste pedido;
    // The base keeps the true ramp of 5 days, which is not fitted. The three fitted fields are
    // then moved away from the truth, so that the fit has to find them.
    pedido.base = comControle();
    pedido.base.indiceReproducaoBasal = 2.0;
    pedido.base.controle = 0.8;
    pedido.base.inicioControle = 40;
    pedido.pontos = pontos;
    pedido.parametros = { limitesPadrao("r0", 70), limitesPadrao("controle", 70),
        limitesPadrao("inicio-controle", 70) };
    const PoolTrabalho pool;
    const std::optional<ResultadoAjuste> r = ajustar(pedido, {}, &pool);
    ASSERT_TRUE(r);
    const ValorAjustado& r0 = valorDe(*r, "r0");
    const ValorAjustado& controle = valorDe(*r, "controle");
    const ValorAjustado& inicio = valorDe(*r, "inicio-controle");
    EXPECT_NEAR(r0.valor, verdade.indiceReproducaoBasal, 0.03 * verdade.indiceReproducaoBasal);
    EXPECT_NEAR(controle.valor, verdade.controle * 100.0, 3.0);
    EXPECT_NEAR(inicio.valor, verdade.inicioControle, 3.0);
    // The start is a whole day. If the fit returned 22.4, the cast in the last check of this test
    // would cut it to 22 and the two would disagree.
    EXPECT_EQ(inicio.valor, std::round(inicio.valor));
    esperarDentro(r0, verdade.indiceReproducaoBasal);
    esperarDentro(controle, verdade.controle * 100.0);
    esperarDentro(inicio, verdade.inicioControle);
    EXPECT_EQ(r->ajustados.inicioControle, static_cast<int>(inicio.valor));
}

// The pool changes who runs each evaluation, never what the fit finds.
TEST(Ajuste, MesmoResultadoComOuSemThreads)
{
    PedidoAjuste pedido;
    pedido.base = comControle();
    pedido.pontos = serieSintetica(comControle(), 50, 11);
    pedido.parametros = { limitesPadrao("r0", 50), { "inicio-controle", 15, 30 } };
    const auto sozinho = ajustar(pedido);
    const PoolTrabalho pool(4);
    const auto juntos = ajustar(pedido, {}, &pool);
    ASSERT_TRUE(sozinho && juntos);
    for (std::size_t i = 0; i < pedido.parametros.size(); ++i) {
        // Plain equality on doubles: a sum gathered in the order in which the threads finish could
        // differ in its last bits and fail here. The ends are optionals, so an end that is missing
        // on one side only fails as well.
        EXPECT_EQ(sozinho->valores[i].valor, juntos->valores[i].valor);
        EXPECT_EQ(sozinho->valores[i].inferior, juntos->valores[i].inferior);
        EXPECT_EQ(sozinho->valores[i].superior, juntos->valores[i].superior);
    }
    EXPECT_EQ(sozinho->execucoes, juntos->execucoes);
}

// A control that starts after the last observed day leaves its level undetermined; a start
// the fit may place at day 0 has its lower end on the bound.
TEST(Ajuste, ParametroQueOsDadosNaoDeterminam)
{
    PedidoAjuste pedido;
    pedido.base = semControle();
    pedido.base.controle = 0.2;
    // Day 60 lies 30 days past the end of the series, so changing the control's level changes
    // nothing that the data show.
    pedido.base.inicioControle = 60;
    pedido.pontos = serieSintetica(pedido.base, 30, 3);
    pedido.parametros = { limitesPadrao("r0", 30), limitesPadrao("controle", 30) };
    const auto r = ajustar(pedido);
    ASSERT_TRUE(r);
    EXPECT_TRUE(valorDe(*r, "r0").identificavel);
    const ValorAjustado& controle = valorDe(*r, "controle");
    EXPECT_FALSE(controle.identificavel);
    EXPECT_FALSE(controle.inferior);
    EXPECT_FALSE(controle.superior);
}

// An interval end that would lie beyond the allowed range is left empty, not set to the bound.
// With R0 held between 1 and 2 and a truth of 2.4, the estimate rests at 2, its upper end is
// missing and its lower end is still found. The value counts as determined all the same, since
// lower values fit worse.
TEST(Ajuste, ExtremoQueAtingeOLimite)
{
    PedidoAjuste pedido;
    pedido.base = semControle();
    pedido.pontos = serieSintetica(pedido.base, 30, 5);
    // The truth, 2.4, is above the range allowed: the fit stops at the bound.
    pedido.parametros = { { "r0", 1.0, 2.0 } };
    const auto r = ajustar(pedido);
    ASSERT_TRUE(r);
    const ValorAjustado& r0 = valorDe(*r, "r0");
    EXPECT_NEAR(r0.valor, 2.0, 1e-3);
    EXPECT_TRUE(r0.identificavel);
    EXPECT_TRUE(r0.inferior);
    EXPECT_FALSE(r0.superior);
}

TEST(Ajuste, CanceladoNaoDaResultado)
{
    PedidoAjuste pedido;
    pedido.base = semControle();
    pedido.pontos = serieSintetica(pedido.base, 30, 5);
    pedido.parametros = { limitesPadrao("r0", 30) };
    const PoolTrabalho pool(3);
    for (const PoolTrabalho* p : { static_cast<const PoolTrabalho*>(nullptr), &pool }) {
        // Atomic, because the threads of the pool may ask at the same time. The answer is no five
        // times and yes from the sixth call on, so a count above 5 shows that the fit was really
        // told to stop.
        std::atomic<int> chamadas { 0 };
        ControleTrabalho controle;
        controle.cancelado = [&] { return ++chamadas > 5; };
        EXPECT_FALSE(ajustar(pedido, controle, p));
        EXPECT_GT(chamadas, 5);
    }
}

// Progress must count 1, 2, 3 and so on up to etapasAjuste, with no step skipped or repeated, so a
// progress bar sized by that number ends exactly full.
TEST(Ajuste, ProgressoContaAsEtapas)
{
    PedidoAjuste pedido;
    pedido.base = comControle();
    pedido.pontos = serieSintetica(comControle(), 40, 2);
    pedido.parametros = { limitesPadrao("r0", 40), { "inicio-controle", 18, 26 } };
    std::vector<std::size_t> passos;
    ControleTrabalho controle;
    controle.progresso = [&](std::size_t n) { passos.push_back(n); };
    ASSERT_TRUE(ajustar(pedido, controle));
    ASSERT_EQ(passos.size(), etapasAjuste(pedido));
    for (std::size_t i = 0; i < passos.size(); ++i)
        EXPECT_EQ(passos[i], i + 1);
}

// "Aplicar": the values as the panel's fields write them, and days enough for the data.
TEST(Ajuste, AplicarArredondaComoOPainel)
{
    PedidoAjuste pedido;
    pedido.base.dias = 20;
    pedido.pontos = { { 0, 1 }, { 45, 2 } };
    pedido.parametros
        = { { "r0", 0.5, 10 }, { "controle", 0.1, 100 }, { "inicio-controle", 0, 45 } };
    ResultadoAjuste r;
    r.ajustados = pedido.base;
    r.ajustados.indiceReproducaoBasal = 2.34567;
    // As a percentage this is 12.3456, which the panel writes with one decimal as 12.3, so the
    // fraction becomes 0.123. R0 keeps two decimals: 2.34567 becomes 2.35.
    r.ajustados.controle = 0.123456;
    r.ajustados.inicioControle = 31;
    r.ajustados.dias = 20;
    const ParametrosExecucao p = aplicarAjuste(r, pedido);
    EXPECT_EQ(p.indiceReproducaoBasal, 2.35);
    EXPECT_EQ(p.controle, 0.123);
    EXPECT_EQ(p.inicioControle, 31);
    EXPECT_EQ(p.dias, 45);
    EXPECT_EQ(p.circulacao, pedido.base.circulacao);
}

// ---- The estimate is the likelihood's maximum, inside its interval ------------------------------

// The Poisson deviance of the new cases between observed days, computed here from a run of
// the engine: the fit's estimate must minimise it.
double desvioPoisson(const ParametrosExecucao& p, const Pontos& pontos)
{
    Simulacao simulacao;
    p.aplicar(simulacao);
    const Resultados r = simulacao.execute(pontos.back().first);
    double soma = 0.0;
    // Each term needs the observed day before it, so the sum starts at 1 and the first point only
    // sets the level. With 10 new cases observed and 8 in the model, the term is 10 · ln(1.25) -
    // 2, about 0.23.
    for (std::size_t i = 1; i < pontos.size(); ++i) {
        const double y = pontos[i].second - pontos[i - 1].second;
        // The floor of 1e-9 keeps the division and the logarithm finite when the model has no new
        // cases between two observed days.
        const double m
            = std::max(casosNoDia(r, pontos[i].first) - casosNoDia(r, pontos[i - 1].first), 1e-9);
        // With y = 0 the logarithm has no value, but y · ln(y) tends to 0, so the term is reduced
        // to m.
        soma += (y > 0.0 ? y * std::log(y / m) : 0.0) - (y - m);
    }
    return 2.0 * soma;
}

void esperarEstimativaNoIntervalo(const ResultadoAjuste& r)
{
    for (const ValorAjustado& v : r.valores) {
        if (v.inferior) {
            EXPECT_LE(*v.inferior, v.valor) << v.nome;
        }
        if (v.superior) {
            EXPECT_GE(*v.superior, v.valor) << v.nome;
        }
    }
}

// Moving any fitted value a little away from the estimate, the others held, raises the
// deviance: the estimate is the maximum of the likelihood, not of another criterion.
void esperarMaximo(const ResultadoAjuste& r, const PedidoAjuste& pedido)
{
    const double noMaximo = desvioPoisson(r.ajustados, pedido.pontos);
    for (const LimitesAjuste& l : pedido.parametros) {
        const ParametroCenario& p = *parametroCenario(l.nome);
        // The start moves by one day, the smallest change a whole number has. The others move by a
        // thousandth of their range: bounds of 10 to 50 give a step of 0.04.
        const double passo = l.nome == "inicio-controle" ? 1.0 : 1e-3 * (l.maximo - l.minimo);
        for (const double sentido : { -1.0, 1.0 }) {
            const double valor = r.ajustados.valorPainel(l.nome) + sentido * passo;
            // When the estimate rests on a bound, a neighbour outside may well fit better. It was
            // not allowed to the fit, so it proves nothing and is skipped.
            if (valor < l.minimo || valor > l.maximo)
                continue;
            ParametrosExecucao vizinho = r.ajustados;
            vizinho.definirMotor(indiceParametro(l.nome), p.percentual() ? valor / 100.0 : valor);
            EXPECT_GE(desvioPoisson(vizinho, pedido.pontos), noMaximo * (1.0 - 1e-9))
                << l.nome << " " << valor;
        }
    }
}

struct CasoSintetico {
    const char* nome;
    ParametrosExecucao verdade;
    int dias;
    std::vector<LimitesAjuste> parametros;
    double dispersao;
    std::uint64_t semente;
};

class EstimativaSintetica : public ::testing::TestWithParam<CasoSintetico> { };

// The base already holds the truth, so this test does not ask whether the fit can travel far. It
// asks whether the point where the fit stops is better than its neighbours and lies inside its own
// interval, with and without extra scatter in the counts.
TEST_P(EstimativaSintetica, MaximoDaVerossimilhancaDentroDoIntervalo)
{
    const CasoSintetico& c = GetParam();
    PedidoAjuste pedido;
    pedido.base = c.verdade;
    pedido.pontos = serieSintetica(c.verdade, c.dias, c.semente, c.dispersao);
    pedido.parametros = c.parametros;
    const PoolTrabalho pool;
    const std::optional<ResultadoAjuste> r = ajustar(pedido, {}, &pool);
    ASSERT_TRUE(r);
    esperarEstimativaNoIntervalo(*r);
    esperarMaximo(*r, pedido);
    EXPECT_GE(r->dispersao, 1.0);
    // A dispersion estimated from few points is uncertain, so a quarter of the true one is enough:
    // 7.5 for a series made with 30, and 25 for one made with 100.
    if (c.dispersao > 1.0) {
        EXPECT_GT(r->dispersao, c.dispersao / 4.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Series, EstimativaSintetica,
    ::testing::Values(
        CasoSintetico { "oitoPontos", semControle(), 7, { limitesPadrao("r0", 7) }, 1.0, 4 },
        CasoSintetico {
            "quinzePontosSobredispersos", semControle(), 14, { limitesPadrao("r0", 14) }, 30.0, 9 },
        CasoSintetico { "controleEInicio", comControle(), 60,
            { limitesPadrao("r0", 60), limitesPadrao("controle", 60),
                limitesPadrao("inicio-controle", 60) },
            1.0, 12 },
        CasoSintetico { "controleVariancia100", comControle(), 70,
            { limitesPadrao("r0", 70), limitesPadrao("controle", 70) }, 100.0, 5 }),
    [](const auto& info) { return std::string(info.param.nome); });

// Reads the bytes as they are, without newline translation. A file that does not open gives an
// empty text and no error here, so a wrong directory shows only in what the caller does with the
// text.
std::string lerExemplo(const std::string& nome)
{
    std::ifstream arquivo(std::string(VASTREL_EXEMPLOS) + "/" + nome, std::ios::binary);
    std::ostringstream texto;
    texto << arquivo.rdbuf();
    return texto.str();
}

// The example's two fits, as the walkthrough runs them: the estimate inside its interval.
TEST(Ajuste, EstimativaNoIntervaloNoExemploDeFortaleza)
{
    const DadosObservados dados
        = lerTextoObservado(lerExemplo("fortaleza-ceara-2020.csv"), "fortaleza-ceara-2020.csv");
    // The first fit has a limited window, from at least 100 cases up to 15 April, a base without
    // control, and R0 alone. The second takes the default window and the default scenario, with
    // three parameters.
    OpcoesDia0 inicio;
    inicio.minimoCasos = 100;
    inicio.fim = "2020-04-15";
    ParametrosExecucao semControle;
    semControle.controle = 0.0;
    const PoolTrabalho pool;
    for (const auto& [opcoes, base, nomes] :
        { std::tuple { inicio, semControle, std::vector<std::string> { "r0" } },
            std::tuple { OpcoesDia0 {}, ParametrosExecucao {},
                std::vector<std::string> { "r0", "controle", "inicio-controle" } } }) {
        const SerieObservada serie = serieObservada(dados, std::string("Fortaleza"), opcoes);
        PedidoAjuste pedido = pedidoDe(serie, base);
        for (const std::string& nome : nomes)
            pedido.parametros.push_back(limitesPadrao(nome, serie.pontos.back().first));
        const std::optional<ResultadoAjuste> r = ajustar(pedido, {}, &pool);
        ASSERT_TRUE(r);
        esperarEstimativaNoIntervalo(*r);
        esperarMaximo(*r, pedido);
        EXPECT_TRUE(valorDe(*r, "r0").inferior && valorDe(*r, "r0").superior);
    }
}

// ---- Report delay and share --------------------------------------------------------------------

// Contagions that a bulletin reports 8 days late and at a quarter: fitted with that delay and
// share, the fit gives the contagions' values back, the start of the control on the day the
// contagion changed; fitted as if reports were contagions, the start lands about 8 days late.
TEST(Ajuste, AtrasoEFracaoConhecidosDevolvemAVerdade)
{
    ParametrosExecucao contagios = comControle();
    contagios.confirmados = 120;
    constexpr int atraso = 8;
    constexpr double notificados = 0.25;
    PedidoAjuste pedido;
    pedido.base = comControle();
    pedido.base.indiceReproducaoBasal = 2.0;
    pedido.base.controle = 0.6;
    pedido.pontos = serieNotificada(contagios, 80, atraso, notificados, 21);
    pedido.parametros = { limitesPadrao("r0", 80), limitesPadrao("controle", 80),
        limitesPadrao("inicio-controle", 80) };
    pedido.atrasoNotificacao = atraso;
    pedido.notificados = notificados;
    // The reports of day 8 stand for the contagions of day 0. At a quarter, 120 contagions give 30
    // reports, and 30 / 0.25 = 120 comes back, whatever number of cases the base was given.
    EXPECT_EQ(baseDoAjuste(pedido).confirmados, 120);
    const PoolTrabalho pool;
    const std::optional<ResultadoAjuste> r = ajustar(pedido, {}, &pool);
    ASSERT_TRUE(r);
    // Reports before day 8 come from contagions before day 0, which the model does not have, so
    // days 8 to 80 are left: 73 points.
    EXPECT_EQ(r->pontos, 80 - atraso + 1);
    EXPECT_EQ(r->ajustados.confirmados, 120);
    esperarDentro(valorDe(*r, "r0"), contagios.indiceReproducaoBasal);
    esperarDentro(valorDe(*r, "controle"), contagios.controle * 100.0);
    esperarDentro(valorDe(*r, "inicio-controle"), contagios.inicioControle);
    EXPECT_NEAR(valorDe(*r, "r0").valor, contagios.indiceReproducaoBasal, 0.05);
    EXPECT_NEAR(valorDe(*r, "inicio-controle").valor, contagios.inicioControle, 1.0);

    PedidoAjuste ingenuo = pedido;
    ingenuo.atrasoNotificacao = 0;
    ingenuo.notificados = 1.0;
    // With no delay and a share of 1, the first cases are taken from the base as they stand, so
    // here they have to be set to the first report by hand.
    ingenuo.base.confirmados = static_cast<int>(pedido.pontos.front().second);
    const std::optional<ResultadoAjuste> semAtraso = ajustar(ingenuo, {}, &pool);
    ASSERT_TRUE(semAtraso);
    EXPECT_NEAR(
        valorDe(*semAtraso, "inicio-controle").valor, contagios.inicioControle + atraso, 3.0);
}

// The model's first cases: O(δ)/s, O read linearly between the observed days around δ.
TEST(Ajuste, CasosIniciaisDoDiaDoAtraso)
{
    PedidoAjuste pedido;
    pedido.base.confirmados = 7;
    pedido.pontos = { { 0, 10 }, { 2, 30 }, { 4, 50 } };
    // Without delay and with the full share the base's own figure stands, even though the first
    // point says 10.
    EXPECT_EQ(baseDoAjuste(pedido).confirmados, 7);
    pedido.atrasoNotificacao = 1;
    pedido.notificados = 0.5;
    // Day 1 was not observed: halfway between 10 and 30 is 20, and 20 / 0.5 = 40.
    EXPECT_EQ(baseDoAjuste(pedido).confirmados, 40);
    pedido.atrasoNotificacao = 2;
    pedido.notificados = 1.0;
    EXPECT_EQ(baseDoAjuste(pedido).confirmados, 30);
}

// A typed text and the value it must give: days for the delay, a fraction for the share, so that
// "12,5" percent is expected as 0.125.
struct CasoTexto {
    const char* texto;
    std::optional<double> valor; // none: refused
};

void PrintTo(const CasoTexto& caso, std::ostream* saida)
{
    *saida << '"' << caso.texto << '"';
}

class TextoDoAtraso : public ::testing::TestWithParam<CasoTexto> { };
class TextoDosNotificados : public ::testing::TestWithParam<CasoTexto> { };

// The label passed in opens the message, so one reader serves both the command line and the
// panel's field. A refused text must be quoted back exactly as it was typed.
TEST_P(TextoDoAtraso, LidoOuRecusado)
{
    const CasoTexto& c = GetParam();
    if (c.valor) {
        EXPECT_EQ(lerAtrasoNotificacao(c.texto, "--atraso-notificacao"), *c.valor);
        return;
    }
    try {
        lerAtrasoNotificacao(c.texto, "\"Dias do contágio à notificação\"");
        // FAIL records the failure and returns without throwing ErroAjuste, so the catch below
        // cannot take it for a refusal.
        FAIL() << "aceito: " << c.texto;
    } catch (const ErroAjuste& e) {
        EXPECT_EQ(std::string(e.what()),
            fmt::format("\"Dias do contágio à notificação\" precisa ser um número inteiro de "
                        "dias de 0 a 999, não \"{}\".",
                c.texto));
    }
}

TEST_P(TextoDosNotificados, LidoOuRecusado)
{
    const CasoTexto& c = GetParam();
    if (c.valor) {
        EXPECT_DOUBLE_EQ(lerNotificados(c.texto, "--notificados"), *c.valor);
        return;
    }
    try {
        lerNotificados(c.texto, "--notificados");
        FAIL() << "aceito: " << c.texto;
    } catch (const ErroAjuste& e) {
        EXPECT_EQ(std::string(e.what()),
            fmt::format("--notificados precisa ser um percentual acima de 0 e no máximo 100, "
                        "não \"{}\".",
                c.texto));
    }
}

INSTANTIATE_TEST_SUITE_P(Textos, TextoDoAtraso,
    ::testing::Values(CasoTexto { "0", 0.0 }, CasoTexto { " 12 ", 12.0 },
        CasoTexto { "999", 999.0 }, CasoTexto { "1000", std::nullopt },
        CasoTexto { "-1", std::nullopt }, CasoTexto { "2.5", std::nullopt },
        CasoTexto { "", std::nullopt }, CasoTexto { "dez", std::nullopt }));

// A comma and a point both serve as the decimal mark. The range is open at 0 and closed at 100:
// 0.1 and 100 are read, 0 and 100.1 are refused.
INSTANTIATE_TEST_SUITE_P(Textos, TextoDosNotificados,
    ::testing::Values(CasoTexto { "100", 1.0 }, CasoTexto { "12,5", 0.125 },
        CasoTexto { "0.1", 0.001 }, CasoTexto { "0", std::nullopt },
        CasoTexto { "100.1", std::nullopt }, CasoTexto { "-5", std::nullopt },
        CasoTexto { "", std::nullopt }, CasoTexto { "metade", std::nullopt }));

// ---- Requests that cannot be fitted ----------------------------------------------------------

struct CasoRecusa {
    const char* nome;
    std::vector<LimitesAjuste> parametros;
    Pontos pontos;
    std::string trecho;
    int atraso = 0;
    double notificados = 1.0;
};

class Recusa : public ::testing::TestWithParam<CasoRecusa> { };

TEST_P(Recusa, ExplicaPorQue)
{
    const CasoRecusa& c = GetParam();
    PedidoAjuste pedido;
    // Without control in the base, a fit of the start alone has nothing to start. The
    // "inicioSemControle" case depends on this line.
    pedido.base.controle = 0.0;
    pedido.pontos = c.pontos;
    pedido.parametros = c.parametros;
    pedido.atrasoNotificacao = c.atraso;
    pedido.notificados = c.notificados;
    try {
        ajustar(pedido);
        FAIL() << "sem erro";
    } catch (const ErroAjuste& e) {
        EXPECT_NE(std::string(e.what()).find(c.trecho), std::string::npos) << e.what();
    }
}

// Six rising counts on days 0 to 5 are valid data, so a case that uses them is refused for its own
// reason. The last day also appears in the expected messages, as in "último dia observado (5)".
const Pontos crescente { { 0, 10 }, { 1, 14 }, { 2, 20 }, { 3, 27 }, { 4, 39 }, { 5, 52 } };

// A fit needs two more observed days than parameters, so two parameters want 4 days and have 3.
// With a delay of 4, only days 4 and 5 of `crescente` remain, which is 2 where one parameter wants
// 3. With a delay of 3, the data reach contagions up to day 5 - 3 = 2, so a start between days 4
// and 5 could not be seen in them.
INSTANTIATE_TEST_SUITE_P(Pedidos, Recusa,
    ::testing::Values(CasoRecusa { "nenhumParametro", {}, crescente, "pelo menos um parâmetro" },
        CasoRecusa { "desconhecido", { { "tempo-infeccao", 1, 9 } }, crescente,
            "\"tempo-infeccao\" não pode ser ajustado" },
        CasoRecusa { "repetido", { { "r0", 1, 3 }, { "r0", 1, 4 } }, crescente, "mais de uma vez" },
        CasoRecusa {
            "limitesInvertidos", { { "r0", 3, 1 } }, crescente, "o mínimo menor que o máximo" },
        CasoRecusa { "r0Zero", { { "r0", 0, 3 } }, crescente,
            "O limite mínimo de Índice de reprodução basal (0) não é aceito: O índice de "
            "reprodução basal deve estar entre 0 e 99.999." },
        CasoRecusa { "r0AcimaDoLimite", { { "r0", 1, 100 } }, crescente,
            "O limite máximo de Índice de reprodução basal (100) não é aceito: O índice de "
            "reprodução basal deve estar entre 0 e 99.999." },
        CasoRecusa { "controleAcimaDoLimite", { { "controle", 1, 100.5 } }, crescente,
            "O limite máximo de Circulação de controle (100.5) não é aceito: A circulação de "
            "controle deve estar entre 0 e 100." },
        CasoRecusa {
            "controleZero", { { "controle", 0, 50 } }, crescente, "0 quer dizer sem controle" },
        CasoRecusa { "inicioDepoisDosDados", { { "controle", 1, 50 }, { "inicio-controle", 0, 9 } },
            crescente, "último dia observado (5)" },
        CasoRecusa { "r0ComCirculacao", { { "r0", 1, 3 }, { "circulacao", 10, 100 } }, crescente,
            "não distinguem o índice de reprodução basal do percentual de circulação" },
        CasoRecusa {
            "inicioSemControle", { { "inicio-controle", 0, 5 } }, crescente, "sem controle" },
        CasoRecusa { "poucosPontos", { { "r0", 1, 3 }, { "controle", 1, 50 } },
            { { 0, 1 }, { 1, 2 }, { 2, 4 } }, "pelo menos 4 dias observados; há 3" },
        CasoRecusa { "constantes", { { "r0", 1, 3 } }, { { 0, 7 }, { 1, 7 }, { 3, 7 }, { 4, 7 } },
            "os mesmos em todos os dias" },
        CasoRecusa { "diasForaDeOrdem", { { "r0", 1, 3 } },
            { { 0, 1 }, { 2, 2 }, { 1, 4 }, { 3, 5 } }, "ordem crescente" },
        CasoRecusa { "atrasoNegativo", { { "r0", 1, 3 } }, crescente,
            "\"Dias do contágio à notificação\" precisa ser um número inteiro de dias de 0 a 999",
            -1 },
        CasoRecusa { "atrasoQueDeixaPoucosDias", { { "r0", 1, 3 } }, crescente,
            "pelo menos 3 dias observados do dia 4 em diante (4 dias do contágio à notificação); "
            "há 2",
            4 },
        CasoRecusa { "inicioDepoisDosContagios",
            { { "controle", 1, 50 }, { "inicio-controle", 4, 5 } }, crescente,
            "os dados só alcançam os contágios até o dia 2", 3 },
        CasoRecusa { "nenhumNotificado", { { "r0", 1, 3 } }, crescente,
            "\"Casos notificados (%)\" precisa ficar acima de 0 e ser no máximo 100", 0, 0.0 },
        CasoRecusa { "maisQueTodos", { { "r0", 1, 3 } }, crescente,
            "\"Casos notificados (%)\" precisa ficar acima de 0", 0, 1.01 }),
    [](const auto& info) { return std::string(info.param.nome); });

// With a plan in phases, bounds that would move phase 1 past phase 2's start, or its control
// under 0.1 %, are refused before anything runs; bounds inside are accepted.
TEST(LimitesDoAjuste, FasesMantidasLimitamOInicioEOControle)
{
    PedidoAjuste pedido;
    pedido.base.controle = 0.3;
    pedido.base.inicioControle = 2;
    // Phase 2 starts on day 4, so phase 1 may start on day 3 at the latest: a maximum of 5 is
    // refused and one of 3 is accepted.
    pedido.base.fases = { { 4, 0.6, 2 } };
    pedido.pontos = crescente;
    pedido.parametros = { { "controle", 10, 50 }, { "inicio-controle", 0, 5 } };
    try {
        verificarAjuste(pedido);
        FAIL() << "sem erro";
    } catch (const ErroAjuste& e) {
        EXPECT_EQ(std::string(e.what()),
            "Os limites de Início do controle não são aceitos: A fase 2 deve começar depois do "
            "dia 5.");
    }
    pedido.parametros = { { "controle", 0.05, 50 } };
    EXPECT_THROW(verificarAjuste(pedido), ErroAjuste);
    pedido.parametros = { { "controle", 0.1, 50 }, { "inicio-controle", 0, 3 } };
    EXPECT_NO_THROW(verificarAjuste(pedido));
}

// Bounds at the parameters' limits are accepted.
TEST(LimitesDoAjuste, OsDaTabelaSaoAceitos)
{
    PedidoAjuste pedido;
    pedido.pontos = crescente;
    // R0 and circulacao stand in separate requests because a fit of both together is refused. The
    // start goes up to day 5, the last one observed.
    for (const std::vector<LimitesAjuste>& parametros :
        { std::vector<LimitesAjuste> { { "r0", 0.001, 99.999 } },
            { { "controle", 0.1, 100 }, { "inicio-controle", 0, 5 } },
            { { "circulacao", 0.1, 100 } } }) {
        pedido.parametros = parametros;
        EXPECT_NO_THROW(verificarAjuste(pedido)) << parametros.front().nome;
    }
}

} // namespace
