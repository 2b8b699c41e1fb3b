#include "simulacao.h"

#include <Eigen/Dense>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// The default scenario run once for the whole suite.
class ExecucaoPadrao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        simulacao = new Simulacao;
        progresso = new std::vector<int>;
        resultado
            = simulacao->execute(80, 35, 1.4, 10, 0.25, [](int v) { progresso->push_back(v); });
    }
    static void TearDownTestSuite()
    {
        delete simulacao;
        delete progresso;
    }
    static Simulacao* simulacao;
    static std::vector<int>* progresso;
    static Resultados resultado;
};

Simulacao* ExecucaoPadrao::simulacao = nullptr;
std::vector<int>* ExecucaoPadrao::progresso = nullptr;
Resultados ExecucaoPadrao::resultado;

TEST_F(ExecucaoPadrao, GradeDeTempo)
{
    const auto& t = *resultado.periodo;
    ASSERT_EQ(t.size(), 321u);
    EXPECT_EQ(t[0], 0.0);
    EXPECT_EQ(t[1], 0.25078125);
    EXPECT_DOUBLE_EQ(t[112], 28.0875);
    EXPECT_EQ(t[320], 80.25);
    for (std::size_t k = 1; k < t.size(); ++k)
        EXPECT_NEAR(t[k] - t[k - 1], 0.25078125, 1e-12);
    EXPECT_EQ(resultado.result->rows(), 321);
    EXPECT_EQ(resultado.casos->size(), 321u);
    EXPECT_EQ(resultado.circulacao->size(), 321u);
}

TEST_F(ExecucaoPadrao, PrimeiraLinhaEOEstadoInicial)
{
    const auto& m = *resultado.result;
    EXPECT_EQ(m(0, 0), 210980.0);
    EXPECT_EQ(m(0, 1), 8.0);
    EXPECT_EQ(m(0, 2), 12.0);
    EXPECT_EQ((*resultado.casos)[0], 20.0);
    EXPECT_EQ((*resultado.circulacao)[0], 1.0);
}

TEST_F(ExecucaoPadrao, ObjetoGuardaOsMesmosVetores)
{
    const Resultados r = simulacao->resultados();
    EXPECT_EQ(r.periodo, resultado.periodo);
    EXPECT_EQ(r.result, resultado.result);
    EXPECT_EQ(r.casos, resultado.casos);
    EXPECT_EQ(r.circulacao, resultado.circulacao);
}

TEST_F(ExecucaoPadrao, TransicaoDeControle)
{
    const auto& c = *resultado.circulacao;
    // Built at sample 112 (t = 28.0875) and ending at 33.0875.
    ASSERT_TRUE(simulacao->polyTransf().has_value());
    EXPECT_EQ(simulacao->polyTransf()->inicio(), (*resultado.periodo)[112]);
    EXPECT_DOUBLE_EQ(simulacao->polyTransf()->fim(), 33.0875);
    for (std::size_t k = 0; k <= 112; ++k)
        EXPECT_EQ(c[k], 1.0) << k;
    EXPECT_NEAR(c[113], 1.0, 1e-12);
    EXPECT_LT(c[114], 1.0);
    // Descends monotonically, then holds 0.012 exactly from sample 133 on.
    for (std::size_t k = 114; k <= 132; ++k) {
        EXPECT_LT(c[k], c[k - 1]) << k;
        EXPECT_GT(c[k], 0.012) << k;
    }
    for (std::size_t k = 133; k < c.size(); ++k)
        EXPECT_EQ(c[k], 0.012) << k;
}

TEST_F(ExecucaoPadrao, Eventos)
{
    const auto& e = simulacao->eventos();
    ASSERT_TRUE(e.inicioControle && e.fimControle);
    EXPECT_EQ(*e.inicioControle, (*resultado.periodo)[112]);
    EXPECT_DOUBLE_EQ(*e.fimControle, 33.0875);
    // At 1.2 % circulation the epidemic dies out, but not within 80 days.
    EXPECT_FALSE(e.aderencia.has_value());
}

