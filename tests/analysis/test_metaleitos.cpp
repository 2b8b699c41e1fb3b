/*
 * Verifies procurarMetaLeitos against simulations run here one at a time, so that the search is
 * compared with an independent scan. Each parametrised case becomes a PedidoMetaLeitos; comValor
 * puts a candidate control or start day into its base scenario, and rodar simulates that and holds
 * the peak occupancy against the capacity. What is checked next depends on the kind of result: no
 * restriction needed, impossible, or a value found. Two further tests cover a missing capacity,
 * progress reports and cancellation.
 */
#include "leitura.h"
#include "metaleitos.h"
#include "ocupacao.h"
#include "simulacao.h"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// The target's occupancy of a scenario, run here on its own, against the capacity.
struct Rodada {
    double pico;
    bool cabe;
};

Rodada rodar(const ParametrosExecucao& p, const ParametrosLeitos& leitos, AlvoMetaLeitos alvo)
{
    // aplicar must come before execute: it puts the scenario into the simulation and returns the
    // number of days to run.
    Simulacao s;
    const int dias = p.aplicar(s);
    const Resultados r = s.execute(dias);
    const OcupacaoLeitos o = calcularOcupacao(r, leitos);
    const auto& serie = alvo == AlvoMetaLeitos::Uti ? *o.uti : *o.enfermaria;
    const int capacidade = alvo == AlvoMetaLeitos::Uti ? leitos.leitosUti : leitos.leitos;
    const double pico = *std::max_element(serie.begin(), serie.end());
    // A peak equal to the capacity still fits: 60 patients in 60 beds are no shortage.
    return { pico, pico <= capacidade };
}

// The scenario with the control typed as the panel reads "14.3", or the start day.
ParametrosExecucao comValor(const PedidoMetaLeitos& pedido, double valor)
{
    ParametrosExecucao p = pedido.base;
    if (pedido.ajustar == AjusteMetaLeitos::Controle)
        p.controle = *lerDecimal(fmt::format("{:.1f}", valor), 2);
    else
        p.inicioControle = static_cast<int>(valor);
    return p;
}

struct CasoMeta {
    const char* nome;
    AlvoMetaLeitos alvo;
    AjusteMetaLeitos ajustar;
    int inicioControle;
    double controle; // percent
    // Capacity of the kind that alvo names; the other kind keeps its default.
    int leitos;
    ResultadoMetaLeitos::Tipo esperado;
};

class MetaLeitos : public ::testing::TestWithParam<CasoMeta> { };

TEST_P(MetaLeitos, AgreesWithABruteForceScanAndIsChecked)
{
    const CasoMeta& caso = GetParam();
    PedidoMetaLeitos pedido;
    pedido.base.inicioControle = caso.inicioControle;
    pedido.base.controle = caso.controle / 100.0;
    pedido.alvo = caso.alvo;
    pedido.ajustar = caso.ajustar;
    (caso.alvo == AlvoMetaLeitos::Uti ? pedido.leitos.leitosUti : pedido.leitos.leitos)
        = caso.leitos;
    const auto resultado = procurarMetaLeitos(pedido);
    ASSERT_TRUE(resultado);
    ASSERT_EQ(resultado->tipo, caso.esperado) << nomeResultado(resultado->tipo);
    EXPECT_EQ(resultado->leitos, caso.leitos);

    const bool controle = caso.ajustar == AjusteMetaLeitos::Controle;
    const double passo = controle ? 0.1 : 1.0;
    const double ultimo = controle ? 100.0 : pedido.base.dias;
    // The coarse grid scanned here: every 2 points of control, every 4 days.
    std::vector<std::pair<double, Rodada>> grade;
    // Control starts at 0.1 because 0 means no restriction and gets its own run below. The grid is
    // then 0.1, 2.1, up to 98.1; the 1e-9 keeps rounding from dropping an end point such as the
    // last day.
    for (double v = controle ? 0.1 : 0.0; v <= ultimo + 1e-9; v += controle ? 2.0 : 4.0)
        grade.push_back({ v, rodar(comValor(pedido, v), pedido.leitos, pedido.alvo) });
    ParametrosExecucao livre = pedido.base;
    livre.controle = 0;
    const Rodada semRestricao = rodar(livre, pedido.leitos, pedido.alvo);

    switch (resultado->tipo) {
    case ResultadoMetaLeitos::Tipo::SemRestricao:
        EXPECT_TRUE(semRestricao.cabe);
        EXPECT_NEAR(resultado->pico, semRestricao.pico, 1e-9);
        EXPECT_FALSE(resultado->valor);
        break;
    case ResultadoMetaLeitos::Tipo::Impossivel:
        EXPECT_FALSE(semRestricao.cabe);
        EXPECT_FALSE(resultado->valor);
        for (const auto& [v, r] : grade) {
            EXPECT_FALSE(r.cabe) << v;
            // When nothing fits, the reported peak must be the lowest one reachable, so no grid
            // run may come out below it.
            EXPECT_LE(resultado->pico, r.pico + 1e-9) << v;
        }
        EXPECT_GT(resultado->pico, caso.leitos);
        break;
    case ResultadoMetaLeitos::Tipo::Encontrado: {
        ASSERT_TRUE(resultado->valor);
        const double v = *resultado->valor;
        const Rodada achada = rodar(comValor(pedido, v), pedido.leitos, pedido.alvo);
        EXPECT_TRUE(achada.cabe);
        EXPECT_NEAR(resultado->pico, achada.pico, 1e-9);
        EXPECT_EQ(resultado->parametros, comValor(pedido, v));
        // One step milder must already overflow, which makes v the highest fitting value in its
        // neighbourhood. At the end of the range there is no milder step to try.
        if (v + passo <= ultimo + 1e-9) {
            EXPECT_FALSE(rodar(comValor(pedido, v + passo), pedido.leitos, pedido.alvo).cabe);
        }
        // Nothing on the coarse grid milder than the value found fits.
        for (const auto& [g, r] : grade) {
            if (g > v + 1e-9) {
                EXPECT_FALSE(r.cabe) << g;
            }
        }
        // And the grid's own highest fitting value lies within one of its steps below.
        double maior = -1;
        // The grid ascends, so the last fitting value seen is the highest.
        for (const auto& [g, r] : grade)
            if (r.cabe)
                maior = g;
        // With 14.3 found, the nearest grid point below is 14.1, well over the bound of 12.3. Had
        // no grid point fitted, maior would still be -1 and the check would fail.
        EXPECT_GE(maior, v - (controle ? 2.0 : 4.0) - 1e-9);
        break;
    }
    }
}

