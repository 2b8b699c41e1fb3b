/*
 * Checks plans of control phases against a second calculation of the circulation series, and
 * checks that bad plans are refused. simulacaoDoPlano turns a list of phases into a Simulacao; its
 * run is then compared, sample by sample, with what circulacaoEsperada works out from the plan,
 * and the recorded events with the samples at which that calculation builds each ramp. Phase 1
 * lives in the control parameters and the later ones in `fases`, so plan[i] matches fases[i - 1]
 * throughout. The refusal tests take one bad plan through verificarFases, aplicar and execute, and
 * the range tests use verificarFasesEntre. Tests build their own objects and share no state.
 */
#include "fasecontrole.h"
#include "parametrocenario.h"
#include "parametrosexecucao.h"
#include "simulacao.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One phase of a plan as the test writes it: start day, target fraction, ramp days.
struct Fase {
    int inicio;
    double alvo;
    int rampa;
};

// The circulation series a plan gives without the adherence region, computed from the rule
// alone: from the first sample past a phase's start, a cubic from the fraction recorded there
// to the target, with zero slope at both ends, the target itself after the ramp's end; the
// fraction recorded at a sample is the one chosen at the sample before.
struct Esperado {
    // One entry per sample; from `ate` on, when it is given, the entries stay at 0.0 and mean
    // nothing.
    std::vector<double> circulacao;
    // Empty for a phase that no sample reaches, or that a later phase overtakes between two
    // samples.
    std::vector<std::optional<std::size_t>> construida; // sample at which each ramp is built
};

double rampa(double p, double alvo, double t, double duracao, double tau)
{
    // A zero-day ramp is a step: still p at t itself, the target at any later time. Handling it
    // first also avoids dividing by zero below.
    if (duracao == 0.0)
        return tau <= t ? p : alvo;
    // Clamped to 0..1, so the fraction stays at p before the ramp and at the target after it.
    // Halfway, from 1.0 to 0.5, s = 0.5 gives 3 * 0.25 - 2 * 0.125 = 0.5, hence 0.75.
    const double s = std::min(std::max((tau - t) / duracao, 0.0), 1.0);
    return p + (alvo - p) * (3.0 * s * s - 2.0 * s * s * s);
}

// `ate` is the first sample left out and must not exceed the number of samples. The phases must be
// in order of start, since the last one found to have begun is taken as the current one.
Esperado circulacaoEsperada(const std::vector<double>& periodo, double inicial,
    const std::vector<Fase>& plano, std::optional<std::size_t> ate = {})
{
    Esperado e { std::vector<double>(periodo.size(), 0.0),
        std::vector<std::optional<std::size_t>>(plano.size()) };
    double p = inicial;
    std::optional<std::size_t> atual;
    double de = 0.0, t0 = 0.0;
    const std::size_t fim = ate ? *ate : periodo.size();
    for (std::size_t k = 0; k < fim; ++k) {
        const double t = periodo[k];
        // Recorded before p is updated below, which gives the one-sample delay: what is chosen at
        // sample k shows at k + 1.
        e.circulacao[k] = p;
        // Sample 0 holds the initial fraction and builds no ramp, so an index in `construida` is
        // at least 1.
        if (k == 0)
            continue;
        std::optional<std::size_t> j;
        // The comparison is strict: a sample exactly on day 20 does not start a phase of day 20,
        // the next one does.
        for (std::size_t i = 0; i < plano.size(); ++i)
            if (plano[i].inicio < t)
                j = i;
        if (!j)
            continue;
        // An empty `atual` differs from any index, so the first phase enters here too. The ramp
        // leaves from p, the fraction just recorded, so a phase that cuts another's ramp short
        // continues without a jump.
        if (j != atual) {
            atual = j;
            de = p;
            t0 = t;
            e.construida[*j] = k;
        }
        const Fase& f = plano[*j];
        // The ramp's days count from t0, the sample that built it, not from the plan's start day.
        // Past the end the target is used as written, with no rounding from the cubic.
        p = t > t0 + f.rampa ? f.alvo : rampa(de, f.alvo, t0, f.rampa, t);
    }
    return e;
}

