/*
 * Checks how FullModel turns a circulation fraction p into a contact rate and how that rate drives
 * the three state derivatives. The rate is a base curve times R0 / Ti: a degree 7 polynomial from
 * p = 0.08 up and a quadratic through zero below it. Known values pin the curve first; later tests
 * cover the accepted range of p, the stored fraction, bit equality with a rate solved afresh, and
 * the model called as the right-hand side of the equations.
 */
#include "fullmodel.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Contact rate without the R0 / Ti scaling: the base curve g(p).
double g(double p)
{
    // With R0 = Ti = 1 the scaling factor is 1. The result is dereferenced directly, so callers
    // must keep p from 0 to 1.00001.
    return *FullModel(1000, 1.0, 1.0).getBeta(p);
}

TEST(FullModelPolinomio, DerivadaListadaEDerivadaDaBase)
{
    // Each f' coefficient is the f coefficient one power up times that power.
    for (std::size_t i = 0; i < FullModel::coeficientesDerivada.size(); ++i) {
        // Coefficients run from the highest power down: index 0 belongs to p^7 and index 6 to p.
        // The constant at index 7 has no counterpart in the derivative.
        const double potencia = 7.0 - static_cast<double>(i);
        EXPECT_NEAR(FullModel::coeficientesDerivada[i], FullModel::coeficientesBase[i] * potencia,
            1e-14 * std::abs(FullModel::coeficientesDerivada[i]))
            << "coefficient " << i;
    }
}

struct ValorBase {
    double p;
    double esperado;
    double tolerancia;
};

class FullModelCurvaBase : public ::testing::TestWithParam<ValorBase> { };

TEST_P(FullModelCurvaBase, ValoresConhecidos)
{
    EXPECT_NEAR(g(GetParam().p), GetParam().esperado, GetParam().tolerancia);
}

INSTANTIATE_TEST_SUITE_P(Valores, FullModelCurvaBase,
    ::testing::Values(ValorBase { 0.0, 0.0, 0.0 }, // no transmission without circulation
        ValorBase { 0.08, 0.4609009706, 1e-10 }, ValorBase { 1.0, 1.000000000000001, 1e-15 },
        // quadratic below 0.08 with a = -69.39616041, b = 11.31295497
        ValorBase { 0.04, -69.39616041 * 0.04 * 0.04 + 11.31295497 * 0.04, 1e-8 },
        ValorBase { 0.012, -69.39616041 * 0.012 * 0.012 + 11.31295497 * 0.012, 1e-8 }));

TEST(FullModelCurvaBase, ContinuaESuaveEmPlim)
{
    // The backward difference on the quadratic misses the slope by about 69.4 * h = 6.9e-6, which
    // fits the 1e-5 allowed below; a clearly larger h would not.
    const double h = 1e-7;
    const double abaixo = g(0.08 - h);
    // The curve climbs about 0.2096 * h here, so a bound of 0.2121 * h leaves almost no room for a
    // jump at the join.
    EXPECT_NEAR(abaixo, g(0.08), 0.21 * h * 1.01);
    // Slope from below equals f'(0.08) = 0.2095692999.
    EXPECT_NEAR((g(0.08) - abaixo) / h, 0.2095692999, 1e-5);
    // This side uses the polynomial, so equal slopes on both sides show that the join has no kink.
    EXPECT_NEAR((g(0.08 + h) - g(0.08)) / h, 0.2095692999, 1e-5);
}

TEST(FullModelCurvaBase, CresceEmTodoOIntervalo)
{
    double anterior = g(0.0);
    for (int i = 1; i <= 10000; ++i) {
        const double atual = g(1.00001 * i / 10000.0);
        ASSERT_GT(atual, anterior) << "at p = " << 1.00001 * i / 10000.0;
        anterior = atual;
    }
}

struct Reproducao {
    double p;
    double rEfetivo;
};

class FullModelReproducao : public ::testing::TestWithParam<Reproducao> { };

TEST_P(FullModelReproducao, BetaVezesTiComR0Hubei)
{
    const FullModel modelo(211000, 2.25, 5.5);
    // Multiplying by Ti cancels the division in the rate and leaves g(p) * R0: for p = 0.012,
    // 0.1257624 * 2.25 = 0.2829654.
    EXPECT_NEAR(*modelo.getBeta(GetParam().p) * 5.5, GetParam().rEfetivo, 5e-8);
}

