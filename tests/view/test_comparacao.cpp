// Pinned runs on the four line-plot pages: their curves behind the current run, the legend,
// navigation over all of them, and the palette they are drawn with.
#include "apoiopaginas.h"
#include "barranavegacao.h"
#include "canvas.h"
#include "curvafixada.h"
#include "eixos.h"
#include "linha.h"
#include "navbar.h"
#include "pagegraphcasos.h"
#include "pagegraphcirculacao.h"
#include "pagegraphinfectados.h"
#include "pagegraphsuscetiveis.h"

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QMouseEvent>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_map.h>

namespace {

struct Pagina {
    const char* nome;
    std::function<PageGraph*(Simulacao&)> criar;
    std::function<double(const Resultados&, std::size_t)> valor;
};

const Pagina paginas[] = {
    { "Casos", [](Simulacao& s) { return apoio::comUltima<PageGraphCasos>(s); },
        [](const Resultados& r, std::size_t i) { return (*r.casos)[i]; } },
    { "Infectados", [](Simulacao& s) { return apoio::comUltima<PageGraphInfectados>(s); },
        [](const Resultados& r, std::size_t i) { return (*r.result)(i, 1); } },
    { "Suscetiveis", [](Simulacao& s) { return apoio::comUltima<PageGraphSuscetiveis>(s); },
        [](const Resultados& r, std::size_t i) { return (*r.result)(i, 0); } },
    { "Circulacao", [](Simulacao& s) { return apoio::comUltima<PageGraphCirculacao>(s); },
        [](const Resultados& r, std::size_t i) { return (*r.circulacao)[i] * 100.0; } },
};

// The names in the figure's legend, in the order it lays them out (none without a legend).
QStringList nomesDaLegenda(const PageGraph& pagina)
{
    QStringList nomes;
    const auto* legenda = qobject_cast<const QwtLegend*>(pagina.canvas()->figura()->legend());
    if (!legenda)
        return nomes;
    const QLayout* layout = legenda->contentsWidget()->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (const auto* rotulo = qobject_cast<const QwtLegendLabel*>(layout->itemAt(i)->widget()))
            nomes << rotulo->text().text();
    return nomes;
}

// A run of a simulation of its own, kept as a pinned run keeps it.
Resultados executar(double controle, int inicio, int dias)
{
    Simulacao s;
    s.setControle(controle);
    s.setInicioControle(inicio);
    return s.execute(dias);
}

class Fixadas : public testing::TestWithParam<Pagina> {
protected:
    void SetUp() override
    {
        simulacao.execute(80);
        pagina.reset(GetParam().criar(simulacao));
        pagina->resize(1000, 700);
        pagina->show();
        QApplication::processEvents();
        fixadas = { { QStringLiteral("Controle 5.0"), paletaComparacao()[0],
                        executar(0.05, 20, 120), true },
            { QStringLiteral("Início 40"), paletaComparacao()[1], executar(0.012, 40, 60), true } };
    }

    void esperarCurva(const Linha* linha, const CurvaFixada& curva)
    {
        const Resultados& r = curva.resultados;
        ASSERT_EQ(linha->tamanho(), r.amostras());
        for (std::size_t i = 0; i < r.amostras(); ++i) {
            ASSERT_EQ(linha->x()[i], (*r.periodo)[i]) << i;
            ASSERT_EQ(linha->y()[i], GetParam().valor(r, i)) << i;
        }
        EXPECT_EQ(linha->cor(), curva.cor);
        EXPECT_EQ(linha->rotulo(), curva.nome);
        EXPECT_TRUE(linha->visivel());
    }

