/*
 * Tests how accumulated cases become occupied beds, and what is derived from that. A simulation or
 * a hand-made Resultados goes through calcularOcupacao, and the ward and ICU series that come out
 * are compared with a formula or with numbers worked out by hand. Those series share the time axis
 * of the results, which primeiraFalta and resumirLeitos rely on to turn samples into days. The
 * rest covers the limits and text forms of the bed parameters, and the percentiles and shortage
 * chances obtained from random draws.
 */
#include "ocupacao.h"
#include "parametrosleitos.h"
#include "simulacao.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

namespace {

// ---- occupancy against the formula -----------------------------------------------------------

// The cases at τ found by bisection of the times, C(0) before the first sample.
double casosEm(const std::vector<double>& t, const std::vector<double>& c, double tau)
{
    // The two early returns keep the search below inside the samples, so both j - 1 and j are
    // valid. Before the first sample the count is constant, so a window lying wholly there admits
    // nobody.
    if (tau <= t.front())
        return c.front();
    if (tau >= t.back())
        return c.back();
    // Finds the first time strictly after tau, so the divisor below cannot be zero. With samples
    // at 0, 0.25 and 0.5 and tau = 0.3, j is 2 and fracao is 0.2: the result takes 80 % of c[1]
    // and 20 % of c[2].
    const auto depois = std::upper_bound(t.begin(), t.end(), tau);
    const auto j = static_cast<std::size_t>(depois - t.begin());
    const double fracao = (tau - t[j - 1]) / (t[j] - t[j - 1]);
    return (1.0 - fracao) * c[j - 1] + fracao * c[j];
}

struct CasoOcupacao {
    const char* nome;
    // internacao and uti are fractions, with uti the share of those admitted; the delay and the
    // stays are in days.
    double internacao;
    double uti;
    double atraso;
    double permanencia;
    double permanenciaUti;
    int internadosInicio;
    int utiInicio;
};

class Ocupacao : public ::testing::TestWithParam<CasoOcupacao> { };

TEST_P(Ocupacao, FollowsTheFormulaAtEverySample)
{
    const CasoOcupacao& caso = GetParam();
    ParametrosLeitos leitos;
    leitos.internacao = caso.internacao;
    leitos.uti = caso.uti;
    leitos.atrasoInternacao = caso.atraso;
    leitos.permanencia = caso.permanencia;
    leitos.permanenciaUti = caso.permanenciaUti;
    leitos.internadosInicio = caso.internadosInicio;
    leitos.utiInicio = caso.utiInicio;
    Simulacao simulacao;
    const Resultados r = simulacao.execute(120);
    const OcupacaoLeitos o = calcularOcupacao(r, leitos);
    const std::vector<double>& t = *r.periodo;
    const std::vector<double>& c = *r.casos;
    ASSERT_EQ(o.enfermaria->size(), t.size());
    ASSERT_EQ(o.uti->size(), t.size());
    const double h = caso.internacao, u = caso.uti, d = caso.atraso;
    for (std::size_t k = 0; k < t.size(); ++k) {
        // Those in a bed are the ones admitted up to now minus those admitted more than one stay
        // ago. In "padrao" at day 20, the ward holds 0.0175 of the cases that arose between days 6
        // and 13. The second term empties the beds taken on day 0 in a straight line, and max
        // stops it from going negative after one stay.
        const double e
            = h * (1 - u) * (casosEm(t, c, t[k] - d) - casosEm(t, c, t[k] - d - caso.permanencia))
            + caso.internadosInicio * std::max(0.0, 1 - t[k] / caso.permanencia);
        // The same window with the ICU share and stay: in "padrao" at day 20, 0.0075 of the cases
        // between days 4 and 13.
        const double v
            = h * u * (casosEm(t, c, t[k] - d) - casosEm(t, c, t[k] - d - caso.permanenciaUti))
            + caso.utiInicio * std::max(0.0, 1 - t[k] / caso.permanenciaUti);
        // The tolerance is relative for large occupancies and absolute near zero, where a purely
        // relative one would demand exact equality.
        ASSERT_NEAR((*o.enfermaria)[k], e, 1e-9 * (1 + std::fabs(e))) << "t = " << t[k];
        ASSERT_NEAR((*o.uti)[k], v, 1e-9 * (1 + std::fabs(v))) << "t = " << t[k];
    }
}

// The cases reach the edges of the formula: no delay, no ICU share, everyone in the ICU (so the
// ward stays at zero), and delays that fall between samples.
INSTANTIATE_TEST_SUITE_P(Casos, Ocupacao,
    ::testing::Values(CasoOcupacao { "padrao", 0.025, 0.30, 7, 7, 9, 0, 0 },
        CasoOcupacao { "semAtraso", 0.05, 0.5, 0, 3.5, 12.25, 10, 4 },
        CasoOcupacao { "semUti", 0.1, 0.0, 2.5, 10, 1, 100, 0 },
        CasoOcupacao { "todosNaUti", 1.0, 1.0, 60, 120, 1.3, 0, 50 },
        CasoOcupacao { "atrasoFracionario", 0.0001, 0.3, 13.7, 1, 120, 7, 7 }),
    [](const auto& info) { return std::string(info.param.nome); });

// Cases growing linearly by b a day: once past δ + L, a bed holds exactly h·share·b·L patients.
TEST(Ocupacao, CasesGrowingLinearlyFillBedsByTheirStay)
{
    const double b = 40;
    std::vector<double> t, c;
    for (int k = 0; k <= 400; ++k) {
        t.push_back(0.25 * k);
        c.push_back(20 + b * 0.25 * k);
    }
    Resultados r;
    r.periodo = std::make_shared<const std::vector<double>>(t);
    r.casos = std::make_shared<const std::vector<double>>(c);
    ParametrosLeitos leitos; // 2.5 %, 30 % in ICU, 7 days, 7 and 9 days
    const OcupacaoLeitos o = calcularOcupacao(r, leitos);
    for (std::size_t k = 0; k < t.size(); ++k) {
        // Day 16 is the delay of 7 plus the longer stay, 9 days in the ICU. From then on both
        // windows lie wholly inside the growing series, giving 4.9 ward and 2.7 ICU patients.
        if (t[k] < 16)
            continue;
        EXPECT_NEAR((*o.enfermaria)[k], 0.025 * 0.7 * b * 7, 1e-9);
        EXPECT_NEAR((*o.uti)[k], 0.025 * 0.3 * b * 9, 1e-9);
    }
    // Before the delay, nobody is in a bed: the cases of day 0 take none.
    EXPECT_EQ((*o.enfermaria)[0], 0.0);
    // Sample 27 is day 6.75, the last one before the 7-day delay is over.
    EXPECT_EQ((*o.uti)[27], 0.0);
    // Halfway through the first stay: admissions since day 7 for half a stay.
    EXPECT_NEAR(
        (*o.enfermaria)[static_cast<std::size_t>(10.5 / 0.25)], 0.025 * 0.7 * b * 3.5, 1e-9);
}

TEST(Ocupacao, PatientsOfDayZeroLeaveEvenlyOverOneStay)
{
    Resultados r;
    r.periodo
        = std::make_shared<const std::vector<double>>(std::vector<double> { 0, 1, 2, 3, 4, 5 });
    // A constant number of cases admits nobody, which leaves only the patients of day 0 in the
    // result.
    r.casos = std::make_shared<const std::vector<double>>(std::vector<double>(6, 100.0));
    ParametrosLeitos leitos;
    leitos.internadosInicio = 40;
    leitos.utiInicio = 30;
    leitos.permanencia = 4;
    leitos.permanenciaUti = 3;
    const OcupacaoLeitos o = calcularOcupacao(r, leitos);
    // The ward loses 40 / 4 = 10 patients a day and the ICU 30 / 3 = 10, and both stay at zero
    // once their stay is over.
    const std::vector<double> enfermaria { 40, 30, 20, 10, 0, 0 }, uti { 30, 20, 10, 0, 0, 0 };
    for (std::size_t k = 0; k < enfermaria.size(); ++k) {
        EXPECT_NEAR((*o.enfermaria)[k], enfermaria[k], 1e-12) << k;
        EXPECT_NEAR((*o.uti)[k], uti[k], 1e-12) << k;
    }
}

// ---- running out and the summary ------------------------------------------------------------

struct CasoFalta {
    const char* nome;
    int capacidade;
    // A time in days, not an index; empty when the capacity is never exceeded or was not given.
    std::optional<double> esperada;
};

class Falta : public ::testing::TestWithParam<CasoFalta> { };

TEST_P(Falta, IsTheFirstSampleStrictlyOverCapacity)
{
    const std::vector<double> t { 0, 0.5, 1, 1.5, 2, 2.5 };
    // The step from 20 to 20.5 separates "equal" from "over": with 20 beds the shortage starts at
    // 1.5, not at 1. The answer is a sample's own time, with no interpolation between samples.
    const std::vector<double> ocupacao { 0, 10, 20, 20.5, 30, 5 };
    EXPECT_EQ(primeiraFalta(t, ocupacao, GetParam().capacidade), GetParam().esperada);
}

// A capacity of 0 means "not given", so it yields no shortage although the occupancy rises above
// 0.
INSTANTIATE_TEST_SUITE_P(Casos, Falta,
    ::testing::Values(CasoFalta { "naoInformada", 0, std::nullopt },
        CasoFalta { "nuncaFalta", 30, std::nullopt }, CasoFalta { "igualNaoFalta", 20, 1.5 },
        CasoFalta { "logo", 9, 0.5 }, CasoFalta { "umLeito", 1, 0.5 }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ResumoLeitos, PeaksAndShortagesOfBothKinds)
{
    Resultados r;
    r.periodo = std::make_shared<const std::vector<double>>(std::vector<double> { 0, 1, 2, 3 });
    OcupacaoLeitos o { std::make_shared<const std::vector<double>>(
                           std::vector<double> { 1, 5, 9, 9 }),
        std::make_shared<const std::vector<double>>(std::vector<double> { 4, 3, 2, 1 }) };
    ParametrosLeitos leitos;
    leitos.leitos = 6;
    const ResumoLeitos resumo = resumirLeitos(*r.periodo, o, leitos);
    EXPECT_EQ(resumo.picoEnfermaria, 9);
    // The peak of 9 occurs on days 2 and 3, and the earlier day is the one reported.
    EXPECT_EQ(resumo.diaPicoEnfermaria, 2);
    EXPECT_EQ(resumo.picoUti, 4);
    EXPECT_EQ(resumo.diaPicoUti, 0);
    // Day 1 has 5 patients for 6 beds; day 2 is the first sample above them.
    EXPECT_EQ(resumo.faltaEnfermaria, 2.0);
    EXPECT_FALSE(resumo.faltaUti); // no ICU capacity given
}

// ---- the parameter table --------------------------------------------------------------------

struct CasoLimite {
    // Serves both as the key looked up in the table and as the source of the test's name.
    const char* nome;
    double abaixo; // just outside, in the field's units
    double minimo;
    double maximo;
    double acima;
};

class LimitesLeitos : public ::testing::TestWithParam<CasoLimite> { };

TEST_P(LimitesLeitos, TheFieldTakesItsRangeAndRefusesBeyondInItsOwnWords)
{
    const CasoLimite& caso = GetParam();
    const ParametroLeitos* p = parametroLeitos(caso.nome);
    ASSERT_NE(p, nullptr);
    // Both ends belong to the range. Values are in the units of the field, so internacao runs from
    // 0.01 to 100 percent, not up to 1.
    EXPECT_TRUE(dentroDosLimites(*p, caso.minimo));
    EXPECT_TRUE(dentroDosLimites(*p, caso.maximo));
    EXPECT_FALSE(dentroDosLimites(*p, caso.abaixo));
    EXPECT_FALSE(dentroDosLimites(*p, caso.acima));
    try {
        verificarLimites(*p, caso.acima);
        // Reached only if the value was accepted. An exception of another type passes the catch
        // below and fails the test as well.
        FAIL() << "aceitou " << caso.acima;
    } catch (const std::invalid_argument& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("deve estar entre"), std::string::npos) << m;
        EXPECT_EQ(m.back(), '.');
    }
}

INSTANTIATE_TEST_SUITE_P(Tabela, LimitesLeitos,
    ::testing::Values(CasoLimite { "internacao", 0.0099, 0.01, 100, 100.01 },
        CasoLimite { "uti", -0.1, 0, 100, 100.1 },
        CasoLimite { "atraso-internacao", -0.1, 0, 60, 60.1 },
        CasoLimite { "permanencia", 0.9, 1, 120, 120.1 },
        CasoLimite { "permanencia-uti", 0.9, 1, 120, 120.1 },
        CasoLimite { "internados-inicio", -1, 0, 1e7, 1e7 + 1 },
        CasoLimite { "uti-inicio", -1, 0, 1e7, 1e7 + 1 },
        CasoLimite { "leitos", -1, 0, 1e7, 1e7 + 1 },
        CasoLimite { "leitos-uti", -1, 0, 1e7, 1e7 + 1 }),
    [](const auto& info) {
        std::string n = info.param.nome;
        // GoogleTest allows only letters, digits and underscores in these names, so "leitos-uti"
        // becomes "leitos_uti".
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });

TEST(TabelaLeitos, DefaultsReadThroughTheTableAsThePanelWritesThem)
{
    const ParametrosLeitos p;
    std::vector<std::string> textos;
    for (std::size_t i = 0; i < parametrosLeitos.size(); ++i)
        textos.push_back(p.textoPainel(i));
    // The order is that of the table, so moving a row changes this list. Fractions appear as
    // percentages: 0.025 is shown as "2.50" and 0.30 as "30.0".
    EXPECT_EQ(textos,
        (std::vector<std::string> { "2.50", "30.0", "7.0", "7.0", "9.0", "0", "0", "0", "0" }));
    // The panel's reading: comma accepted, percent to a fraction, whole numbers whole.
    EXPECT_EQ(parametroLeitos("internacao")->lerTexto("1,5"), 0.015);
    EXPECT_EQ(parametroLeitos("leitos")->lerTexto("60"), 60.0);
    // A fraction of a bed is refused when read as text, whereas definirMotor below cuts 60.9 down
    // to 60.
    EXPECT_FALSE(parametroLeitos("leitos")->lerTexto("6,5"));
    ParametrosLeitos q;
    q.definirMotor(indiceParametroLeitos("leitos-uti"), 60.9);
    EXPECT_EQ(q.leitosUti, 60);
    EXPECT_NE(q, p);
    // An unknown name gives the size of the table, one past the last index, so the result must be
    // checked before it is used as an index.
    EXPECT_EQ(indiceParametroLeitos("nada"), parametrosLeitos.size());
}

} // namespace