INSTANTIATE_TEST_SUITE_P(Valores, FullModelReproducao,
    ::testing::Values(
        Reproducao { 0.012, 0.2829654 }, Reproducao { 0.08, 1.0370272 }, Reproducao { 1.0, 2.25 }));

TEST(FullModelBeta, CirculacaoPlenaDaModeloClassico)
{
    const FullModel modelo(211000, 2.25, 5.5);
    EXPECT_NEAR(*modelo.getBeta(1.0), 2.25 / 5.5, 1e-15 * 2.25 / 5.5);
    EXPECT_NEAR(*modelo.getBeta(1.0), 0.4090909, 1e-7);
    EXPECT_NEAR(*modelo.getBeta(1.00001), 2.25 / 5.5 * 1.0000193, 1e-7 * 2.25 / 5.5);
}

TEST(FullModelBeta, ForaDoIntervaloNaoHaTaxa)
{
    const FullModel modelo;
    for (double p : { -1e-12, -0.5, 1.0000101, 1.2, 5.0 })
        EXPECT_FALSE(modelo.getBeta(p).has_value()) << p;
    for (double p : { 0.0, 0.079999, 0.08, 1.00001 })
        EXPECT_TRUE(modelo.getBeta(p).has_value()) << p;
}

TEST(FullModelBeta, SemArgumentoUsaAFracaoAtual)
{
    FullModel modelo(1000, 2.0, 4.0, 0.5);
    EXPECT_EQ(*modelo.getBeta(), *modelo.getBeta(0.5));
    EXPECT_EQ(*modelo.beta(), *modelo.getBeta(0.5));
}

TEST(FullModelConstrutor, LimitaAFracaoInicialEmUm)
{
    const FullModel acima(1000, 2.0, 4.0, 1.2);
    EXPECT_EQ(acima.p(), 1.0);
    EXPECT_EQ(*acima.beta(), *acima.getBeta(1.0));
    const FullModel abaixo(1000, 2.0, 4.0, 0.3);
    EXPECT_EQ(abaixo.p(), 0.3);
}

// Unlike the constructor, update keeps 1.2 as it is, so the rate is empty until a fraction in
// range arrives. An empty argument leaves the fraction unchanged.
TEST(FullModelUpdate, GuardaSemLimitarEFicaSemTaxaForaDoIntervalo)
{
    FullModel modelo;
    modelo.update(1.2);
    EXPECT_EQ(modelo.p(), 1.2);
    EXPECT_FALSE(modelo.beta().has_value());
    modelo.update(0.5);
    EXPECT_EQ(*modelo.beta(), *modelo.getBeta(0.5));
    modelo.update(std::nullopt);
    EXPECT_EQ(modelo.p(), 0.5);
}

