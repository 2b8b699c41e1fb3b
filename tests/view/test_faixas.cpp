// Uncertainty bands on the real pages: the median and the two bands of each plot page, the
// whiskers of the bar page, the table's percentile columns, and the bands in a saved figure.
#include "apoiopaginas.h"
#include "barras.h"
#include "canvas.h"
#include "eixos.h"
#include "faixa.h"
#include "linha.h"
#include "pagegraphbars.h"
#include "pagegraphcasos.h"
#include "pagegraphcirculacao.h"
#include "pagegraphinfectados.h"
#include "pagegraphsuscetiveis.h"
#include "tablemodel.h"

#include <QImage>
#include <QSignalSpy>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <qwt_plot.h>
#include <qwt_plot_item.h>

namespace {

// One ensemble for every test: R0 and the control share uncertain, 40 draws of 80 days.
const std::shared_ptr<const ResultadoIncerteza>& conjunto()
{
    // The static local is filled by this lambda on the first call and kept until the program ends,
    // so whichever test runs first pays for the 40 draws and the later ones compare against the
    // very same object.
    static const std::shared_ptr<const ResultadoIncerteza> resultado = [] {
        PedidoIncerteza pedido;
        pedido.faixas = { { "r0", 2.0, 2.5 }, { "controle", 0.5, 5.0 } };
        pedido.sorteios = 40;
        return std::make_shared<const ResultadoIncerteza>(
            *executarIncerteza(pedido, PoolTrabalho(2)));
    }();
    return resultado;
}

// The names of the legend, in the order it shows them.
QStringList legenda(const Canvas& canvas)
{
    QStringList nomes;
    if (!canvas.figura()->legend())
        return nomes;
    // Qwt keeps itemList sorted by ascending z, so the names come out in drawing order, back to
    // front. Hidden items and items without the Legend attribute are left out.
    for (const QwtPlotItem* item : canvas.figura()->itemList())
        if (item->isVisible() && item->testItemAttribute(QwtPlotItem::Legend))
            nomes << item->title().text();
    return nomes;
}

// What differs from page to page. The percentiles come through a plain function pointer that
// returns a reference into the shared ensemble, which is why the lambdas below spell out their
// return type: a deduced one would be a value and would not convert. The scale turns the
// ensemble's numbers into the page's units, and the label is the one the run's line carries when
// no bands are shown.
struct PaginaDeFaixa {
    const char* nome;
    std::function<PageGraph*(Simulacao&)> criar;
    const PercentisSerie& (*percentis)(const ResultadoIncerteza&);
    double escala;
    const char* rotulo;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the page's name in its
// messages; without it a parameter would be shown as raw bytes.
void PrintTo(const PaginaDeFaixa& p, std::ostream* os)
{
    *os << p.nome;
}

class FaixasDaPagina : public testing::TestWithParam<PaginaDeFaixa> { };

TEST_P(FaixasDaPagina, MedianaEFaixasOrdenadasComLegendaEVista)
{
    const PaginaDeFaixa& p = GetParam();
    Simulacao simulacao;
    simulacao.execute(80);
    std::unique_ptr<PageGraph> pagina(p.criar(simulacao));
    // Taken before the bands are set, so the comparison further down is with the run as the page
    // drew it alone.
    const Serie deterministica = pagina->linha()->y();
    pagina->setFaixas(conjunto());

    const PercentisSerie& esperado = p.percentis(*conjunto());
    Linha* mediana = pagina->linhaMediana();
    Faixa* f50 = pagina->faixa50();
    Faixa* f90 = pagina->faixa90();
    // The three pointers are dereferenced from here on, so a missing one has to end the test here.
    ASSERT_TRUE(mediana && f50 && f90);
    // The two lines are the run and its median; the bands are counted in a list of their own.
    EXPECT_EQ(pagina->eixos()->linhas().size(), 2u);
    EXPECT_EQ(pagina->eixos()->faixas().size(), 2u);
    const std::size_t n = conjunto()->periodo->size();
    ASSERT_EQ(mediana->tamanho(), n);
    ASSERT_EQ(f50->tamanho(), n);
    ASSERT_EQ(f90->tamanho(), n);
    // The order checks in the loop accept equal values, so they would also pass if all the
    // percentiles coincided. This flag asks for at least one sample where the outer band has some
    // height.
    bool algumaLargura = false;
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(mediana->x()[i], (*conjunto()->periodo)[i]);
        ASSERT_EQ(f90->x()[i], (*conjunto()->periodo)[i]);
        // The comparison is exact, so the page has to apply the same factor in double precision: a
        // circulation of 0.25 must be drawn as 25.
        ASSERT_EQ(mediana->y()[i], (*esperado.p50)[i] * p.escala) << i;
        ASSERT_EQ(f90->baixo()[i], (*esperado.p5)[i] * p.escala) << i;
        ASSERT_EQ(f50->baixo()[i], (*esperado.p25)[i] * p.escala) << i;
        ASSERT_EQ(f50->alto()[i], (*esperado.p75)[i] * p.escala) << i;
        ASSERT_EQ(f90->alto()[i], (*esperado.p95)[i] * p.escala) << i;
        // Together these four checks give p5 <= p25 <= p50 <= p75 <= p95 at each sample.
        ASSERT_LE(f90->baixo()[i], f50->baixo()[i]) << i;
        ASSERT_LE(f50->baixo()[i], mediana->y()[i]) << i;
        ASSERT_LE(mediana->y()[i], f50->alto()[i]) << i;
        ASSERT_LE(f50->alto()[i], f90->alto()[i]) << i;
        algumaLargura = algumaLargura || f90->alto()[i] > f90->baixo()[i];
    }
    EXPECT_TRUE(algumaLargura);
    // The outer band is the fainter; both are translucent.
    EXPECT_LT(f90->cor().alpha(), f50->cor().alpha());
    EXPECT_LT(f50->cor().alpha(), 255);