    Simulacao simulacao;
    std::unique_ptr<PageGraph> pagina;
    std::vector<CurvaFixada> fixadas;
};

TEST_P(Fixadas, DuasCurvasAtrasDaAtualComLegenda)
{
    const QString rotuloProprio = pagina->linha()->rotulo();
    const QColor corPropria = pagina->linha()->cor();
    pagina->setCurvasFixadas(fixadas);

    ASSERT_EQ(pagina->linhasFixadas().size(), 2u);
    for (std::size_t k = 0; k < 2; ++k)
        esperarCurva(pagina->linhasFixadas()[k], fixadas[k]);
    EXPECT_EQ(pagina->eixos()->linhas().size(), 3u);
    // The current run keeps its colour and width, and is drawn last, over the pinned ones.
    EXPECT_EQ(pagina->linha()->cor(), corPropria);
    EXPECT_EQ(pagina->linha()->largura(), 1.0);
    const QwtPlotItemList itens = pagina->canvas()->figura()->itemList(QwtPlotItem::Rtti_PlotCurve);
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(itens.back()->title().text(), PageGraph::rotuloAtual());
    EXPECT_EQ(nomesDaLegenda(*pagina),
        QStringList({ fixadas[0].nome, fixadas[1].nome, PageGraph::rotuloAtual() }));

    // The home view holds every curve: the 120-day pinned run sets the x range.
    const auto [x0, x1] = pagina->eixos()->dataXLim();
    EXPECT_EQ(x0, 0.0);
    EXPECT_EQ(x1, fixadas[0].resultados.periodo->back());

    // Nothing pinned: the page is as it always was.
    pagina->setCurvasFixadas({});
    EXPECT_TRUE(nomesDaLegenda(*pagina).isEmpty());
    EXPECT_EQ(pagina->canvas()->figura()->legend(), nullptr);
    EXPECT_EQ(pagina->eixos()->linhas().size(), 1u);
    EXPECT_EQ(pagina->linha()->rotulo(), rotuloProprio);
    EXPECT_EQ(pagina->eixos()->dataXLim().second, simulacao.resultados().periodo->back());
}

TEST_P(Fixadas, CurvaOcultaNaoEDesenhadaNemContada)
{
    fixadas[0].visivel = false;
    pagina->setCurvasFixadas(fixadas);
    ASSERT_EQ(pagina->linhasFixadas().size(), 1u);
    esperarCurva(pagina->linhasFixadas()[0], fixadas[1]);
    EXPECT_EQ(nomesDaLegenda(*pagina), QStringList({ fixadas[1].nome, PageGraph::rotuloAtual() }));
    EXPECT_EQ(pagina->eixos()->dataXLim().second, simulacao.resultados().periodo->back());

    // Every pinned run hidden: no legend, as with nothing pinned.
    fixadas[1].visivel = false;
    pagina->setCurvasFixadas(fixadas);
    EXPECT_TRUE(pagina->linhasFixadas().empty());
    EXPECT_EQ(pagina->canvas()->figura()->legend(), nullptr);

    // The current run hidden: only the pinned ones are drawn, named and counted.
    fixadas[0].visivel = fixadas[1].visivel = true;
    pagina->setCurvasFixadas(fixadas);
    pagina->setCurvaAtualVisivel(false);
    EXPECT_FALSE(pagina->linha()->visivel());
    EXPECT_EQ(nomesDaLegenda(*pagina), QStringList({ fixadas[0].nome, fixadas[1].nome }))
        << nomesDaLegenda(*pagina).join(QLatin1Char('|')).toStdString();
}

TEST_P(Fixadas, NovaExecucaoNaoMudaAsFixadas)
{
    pagina->setCurvasFixadas(fixadas);
    simulacao.setControle(0.3);
    simulacao.execute(200);
    apoio::mostrarUltima(*pagina, simulacao);
    ASSERT_EQ(pagina->linhasFixadas().size(), 2u);
    for (std::size_t k = 0; k < 2; ++k)
        esperarCurva(pagina->linhasFixadas()[k], fixadas[k]);
    EXPECT_EQ(pagina->linha()->tamanho(), simulacao.resultados().amostras());
    EXPECT_EQ(pagina->eixos()->dataXLim().second, simulacao.resultados().periodo->back());
}

TEST_P(Fixadas, ZoomEHomeSobreTodasAsCurvas)
{
    pagina->setCurvasFixadas(fixadas);
    NavBar* barra = pagina->navbar();
    const auto x0 = pagina->eixos()->xLim();
    const auto y0 = pagina->eixos()->yLim();
    barra->aproximar(QRectF(QPointF(10, 0), QPointF(30, 5)));
    EXPECT_EQ(pagina->eixos()->xLim(), Eixos::Intervalo(10, 30));
    barra->back();
    EXPECT_EQ(pagina->eixos()->xLim(), x0);
    barra->forward();
    barra->home();
    EXPECT_EQ(pagina->eixos()->xLim(), x0);
    EXPECT_EQ(pagina->eixos()->yLim(), y0);
    // The home view reaches past the 120-day pinned run.
    EXPECT_GT(x0.second, 120.0);
}

TEST_P(Fixadas, LeituraNomeiaACurvaSobOPonteiro)
{
    pagina->setCurvasFixadas(fixadas);
    QApplication::processEvents();
    QwtPlot* figura = pagina->canvas()->figura();
    QWidget* area = figura->canvas();
    const QwtScaleMap mx = figura->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap my = figura->canvasMap(QwtPlot::yLeft);
    // Past day 80 only the 120-day pinned run has points.
    const Resultados& longa = fixadas[0].resultados;
    const std::size_t i = longa.amostras() - 10;
    const QPoint sobre(static_cast<int>(std::lround(mx.transform((*longa.periodo)[i]))),
        static_cast<int>(std::lround(my.transform(GetParam().valor(longa, i)))));
    QMouseEvent movimento(QEvent::MouseMove, sobre, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &movimento);
    EXPECT_TRUE(pagina->navbar()->coordenadas().startsWith(QStringLiteral("x=")));
    EXPECT_TRUE(pagina->navbar()->coordenadas().endsWith(QStringLiteral("  ") + fixadas[0].nome))
        << pagina->navbar()->coordenadas().toStdString();

    // Far from every curve, the coordinates alone.
    const QPoint longe(area->width() - 2, area->height() - 2);
    QMouseEvent outro(QEvent::MouseMove, longe, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &outro);
    const QString esperado = BarraNavegacao::textoCoordenadas(mx.invTransform(longe.x()),
        my.invTransform(longe.y()), mx.s2() - mx.s1(), my.s2() - my.s1());
    ASSERT_TRUE(pagina->navbar()->curvaSob(longe).isEmpty());
    EXPECT_EQ(pagina->navbar()->coordenadas(), esperado);
}

INSTANTIATE_TEST_SUITE_P(Paginas, Fixadas, testing::ValuesIn(paginas),
    [](const testing::TestParamInfo<Pagina>& info) { return info.param.nome; });

// Relative luminance of a colour (sRGB), for its contrast on white.
double luminancia(const QColor& c)
{
    auto linear
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

TEST(PaletaComparacao, OitoCoresLegiveisNoBrancoELongeDasCoresDasPaginas)
{
    const auto& paleta = paletaComparacao();
    const QColor daspaginas[] = { QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0) };
    for (std::size_t i = 0; i < paleta.size(); ++i) {
        const QColor& cor = paleta[i];
        EXPECT_GE(1.05 / (luminancia(cor) + 0.05), 3.0) << cor.name().toStdString();
        for (const QColor& propria : daspaginas) {
            // Far from each page's colour in hue, or in lightness.
            const int matiz = std::abs(cor.hsvHue() - propria.hsvHue());
            const bool longeNaMatiz = cor.hsvHue() < 0 || std::min(matiz, 360 - matiz) >= 30;
            const bool longeNaLuz = std::abs(luminancia(cor) - luminancia(propria)) >= 0.1;
            EXPECT_TRUE(longeNaMatiz || longeNaLuz)
                << cor.name().toStdString() << " " << propria.name().toStdString();
        }
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(cor, paleta[j]) << i << " " << j;
    }
}

} // namespace