std::uint64_t bits(double x)
{
    std::uint64_t b = 0;
    // memcpy reads the representation without breaking the aliasing rules. Comparing integers
    // exposes a difference in the last bit and tells 0.0 from -0.0.
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// The contact rate with the quadratic solved afresh, as every call once solved it.
double betaResolvido(double r0, double ti, double p)
{
    std::array<double, 8> pol8;
    std::array<double, 7> pol7;
    // Multiplying by R0 before dividing by Ti is part of the expected result: another order can
    // round differently and change the bits.
    for (std::size_t i = 0; i < pol8.size(); ++i)
        pol8[i] = FullModel::coeficientesBase[i] * r0 / ti;
    for (std::size_t i = 0; i < pol7.size(); ++i)
        pol7[i] = FullModel::coeficientesDerivada[i] * r0 / ti;
    const auto horner = [](const auto& c, double x) {
        double v = 0.0;
        for (double ci : c)
            v = v * x + ci;
        return v;
    };
    const double plim = 0.08;
    if (p >= plim)
        return horner(pol8, p);
    Eigen::Matrix2d sistema;
    // The first row states a p^2 + b p = f(plim), the second 2 a p + b = f'(plim). With no
    // constant term the curve is zero at p = 0.
    sistema << plim * plim, plim, 2.0 * plim, 1.0;
    const Eigen::Vector2d ab
        = sistema.partialPivLu().solve(Eigen::Vector2d(horner(pol8, plim), horner(pol7, plim)));
    return ab[0] * p * p + ab[1] * p;
}

TEST(FullModelQuadratica, MesmosBitsQueUmaSolucaoNovaACadaFracao)
{
    // Repeated, alternating and new fractions, on both sides of plim and at its ends.
    const double fracoes[] = { 0.012, 0.012, 0.05, 0.012, 0.05, 0.05, 0.0, 0.0799999, 0.08, 0.3,
        0.012, 1.0, 1e-9, 1.00001, 0.07, 0.07, 0.033, 0.012, 0.5, 0.0123 };
    const std::pair<double, double> modelos[]
        = { { 2.0, 5.5 }, { 2.25, 5.5 }, { 1.0, 1.0 }, { 3.7, 4.2 }, { 0.37, 23.0 } };
    for (const auto& [r0, ti] : modelos) {
        // One model goes through the whole list, so anything it kept from an earlier fraction
        // would show up as different bits.
        FullModel modelo(100000, r0, ti);
        for (double p : fracoes) {
            const std::uint64_t esperado = bits(betaResolvido(r0, ti, p));
            modelo.update(p);
            EXPECT_EQ(bits(*modelo.beta()), esperado)
                << "R0 " << r0 << ", Ti " << ti << ", p " << p;
            EXPECT_EQ(bits(*modelo.getBeta(p)), esperado) << "R0 " << r0 << ", p " << p;
            // A new model starts at the fraction clamped to 1.
            EXPECT_EQ(bits(*FullModel(100000, r0, ti, p).beta()),
                bits(betaResolvido(r0, ti, std::min(p, 1.0))))
                << "p " << p;
        }
    }
}

TEST(FullModelQuadratica, EncontraOPolinomioEmPlimComOMesmoValorEInclinacao)
{
    const FullModel modelo(1000, 2.6, 4.8);
    const auto [a, b] = modelo.quadratica();
    const double p = 0.08;
    EXPECT_NEAR(a * p * p + b * p, *modelo.getBeta(p), 1e-14);
    // Slope 2 a p + b against f'(plim) R0 / Ti.
    double derivada = 0.0;
    for (double c : FullModel::coeficientesDerivada)
        derivada = derivada * p + c;
    // The coefficients from quadratica already include R0 / Ti, so the base slope is scaled by 2.6
    // / 4.8 before comparing.
    EXPECT_NEAR(2.0 * a * p + b, derivada * 2.6 / 4.8, 1e-13);
}

struct EstadoCaso {
    const char* nome;
    FullModel::Estado y;
};

void PrintTo(const EstadoCaso& e, std::ostream* os)
{
    *os << e.nome;
}

class FullModelDerivadas : public ::testing::TestWithParam<EstadoCaso> { };

TEST_P(FullModelDerivadas, SomamZeroEConferemComAsEquacoes)
{
    FullModel modelo(211000, 2.25, 5.5, 0.6);
    const auto y = GetParam().y;
    // dy refers to storage inside the model, so its values are checked before the second call
    // below writes there again.
    const auto& dy = modelo(y, 3.0);
    const double beta = *modelo.beta();
    EXPECT_DOUBLE_EQ(dy[0], -beta * y[0] * y[1] / 211000.0);
    EXPECT_DOUBLE_EQ(dy[2], y[1] / 5.5);
    EXPECT_NEAR(dy[0] + dy[1] + dy[2], 0.0, 1e-12 * (std::abs(dy[0]) + std::abs(dy[2])));
    // The buffer is the model's own and is reused.
    EXPECT_EQ(&modelo(y, 4.0), &dy);
}

// The negative state shows that the formulas apply without clamping: y[1] = -5 gives dy[2] = -5 /
// 5.5, about -0.909.
INSTANTIATE_TEST_SUITE_P(Estados, FullModelDerivadas,
    ::testing::Values(EstadoCaso { "inicio", { 210980.0, 8.0, 12.0 } },
        EstadoCaso { "pico", { 90000.0, 60000.0, 61000.0 } },
        EstadoCaso { "negativo", { -100.0, -5.0, 30.0 } }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(FullModelDerivadas, SemInfectadosNadaMuda)
{
    FullModel modelo;
    const auto& dy = modelo({ 5000.0, 0.0, 5000.0 }, 0.0);
    EXPECT_EQ(dy[0], 0.0);
    EXPECT_EQ(dy[1], 0.0);
    EXPECT_EQ(dy[2], 0.0);
}

} // namespace