    // The panel's own run is drawn as before, now named as the current run.
    ASSERT_EQ(pagina->linha()->tamanho(), deterministica.tamanho);
    for (std::size_t i = 0; i < deterministica.tamanho; ++i)
        ASSERT_EQ(pagina->linha()->y()[i], deterministica[i]);
    EXPECT_TRUE(pagina->linha()->visivel());
    EXPECT_EQ(pagina->linha()->estilo(), Qt::SolidLine);
    EXPECT_EQ(pagina->linha()->largura(), 1.0);
    // Back to front: the widest band lies at the bottom and the run is drawn over everything else.
    EXPECT_EQ(legenda(*pagina->canvas()),
        QStringList({ "Faixa de 90 %", "Faixa de 50 %", "Mediana", "Simulação atual" }));

    // The view holds the bands' whole height.
    double menor = f90->baixo()[0], maior = f90->alto()[0];
    // The outer band is enough to find the extremes, since the loop above has shown that the inner
    // band and the median lie inside it.
    for (std::size_t i = 0; i < n; ++i) {
        menor = std::min(menor, f90->baixo()[i]);
        maior = std::max(maior, f90->alto()[i]);
    }
    const auto [y0, y1] = pagina->eixos()->yLim();
    // Inequalities, because the view may leave a margin around the data.
    EXPECT_LE(y0, menor);
    EXPECT_GE(y1, maior);