// ---- bands of occupancy ---------------------------------------------------------------------

#include "incerteza.h"

namespace {

struct CasoFaixaNula {
    const char* nome;
    // Both ends are equal, and equal to the scenario's own value, so a draw cannot change
    // anything.
    FaixaIncerteza faixa;
    int leitosUti;
    double chance;
};

class FaixaNulaDeLeitos : public ::testing::TestWithParam<CasoFaixaNula> { };

// Every draw is the single run: each percentile is its occupancy, and either all draws run out
// or none does.
TEST_P(FaixaNulaDeLeitos, EhASimulacaoSozinhaEAChanceEhTudoOuNada)
{
    const CasoFaixaNula& caso = GetParam();
    PedidoIncerteza pedido;
    pedido.faixas = { caso.faixa };
    pedido.sorteios = 7;
    // The bed parameters are optional in the request and must be set before their fields are
    // written.
    pedido.leitos = ParametrosLeitos {};
    pedido.leitos->leitosUti = caso.leitosUti;
    const PoolTrabalho pool(2);
    const auto faixas = executarIncerteza(pedido, pool);
    ASSERT_TRUE(faixas);
    Simulacao simulacao;
    const OcupacaoLeitos sozinha
        = calcularOcupacao(simulacao.execute(pedido.base.dias), *pedido.leitos);
    // Compared exactly, not within a tolerance: percentiles of seven identical runs must give back
    // the same numbers.
    for (const auto* p : { &faixas->uti.p5, &faixas->uti.p50, &faixas->uti.p95 })
        EXPECT_EQ(**p, *sozinha.uti);
    for (const auto* p : { &faixas->enfermaria.p5, &faixas->enfermaria.p95 })
        EXPECT_EQ(**p, *sozinha.enfermaria);
    ASSERT_TRUE(faixas->faltaUti);
    EXPECT_EQ(*faixas->faltaUti, caso.chance);
    EXPECT_FALSE(faixas->faltaEnfermaria); // no ward capacity given
}

// r0Falta and r0Basta run the same epidemic with 60 and 100 ICU beds, so its peak lies above 60
// and no higher than 100. The other two name bed parameters, with ranges given in percent.
INSTANTIATE_TEST_SUITE_P(Casos, FaixaNulaDeLeitos,
    ::testing::Values(CasoFaixaNula { "r0Falta", { "r0", 2.25, 2.25 }, 60, 1.0 },
        CasoFaixaNula { "r0Basta", { "r0", 2.25, 2.25 }, 100, 0.0 },
        CasoFaixaNula { "internacaoFalta", { "internacao", 2.5, 2.5 }, 60, 1.0 },
        CasoFaixaNula { "utiBasta", { "uti", 30, 30 }, 1000, 0.0 }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(FaixaDeLeitos, OsSorteiosDosLeitosFicamNaFaixaESoComLeitosLigados)
{
    PedidoIncerteza pedido;
    pedido.faixas = { { "internacao", 1.5, 4 }, { "permanencia-uti", 5, 12 } };
    pedido.sorteios = 40;
    // These ranges concern beds, so drawing them is refused until the request carries bed
    // parameters.
    EXPECT_THROW(sortearLeitos(pedido), ErroIncerteza);
    pedido.leitos = ParametrosLeitos {};
    const auto leitos = sortearLeitos(pedido);
    ASSERT_EQ(leitos.size(), 40u);
    std::set<double> distintos;
    for (const ParametrosLeitos& l : leitos) {
        // The range was given as 1.5 to 4 percent, while the drawn parameters hold fractions.
        EXPECT_GE(l.internacao, 0.015);
        EXPECT_LE(l.internacao, 0.04);
        EXPECT_GE(l.permanenciaUti, 5);
        EXPECT_LE(l.permanenciaUti, 12);
        distintos.insert(l.internacao);
    }
    EXPECT_EQ(distintos.size(), 40u); // one draw per stratum
    // A range has to include the scenario's own value: 1.5 to 4 above contains the default 2.5 %,
    // but 40 to 50 leaves out 30 %.
    pedido.faixas = { { "uti", 40, 50 } }; // does not hold the scenario's 30 %
    EXPECT_THROW(sortearLeitos(pedido), ErroIncerteza);
}

} // namespace