TEST_F(ExecucaoPadrao, Progresso)
{
    const auto& p = *progresso;
    ASSERT_EQ(p.size(), 321u);
    EXPECT_EQ(p.front(), 0);
    EXPECT_EQ(p.back(), 100);
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
    for (std::size_t k = 0; k < p.size(); ++k)
        EXPECT_EQ(p[k], static_cast<int>((k + 1) * 100 / 321));
}

TEST_F(ExecucaoPadrao, PopulacaoConservadaECasosSaoISomadoR)
{
    const auto& m = *resultado.result;
    for (Eigen::Index k = 0; k < m.rows(); ++k) {
        EXPECT_NEAR(m(k, 0) + m(k, 1) + m(k, 2), 211000.0, 1e-6) << k;
        EXPECT_EQ((*resultado.casos)[static_cast<std::size_t>(k)], m(k, 1) + m(k, 2));
        EXPECT_TRUE(m(k, 0) > 0 && m(k, 1) > 0 && m(k, 2) > 0);
    }
}

TEST(Execucao, ZeroDiasDaUmaAmostra)
{
    Simulacao s;
    std::vector<int> progresso;
    const Resultados r = s.execute(0, 35, 1.4, 10, 0.25, [&](int v) { progresso.push_back(v); });
    ASSERT_EQ(r.amostras(), 1u);
    EXPECT_EQ((*r.periodo)[0], 0.0);
    EXPECT_EQ((*r.result)(0, 0), 210980.0);
    EXPECT_EQ((*r.casos)[0], 20.0);
    EXPECT_EQ(progresso, std::vector<int>({ 100 }));
}

TEST(Execucao, DiasNegativosSaoRecusados)
{
    Simulacao s;
    s.execute(10);
    const auto antes = s.resultados().periodo;
    EXPECT_THROW(s.execute(-1), std::invalid_argument);
    EXPECT_EQ(s.resultados().periodo, antes);
}

TEST(Execucao, VetoresAnterioresNaoMudam)
{
    Simulacao s;
    const Resultados primeira = s.execute(80);
    const std::vector<double> casos = *primeira.casos;
    const MatrizEstado estado = *primeira.result;
    s.setIndiceReproducaoBasal(3.0);
    s.setControle(0.5);
    const Resultados segunda = s.execute(40);
    EXPECT_NE(segunda.casos, primeira.casos);
    EXPECT_EQ(primeira.casos->size(), 321u);
    EXPECT_EQ(*primeira.casos, casos);
    EXPECT_EQ(*primeira.result, estado);
    EXPECT_EQ(segunda.amostras(), 161u);
}

TEST(Execucao, SemControleACirculacaoFicaNaInicial)
{
    Simulacao s;
    s.setControle(0.0);
    s.setCirculacao(0.6);
    const Resultados r = s.execute(80);
    for (double c : *r.circulacao)
        EXPECT_EQ(c, 0.6);
    EXPECT_FALSE(s.polyTransf().has_value());
}

TEST(Execucao, ControleAlemDoFimNuncaAtua)
{
    Simulacao s;
    s.setInicioControle(81);
    const Resultados r = s.execute(80);
    for (double c : *r.circulacao)
        EXPECT_EQ(c, 1.0);
}

// With R0 = 1 the reproduction condition holds from the start; without control the run
// enters the adherence region at the first sample past tLim where the other two hold.
// Six infected add about 1.1 cases a day, below the 1.4 of the growth condition.
TEST(Execucao, RegiaoDeAderenciaComR0Um)
{
    Simulacao s(211000, 10, 4, 1.0, 5.5, 1.0, 0.0, 28, 5);
    const Resultados r = s.execute(80);
    const auto& t = *r.periodo;
    const auto& c = *r.circulacao;
    std::size_t entrada = 0;
    for (std::size_t k = 0; k < c.size() && entrada == 0; ++k)
        if (c[k] != 1.0)
            entrada = k;
    ASSERT_GT(entrada, 0u);
    // The transition is built one sample earlier, at the first sample past day 35.
    EXPECT_EQ(entrada - 1, 140u);
    ASSERT_TRUE(s.polyTransf().has_value());
    EXPECT_EQ(s.polyTransf()->inicio(), t[140]);
    EXPECT_EQ(s.polyTransf()->para(), 0.012);
    ASSERT_TRUE(s.eventos().aderencia.has_value());
    EXPECT_EQ(*s.eventos().aderencia, t[140]);
    EXPECT_FALSE(s.eventos().inicioControle.has_value());
    for (std::size_t k = entrada; k < c.size(); ++k) {
        EXPECT_LE(c[k], c[k - 1]);
        if (t[k] > t[140] + 5.0) {
            EXPECT_EQ(c[k], 0.012) << k;
        }
    }
}

