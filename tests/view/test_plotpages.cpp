/*
 * Builds the four curve pages and the bar page over a simulation that has already run, and checks
 * what they put on screen. Each row of paginas holds the expected color and texts of a curve page
 * and a function that reads its plotted value from a Resultados; PaginaDeCurva compares the curve
 * with it sample by sample, when built and after each reload. AjudaDaBarra looks up the navigation
 * bar inside each of the five pages and checks the tips and icons of its eight actions. The last
 * test drives a bar on a bare canvas, with an extra action added to it.
 */
#include "apoiopaginas.h"
#include "canvas.h"
#include "eixos.h"
#include "linha.h"
#include "navbar.h"
#include "pagegraphbars.h"
#include "pagegraphcasos.h"
#include "pagegraphcirculacao.h"
#include "pagegraphinfectados.h"
#include "pagegraphsuscetiveis.h"

#include <QAction>
#include <functional>
#include <gtest/gtest.h>

namespace {
struct Pagina {
    const char* nome;
    // Needs a simulation on which execute was already called, since the page is built showing its
    // last run. The caller owns the result.
    std::function<PageGraph*(Simulacao&)> criar;
    QColor cor;
    const char* rotulo;
    const char* rotuloY;
    const char* titulo;
    // The expected y at a sample, in the unit of the axis and not necessarily that of the stored
    // series.
    std::function<double(const Resultados&, std::size_t)> valor;
};

// In the state matrix column 0 holds the susceptible and column 1 the infected. Circulation is
// stored as a fraction and drawn in percent, so 0.5 is expected on the curve as 50.
const Pagina paginas[] = {
    { "Casos", [](Simulacao& s) { return apoio::comUltima<PageGraphCasos>(s); }, QColor(255, 0, 0),
        "Casos", "Nº de habitantes", "Número total de casos ao longo do tempo",
        [](const Resultados& r, std::size_t i) { return (*r.casos)[i]; } },
    { "Infectados", [](Simulacao& s) { return apoio::comUltima<PageGraphInfectados>(s); },
        QColor(0, 0, 255), "Infectados", "Nº de habitantes", "Pessoas infectadas ao longo do tempo",
        [](const Resultados& r, std::size_t i) { return (*r.result)(i, 1); } },
    { "Suscetiveis", [](Simulacao& s) { return apoio::comUltima<PageGraphSuscetiveis>(s); },
        QColor(0, 0, 255), "Suscetíveis", "Nº de habitantes",
        "Pessoas suscetíveis ao longo do tempo",
        [](const Resultados& r, std::size_t i) { return (*r.result)(i, 0); } },
    { "Circulacao", [](Simulacao& s) { return apoio::comUltima<PageGraphCirculacao>(s); },
        QColor(0, 128, 0), "Circulação", "Circulação (%)",
        "Variação do percentual de circulação ao longo do tempo",
        [](const Resultados& r, std::size_t i) { return (*r.circulacao)[i] * 100.0; } },
};

class PaginaDeCurva : public testing::TestWithParam<Pagina> {
protected:
    // The page shows exactly one curve, with the time grid as x and the page's series as y.
    void esperarCurva(PageGraph& pagina, const Resultados& r)
    {
        const Pagina& p = GetParam();
        Eixos* eixos = pagina.eixos();
        // Fatal, because front() below is undefined on an empty list. A fatal failure leaves only
        // this helper, not the test that called it, so the callers' traces tell which stage
        // failed.
        ASSERT_EQ(eixos->linhas().size(), 1u);
        Linha* linha = pagina.linha();
        ASSERT_EQ(linha, eixos->linhas().front().get());
        // Equal lengths must be settled before the loop indexes both series.
        ASSERT_EQ(linha->tamanho(), r.amostras());
        for (std::size_t i = 0; i < r.amostras(); ++i) {
            // Compared exactly, with no tolerance: the curve must hold the very values of the run.
            ASSERT_EQ(linha->x()[i], (*r.periodo)[i]) << i;
            ASSERT_EQ(linha->y()[i], p.valor(r, i)) << i;
        }
        EXPECT_EQ(linha->cor(), p.cor);
        EXPECT_EQ(linha->largura(), 1.0);
        EXPECT_EQ(linha->estilo(), Qt::SolidLine);
        EXPECT_EQ(linha->rotulo(), QString::fromUtf8(p.rotulo));
        EXPECT_EQ(eixos->title(), QString::fromUtf8(p.titulo));
        EXPECT_EQ(eixos->titleFontSize(), 16.0);
        EXPECT_EQ(eixos->xLabel(), QStringLiteral("Período (Dias)"));
        EXPECT_EQ(eixos->yLabel(), QString::fromUtf8(p.rotuloY));
        // The view holds the whole time grid, from 0 to the last sample.
        const auto [x0, x1] = eixos->xLim();
        // The view has a margin on both sides but a bounded one: for a last sample at day 80 the
        // right limit must lie between 80 and 97.
        EXPECT_LT(x0, 0.0);
        EXPECT_GT(x1, r.periodo->back());
        EXPECT_LT(x1, r.periodo->back() * 1.2 + 1);
        // The limits of the data themselves carry no margin.
        EXPECT_EQ(eixos->dataXLim(), std::make_pair(0.0, r.periodo->back()));
    }
};

TEST_P(PaginaDeCurva, PrimeiroDesenhoERecargaComOutroNumeroDeDias)
{
    Simulacao simulacao;
    const Resultados primeira = simulacao.execute(80);
    std::unique_ptr<PageGraph> pagina(GetParam().criar(simulacao));
    EXPECT_EQ(pagina->resultados().periodo, primeira.periodo);
    // Checked before the setters below change the simulation, while it still holds the parameters
    // of the first run.
    EXPECT_EQ(pagina->parametros(), ParametrosExecucao::de(simulacao, 80));
    {
        SCOPED_TRACE("built");
        esperarCurva(*pagina, primeira);
    }

    // A new run does not change what the page shows until it reloads.
    simulacao.setControle(0.3);
    simulacao.setIndiceReproducaoBasal(3.1);
    const Resultados segunda = simulacao.execute(150);
    {
        SCOPED_TRACE("before reload");
        esperarCurva(*pagina, primeira);
    }
    apoio::mostrarUltima(*pagina, simulacao);
    {
        SCOPED_TRACE("reloaded");
        esperarCurva(*pagina, segunda);
    }
    // Goes from 150 days down to 10 and reloads twice: a leftover tail would break the length
    // check, and a curve added by each reload the check for exactly one line.
    const Resultados terceira = simulacao.execute(10);
    apoio::mostrarUltima(*pagina, simulacao);
    apoio::mostrarUltima(*pagina, simulacao);
    {
        SCOPED_TRACE("reloaded twice, shorter");
        esperarCurva(*pagina, terceira);
    }
}

INSTANTIATE_TEST_SUITE_P(Paginas, PaginaDeCurva, testing::ValuesIn(paginas),
    [](const testing::TestParamInfo<Pagina>& info) { return info.param.nome; });

struct PaginaDeFigura {
    const char* nome;
    // A plain QWidget is enough, as the test finds the bar by searching the page's children.
    std::function<QWidget*(Simulacao&)> criar;
};

class AjudaDaBarra : public testing::TestWithParam<PaginaDeFigura> { };

TEST_P(AjudaDaBarra, DicasEmPortuguesParaAsOitoAcoes)
{
    // Pairs of action text and expected tip. The text stays in English and serves as the key for
    // finding the action; only the tip is in Portuguese.
    const std::pair<const char*, const char*> dicas[] = {
        { "Home", "Reiniciar a vista" },
        { "Back", "Voltar para a vista anterior" },
        { "Forward", "Avançar para a próxima vista" },
        { "Pan", "Botão esquerdo move eixos, botão direito faz zoom" },
        { "Zoom", "Zoom da área retangular" },
        { "Subplots", "Definir dimensões do gráfico" },
        { "Customize", "Personalizar o gráfico" },
        { "Save", "Salvar a figura em arquivo" },
    };
    Simulacao simulacao;
    simulacao.execute(20);
    std::unique_ptr<QWidget> pagina(GetParam().criar(simulacao));
    const QList<NavBar*> barras = pagina->findChildren<NavBar*>();
    // Must hold before front() is used below, and also rules out a page with two bars.
    ASSERT_EQ(barras.size(), 1);
    const QList<QAction*> acoes = barras.front()->findChildren<QAction*>();
    for (const auto& [texto, dica] : dicas) {
        // Counting the matches makes a missing action fail; without it the inner checks would
        // simply not run. A duplicate fails as well.
        int achadas = 0;
        for (QAction* acao : acoes)
            if (acao->text() == QString::fromUtf8(texto)) {
                ++achadas;
                EXPECT_EQ(acao->toolTip(), QString::fromUtf8(dica)) << texto;
                EXPECT_FALSE(acao->icon().isNull()) << texto;
            }
        EXPECT_EQ(achadas, 1) << texto;
    }
}

INSTANTIATE_TEST_SUITE_P(Paginas, AjudaDaBarra,
    testing::Values(PaginaDeFigura { "Casos",
                        [](Simulacao& s) { return apoio::comUltima<PageGraphCasos>(s); } },
        PaginaDeFigura {
            "Infectados", [](Simulacao& s) { return apoio::comUltima<PageGraphInfectados>(s); } },
        PaginaDeFigura {
            "Suscetiveis", [](Simulacao& s) { return apoio::comUltima<PageGraphSuscetiveis>(s); } },
        PaginaDeFigura {
            "Circulacao", [](Simulacao& s) { return apoio::comUltima<PageGraphCirculacao>(s); } },
        PaginaDeFigura {
            "Barras", [](Simulacao& s) { return apoio::comUltima<PageGraphBars>(s); } }),
    [](const testing::TestParamInfo<PaginaDeFigura>& info) { return info.param.nome; });

TEST(AjudaDaBarra, OutrasAcoesETextosFicamComoEstao)
{
    Canvas canvas;
    // Declared after the canvas, so it is destroyed first, while the canvas it points to still
    // exists.
    NavBar barra(&canvas, nullptr);
    // Differs from the bar's own "Home" only in case, so the help has to match texts
    // case-sensitively to leave this tip alone.
    QAction* outra = barra.addAction(QStringLiteral("home"));
    outra->setToolTip(QStringLiteral("minha dica"));
    // Called twice to show that repeating it neither touches the foreign action nor renames or
    // duplicates the known ones.
    barra.updateHelp();
    barra.updateHelp();
    EXPECT_EQ(outra->toolTip(), QStringLiteral("minha dica"));
    QStringList textos;
    // Actions without text are left out, since only the named ones are counted.
    for (QAction* acao : barra.findChildren<QAction*>())
        if (!acao->text().isEmpty())
            textos << acao->text();
    for (const char* t :
        { "Home", "Back", "Forward", "Pan", "Zoom", "Subplots", "Customize", "Save" })
        EXPECT_EQ(textos.count(QString::fromUtf8(t)), 1) << t;
}
} // namespace