// The plan must have at least one phase, as front() supplies the control level, start and ramp;
// the remaining phases keep their order in `fases`.
Simulacao simulacaoDoPlano(const std::vector<Fase>& plano, double r0 = 2.25)
{
    ParametrosExecucao p;
    p.indiceReproducaoBasal = r0;
    p.controle = plano.front().alvo;
    p.inicioControle = plano.front().inicio;
    p.deltaT = plano.front().rampa;
    for (std::size_t i = 1; i < plano.size(); ++i)
        p.fases.push_back({ plano[i].inicio, plano[i].alvo, plano[i].rampa });
    Simulacao s;
    p.aplicar(s);
    return s;
}

// The three columns must add up to the population at every sample, within one millionth of it. The
// ASSERTs return from this function alone, so the calling test goes on after a failure.
void verificarConservacao(const Resultados& r, int habitantes)
{
    for (Eigen::Index k = 0; k < r.result->rows(); ++k) {
        const double soma = (*r.result)(k, 0) + (*r.result)(k, 1) + (*r.result)(k, 2);
        ASSERT_NEAR(soma, habitantes, 1e-6 * habitantes) << "amostra " << k;
        ASSERT_GE((*r.result)(k, 1), -1e-9) << "amostra " << k;
    }
}

struct CasoPlano {
    const char* nome;
    int dias;
    std::vector<Fase> plano;
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the type's
// namespace; it makes failures show the case's name.
void PrintTo(const CasoPlano& caso, std::ostream* os)
{
    *os << caso.nome;
}

class PlanoDeFases : public ::testing::TestWithParam<CasoPlano> { };

TEST_P(PlanoDeFases, CirculacaoSegueARegraEConservaAPopulacao)
{
    const CasoPlano& caso = GetParam();
    Simulacao s = simulacaoDoPlano(caso.plano);
    const Resultados r = s.execute(caso.dias);
    // circulacaoEsperada knows nothing of the adherence region, so a case that reached it could
    // not be compared with the expected series.
    ASSERT_FALSE(s.eventos().aderencia) << "o caso não deve alcançar a região de aderência";
    const Esperado e = circulacaoEsperada(*r.periodo, s.circulacao(), caso.plano);
    ASSERT_EQ(r.circulacao->size(), e.circulacao.size());
    for (std::size_t k = 0; k < e.circulacao.size(); ++k)
        ASSERT_NEAR((*r.circulacao)[k], e.circulacao[k], 1e-12) << "amostra " << k;

    const EventosExecucao& ev = s.eventos();
    ASSERT_EQ(ev.fases.size(), caso.plano.size() - 1);
    for (std::size_t i = 0; i < caso.plano.size(); ++i) {
        const std::optional<double> inicio = i == 0 ? ev.inicioControle : ev.fases[i - 1].inicio;
        const std::optional<double> fim = i == 0 ? ev.fimControle : ev.fases[i - 1].fim;
        const std::optional<std::size_t> amostra = e.construida[i];
        // A phase has a start event exactly when the expected calculation built its ramp; in
        // "fase_depois_do_fim" the second one, of day 81, has neither in an 80-day run.
        ASSERT_EQ(inicio.has_value(), amostra.has_value()) << "fase " << i + 1;
        if (!amostra)
            continue;
        EXPECT_EQ(*inicio, (*r.periodo)[*amostra]) << "fase " << i + 1;
        EXPECT_EQ(*fim, *inicio + caso.plano[i].rampa) << "fase " << i + 1;
        // Cut short when the next phase is built before a sample past this one's end.
        const std::optional<double> corte
            = i == 0 ? ev.interrupcaoControle : ev.fases[i - 1].interrupcao;
        const bool proximaConstruida = i + 1 < caso.plano.size() && e.construida[i + 1];
        bool cortada = false;
        if (proximaConstruida) {
            const std::size_t kProxima = *e.construida[i + 1];
            // kProxima - 1 is the last sample governed by this phase. If it is not past `fim`, the
            // ramp had not finished: in "fase_dentro_da_rampa" a 10-day ramp begun about day 20
            // meets a phase of day 24. In "aperta_relaxa" the first ramp ends about day 25, long
            // before day 50, and is not cut. The subtraction cannot wrap, as no ramp is built at
            // sample 0.
            cortada = !((*r.periodo)[kProxima - 1] > *fim) || kProxima - 1 == *amostra;
        }
        EXPECT_EQ(corte.has_value(), cortada) << "fase " << i + 1;
        if (cortada) {
            EXPECT_EQ(*corte, (*r.periodo)[*e.construida[i + 1]]) << "fase " << i + 1;
        }
    }
    verificarConservacao(r, s.habitantes());
}

// The lambda's results become part of the test names, so each `nome` must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Planos, PlanoDeFases,
    ::testing::Values(CasoPlano { "uma_fase", 80, { { 20, 0.5, 5 } } },
        CasoPlano { "aperta_relaxa", 120, { { 20, 0.4, 5 }, { 50, 0.8, 7 } } },
        CasoPlano {
            "aperta_relaxa_aperta", 160, { { 20, 0.3, 5 }, { 60, 0.7, 10 }, { 110, 0.25, 4 } } },
        CasoPlano { "fase_dentro_da_rampa", 80, { { 20, 0.3, 10 }, { 24, 0.9, 6 } } },
        CasoPlano { "fases_a_um_dia", 80,
            { { 20, 0.5, 3 }, { 21, 0.9, 3 }, { 22, 0.3, 3 }, { 23, 0.6, 0 } } },
        CasoPlano { "degraus", 80, { { 10, 0.5, 0 }, { 30, 0.9, 0 }, { 50, 0.4, 0 } } },
        CasoPlano { "ultima_fase_no_ultimo_dia", 80, { { 20, 0.5, 5 }, { 80, 0.9, 5 } } },
        CasoPlano { "fase_depois_do_fim", 80, { { 20, 0.5, 5 }, { 81, 0.9, 5 } } }),
    [](const auto& info) { return std::string(info.param.nome); });