TEST(Execucao, AderenciaAntesDoControleImpedeOControle)
{
    // Control asked for day 50; the adherence region is entered after day 35 first.
    Simulacao s(211000, 10, 4, 1.0, 5.5, 1.0, 0.5, 50, 5);
    const Resultados r = s.execute(80);
    // The control towards 0.5 is never built; the region's transition takes the fraction
    // from 1.0 to 0.012, starting at the first sample past day 35.
    for (double c : *r.circulacao)
        EXPECT_NE(c, 0.5);
    EXPECT_EQ(r.circulacao->back(), 0.012);
    ASSERT_TRUE(s.polyTransf().has_value());
    EXPECT_EQ(s.polyTransf()->de(), 1.0);
    EXPECT_EQ(s.polyTransf()->para(), 0.012);
    EXPECT_EQ(s.polyTransf()->inicio(), (*r.periodo)[140]);
}

TEST(Execucao, EfetivacaoZeroEUmDegrau)
{
    Simulacao s;
    s.setDeltaT(0);
    const Resultados r = s.execute(80);
    const auto& c = *r.circulacao;
    // Built at sample 112, which keeps the old fraction; every later interval has the
    // target, recorded from sample 114 on.
    EXPECT_EQ(c[112], 1.0);
    EXPECT_EQ(c[113], 1.0);
    for (std::size_t k = 114; k < c.size(); ++k)
        EXPECT_EQ(c[k], 0.012) << k;
    for (double v : *r.casos)
        EXPECT_TRUE(std::isfinite(v));
}

TEST(TransicaoControle, FormaLocalEAbsolutaConcordam)
{
    const TransicaoControle tr(1.0, 0.012, 28.0875, 5.0);
    // The same cubic in absolute time, from the 4x4 system of its four conditions; at
    // small times it keeps enough digits to check the local form against.
    const double t = 28.0875;
    const double x = t + 5.0;
    Eigen::Matrix4d a;
    a << t * t * t, t * t, t, 1.0, //
        x * x * x, x * x, x, 1.0, //
        3.0 * t * t, 2.0 * t, 1.0, 0.0, //
        3.0 * x * x, 2.0 * x, 1.0, 0.0;
    const Eigen::Vector4d c = a.fullPivLu().solve(Eigen::Vector4d(1.0, 0.012, 0.0, 0.0));
    for (int i = 0; i <= 50; ++i) {
        const double tau = 28.0875 + 5.0 * i / 50.0;
        const double absoluta = ((c[0] * tau + c[1]) * tau + c[2]) * tau + c[3];
        EXPECT_NEAR(tr(tau), absoluta, 1e-8) << tau;
        EXPECT_GE(tr(tau), 0.012);
        EXPECT_LE(tr(tau), 1.0);
    }
    EXPECT_EQ(tr(28.0875), 1.0);
    EXPECT_NEAR(tr(33.0875), 0.012, 1e-15);
    EXPECT_NEAR(tr(40.0), 0.012, 1e-15);
}

TEST(TransicaoControle, FicaEntreOsExtremosEmDiasGrandes)
{
    // The absolute form loses digits near day 9999; the transition must not leave [pf, p].
    const TransicaoControle tr(0.3, 0.0, 9998.0, 1.0);
    for (int i = 0; i <= 1000; ++i) {
        const double v = tr(9998.0 + i / 1000.0);
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 0.3);
    }
}

// Entries of every field must be finite in every sample, or the run must refuse.
struct Extremo {
    const char* nome;
    Simulacao simulacao;
    int dias;
};

void PrintTo(const Extremo& e, std::ostream* os)
{
    *os << e.nome;
}

