/*
 * Checks the uncertainty runs from the sampling up: the Latin hypercube, the parameters drawn
 * through it, the percentile rule, and the ensembles that executarIncerteza makes. A
 * PedidoIncerteza carries a base scenario, ranges and a number of draws, and the percentiles over
 * the draws form the bands. Ensembles are compared byte by byte with a one-thread reference or
 * with a single run, because neither the threads nor the callbacks may change a result. The other
 * tests cover cancelling, progress, samples told as ready, errors raised in callbacks, and the
 * requests that verificarIncerteza refuses.
 */
#include "incerteza.h"
#include "leitura.h"
#include "parametrocenario.h"
#include "resumo.h"
#include "simulacao.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---- Latin hypercube -------------------------------------------------------------------------

struct CasoHipercubo {
    std::size_t dimensoes;
    std::size_t n;
    std::uint64_t semente;
};

class Hipercubo : public ::testing::TestWithParam<CasoHipercubo> { };

// `u` holds one draw after another, so the value of draw i in dimension d is at i · dimensoes + d.
// The interval from 0 to 1 is cut into n equal strata and each must be hit once: with n = 10, a
// value of 0.37 falls in stratum 3.
TEST_P(Hipercubo, EveryStratumOnceInEveryDimension)
{
    const auto [dimensoes, n, semente] = GetParam();
    std::mt19937_64 gerador(semente);
    const std::vector<double> u = hipercuboLatino(dimensoes, n, gerador);
    ASSERT_EQ(u.size(), dimensoes * n);
    for (std::size_t d = 0; d < dimensoes; ++d) {
        std::vector<int> vezes(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const double v = u[i * dimensoes + d];
            // The range is asserted before the value serves as an index: 1.0 would give stratum n,
            // one past the end of `vezes`.
            ASSERT_GE(v, 0.0);
            ASSERT_LT(v, 1.0);
            ++vezes[static_cast<std::size_t>(std::floor(v * static_cast<double>(n)))];
        }
        // There are as many values as strata, so a stratum that is missed means another hit twice.
        // Counting n ones therefore rules out both.
        EXPECT_EQ(std::count(vezes.begin(), vezes.end(), 1), static_cast<long>(n))
            << "dimensão " << d;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Hipercubo,
    ::testing::Values(CasoHipercubo { 1, 2, 1 }, CasoHipercubo { 6, 10, 1 },
        CasoHipercubo { 6, 500, 7 }, CasoHipercubo { 3, 100000, 42 }));

TEST(Hipercubo, DimensionsArePermutedIndependentlyAndTheSeedMatters)
{
    std::mt19937_64 a(1), b(1), c(2);
    const auto ua = hipercuboLatino(2, 50, a);
    EXPECT_EQ(ua, hipercuboLatino(2, 50, b));
    EXPECT_NE(ua, hipercuboLatino(2, 50, c));
    // The stratum of each draw in the two dimensions. If the order were the same in both, the
    // draws would lie along the diagonal: each dimension would look right by itself, but the two
    // parameters would rise and fall together.
    std::vector<std::size_t> e0, e1;
    for (std::size_t i = 0; i < 50; ++i) {
        e0.push_back(static_cast<std::size_t>(ua[2 * i] * 50));
        e1.push_back(static_cast<std::size_t>(ua[2 * i + 1] * 50));
    }
    EXPECT_NE(e0, e1);
}

// ---- Drawn parameters ------------------------------------------------------------------------

struct CasoSorteio {
    const char* nome;
    double minimo;
    double maximo;
    // For a whole-number parameter this must be a multiple of the count of values in the range, or
    // the shares could not be exactly equal.
    int sorteios;
};

class Sorteio : public ::testing::TestWithParam<CasoSorteio> {
protected:
    // Reads a drawn parameter from the scenario. Circulation and control come back as fractions
    // and the others as the panel shows them, so a caller that compares with a range in percent
    // has to multiply by 100 first.
    static double campo(const ParametrosExecucao& p, std::string_view nome)
    {
        const auto* parametro = parametroCenario(nome);
        const auto i = static_cast<std::size_t>(parametro - parametrosCenario.data());
        if (nome == "circulacao")
            return p.circulacao;
        if (nome == "controle")
            return p.controle;
        return p.valorPainel(i);
    }
};

// A whole-number range of w values drawn k·w times gives every value exactly k times: the
// strata of width 1/(k·w) fall k to a value.
// "inicio_controle_20_30", as a test name takes it.
std::string nomeCaso(const ::testing::TestParamInfo<CasoSorteio>& info)
{
    std::string nome
        = fmt::format("{}_{}_{}", info.param.nome, info.param.minimo, info.param.maximo);
    std::replace_if(
        nome.begin(), nome.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return nome;
}

class SorteioInteiro : public Sorteio { };

// Both ends count as full values: 20 to 30 is 11 values, so 110 draws give 10 to each. Rounding a
// uniform number between 20 and 30 would give the two ends half the share of the rest, and would
// fail here.
TEST_P(SorteioInteiro, WholeNumbersTakeEveryValueEquallyOften)
{
    const auto caso = GetParam();
    ASSERT_EQ(parametroCenario(caso.nome)->tipo, ParametroCenario::Tipo::Inteiro);
    PedidoIncerteza pedido;
    pedido.faixas = { { caso.nome, caso.minimo, caso.maximo } };
    pedido.sorteios = caso.sorteios;
    const auto sorteios = sortearParametros(pedido);
    const auto largura = static_cast<int>(caso.maximo - caso.minimo + 1);
    std::vector<int> vezes(static_cast<std::size_t>(largura), 0);
    for (const auto& p : sorteios) {
        const double v = campo(p, caso.nome);
        // The three checks come before the subtraction that turns the value into an index, so a
        // draw outside the range ends the test and does not write outside `vezes`.
        ASSERT_EQ(v, std::floor(v));
        ASSERT_GE(v, caso.minimo);
        ASSERT_LE(v, caso.maximo);
        ++vezes[static_cast<std::size_t>(v - caso.minimo)];
    }
    for (int v : vezes)
        EXPECT_EQ(v, caso.sorteios / largura);
}

// Decimals and percentages: within the range, one draw in each stratum of the range, and the
// parameters without a range as the snapshot has them.
class SorteioContinuo : public Sorteio { };

// Maps each draw back to its stratum: for R0 from 1.5 to 3.5 with 400 draws, 2.0 is a quarter of
// the way and lands in stratum 100. Whole-number parameters are kept out, since many draws share
// one value there.
TEST_P(SorteioContinuo, ContinuousValuesFillEachStratumOnce)
{
    const auto caso = GetParam();
    const auto tipo = parametroCenario(caso.nome)->tipo;
    ASSERT_NE(tipo, ParametroCenario::Tipo::Inteiro);
    PedidoIncerteza pedido;
    pedido.faixas = { { caso.nome, caso.minimo, caso.maximo } };
    pedido.sorteios = caso.sorteios;
    const auto sorteios = sortearParametros(pedido);
    const bool percentual = tipo == ParametroCenario::Tipo::Percentual;
    const double escala = percentual ? 100.0 : 1.0;
    // A draw counted in the neighbouring stratum leaves one count at 0 and another at 2, which
    // costs two of the ones. The final check allows for one such draw.
    std::vector<int> vezes(static_cast<std::size_t>(caso.sorteios), 0);
    for (const auto& p : sorteios) {
        const double v = campo(p, caso.nome) * escala;
        const double posicao = (v - caso.minimo) / (caso.maximo - caso.minimo) * caso.sorteios;
        ASSERT_GE(posicao, -1e-6);
        ASSERT_LE(posicao, caso.sorteios + 1e-6);
        ++vezes[std::min(static_cast<std::size_t>(std::max(posicao, 0.0)), vezes.size() - 1)];
        // Puts the one drawn field back to its base value: if the scenario then equals the base,
        // the draw touched nothing else. A new parameter in the list of cases needs a branch of
        // its own here, or the last one would take it for the control.
        ParametrosExecucao semFaixa = p;
        if (std::string_view(caso.nome) == "r0")
            semFaixa.indiceReproducaoBasal = pedido.base.indiceReproducaoBasal;
        else if (std::string_view(caso.nome) == "tempo-infeccao")
            semFaixa.tInfeccao = pedido.base.tInfeccao;
        else if (std::string_view(caso.nome) == "circulacao")
            semFaixa.circulacao = pedido.base.circulacao;
        else
            semFaixa.controle = pedido.base.controle;
        EXPECT_EQ(semFaixa, pedido.base);
    }
    // Only a draw right at a stratum's edge may be counted in its neighbour.
    EXPECT_GE(std::count(vezes.begin(), vezes.end(), 1), caso.sorteios - 2);
}

INSTANTIATE_TEST_SUITE_P(Casos, SorteioInteiro,
    ::testing::Values(CasoSorteio { "inicio-controle", 20, 30, 110 },
        CasoSorteio { "inicio-controle", 28, 28, 5 }, CasoSorteio { "efetivacao", 0, 9, 1000 },
        CasoSorteio { "efetivacao", 5, 6, 2 }),
    nomeCaso);

INSTANTIATE_TEST_SUITE_P(Casos, SorteioContinuo,
    ::testing::Values(CasoSorteio { "r0", 1.5, 3.5, 400 },
        CasoSorteio { "tempo-infeccao", 4, 7.5, 97 }, CasoSorteio { "controle", 0, 20, 300 },
        CasoSorteio { "circulacao", 60, 100, 50 }),
    nomeCaso);

TEST(Sorteio, PercentagesGoThroughThePanelsPercentReading)
{
    PedidoIncerteza pedido;
    pedido.faixas = { { "controle", 0.0, 5.0 } };
    pedido.sorteios = 2000;
    for (const auto& p : sortearParametros(pedido)) {
        // The percent reading gives the fraction of a decimal text: the text of the drawn
        // percentage read back gives the same fraction.
        const double percentual = p.controle * 100.0;
        std::string texto = fmt::format("{:.17f}", percentual);
        const auto lido = lerDecimal(texto, 2);
        ASSERT_TRUE(lido);
        // The fractions stay at or below 0.05, where neighbouring doubles are at most about 7e-18
        // apart. The tolerance of 1e-17 thus lets through a single step, which the multiplication
        // by 100 above may cost.
        EXPECT_NEAR(*lido, p.controle, 1e-17);
    }
    // A range without width must give the very bits that reading "1.2" as a percentage gives.
    // Dividing 1.2 by 100 is another calculation and need not end on the same double, so the
    // comparison has no tolerance.
    pedido.faixas = { { "controle", 1.2, 1.2 } };
    for (const auto& p : sortearParametros(pedido))
        EXPECT_EQ(p.controle, *lerDecimal("1.2", 2));
}

// The order in which a user lists the ranges must not change the draws of a seed. If the
// dimensions followed the request's order, reversing the list would hand R0 the numbers that
// belonged to the control.
TEST(Sorteio, RangesTakeTheirDimensionsInThePanelsOrder)
{
    PedidoIncerteza a;
    a.faixas = { { "r0", 2, 3 }, { "efetivacao", 0, 10 }, { "controle", 0, 5 } };
    a.sorteios = 30;
    PedidoIncerteza b = a;
    std::reverse(b.faixas.begin(), b.faixas.end());
    EXPECT_EQ(sortearParametros(a), sortearParametros(b));
    PedidoIncerteza c = a;
    c.semente = 2;
    EXPECT_NE(sortearParametros(a), sortearParametros(c));
}

// ---- Percentile rule -------------------------------------------------------------------------

struct CasoPercentil {
    std::vector<double> valores;
    std::vector<double> p;
    std::vector<double> esperados;
};

class Percentil : public ::testing::TestWithParam<CasoPercentil> { };

// With n values in order, the position is (n - 1) · p and the result is read linearly between its
// neighbours: for 1 to 5 and p = 0.05 the position is 0.2, which gives 1 + 0.2 · (2 - 1) = 1.2.
// The cases give their values out of order, so finding the order is part of what is tested.
TEST_P(Percentil, LinearBetweenOrderStatistics)
{
    auto caso = GetParam();
    std::vector<double> saida(caso.p.size());
    percentis(caso.valores.data(), caso.valores.size(), caso.p.data(), caso.p.size(), saida.data());
    for (std::size_t q = 0; q < caso.p.size(); ++q)
        EXPECT_DOUBLE_EQ(saida[q], caso.esperados[q]) << "p = " << caso.p[q];
}

// Expected values as R's quantile(x, p, type = 7) gives them.
INSTANTIATE_TEST_SUITE_P(Conjuntos, Percentil,
    ::testing::Values(
        CasoPercentil { { 5, 1, 4, 2, 3 }, { 0.05, 0.25, 0.5, 0.75, 0.95 }, { 1.2, 2, 3, 4, 4.8 } },
        CasoPercentil {
            { 4, 3, 2, 1 }, { 0.05, 0.25, 0.5, 0.75, 0.95 }, { 1.15, 1.75, 2.5, 3.25, 3.85 } },
        CasoPercentil { { 20, 10 }, { 0.05, 0.5, 0.95 }, { 10.5, 15, 19.5 } },
        CasoPercentil { { 7 }, { 0.05, 0.5, 0.95 }, { 7, 7, 7 } },
        CasoPercentil { { 5, 5, 1, 5 }, { 0.05, 0.25, 0.5, 0.95 }, { 1.6, 4, 5, 5 } },
        CasoPercentil { { 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 }, { 0, 0.05, 0.5, 0.95, 1 },
            { 1, 1.45, 5.5, 9.55, 10 } },
        CasoPercentil { { 0.1, 0.1, 0.1 }, { 0.05, 0.3, 0.95 }, { 0.1, 0.1, 0.1 } }));

// Equal values give exactly that value, not a sum that rounds off it.
TEST(Percentil, EqualValuesGiveTheValueExactly)
{
    // Weighting two equal values and adding them can round away from the value itself. With 37
    // values a p of 0.05 falls at 0.05 · 36 = 1.8, between two of them, so the weighting matters.
    // memcmp compares the bits and allows no difference.
    for (double v : { 0.1, 1.0 / 3.0, 211000.0 * 0.7, 1e-300 }) {
        std::vector<double> valores(37, v);
        double saida[5];
        percentis(valores.data(), valores.size(), percentisBanda.data(), 5, saida);
        for (double s : saida)
            EXPECT_EQ(std::memcmp(&s, &v, sizeof v), 0) << v;
    }
}

// ---- Ensembles -------------------------------------------------------------------------------

PedidoIncerteza pedidoComSeisFaixas(int sorteios, int dias)
{
    // Each range has to contain the base's value, or the request is refused: 1.8 to 3.0 holds the
    // default R0 of 2.25. A changed default in ParametrosExecucao can therefore break the
    // ensembles that use this request.
    PedidoIncerteza pedido;
    pedido.base.dias = dias;
    pedido.faixas = { { "r0", 1.8, 3.0 }, { "tempo-infeccao", 4.5, 7.0 }, { "circulacao", 80, 100 },
        { "controle", 0.5, 3.0 }, { "inicio-controle", 20, 35 }, { "efetivacao", 2, 9 } };
    pedido.sorteios = sorteios;
    return pedido;
}

// Compares the bits, so results that differ by one rounding count as different. A missing series
// is not equal to anything, not even to another missing one, so two empty results cannot pass as
// the same.
bool mesmosBytes(const std::shared_ptr<const std::vector<double>>& a,
    const std::shared_ptr<const std::vector<double>>& b)
{
    return a && b && a->size() == b->size()
        && std::memcmp(a->data(), b->data(), a->size() * sizeof(double)) == 0;
}

bool mesmosBytes(const PercentisSerie& a, const PercentisSerie& b)
{
    return mesmosBytes(a.p5, b.p5) && mesmosBytes(a.p25, b.p25) && mesmosBytes(a.p50, b.p50)
        && mesmosBytes(a.p75, b.p75) && mesmosBytes(a.p95, b.p95);
}

// The struct is compared as one block, which holds as long as it has no padding: padding bytes
// have no set value and could differ between equal intervals.
bool mesmosBytes(const IntervaloIncerteza& a, const IntervaloIncerteza& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Compares runs on the given number of threads with a one-thread result kept for the whole suite.
// `referencia` is made before the first test and deleted after the last, and the tests only read
// it. A test that compares with it must ask for the same 60 draws over 120 days.
class Conjunto : public ::testing::TestWithParam<unsigned> {
protected:
    static void SetUpTestSuite()
    {
        referencia = new ResultadoIncerteza(
            *executarIncerteza(pedidoComSeisFaixas(60, 120), PoolTrabalho(1)));
    }
    static void TearDownTestSuite() { delete referencia; }
    static ResultadoIncerteza* referencia;
};
ResultadoIncerteza* Conjunto::referencia = nullptr;

// Threads finish their draws in no fixed order, so this holds only if a draw's numbers and its
// place do not depend on who computes it. With one thread it shows that a second run repeats the
// first.
TEST_P(Conjunto, SameBytesWhateverTheThreads)
{
    const auto r = executarIncerteza(pedidoComSeisFaixas(60, 120), PoolTrabalho(GetParam()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sorteios, 60);
    EXPECT_TRUE(mesmosBytes(r->periodo, referencia->periodo));
    EXPECT_TRUE(mesmosBytes(r->casos, referencia->casos));
    EXPECT_TRUE(mesmosBytes(r->infectados, referencia->infectados));
    EXPECT_TRUE(mesmosBytes(r->suscetiveis, referencia->suscetiveis));
    EXPECT_TRUE(mesmosBytes(r->circulacao, referencia->circulacao));
    EXPECT_TRUE(mesmosBytes(r->pico, referencia->pico));
    EXPECT_TRUE(mesmosBytes(r->diaPico, referencia->diaPico));
    EXPECT_TRUE(mesmosBytes(r->casosFim, referencia->casosFim));
}

// Passes one more task along with the draws. Progress must rise at each call and end at 60: an end
// at 61 would mean that the extra task was counted. A call may skip numbers, since only the rise
// is checked.
TEST_P(Conjunto, OneMoreTaskRunsOnceAndProgressCountsTheDrawsOnly)
{
    std::atomic<int> vezes { 0 };
    std::vector<std::size_t> progresso;
    const ControleTrabalho controle { {}, [&](std::size_t n) { progresso.push_back(n); } };
    const auto r = executarIncerteza(
        pedidoComSeisFaixas(60, 120), PoolTrabalho(GetParam()), controle, [&] { ++vezes; });
    ASSERT_TRUE(r);
    EXPECT_EQ(vezes.load(), 1);
    EXPECT_TRUE(mesmosBytes(r->infectados, referencia->infectados));
    EXPECT_TRUE(mesmosBytes(r->pico, referencia->pico));
    ASSERT_FALSE(progresso.empty());
    for (std::size_t i = 1; i < progresso.size(); ++i)
        EXPECT_GT(progresso[i], progresso[i - 1]);
    EXPECT_EQ(progresso.back(), 60u);
}

// An error in the other task does not cut the draws short: it is kept and raised after them, which
// the last check sees as 60 draws done.
TEST_P(Conjunto, WhatTheOtherTaskRaisesComesOnceTheDrawsAreDone)
{
    std::size_t feitos = 0;
    const ControleTrabalho controle { {}, [&](std::size_t n) { feitos = n; } };
    try {
        executarIncerteza(pedidoComSeisFaixas(60, 120), PoolTrabalho(GetParam()), controle,
            [] { throw std::runtime_error("a outra tarefa falhou"); });
        ADD_FAILURE() << "the error of the other task was lost";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "a outra tarefa falhou");
    }
    EXPECT_EQ(feitos, 60u);
}

// What a receiver of the ready samples reads of them is what the bands end with: each sample
// told once, all of them told, every value final when told.
TEST_P(Conjunto, ReadySamplesAreToldOnceWithTheirFinalPercentiles)
{
    // Blocks of samples may be told from several threads at once, so the counters and vectors
    // below are changed under this lock.
    std::mutex guarda;
    std::vector<int> vezes;
    std::vector<std::array<double, 4>>
        vistos; // casos p5, infectados p50, suscetiveis p95, circulacao p25
    std::size_t chamadas = 0;
    const AmostrasProntas prontas
        = [&](const ResultadoIncerteza& parciais, std::size_t de, std::size_t ate) {
              ASSERT_TRUE(parciais.periodo);
              const std::size_t n = parciais.periodo->size();
              ASSERT_LE(de, ate);
              ASSERT_LE(ate, n);
              ASSERT_EQ(parciais.casos.p5->size(), n);
              const std::lock_guard<std::mutex> trava(guarda);
              ++chamadas;
              // The first call sets the sizes and later ones leave them, since the blocks belong
              // to one series. This stays under the lock because a resize may move the data
              // another thread is writing.
              vezes.resize(n);
              vistos.resize(n);
              for (std::size_t s = de; s < ate; ++s) {
                  ++vezes[s];
                  // The values are copied at the moment they are told, not looked up at the end.
                  // This is what catches a sample announced before its percentiles were final.
                  vistos[s] = { (*parciais.casos.p5)[s], (*parciais.infectados.p50)[s],
                      (*parciais.suscetiveis.p95)[s], (*parciais.circulacao.p25)[s] };
              }
          };
    const auto r = executarIncerteza(
        pedidoComSeisFaixas(60, 120), PoolTrabalho(GetParam()), {}, {}, prontas);
    ASSERT_TRUE(r);
    EXPECT_TRUE(mesmosBytes(r->casos, referencia->casos));
    EXPECT_TRUE(mesmosBytes(r->pico, referencia->pico));
    const std::size_t n = referencia->periodo->size();
    ASSERT_EQ(vezes.size(), n);
    // 481 samples: more than one block on every thread count.
    EXPECT_GT(chamadas, 1u);
    for (std::size_t s = 0; s < n; ++s) {
        EXPECT_EQ(vezes[s], 1) << "amostra " << s;
        EXPECT_EQ(vistos[s][0], (*referencia->casos.p5)[s]) << "amostra " << s;
        EXPECT_EQ(vistos[s][1], (*referencia->infectados.p50)[s]) << "amostra " << s;
        EXPECT_EQ(vistos[s][2], (*referencia->suscetiveis.p95)[s]) << "amostra " << s;
        EXPECT_EQ(vistos[s][3], (*referencia->circulacao.p25)[s]) << "amostra " << s;
    }
}

// A receiver that fails stops the bands with its error; the other task's error comes before
// any sample is told ready.
TEST_P(Conjunto, ReadySamplesReceiverErrorsAreRaised)
{
    const auto falha = [](const ResultadoIncerteza&, std::size_t, std::size_t) {
        throw std::runtime_error("o receptor falhou");
    };
    try {
        executarIncerteza(pedidoComSeisFaixas(20, 120), PoolTrabalho(GetParam()), {}, {}, falha);
        ADD_FAILURE() << "the receiver's error was lost";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "o receptor falhou");
    }
    // The count must stay at 0: the other task's error has to come out before the bands begin, so
    // there is no sample to tell yet.
    std::atomic<int> contadas { 0 };
    try {
        executarIncerteza(
            pedidoComSeisFaixas(20, 120), PoolTrabalho(GetParam()), {},
            [] { throw std::runtime_error("a outra tarefa falhou"); },
            [&](const ResultadoIncerteza&, std::size_t, std::size_t) { ++contadas; });
        ADD_FAILURE() << "the error of the other task was lost";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "a outra tarefa falhou");
    }
    EXPECT_EQ(contadas.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Threads, Conjunto, ::testing::Values(1u, 2u, 8u));

TEST(ConjuntoBandas, BandsAreOrderedAndSpread)
{
    const auto r = *executarIncerteza(pedidoComSeisFaixas(60, 120), PoolTrabalho());
    // Ordered percentiles would also come from draws that are all alike. So the samples whose 95th
    // percentile is more than 1 % above the 5th are counted, and over half of the 481 have to be
    // that wide.
    std::size_t largas = 0;
    for (std::size_t s = 0; s < r.periodo->size(); ++s) {
        const PercentisSerie& c = r.infectados;
        EXPECT_LE((*c.p5)[s], (*c.p25)[s]);
        EXPECT_LE((*c.p25)[s], (*c.p50)[s]);
        EXPECT_LE((*c.p50)[s], (*c.p75)[s]);
        EXPECT_LE((*c.p75)[s], (*c.p95)[s]);
        largas += (*c.p95)[s] > (*c.p5)[s] * 1.01;
    }
    EXPECT_GT(largas, r.periodo->size() / 2);
    EXPECT_LT(r.pico.p5, r.pico.mediana);
    EXPECT_LT(r.pico.mediana, r.pico.p95);
    EXPECT_LE(r.diaPico.p5, r.diaPico.p95);
    EXPECT_LT(r.casosFim.p5, r.casosFim.p95);
}

// ---- Zero-width ranges -----------------------------------------------------------------------

struct CasoLarguraZero {
    const char* descricao;
    ParametrosExecucao base;
};

class LarguraZero : public ::testing::TestWithParam<CasoLarguraZero> { };

// When no range has any width, the draws are all the same scenario, and each percentile must equal
// the plain run bit for bit. This ties the ensemble to the ordinary engine: a draw that set up its
// scenario in another way would differ here.
TEST_P(LarguraZero, PercentilesAreTheSingleRun)
{
    PedidoIncerteza pedido;
    pedido.base = GetParam().base;
    pedido.sorteios = 7;
    for (std::string_view nome : parametrosIncerteza) {
        const auto i = static_cast<std::size_t>(parametroCenario(nome) - parametrosCenario.data());
        // The value is read from the text that the panel shows, which is in percent where the
        // ranges are in percent. The scenarios tested must therefore have values that their texts
        // give in full, or the draw would miss the base.
        const double valor = *lerDecimal(pedido.base.textoPainel(i));
        pedido.faixas.push_back({ std::string(nome), valor, valor });
    }
    const auto r = executarIncerteza(pedido, PoolTrabalho(3));
    ASSERT_TRUE(r);

    Simulacao simulacao;
    // aplicar puts the scenario into the engine and returns what execute takes, the number of days
    // to run.
    const Resultados unica = simulacao.execute(pedido.base.aplicar(simulacao));
    // Copies one column of the result matrix into a series of its own, so that both sides can be
    // compared by bytes. Column 0 holds the susceptible and column 1 the infected.
    const auto coluna = [&](Eigen::Index c) {
        std::vector<double> v(unica.amostras());
        for (std::size_t s = 0; s < v.size(); ++s)
            v[s] = (*unica.result)(static_cast<Eigen::Index>(s), c);
        return std::make_shared<const std::vector<double>>(std::move(v));
    };
    // One series stands for all five percentiles, since seven equal values give the same number at
    // any p.
    const auto igual
        = [](const PercentisSerie& p, const std::shared_ptr<const std::vector<double>>& v) {
              return mesmosBytes(PercentisSerie { v, v, v, v, v }, p);
          };
    EXPECT_TRUE(mesmosBytes(r->periodo, unica.periodo));
    EXPECT_TRUE(igual(r->casos, unica.casos));
    EXPECT_TRUE(igual(r->infectados, coluna(1)));
    EXPECT_TRUE(igual(r->suscetiveis, coluna(0)));
    EXPECT_TRUE(igual(r->circulacao, unica.circulacao));
    const Resumo resumo = resumir(simulacao);
    for (const auto& [intervalo, valor] : { std::pair { r->pico, resumo.picoInfectados },
             std::pair { r->diaPico, resumo.diaPico }, std::pair { r->casosFim, resumo.casosFim } })
        EXPECT_TRUE(mesmosBytes(intervalo, IntervaloIncerteza { valor, valor, valor }));
}

// The percentages come from lerDecimal and not from literals, because the draws go through the
// same reading and the comparison is by bits. The second argument moves the decimal point two
// places: "87.5" gives 0.875.
ParametrosExecucao comControle()
{
    ParametrosExecucao p;
    p.controle = *lerDecimal("1.2", 2);
    p.circulacao = *lerDecimal("87.5", 2);
    p.inicioControle = 20;
    p.deltaT = 3;
    p.indiceReproducaoBasal = 2.7;
    p.tInfeccao = 6.3;
    p.dias = 200;
    return p;
}

// With a control of 0 the range for it becomes 0 to 0, which an uncertainty request accepts,
// unlike the bounds of a fit. The start and the ramp still get their ranges.
ParametrosExecucao semControle()
{
    ParametrosExecucao p;
    p.controle = 0.0;
    p.dias = 45;
    return p;
}

// A plan in phases, which every draw holds.
ParametrosExecucao comFases()
{
    ParametrosExecucao p;
    p.controle = *lerDecimal("30", 2);
    p.dias = 200;
    p.fases = { { 90, *lerDecimal("60", 2), 7 }, { 150, *lerDecimal("10.5", 2), 5 } };
    return p;
}

INSTANTIATE_TEST_SUITE_P(Cenarios, LarguraZero,
    ::testing::Values(CasoLarguraZero { "padrao", ParametrosExecucao {} },
        CasoLarguraZero { "controle", comControle() },
        CasoLarguraZero { "semControle", semControle() }, CasoLarguraZero { "fases", comFases() }),
    [](const auto& info) { return std::string(info.param.descricao); });

// ---- Cancellation ----------------------------------------------------------------------------

struct CasoCancelamento {
    unsigned threads;
    std::size_t depoisDe; // draws finished before the user cancels
};

class Cancelamento : public ::testing::TestWithParam<CasoCancelamento> { };

// Cancels once `depoisDe` draws are done and requires that no result comes back. A thread in the
// middle of a draw may finish it, so one more draw per thread is allowed: with 4 threads and 17
// draws, at most 21 of the 2000.
TEST_P(Cancelamento, GivesNothingAndStopsTheDraws)
{
    const auto [threads, depoisDe] = GetParam();
    std::atomic<std::size_t> feitos { 0 };
    const ControleTrabalho controle { [&] { return feitos.load() >= depoisDe; },
        [&](std::size_t n) { feitos = n; } };
    const auto r
        = executarIncerteza(pedidoComSeisFaixas(2000, 80), PoolTrabalho(threads), controle);
    EXPECT_FALSE(r);
    EXPECT_LE(feitos.load(), depoisDe + threads);
}

INSTANTIATE_TEST_SUITE_P(Casos, Cancelamento,
    ::testing::Values(CasoCancelamento { 1, 0 }, CasoCancelamento { 1, 5 },
        CasoCancelamento { 4, 0 }, CasoCancelamento { 4, 17 }));

// ---- Range checks ----------------------------------------------------------------------------

struct CasoVerificacao {
    const char* descricao;
    std::vector<FaixaIncerteza> faixas;
    int sorteios;
    int dias;
    const char* mensagem; // "" when the request is accepted
};

class Verificacao : public ::testing::TestWithParam<CasoVerificacao> { };

// The whole message is compared, unlike a check for a fragment, so a change of wording has to be
// made here too. Some of its numbers come from the default scenario, where R0 is 2.25 and the
// control 1.2 %.
TEST_P(Verificacao, RefusesWithAMessageOrAccepts)
{
    const auto& caso = GetParam();
    PedidoIncerteza pedido;
    pedido.faixas = caso.faixas;
    pedido.sorteios = caso.sorteios;
    pedido.base.dias = caso.dias;
    if (std::string(caso.mensagem).empty()) {
        EXPECT_NO_THROW(verificarIncerteza(pedido));
        return;
    }
    try {
        verificarIncerteza(pedido);
        FAIL() << "aceitou";
    } catch (const ErroIncerteza& e) {
        EXPECT_EQ(std::string(e.what()), caso.mensagem);
    }
}

// The memory limit counts draws times samples, and a run has 4 samples a day plus one. For 80 days
// that is 321 samples, and 3·10⁷ / 321 leaves 93457 draws. For 9999 days it is 39997 samples: 750
// draws give 29997750 values and pass, 751 give 30037747 and do not. 100000 draws pass at 74 days
// with 29.7 million values. The case of 100001 draws has only 10 days, so the memory limit is not
// what refuses it.
INSTANTIATE_TEST_SUITE_P(Casos, Verificacao,
    ::testing::Values(CasoVerificacao { "semFaixas", {}, 500, 80, "" },
        CasoVerificacao { "valorNasPontas",
            { { "r0", 2.25, 2.25 }, { "controle", 1.2, 1.2 }, { "circulacao", 100, 100 },
                { "inicio-controle", 28, 28 } },
            2, 80, "" },
        CasoVerificacao { "limitesDeSorteios", { { "r0", 2, 3 } }, 100000, 74, "" },
        CasoVerificacao { "nomeDesconhecido", { { "habitantes", 1, 2 } }, 500, 80,
            "Parâmetro sem faixa de incerteza: \"habitantes\"; use r0, tempo-infeccao, "
            "circulacao, controle, inicio-controle ou efetivacao." },
        CasoVerificacao { "nomeRepetido", { { "r0", 2, 3 }, { "r0", 1, 3 } }, 500, 80,
            "A faixa de incerteza de \"r0\" foi dada mais de uma vez." },
        CasoVerificacao { "minimoAcimaDoMaximo", { { "tempo-infeccao", 6, 5 } }, 500, 80,
            "Na faixa de incerteza de \"tempo-infeccao\", o mínimo (6) é maior que o máximo "
            "(5)." },
        CasoVerificacao { "foraDoValor", { { "r0", 2.3, 3 } }, 500, 80,
            "A faixa de incerteza de \"r0\" (2.3 a 3) não contém o valor do cenário (2.25)." },
        CasoVerificacao { "percentualForaDoValor", { { "controle", 1.25, 3 } }, 500, 80,
            "A faixa de incerteza de \"controle\" (1.25 a 3) não contém o valor do cenário "
            "(1.2)." },
        CasoVerificacao { "inteiroComFracao", { { "inicio-controle", 20, 30.5 } }, 500, 80,
            "A faixa de incerteza de \"inicio-controle\" aceita só números inteiros." },
        CasoVerificacao { "pontaRecusada", { { "r0", 0, 3 } }, 500, 80,
            "Na faixa de incerteza de \"r0\", o mínimo (0) não é aceito: O índice de "
            "reprodução basal deve estar entre 0 e 99.999." },
        CasoVerificacao { "percentualAcimaDeCem", { { "circulacao", 90, 120 } }, 500, 80,
            "Na faixa de incerteza de \"circulacao\", o máximo (120) não é aceito: O "
            "percentual de circulação deve estar entre 0 e 100." },
        CasoVerificacao { "pontasNosLimites",
            { { "r0", 0.001, 99.999 }, { "tempo-infeccao", 0.01, 999.99 }, { "circulacao", 0, 100 },
                { "controle", 0, 100 }, { "inicio-controle", 0, 9999 }, { "efetivacao", 0, 999 } },
            2, 80, "" },
        CasoVerificacao { "r0AcimaDoLimite", { { "r0", 2, 150 } }, 500, 80,
            "Na faixa de incerteza de \"r0\", o máximo (150) não é aceito: O índice de "
            "reprodução basal deve estar entre 0 e 99.999." },
        CasoVerificacao { "tempoAcimaDoLimite", { { "tempo-infeccao", 5, 999.991 } }, 500, 80,
            "Na faixa de incerteza de \"tempo-infeccao\", o máximo (999.991) não é aceito: O "
            "tempo de infecção deve estar entre 0 e 999.99." },
        CasoVerificacao { "tempoZero", { { "tempo-infeccao", 0, 6 } }, 500, 80,
            "Na faixa de incerteza de \"tempo-infeccao\", o mínimo (0) não é aceito: O tempo de "
            "infecção deve estar entre 0 e 999.99." },
        CasoVerificacao { "controleAcimaDoLimite", { { "controle", 1, 100.01 } }, 500, 80,
            "Na faixa de incerteza de \"controle\", o máximo (100.01) não é aceito: A circulação "
            "de controle deve estar entre 0 e 100." },
        CasoVerificacao { "inicioAcimaDoLimite", { { "inicio-controle", 20, 10000 } }, 500, 80,
            "Na faixa de incerteza de \"inicio-controle\", o máximo (10000) não é aceito: O "
            "início do controle deve estar entre 0 e 9999." },
        CasoVerificacao { "efetivacaoAcimaDoLimite", { { "efetivacao", 0, 1000 } }, 500, 80,
            "Na faixa de incerteza de \"efetivacao\", o máximo (1000) não é aceito: O tempo de "
            "efetivação deve estar entre 0 e 999." },
        CasoVerificacao { "percentualNegativo", { { "controle", -1, 2 } }, 500, 80,
            "Na faixa de incerteza de \"controle\", o mínimo (-1) não é um percentual." },
        CasoVerificacao { "infinito", { { "r0", 1, HUGE_VAL } }, 500, 80,
            "A faixa de incerteza de \"r0\" precisa de um mínimo e um máximo finitos." },
        CasoVerificacao {
            "umSorteio", {}, 1, 80, "O número de sorteios deve estar entre 2 e 100000; foi 1." },
        CasoVerificacao { "sorteiosDemais", {}, 100001, 10,
            "O número de sorteios deve estar entre 2 e 100000; foi 100001." },
        CasoVerificacao { "memoria", {}, 100000, 80,
            "Sorteios demais para 80 dias: 100000 sorteios de 321 amostras passam de 3·10⁷ "
            "valores (cerca de 1 GB de séries); use no máximo 93457 sorteios." },
        CasoVerificacao { "memoriaNoLimite", {}, 750, 9999, "" },
        CasoVerificacao { "memoriaAcimaDoLimite", {}, 751, 9999,
            "Sorteios demais para 9999 dias: 751 sorteios de 39997 amostras passam de 3·10⁷ "
            "valores (cerca de 1 GB de séries); use no máximo 750 sorteios." }),
    [](const auto& info) { return std::string(info.param.descricao); });

} // namespace
