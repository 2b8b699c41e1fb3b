// The base of the six result pages: the run each shows with the parameters it used, the items
// only some pages draw (which the others ignore), and the figure their exports save.
#include "apoiopaginas.h"
#include "canvas.h"
#include "linha.h"
#include "pagegraphbars.h"
#include "pagegraphcasos.h"
#include "pagegraphcirculacao.h"
#include "pagegraphinfectados.h"
#include "pagegraphsuscetiveis.h"
#include "pagetable.h"
#include "tablemodel.h"

#include <QScrollBar>
#include <functional>
#include <gtest/gtest.h>
#include <qwt_plot.h>

namespace {

// One row per page: how to build it and which optional items it is expected to draw. Item refers
// to the last three flags by pointer to member, so a flag added here also needs its entry in itens
// to be tested.
struct Pagina {
    const char* nome;
    // Returns a new page that the caller owns; SetUp hands it straight to a unique_ptr.
    std::function<PaginaResultados*()> criar;
    bool figura; // has a canvas
    bool faixas;
    bool observados;
    bool fixadas;
    // How many samples of the run the page itself shows.
    std::size_t (*amostrasMostradas)(PaginaResultados&);
};

std::size_t amostrasDaCurva(PaginaResultados& p)
{
    // The cast is unchecked, so this reader may only stand in rows whose criar builds a PageGraph.
    // The same holds for the two readers below and their own page types.
    return static_cast<PageGraph&>(p).linha()->tamanho();
}

std::size_t amostrasDaTabela(PaginaResultados& p)
{
    return static_cast<std::size_t>(static_cast<PageTable&>(p).tableModel()->rowCount());
}

std::size_t amostrasDasBarras(PaginaResultados& p)
{
    // The bar's positions are sample indexes starting at 0, so a maximum of 320 means 321 samples.
    return static_cast<std::size_t>(static_cast<PageGraphBars&>(p).scrollBar()->maximum() + 1);
}

// A plain function for each page type, which lets the table below name the constructor of a page
// as a value and receive it as the base type.
template <typename P> PaginaResultados* nova()
{
    return new P;
}

const Pagina paginas[] = {
    { "Casos", nova<PageGraphCasos>, true, true, true, true, amostrasDaCurva },
    { "Infectados", nova<PageGraphInfectados>, true, true, false, true, amostrasDaCurva },
    { "Suscetiveis", nova<PageGraphSuscetiveis>, true, true, false, true, amostrasDaCurva },
    { "Circulacao", nova<PageGraphCirculacao>, true, true, false, true, amostrasDaCurva },
    { "Tabela", nova<PageTable>, false, true, true, false, amostrasDaTabela },
    { "Barras", nova<PageGraphBars>, true, true, false, false, amostrasDasBarras },
};

// What the page draws beside its run: the figure's items and whether it has a legend, or the
// table's columns.
std::pair<int, bool> desenho(PaginaResultados& pagina)
{
    // A null canvas is what marks the table page; the cast after this branch relies on it.
    if (const Canvas* canvas = pagina.canvas())
        return { static_cast<int>(canvas->figura()->itemList().size()),
            canvas->figura()->legend() != nullptr };
    return { static_cast<PageTable&>(pagina).tableModel()->columnCount(), false };
}

class PaginaDeResultados : public testing::TestWithParam<Pagina> {
protected:
    void SetUp() override { pagina.reset(GetParam().criar()); }
    std::unique_ptr<PaginaResultados> pagina;
};

TEST_P(PaginaDeResultados, MostraAExecucaoComOsParametrosQueElaUsou)
{
    EXPECT_EQ(pagina->resultados().amostras(), 0u);

    Simulacao simulacao(500000);
    const Resultados primeira = simulacao.execute(80);
    // Taken before the setter below runs, because it reads the simulation's current values;
    // afterwards it would describe 9000 inhabitants instead of the 500000 of the run.
    const ParametrosExecucao usados = ParametrosExecucao::de(simulacao, 80);
    pagina->mostrarExecucao(primeira, usados);
    // The panel changes afterwards; the page keeps what the run used.
    simulacao.setHabitantes(9000);
    EXPECT_EQ(pagina->resultados().periodo, primeira.periodo);
    EXPECT_EQ(pagina->resultados().result, primeira.result);
    EXPECT_EQ(pagina->resultados().casos, primeira.casos);
    EXPECT_EQ(pagina->resultados().circulacao, primeira.circulacao);
    EXPECT_EQ(pagina->parametros(), usados);
    // The stored results may be right while the widget still shows something else, so the samples
    // on screen are counted separately.
    EXPECT_EQ(GetParam().amostrasMostradas(*pagina), primeira.amostras());

    simulacao.setControle(0.3);
    const Resultados segunda = simulacao.execute(40);
    const ParametrosExecucao outros = ParametrosExecucao::de(simulacao, 40);
    // The second run is shorter, 40 days after 80, so samples left over from the first one would
    // make the count too high.
    pagina->mostrarExecucao(segunda, outros);
    EXPECT_EQ(pagina->resultados().periodo, segunda.periodo);
    EXPECT_EQ(pagina->parametros(), outros);
    EXPECT_EQ(GetParam().amostrasMostradas(*pagina), segunda.amostras());
}

TEST_P(PaginaDeResultados, FiguraSoNaoHaNaTabela)
{
    const Canvas* canvas = pagina->canvas();
    EXPECT_EQ(canvas != nullptr, GetParam().figura);
    // findChild searches the page's whole widget tree: the canvas handed out must be the one found
    // there, and the table must not hold one at all.
    if (canvas)
        EXPECT_EQ(pagina->findChild<Canvas*>(), canvas);
    else
        EXPECT_EQ(pagina->findChild<Canvas*>(), nullptr);
}

// One of the items only some pages draw: how to show it and take it away.
struct Item {
    const char* nome;
    // Selects the flag of Pagina to consult, read in the test as GetParam().*item.desenhado.
    bool Pagina::*desenhado;
    // With true it gives the page the item, with false it passes the empty value that takes it
    // away: a null set of bands or an empty vector.
    std::function<void(PaginaResultados&, bool)> definir;
};

const Item itens[] = {
    { "faixas", &Pagina::faixas,
        [](PaginaResultados& p, bool com) {
            p.setFaixas(com ? apoio::conjuntoPequeno() : nullptr);
        } },
    { "observados", &Pagina::observados,
        [](PaginaResultados& p, bool com) {
            p.setObservados(com
                    ? std::vector<std::pair<int, double>> { { 0, 20 }, { 10, 90 }, { 20, 400 } }
                    : std::vector<std::pair<int, double>> {});
        } },
    { "fixadas", &Pagina::fixadas,
        [](PaginaResultados& p, bool com) {
            // A simulation of its own, run for 60 days while the page shows 80, so the pinned
            // curve differs from the current one in parameters and length.
            Simulacao outra(211000, 20, 12, 1.0, 5.5, 2.25, 0.05);
            std::vector<CurvaFixada> curvas;
            if (com)
                curvas.push_back(
                    { QStringLiteral("Controle 5.0"), paletaComparacao()[0], outra.execute(60) });
            p.setCurvasFixadas(curvas);
        } },
};

TEST_P(PaginaDeResultados, ItensQueAPaginaNaoTemSaoIgnorados)
{
    Simulacao simulacao;
    simulacao.execute(80);
    apoio::mostrarUltima(*pagina, simulacao);
    // The baseline is read after the run is shown, so a later difference can come only from the
    // item.
    const auto antes = desenho(*pagina);
    for (const Item& item : itens) {
        SCOPED_TRACE(item.nome);
        item.definir(*pagina, true);
        if (GetParam().*item.desenhado)
            EXPECT_NE(desenho(*pagina), antes);
        else
            EXPECT_EQ(desenho(*pagina), antes);
        // Taking the item away must restore the baseline, also on pages that ignored it. The next
        // item in the loop starts from this state, so nothing may pile up.
        item.definir(*pagina, false);
        EXPECT_EQ(desenho(*pagina), antes);
    }
}

// The name becomes part of the test's name, where GoogleTest accepts only ASCII letters, digits
// and underscores and wants no duplicates; hence no accents in nome.
INSTANTIATE_TEST_SUITE_P(Paginas, PaginaDeResultados, testing::ValuesIn(paginas),
    [](const testing::TestParamInfo<Pagina>& info) { return info.param.nome; });

} // namespace