class ExecucaoExtrema : public ::testing::TestWithParam<Extremo> { };

TEST_P(ExecucaoExtrema, TerminaComSeriesFinitasOuFalhaComMensagem)
{
    Simulacao s = GetParam().simulacao;
    s.execute(3); // earlier series that a failure must keep
    const auto antes = s.resultados();
    try {
        const Resultados r = s.execute(GetParam().dias);
        for (Eigen::Index k = 0; k < r.result->rows(); ++k)
            for (int j = 0; j < 3; ++j)
                ASSERT_TRUE(std::isfinite((*r.result)(k, j))) << k;
        for (double c : *r.circulacao)
            ASSERT_TRUE(c >= 0.0 && c <= 1.00001);
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("integração"), std::string::npos);
        EXPECT_EQ(s.resultados().periodo, antes.periodo);
        EXPECT_EQ(s.resultados().casos, antes.casos);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, ExecucaoExtrema,
    ::testing::Values(
        Extremo { "rapido", Simulacao(99999999, 1, 0, 1.0, 0.01, 99.999, 0.0, 0, 0), 365 },
        Extremo { "confirmadosIguaisAPopulacao", Simulacao(100, 100, 0, 1.0, 5.5, 2.25), 200 },
        Extremo {
            "recuperadosIguaisAosConfirmados", Simulacao(211000, 20, 20, 1.0, 5.5, 2.25), 400 },
        Extremo { "todosInfectados", Simulacao(100, 100, 0, 1.0, 0.01, 99.999), 400 },
        Extremo { "lento", Simulacao(1, 1, 0, 0.0, 999.99, 0.001, 0.0, 0, 0), 9999 },
        Extremo {
            "controleNoDiaZero", Simulacao(211000, 20, 12, 1.0, 5.5, 2.25, 1.0, 0, 999), 9999 },
        Extremo { "tudoZero", Simulacao(1, 0, 0, 0.0, 0.01, 0.001, 0.0, 0, 0), 100 }),
    [](const auto& info) { return std::string(info.param.nome); });

// Accuracy: every sample within 1e-3 persons of the same run at a much tighter tolerance.
struct CasoPrecisao {
    const char* nome;
    Simulacao simulacao;
    int dias;
};

void PrintTo(const CasoPrecisao& c, std::ostream* os)
{
    *os << c.nome;
}

class ExecucaoPrecisao : public ::testing::TestWithParam<CasoPrecisao> { };

TEST_P(ExecucaoPrecisao, ProximaDeUmaIntegracaoMaisFina)
{
    Simulacao normal = GetParam().simulacao;
    Simulacao fina = GetParam().simulacao;
    fina.setOpcoesIntegrador({ 1e-12, 1e-14, 10000000 });
    const Resultados a = normal.execute(GetParam().dias);
    const Resultados b = fina.execute(GetParam().dias);
    ASSERT_EQ(a.amostras(), b.amostras());
    double pior = 0.0;
    for (Eigen::Index k = 0; k < a.result->rows(); ++k)
        for (int j = 0; j < 3; ++j)
            pior = std::max(pior, std::abs((*a.result)(k, j) - (*b.result)(k, j)));
    EXPECT_LT(pior, 1e-3);
    EXPECT_EQ(*a.circulacao, *b.circulacao);
}