// The parameterized tests are registered as Planos/PlanoDeFases, so plain TESTs can use the bare
// suite name beside them.
TEST(PlanoDeFases, FaseQueNuncaComecaNaoMudaNadaDaExecucao)
{
    Simulacao uma = simulacaoDoPlano({ { 28, 0.3, 5 } });
    Simulacao duas = simulacaoDoPlano({ { 28, 0.3, 5 }, { 500, 0.9, 5 } });
    const Resultados a = uma.execute(200);
    const Resultados b = duas.execute(200);
    // Compared exactly, with no tolerance: a phase of day 500 must not alter even the rounding of
    // a 200-day run.
    EXPECT_EQ(*a.circulacao, *b.circulacao);
    EXPECT_TRUE(*a.result == *b.result);
    EXPECT_FALSE(duas.eventos().fases.at(0).inicio);
    // The phase that does not start is still listed among the events, with its target.
    EXPECT_EQ(duas.eventos().fases.at(0).controle, 0.9);
}

// With R0 1.0 the adherence region is reached soon after day 35; a phase starting after it never
// starts, and until it the circulation follows the plan.
TEST(PlanoDeFases, FaseDepoisDaAderenciaNuncaComeca)
{
    const std::vector<Fase> plano { { 10, 0.6, 5 }, { 20, 0.9, 3 }, { 60, 0.5, 5 } };
    Simulacao s = simulacaoDoPlano(plano, 1.0);
    const Resultados r = s.execute(100);
    const EventosExecucao& ev = s.eventos();
    ASSERT_TRUE(ev.aderencia);
    // Without this the third phase, of day 60, could start before the adherence region and the
    // checks below would not test the rule.
    ASSERT_LT(*ev.aderencia, 60.0);
    EXPECT_TRUE(ev.fases.at(0).inicio);
    EXPECT_FALSE(ev.fases.at(1).inicio);
    const auto& periodo = *r.periodo;
    // The adherence day is looked up by exact equality, so it has to be the time of one of the
    // samples.
    const auto ka = static_cast<std::size_t>(
        std::find(periodo.begin(), periodo.end(), *ev.aderencia) - periodo.begin());
    const Esperado e = circulacaoEsperada(periodo, s.circulacao(), plano, ka);
    for (std::size_t k = 0; k < ka; ++k)
        ASSERT_NEAR((*r.circulacao)[k], e.circulacao[k], 1e-12) << "amostra " << k;
    // From the adherence region on the circulation only goes down to 1.2 %.
    for (std::size_t k = ka; k < periodo.size(); ++k) {
        // At k = ka this compares with the last sample that followed the plan, so a jump upwards
        // on entering the region fails too.
        ASSERT_LE((*r.circulacao)[k], (*r.circulacao)[k - 1] + 1e-15) << "amostra " << k;
        ASSERT_GE((*r.circulacao)[k], 0.012 - 1e-15) << "amostra " << k;
    }
    EXPECT_EQ(r.circulacao->back(), 0.012);
    verificarConservacao(r, s.habitantes());
}