    // Taken away: the single run alone, as the page was built.
    pagina->setFaixas(nullptr);
    // The pointers read earlier are not used past this point; the page is asked again and must
    // answer null for all three.
    EXPECT_FALSE(pagina->linhaMediana() || pagina->faixa50() || pagina->faixa90());
    EXPECT_EQ(pagina->eixos()->linhas().size(), 1u);
    EXPECT_TRUE(pagina->eixos()->faixas().empty());
    EXPECT_FALSE(pagina->canvas()->figura()->legend());
    EXPECT_EQ(pagina->linha()->rotulo(), QString::fromUtf8(p.rotulo));
}

TEST_P(FaixasDaPagina, FiguraSalvaMostraAsFaixas)
{
    // Where the 90 % band lies alone its tint on white fills the picture; without bands only
    // the smoothed edges of the curves come near that tint (a few hundred points at most).
    Simulacao simulacao;
    simulacao.execute(80);
    std::unique_ptr<PageGraph> pagina(GetParam().criar(simulacao));
    // Draws the page as it stands at the moment of the call and counts the sampled pixels that
    // have the band's tint. The page is captured by reference, so the same lambda measures it
    // before and after the bands are set.
    const auto tons = [&] {
        const QImage imagem
            = QImage::fromData(pagina->canvas()->renderizar(FormatoFigura::Png, 300));
        EXPECT_EQ(imagem.size(), Canvas::tamanhoEmPixels(300));
        QColor tom = pagina->linha()->cor();
        // The band's colour with its alpha over the white figure.
        const double a = 45.0 / 255.0;
        // Each channel is blended with white: 0 becomes 255 * (1 - 45/255) = 210 and 255 stays
        // 255, so a pure red line would give the tint (255, 210, 210).
        const QColor esperado(qRound(tom.red() * a + 255 * (1 - a)),
            qRound(tom.green() * a + 255 * (1 - a)), qRound(tom.blue() * a + 255 * (1 - a)));
        int contados = 0;
        // Every second row and column is read, about a quarter of the pixels, which is enough for
        // an area to stand out from edges.
        for (int y = 0; y < imagem.height(); y += 2)
            for (int x = 0; x < imagem.width(); x += 2) {
                const QColor c = imagem.pixelColor(x, y);
                // Two levels of tolerance per channel absorb the rounding of the blend.
                if (std::abs(c.red() - esperado.red()) <= 2
                    && std::abs(c.green() - esperado.green()) <= 2
                    && std::abs(c.blue() - esperado.blue()) <= 2)
                    ++contados;
            }
        return contados;
    };
    // This count has to come before setFaixas, as it is the baseline for the one after it.
    const int sem = tons();
    pagina->setFaixas(conjunto());
    const int com = tons();
    // With 300 matching points before, more than 2200 are needed after. The constant keeps the
    // demand meaningful when the baseline is near zero, where a factor alone would ask for almost
    // nothing.
    EXPECT_GT(com, 4 * sem + 1000) << sem << " without bands";
}

// The first field becomes part of the test's name, where GoogleTest takes ASCII letters, digits
// and underscores, so it has no accents while the label does. Circulation is the one page with a
// scale other than 1, as it is stored as a fraction and drawn in per cent.
INSTANTIATE_TEST_SUITE_P(Paginas, FaixasDaPagina,
    testing::Values(
        PaginaDeFaixa { "Casos", [](Simulacao& s) { return apoio::comUltima<PageGraphCasos>(s); },
            [](const ResultadoIncerteza& r) -> const PercentisSerie& { return r.casos; }, 1.0,
            "Casos" },
        PaginaDeFaixa { "Infectados",
            [](Simulacao& s) { return apoio::comUltima<PageGraphInfectados>(s); },
            [](const ResultadoIncerteza& r) -> const PercentisSerie& { return r.infectados; }, 1.0,
            "Infectados" },
        PaginaDeFaixa { "Suscetiveis",
            [](Simulacao& s) { return apoio::comUltima<PageGraphSuscetiveis>(s); },
            [](const ResultadoIncerteza& r) -> const PercentisSerie& { return r.suscetiveis; }, 1.0,
            "Suscetíveis" },
        PaginaDeFaixa { "Circulacao",
            [](Simulacao& s) { return apoio::comUltima<PageGraphCirculacao>(s); },
            [](const ResultadoIncerteza& r) -> const PercentisSerie& { return r.circulacao; },
            100.0, "Circulação" }),
    [](const testing::TestParamInfo<PaginaDeFaixa>& info) { return info.param.nome; });

TEST(FaixasDasBarras, BigodesNaAmostraMostrada)
{
    Simulacao simulacao;
    simulacao.execute(80);
    PageGraphBars pagina;
    apoio::mostrarUltima(pagina, simulacao);
    pagina.setFaixas(conjunto());
    ASSERT_TRUE(pagina.bigode90() && pagina.bigode50() && pagina.marcaMediana());
    EXPECT_EQ(
        legenda(*pagina.canvas()), QStringList({ "Faixa de 90 %", "Faixa de 50 %", "Mediana" }));
    // Over the bars, which they mostly cross.
    double barras = 0.0, menorBigode = 1e9;
    // Qwt paints items in ascending z, so if the lowest interval curve is above the bar chart, all
    // of them are painted over the bars.
    for (const QwtPlotItem* item : pagina.canvas()->figura()->itemList()) {
        if (item->rtti() == QwtPlotItem::Rtti_PlotBarChart)
            barras = item->z();
        if (item->rtti() == QwtPlotItem::Rtti_PlotIntervalCurve)
            menorBigode = std::min(menorBigode, item->z());
    }
    EXPECT_GT(menorBigode, barras);

    // The bars show shares of the population while the percentiles are numbers of people, hence
    // the division in the checks below.
    const double habitantes = simulacao.habitantes();
    // These values are sample indices, not days: the same number goes to mostrarAmostra and
    // indexes the percentile series, so it must stay within the 80-day ensemble. The page is left
    // on sample 320, which the check of the bar's height after the loop relies on.
    for (const int dia : { 0, 120, 320 }) {
        SCOPED_TRACE(dia);
        pagina.mostrarAmostra(dia);
        const std::size_t k = static_cast<std::size_t>(dia);
        int barra = 0;
        // The order matters: susceptible people are bar 0 and infected people bar 1, and the
        // counter serves both as the expected x and as the index into the whiskers.
        for (const PercentisSerie* s : { &conjunto()->suscetiveis, &conjunto()->infectados }) {
            const std::size_t b = static_cast<std::size_t>(barra);
            ASSERT_EQ(pagina.bigode90()->tamanho(), 2u);
            EXPECT_EQ(pagina.bigode90()->x()[b], barra);
            EXPECT_EQ(pagina.bigode90()->baixo()[b], (*s->p5)[k] / habitantes);
            EXPECT_EQ(pagina.bigode50()->baixo()[b], (*s->p25)[k] / habitantes);
            // The median is an interval of no height, with both ends at p50.
            EXPECT_EQ(pagina.marcaMediana()->baixo()[b], (*s->p50)[k] / habitantes);
            EXPECT_EQ(pagina.marcaMediana()->alto()[b], (*s->p50)[k] / habitantes);
            EXPECT_EQ(pagina.bigode50()->alto()[b], (*s->p75)[k] / habitantes);
            EXPECT_EQ(pagina.bigode90()->alto()[b], (*s->p95)[k] / habitantes);
            EXPECT_LE(pagina.bigode90()->baixo()[b], pagina.bigode50()->baixo()[b]);
            EXPECT_LE(pagina.bigode50()->alto()[b], pagina.bigode90()->alto()[b]);
            ++barra;
        }
    }
    // The bars stay the panel's run.
    EXPECT_EQ(
        pagina.barras()->altura(1), simulacao.resultados().result->coeff(320, 1) / habitantes);

    pagina.setFaixas(nullptr);
    EXPECT_FALSE(pagina.bigode90() || pagina.bigode50() || pagina.marcaMediana());
    EXPECT_TRUE(pagina.eixos()->faixas().empty());
    EXPECT_FALSE(pagina.canvas()->figura()->legend());
}

TEST(FaixasDaTabela, ColunasDosPercentisAntesDaEmBranco)
{
    Simulacao simulacao;
    const Resultados r = simulacao.execute(80);
    TableModel modelo(r.result, r.periodo, r.casos, r.circulacao);
    // The spies are attached before the first change of columns and count over the whole test, so
    // the later updateData may not add or remove columns unnoticed.
    QSignalSpy inseridas(&modelo, &QAbstractItemModel::columnsInserted);
    QSignalSpy removidas(&modelo, &QAbstractItemModel::columnsRemoved);
    modelo.setFaixas(conjunto());
    ASSERT_EQ(inseridas.size(), 1);
    // The signal carries the parent, the first and the last new column. The six columns go in as
    // one block, 5 to 10, which pushes the blank column from 5 to 11.
    EXPECT_EQ(inseridas[0][1].toInt(), 5);
    EXPECT_EQ(inseridas[0][2].toInt(), 10);

    const QStringList titulos { "Circulação(%)", "Nº de casos", "Suscetíveis", "Infectados",
        "Removidos", "Infectados p5", "Infectados p50", "Infectados p95", "Casos p5", "Casos p50",
        "Casos p95", " " };
    ASSERT_EQ(modelo.columnCount(), titulos.size());
    for (int c = 0; c < titulos.size(); ++c)
        EXPECT_EQ(modelo.headerData(c, Qt::Horizontal).toString(), titulos[c]) << c;
    // In the order of titles 5 to 10, so entry c belongs to column 5 + c: entry 3, the p5 of the
    // cases, is column 8.
    const std::shared_ptr<const std::vector<double>> colunas[]
        = { conjunto()->infectados.p5, conjunto()->infectados.p50, conjunto()->infectados.p95,
              conjunto()->casos.p5, conjunto()->casos.p50, conjunto()->casos.p95 };
    for (const int linha : { 0, 130, 320 })
        for (int c = 0; c < 6; ++c) {
            const double v = (*colunas[c])[static_cast<std::size_t>(linha)];
            EXPECT_EQ(modelo.valor(linha, 5 + c), v);
            // The text is rounded to a whole number and padded on the left to six characters, so
            // 20 reads as four spaces and "20", while valor gives the unrounded number.
            EXPECT_EQ(modelo.data(modelo.index(linha, 5 + c)).toString(),
                QString::fromStdString(fmt::format("{:6.0f}", v)));
            EXPECT_EQ(modelo.data(modelo.index(linha, 5 + c), Qt::TextAlignmentRole).toInt(),
                int(Qt::AlignRight));
        }
    EXPECT_EQ(modelo.data(modelo.index(0, 11)).toString(), QStringLiteral(" "));
    // The run's own columns keep their values and formats.
    EXPECT_EQ(modelo.data(modelo.index(0, 0)).toString(), QStringLiteral("100.00"));
    EXPECT_EQ(modelo.data(modelo.index(0, 1)).toString(), QStringLiteral("    20"));

    // A run longer than the bands: the extra cells past their end stay empty.
    const Resultados longa = simulacao.execute(90);
    // The bands stay set while the run is replaced. Row 350 exists in the 90-day run but not in
    // the 80-day ensemble.
    modelo.updateData(longa.result, longa.periodo, longa.casos, longa.circulacao);
    EXPECT_EQ(modelo.data(modelo.index(350, 5)).toString(), QStringLiteral(" "));
    // NaN is unequal to itself, so an equality check could not be used here.
    EXPECT_TRUE(std::isnan(modelo.valor(350, 5)));

    modelo.setFaixas(nullptr);
    // The six columns leave in a single step too, and the blank column is back at index 5.
    ASSERT_EQ(removidas.size(), 1);
    EXPECT_EQ(modelo.columnCount(), 6);
    EXPECT_EQ(modelo.headerData(5, Qt::Horizontal).toString(), QStringLiteral(" "));
}

} // namespace