INSTANTIATE_TEST_SUITE_P(Casos, ExecucaoPrecisao,
    ::testing::Values(CasoPrecisao { "padrao", Simulacao(), 80 },
        CasoPrecisao { "semControle", Simulacao(211000, 20, 12, 1.0, 5.5, 2.25, 0.0), 200 },
        CasoPrecisao { "rigido", Simulacao(211000, 20, 12, 1.0, 0.05, 50.0, 0.0), 30 }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ExecucaoRigida, TrocaParaOMetodoRigido)
{
    Simulacao s(211000, 20, 12, 1.0, 0.05, 50.0, 0.0);
    const Resultados r = s.execute(30);
    const auto& e = s.estatisticasIntegracao();
    EXPECT_GT(e.passosRigidos, 0u);
    EXPECT_GT(e.trocas, 0u);
    const auto& m = *r.result;
    for (Eigen::Index k = 0; k < m.rows(); ++k)
        EXPECT_NEAR(m(k, 0) + m(k, 1) + m(k, 2), 211000.0, 1e-6);
    // Almost everybody is infected and removed within days at R0 = 50.
    EXPECT_LT(m(m.rows() - 1, 0), 1.0);
}

TEST(Execucao, FalhaDeIntegracaoMantemAsSeriesEDizODia)
{
    // An integrator allowed too few steps gives up in the first interval.
    Simulacao s;
    const Resultados antes = s.execute(5);
    s.setOpcoesIntegrador({ 1e-8, 1e-10, 2 });
    std::setlocale(LC_ALL, "pt_BR.UTF-8");
    try {
        s.execute(400);
        FAIL() << "the run did not fail";
    } catch (const std::runtime_error& e) {
        const std::string texto = e.what();
        EXPECT_NE(texto.find("A integração numérica falhou perto do dia 0."), std::string::npos)
            << texto;
    }
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(s.resultados().periodo, antes.periodo);
    EXPECT_EQ(s.resultados().result, antes.result);
}

// Halving a subnormal number gives zero while subnormals are flushed.
bool subnormaisValem()
{
    volatile double pequeno = 1e-310;
    volatile double metade = pequeno * 0.5;
    return metade > 0.0;
}

TEST(Execucao, RestauraOModoDePontoFlutuante)
{
    Simulacao s;
    s.execute(10);
    EXPECT_TRUE(subnormaisValem());
}

// The engine flushes subnormals only in its own arithmetic: the progress receiver (the
// window's event handling) runs in the caller's mode, and every way out restores it.
struct SaidaDaExecucao {
    const char* nome;
    Integrador::Opcoes opcoes;
    int falhaNoPercentual; // the receiver throws at this percentage; 0: never
    bool falha;
};

void PrintTo(const SaidaDaExecucao& c, std::ostream* os)
{
    *os << c.nome;
}

class ModoDoReceptor : public ::testing::TestWithParam<SaidaDaExecucao> { };

TEST_P(ModoDoReceptor, ReceptorESaidaNoModoDeQuemChama)
{
    const SaidaDaExecucao& c = GetParam();
    ASSERT_TRUE(subnormaisValem());
    Simulacao s;
    s.setOpcoesIntegrador(c.opcoes);
    int chamadas = 0;
    int chamadasComSubnormais = 0;
    const auto receptor = [&](int percentual) {
        ++chamadas;
        chamadasComSubnormais += subnormaisValem() ? 1 : 0;
        if (c.falhaNoPercentual != 0 && percentual >= c.falhaNoPercentual)
            throw std::runtime_error("interrompida");
    };
    bool falhou = false;
    try {
        s.execute(80, 35, 1.4, 10, 0.25, receptor);
    } catch (const std::runtime_error&) {
        falhou = true;
    }
    EXPECT_EQ(falhou, c.falha);
    EXPECT_GT(chamadas, 0);
    EXPECT_EQ(chamadasComSubnormais, chamadas);
    EXPECT_TRUE(subnormaisValem());
}

INSTANTIATE_TEST_SUITE_P(Saidas, ModoDoReceptor,
    ::testing::Values(SaidaDaExecucao { "concluida", {}, 0, false },
        SaidaDaExecucao { "receptorLanca", {}, 50, true },
        SaidaDaExecucao { "integracaoFalha", { 1e-8, 1e-10, 2 }, 0, true }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Execucao, ModoDoMotorNaoMudaOsResultados)
{
    // The same run with and without a receiver gives the same bits.
    Simulacao a;
    Simulacao b;
    const Resultados ra = a.execute(400);
    const Resultados rb = b.execute(400, 35, 1.4, 10, 0.25, [](int) {});
    EXPECT_EQ(*ra.result, *rb.result);
}

TEST(ExecucaoRigida, CasoPadraoNaoPrecisaDoMetodoRigido)
{
    Simulacao s;
    s.execute(80);
    EXPECT_EQ(s.estatisticasIntegracao().passosRigidos, 0u);
}

} // namespace