struct CasoRecusa {
    const char* nome;
    double controle;
    std::vector<FaseControle> fases;
    // Counted from 1 with the control's own phase first, so fases[0] is phase 2; 0 when the plan
    // as a whole is refused.
    std::size_t fase;
    const char* mensagem;
};

void PrintTo(const CasoRecusa& caso, std::ostream* os)
{
    *os << caso.nome;
}

class RecusaDeFases : public ::testing::TestWithParam<CasoRecusa> { };

// Starts 10 days apart from day 30 with targets of 80 % and 30 % in turn: valid phases, so that
// their number is the one thing that can be refused.
std::vector<FaseControle> fasesCrescentes(int quantas)
{
    std::vector<FaseControle> fases;
    for (int i = 0; i < quantas; ++i)
        fases.push_back({ 30 + 10 * i, i % 2 ? 0.3 : 0.8, 5 });
    return fases;
}

TEST_P(RecusaDeFases, ExecucaoEVerificacaoRecusamNomeandoAFase)
{
    const CasoRecusa& caso = GetParam();
    ParametrosExecucao p;
    p.controle = caso.controle;
    p.fases = caso.fases;
    try {
        verificarFases(p);
        FAIL() << "o plano deveria ser recusado";
    } catch (const FasesInvalidas& erro) {
        EXPECT_EQ(std::string(erro.what()), caso.mensagem);
        EXPECT_EQ(erro.fase(), caso.fase);
    }
    Simulacao s;
    EXPECT_THROW(p.aplicar(s), std::invalid_argument);
    // The setters must take the bad plan without throwing; the refusal is expected from execute,
    // which must leave no samples behind.
    s.setFases(caso.fases);
    s.setControle(caso.controle);
    EXPECT_THROW(s.execute(80), std::invalid_argument);
    EXPECT_EQ(s.resultados().amostras(), 0u);
}

// The plans keep the default start of phase 1, day 28 by the first message; a phase on that same
// day is refused because starts must strictly increase.
INSTANTIATE_TEST_SUITE_P(Recusas, RecusaDeFases,
    ::testing::Values(CasoRecusa { "inicio_antes_da_fase_1", 0.012, { { 28, 0.5, 5 } }, 2,
                          "A fase 2 deve começar depois do dia 28" },
        CasoRecusa { "inicios_decrescentes", 0.012, { { 60, 0.5, 5 }, { 40, 0.2, 5 } }, 3,
            "A fase 3 deve começar depois do dia 60" },
        CasoRecusa { "alvo_zero", 0.012, { { 60, 0.0, 5 } }, 2,
            "A circulação da fase 2 deve estar entre 0.1 e 100." },
        CasoRecusa { "alvo_acima_de_100", 0.012, { { 60, 1.001, 5 } }, 2,
            "A circulação da fase 2 deve estar entre 0.1 e 100." },
        CasoRecusa { "rampa_longa", 0.012, { { 60, 0.5, 5 }, { 70, 0.5, 1000 } }, 3,
            "O tempo de efetivação da fase 3 deve estar entre 0 e 999." },
        CasoRecusa { "inicio_alem_de_9999", 0.012, { { 10000, 0.5, 5 } }, 2,
            "A fase 2 deve começar até o dia 9999" },
        CasoRecusa { "fases_sem_controle", 0.0, { { 60, 0.5, 5 } }, 1,
            "Para usar fases, defina a circulação de controle da primeira fase" },
        CasoRecusa { "mais_de_20", 0.012, fasesCrescentes(20), 0,
            "Um plano de controle tem no máximo 20 fases, a primeira incluída." }),
    [](const auto& info) { return std::string(info.param.nome); });