namespace {
// A reduced line draws the same picture as the whole line, at any resolution and zoom.
struct Reducao {
    const char* nome;
    int dpi;
    double zoomDe, zoomAte; // x view; equal ends: the home view
};

class LinhaReduzida : public testing::TestWithParam<Reducao> { };

QImage desenho(const Resultados& r, bool reduzida, const Reducao& c)
{
    Canvas canvas;
    // The infected: a peak one or two pixels wide in the home view, lost if a column kept
    // only its ends.
    const Serie infectados { r.result, r.result->data() + 1,
        static_cast<std::size_t>(r.result->rows()), 3 };
    canvas.eixos()->plot(Serie::de(r.periodo), infectados, QColor(0xC4, 0x7A, 0x00), 1.5,
        QStringLiteral("infectados"), reduzida);
    if (c.zoomAte > c.zoomDe)
        canvas.eixos()->setXLim(c.zoomDe, c.zoomAte);
    QImage imagem;
    imagem.loadFromData(canvas.renderizar(FormatoFigura::Png, c.dpi), "PNG");
    return imagem.convertToFormat(QImage::Format_RGB32);
}

TEST_P(LinhaReduzida, MesmoDesenhoQueALinhaInteira)
{
    Simulacao s;
    s.execute(9999);
    const QImage inteira = desenho(s.resultados(), false, GetParam());
    const QImage reduzida = desenho(s.resultados(), true, GetParam());
    ASSERT_EQ(inteira.size(), reduzida.size());
    // A pixel of one picture is matched when the other has, within one pixel, one of no more
    // than half a shade of difference.
    const auto distancia = [](QRgb a, QRgb b) {
        return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
            std::abs(qBlue(a) - qBlue(b)) });
    };
    const auto semPar = [&](const QImage& uma, const QImage& outra) {
        int n = 0;
        for (int y = 1; y + 1 < uma.height(); ++y)
            for (int x = 1; x + 1 < uma.width(); ++x) {
                int melhor = 255;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        melhor = std::min(
                            melhor, distancia(uma.pixel(x, y), outra.pixel(x + dx, y + dy)));
                n += melhor > 128;
            }
        return n;
    };
    int tinta = 0;
    for (int y = 0; y < inteira.height(); ++y)
        for (int x = 0; x < inteira.width(); ++x)
            tinta += inteira.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(tinta, 1000);
    // Antialiased edges may shift by a fraction of a pixel and the tip of a peak join a little
    // otherwise; no stroke may move or vanish.
    EXPECT_LE(semPar(inteira, reduzida), tinta / 1000);
    EXPECT_LE(semPar(reduzida, inteira), tinta / 1000);
}

INSTANTIATE_TEST_SUITE_P(Infectados, LinhaReduzida,
    testing::Values(Reducao { "tela", 96, 0, 0 }, Reducao { "figura300dpi", 300, 0, 0 },
        Reducao { "zoom", 96, 20, 60 }),
    [](const testing::TestParamInfo<Reducao>& info) { return info.param.nome; });
} // namespace