using Tipo = ResultadoMetaLeitos::Tipo;
constexpr auto uti = AlvoMetaLeitos::Uti;
constexpr auto enfermaria = AlvoMetaLeitos::Enfermaria;
constexpr auto controle = AjusteMetaLeitos::Controle;
constexpr auto inicio = AjusteMetaLeitos::InicioControle;

// utiControle and utiImpossivel differ only in the start day, 20 against 28: from day 28 no
// control keeps the ICU within 60 beds. utiInicio has the same beds and control but may move the
// day, so it finds an answer.
INSTANTIATE_TEST_SUITE_P(Casos, MetaLeitos,
    ::testing::Values(CasoMeta { "utiControle", uti, controle, 20, 1.2, 60, Tipo::Encontrado },
        CasoMeta { "enfermariaControle", enfermaria, controle, 20, 1.2, 150, Tipo::Encontrado },
        CasoMeta { "utiInicio", uti, inicio, 28, 1.2, 60, Tipo::Encontrado },
        CasoMeta { "enfermariaInicio", enfermaria, inicio, 28, 5, 120, Tipo::Encontrado },
        CasoMeta { "utiSemRestricao", uti, controle, 20, 1.2, 600, Tipo::SemRestricao },
        CasoMeta {
            "enfermariaSemRestricao", enfermaria, inicio, 20, 1.2, 2000, Tipo::SemRestricao },
        CasoMeta { "utiImpossivel", uti, controle, 28, 1.2, 60, Tipo::Impossivel },
        CasoMeta { "enfermariaImpossivel", enfermaria, inicio, 28, 50, 10, Tipo::Impossivel }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(MetaLeitos, ACapacityNotGivenIsRefused)
{
    PedidoMetaLeitos pedido;
    pedido.leitos.leitos = 100; // ward beds only
    // The default target is the ICU, whose capacity is still unset here; the same request passes
    // once the target is the ward.
    EXPECT_THROW(procurarMetaLeitos(pedido), ErroMetaLeitos);
    pedido.alvo = AlvoMetaLeitos::Enfermaria;
    EXPECT_NO_THROW(procurarMetaLeitos(pedido));
}

TEST(MetaLeitos, CancelledGivesNothingAndProgressCountsTheRuns)
{
    PedidoMetaLeitos pedido;
    pedido.base.inicioControle = 20;
    pedido.leitos.leitosUti = 60;
    std::size_t vistas = 0;
    ControleTrabalho contar;
    contar.progresso = [&](std::size_t n) { vistas = n; };
    ASSERT_TRUE(procurarMetaLeitos(pedido, contar));
    // vistas keeps the last count reported. The loose bounds leave room for changes in the search
    // while still ruling out a simulation of each of the 1000 control steps.
    EXPECT_GT(vistas, 10u);
    EXPECT_LT(vistas, 200u);
    ControleTrabalho cancelar;
    cancelar.cancelado = [] { return true; };
    // Cancelling is reported as an empty result, not as an exception.
    EXPECT_FALSE(procurarMetaLeitos(pedido, cancelar));
}

} // namespace