// Both limits are inclusive: 19 phases plus the control's own make 20, and the last target is
// exactly 0.1 %. Default parameters, with no further phases, pass as well.
TEST(RecusaDeFases, VinteFasesEAlvoDe0Virgula1SaoAceitos)
{
    ParametrosExecucao p;
    p.fases = fasesCrescentes(19);
    p.fases.back().controle = 0.1 / 100.0;
    EXPECT_NO_THROW(verificarFases(p));
    EXPECT_NO_THROW(verificarFases(ParametrosExecucao {}));
}

struct CasoIntervalo {
    const char* nome;
    const char* parametro;
    double minimo;
    double maximo;
    bool aceito;
};

void PrintTo(const CasoIntervalo& caso, std::ostream* os)
{
    *os << caso.nome;
}

class IntervaloComFases : public ::testing::TestWithParam<CasoIntervalo> { };

TEST_P(IntervaloComFases, ExtremosDoIntervaloMantemOPlano)
{
    const CasoIntervalo& caso = GetParam();
    ParametrosExecucao p;
    p.fases = { { 40, 0.6, 5 }, { 60, 0.2, 5 } };
    const std::size_t i = indiceParametro(caso.parametro);
    if (caso.aceito)
        EXPECT_NO_THROW(verificarFasesEntre(p, i, caso.minimo, caso.maximo));
    else
        EXPECT_THROW(verificarFasesEntre(p, i, caso.minimo, caso.maximo), FasesInvalidas);
    ParametrosExecucao sem;
    // The same range with no phases is accepted, even one refused above: a control level from 0.0
    // matters only when phases follow it.
    EXPECT_NO_THROW(verificarFasesEntre(sem, i, caso.minimo, caso.maximo));
}

// With phase 2 on day 40, a start range may reach 39 but not 40. Control levels are fractions, so
// 0.001 is the 0.1 % minimum and 0.0005 falls below it.
INSTANTIATE_TEST_SUITE_P(Intervalos, IntervaloComFases,
    ::testing::Values(CasoIntervalo { "inicio_antes_da_fase_2", "inicio-controle", 10, 39, true },
        CasoIntervalo { "inicio_ate_a_fase_2", "inicio-controle", 10, 40, false },
        CasoIntervalo { "controle_desde_0_1", "controle", 0.001, 0.5, true },
        CasoIntervalo { "controle_desde_0", "controle", 0.0, 0.5, false },
        CasoIntervalo { "controle_abaixo_de_0_1", "controle", 0.0005, 0.5, false },
        CasoIntervalo { "outro_parametro", "r0", 1.0, 3.0, true }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ParametrosComFases, ComparacaoNomeECopiaDaSimulacao)
{
    ParametrosExecucao p;
    p.fases = { { 40, 0.6, 5 }, { 60, 0.2, 5 } };
    EXPECT_NE(p, ParametrosExecucao {});
    // The name counts the control's own phase, so two entries in `fases` read as 3.
    EXPECT_EQ(p.nomePadrao(), "3 fases");
    p.inicioControle = 20;
    EXPECT_EQ(p.nomePadrao(), "Início do controle 20, 3 fases");
    Simulacao s(p);
    EXPECT_EQ(s.fases(), p.fases);
    // Reading the parameters back from the simulation must give an equal object, phases included;
    // the days are handed over separately.
    EXPECT_EQ(ParametrosExecucao::de(s, p.dias), p);
    EXPECT_EQ(textoControleFase(p.fases[0]), "60.0");
}

} // namespace
