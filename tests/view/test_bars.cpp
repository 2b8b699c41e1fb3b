/*
 * Checks the bar page at two levels: the static functions that turn a time and control settings
 * into a colour and title, and a live page fed with real runs. The page tests run a Simulacao,
 * hand the latest run to the page through apoio::mostrarUltima, then move the scroll bar or call
 * the timer slot and read back bars, title and axis. The scroll bar value and the sample the page
 * shows are separate state: a reload resets the shown sample to 0 but keeps the scroll position
 * where the new range allows it. Samples are a quarter of a day apart, so sample 200 is day 50.
 */
#include "apoiopaginas.h"
#include "barras.h"
#include "eixos.h"
#include "figurabarras.h"
#include "pagegraphbars.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
const QColor vermelho(255, 0, 0);
const QColor verde(0, 128, 0);
const QColor azul(0, 0, 255);

// One row of the table below, filled by position, so the field order matters. The name becomes
// part of the gtest name and must be unique and made of letters, digits or underscores.
struct Fase {
    const char* nome;
    double t;
    double controle;
    int inicio;
    int duracao;
    QColor cor;
    const char* titulo;
};

class FaseDoControle : public testing::TestWithParam<Fase> { };

TEST_P(FaseDoControle, CorETitulo)
{
    const Fase& f = GetParam();
    const PageGraphBars::Fase fase
        = PageGraphBars::faseDoControle(f.t, f.controle, f.inicio, f.duracao);
    EXPECT_EQ(fase.cor, f.cor);
    EXPECT_EQ(fase.titulo, QString::fromUtf8(f.titulo));
}

// The phase follows the exact time while the title shows the rounded day: 27.9 is still red but
// reads "dia 28", and 33.1 is already green but reads "dia 33". Both ends of the transition belong
// to it, so 28.0 and 33.0 (28 + 5) are blue. Ties round to the even day, 2.5 to 2 and 3.5 to 4. A
// control of 0.000009 counts as none, while 0.00001 counts as control.
INSTANTIATE_TEST_SUITE_P(Tempos, FaseDoControle,
    testing::Values(Fase { "inicio", 0.0, 0.012, 28, 5, vermelho, "Estado da população no dia 0" },
        Fase { "antes_do_controle", 27.9, 0.012, 28, 5, vermelho, "Estado da população no dia 28" },
        Fase { "no_dia_do_controle", 28.0, 0.012, 28, 5, azul,
            "Estado da população no dia 28 - Controle em implantação" },
        Fase { "no_fim_da_transicao", 33.0, 0.012, 28, 5, azul,
            "Estado da população no dia 33 - Controle em implantação" },
        Fase { "depois_da_transicao", 33.1, 0.012, 28, 5, verde,
            "Estado da população no dia 33 - Controle estabelecido" },
        Fase { "sem_controle", 50.0, 0.0, 28, 5, vermelho, "Estado da população no dia 50" },
        Fase { "controle_abaixo_do_limite", 50.0, 0.000009, 28, 5, vermelho,
            "Estado da população no dia 50" },
        Fase { "controle_no_limite", 50.0, 0.00001, 28, 5, verde,
            "Estado da população no dia 50 - Controle estabelecido" },
        Fase { "sem_duracao", 10.0, 0.5, 10, 0, azul,
            "Estado da população no dia 10 - Controle em implantação" },
        Fase { "empate_arredonda_para_o_par_abaixo", 2.5, 0.012, 0, 5, azul,
            "Estado da população no dia 2 - Controle em implantação" },
        Fase { "empate_arredonda_para_o_par_acima", 3.5, 0.012, 0, 5, azul,
            "Estado da população no dia 4 - Controle em implantação" },
        Fase { "dia_longo", 9999.25, 0.012, 28, 5, verde,
            "Estado da população no dia 9999 - Controle estabelecido" }),
    [](const testing::TestParamInfo<Fase>& info) { return info.param.nome; });

// A plan of three phases: 30 % from day 28 over 5 days, 60 % from day 90 over 7, 10 % from day
// 150 at once.
struct FaseDoPlanoCaso {
    const char* nome;
    double t;
    QColor cor;
    const char* titulo;
};

class FaseDoPlano : public testing::TestWithParam<FaseDoPlanoCaso> { };

TEST_P(FaseDoPlano, NomeiaAUltimaFaseIniciada)
{
    ParametrosExecucao p;
    p.controle = 0.3;
    // Only phases 2 and 3 are listed here, as start day, control and ramp length; phase 1 comes
    // from the control field and the default start and duration.
    p.fases = { { 90, 0.6, 7 }, { 150, 0.1, 0 } };
    const FaseDoPlanoCaso& c = GetParam();
    const FiguraBarras::Fase fase = FiguraBarras::faseDoPlano(c.t, p);
    EXPECT_EQ(fase.cor, c.cor);
    EXPECT_EQ(fase.titulo, QString::fromUtf8(c.titulo));
}

// A new phase takes over on its very day: 89.9 is phase 1 established, though its title already
// reads "dia 90", and 90.0 is phase 2. The ramp's last day is included, so 97.0 (90 + 7) is blue
// and 97.1 green. With a ramp of 0 days, phase 3 is blue at exactly 150.0 and established by
// 150.2.
INSTANTIATE_TEST_SUITE_P(Tempos, FaseDoPlano,
    testing::Values(FaseDoPlanoCaso { "antes", 27.9, vermelho, "Estado da população no dia 28" },
        FaseDoPlanoCaso { "fase_1_em_implantacao", 30.0, azul,
            "Estado da população no dia 30 - Fase 1 em implantação" },
        FaseDoPlanoCaso { "fase_1_estabelecida", 89.9, verde,
            "Estado da população no dia 90 - Fase 1 estabelecida" },
        FaseDoPlanoCaso { "fase_2_no_seu_dia", 90.0, azul,
            "Estado da população no dia 90 - Fase 2 em implantação" },
        FaseDoPlanoCaso { "fase_2_no_fim_da_rampa", 97.0, azul,
            "Estado da população no dia 97 - Fase 2 em implantação" },
        FaseDoPlanoCaso { "fase_2_estabelecida", 97.1, verde,
            "Estado da população no dia 97 - Fase 2 estabelecida" },
        FaseDoPlanoCaso { "fase_3_degrau", 150.0, azul,
            "Estado da população no dia 150 - Fase 3 em implantação" },
        FaseDoPlanoCaso { "fase_3_estabelecida", 150.2, verde,
            "Estado da população no dia 150 - Fase 3 estabelecida" }),
    [](const testing::TestParamInfo<FaseDoPlanoCaso>& info) { return info.param.nome; });

// With an empty phase list both functions must agree before, at the start of, during and after the
// default transition. The parameterised suite is registered under the prefix Tempos, so this plain
// test can share its name.
TEST(FaseDoPlano, SemFasesEhOControleDoPainel)
{
    const ParametrosExecucao p;
    for (const double t : { 0.0, 28.0, 30.0, 40.0 }) {
        const FiguraBarras::Fase plano = FiguraBarras::faseDoPlano(t, p);
        const FiguraBarras::Fase controle
            = FiguraBarras::faseDoControle(t, p.controle, p.inicioControle, p.deltaT);
        EXPECT_EQ(plano.cor, controle.cor);
        EXPECT_EQ(plano.titulo, controle.titulo);
    }
}

// Compares the three bars with one row of the results, each count divided by h to give a fraction,
// and expects one colour for all of them. A failed ASSERT leaves only this helper; the calling
// test goes on.
void esperarBarras(
    const PageGraphBars& pagina, const Resultados& r, int amostra, const QColor& cor, double h)
{
    Barras* barras = pagina.barras();
    ASSERT_NE(barras, nullptr);
    ASSERT_EQ(barras->quantidade(), 3);
    EXPECT_EQ(barras->categorias(),
        QStringList({ QStringLiteral("Suscetíveis"), QStringLiteral("Infectados"),
            QStringLiteral("Removidos") }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(barras->altura(i), (*r.result)(amostra, i) / h) << i;
        EXPECT_EQ(barras->cor(i), cor) << i;
    }
}

// The first drawing is plain red with no phase in its title, even though control starts on day 0.
// The phase appears only once a sample is drawn through the scroll bar.
TEST(PaginaBarras, PrimeiroDesenhoVermelhoEControleDesdeODiaZero)
{
    Simulacao simulacao;
    simulacao.setInicioControle(0);
    const Resultados r = simulacao.execute(80);
    PageGraphBars pagina;
    apoio::mostrarUltima(pagina, simulacao);
    EXPECT_EQ(pagina.resultados().result, r.result);
    EXPECT_EQ(pagina.parametros().inicioControle, 0);
    EXPECT_EQ(pagina.dia(), 0);
    EXPECT_EQ(pagina.eixos()->title(), QStringLiteral("Estado da população no dia 0"));
    EXPECT_EQ(pagina.eixos()->titleFontSize(), 16.0);
    esperarBarras(pagina, r, 0, vermelho, 211000);
    // Bars are fractions, so the axis runs from 0 to just above 1. It is kept to check below that
    // another sample leaves it unchanged.
    const auto eixoDeValores = pagina.eixos()->yLim();
    EXPECT_EQ(eixoDeValores.first, 0.0);
    EXPECT_GT(eixoDeValores.second, 1.0);
    EXPECT_LT(eixoDeValores.second, 1.1);

    // The scroll bar already stands at 0, and setting the same value emits no signal. Going
    // through 1 forces sample 0 to be drawn again, now with its phase.
    pagina.scrollBar()->setValue(1);
    pagina.scrollBar()->setValue(0);
    EXPECT_EQ(pagina.eixos()->title(),
        QStringLiteral("Estado da população no dia 0 - Controle em implantação"));
    esperarBarras(pagina, r, 0, azul, 211000);

    pagina.scrollBar()->setValue(200);
    EXPECT_EQ(pagina.dia(), 200);
    esperarBarras(pagina, r, 200, verde, 211000);
    EXPECT_EQ(pagina.eixos()->yLim(), eixoDeValores);
}

TEST(PaginaBarras, RecargaMaisCurtaPrendeABarraDeRolagemEMostraAAmostraZero)
{
    Simulacao simulacao;
    simulacao.execute(80);
    PageGraphBars pagina;
    apoio::mostrarUltima(pagina, simulacao);
    const auto eixoDeValores = pagina.eixos()->yLim();
    // 80 days at four samples a day give indices 0 to 320.
    ASSERT_EQ(pagina.scrollBar()->maximum(), 320);
    pagina.scrollBar()->setValue(300);

    const Resultados curta = simulacao.execute(40);
    apoio::mostrarUltima(pagina, simulacao);
    EXPECT_EQ(pagina.scrollBar()->minimum(), 0);
    EXPECT_EQ(pagina.scrollBar()->maximum(), 160);
    // The old value 300 is clamped to the new maximum, 40 * 4 = 160, yet the page shows sample 0,
    // so the two disagree until the next move or tick.
    EXPECT_EQ(pagina.scrollBar()->value(), 160);
    EXPECT_EQ(pagina.dia(), 0);
    EXPECT_EQ(pagina.eixos()->title(), QStringLiteral("Estado da população no dia 0"));
    esperarBarras(pagina, curta, 0, vermelho, 211000);

    // A value inside the new range stays where it was.
    pagina.scrollBar()->setValue(100);
    const Resultados longa = simulacao.execute(100);
    apoio::mostrarUltima(pagina, simulacao);
    EXPECT_EQ(pagina.scrollBar()->maximum(), 400);
    EXPECT_EQ(pagina.scrollBar()->value(), 100);
    EXPECT_EQ(pagina.dia(), 0);
    esperarBarras(pagina, longa, 0, vermelho, 211000);
    EXPECT_EQ(pagina.eixos()->yLim(), eixoDeValores);

    // The next tick goes on from the scroll bar, not from 0.
    pagina.on_timeout();
    EXPECT_EQ(pagina.dia(), 101);
}

TEST(PaginaBarras, PlayPauseEFimDaAnimacao)
{
    Simulacao simulacao;
    simulacao.execute(10);
    PageGraphBars pagina;
    apoio::mostrarUltima(pagina, simulacao);
    QTimer* timer = pagina.timer();
    EXPECT_FALSE(timer->isActive());

    pagina.btPlay()->click();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 250);
    EXPECT_FALSE(timer->isSingleShot());
    pagina.btPause()->click();
    EXPECT_FALSE(timer->isActive());

    const int ultimo = pagina.scrollBar()->maximum();
    pagina.scrollBar()->setValue(ultimo - 1);
    // The slots are called directly from here on, so the steps do not depend on the 250 ms timer
    // firing.
    pagina.on_btPlay_clicked();
    pagina.on_timeout();
    EXPECT_EQ(pagina.scrollBar()->value(), ultimo);
    EXPECT_EQ(pagina.dia(), ultimo);
    // Reaching the last sample does not stop the timer; the next tick finds no room to advance and
    // stops it.
    EXPECT_TRUE(timer->isActive());
    pagina.on_timeout();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(pagina.scrollBar()->value(), ultimo);
    EXPECT_EQ(pagina.dia(), ultimo);

    // After a reload of the same length play stops at the first tick without moving.
    simulacao.execute(10);
    apoio::mostrarUltima(pagina, simulacao);
    pagina.on_btPlay_clicked();
    pagina.on_timeout();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(pagina.dia(), 0);
    // The scroll bar was left at the end by the previous play while the reload put the page back
    // on sample 0, so the tick sees the end at once.
    EXPECT_EQ(pagina.scrollBar()->value(), ultimo);

    // A playing animation goes on through a reload.
    pagina.scrollBar()->setValue(0);
    pagina.on_btPlay_clicked();
    simulacao.execute(20);
    apoio::mostrarUltima(pagina, simulacao);
    EXPECT_TRUE(timer->isActive());
    pagina.on_timeout();
    EXPECT_EQ(pagina.scrollBar()->value(), 1);
}

// A run of zero days has a single sample, so the scroll range is 0 to 0 and the first tick already
// ends the animation.
TEST(PaginaBarras, ExecucaoDeZeroDias)
{
    Simulacao simulacao;
    simulacao.execute(0);
    PageGraphBars pagina;
    apoio::mostrarUltima(pagina, simulacao);
    EXPECT_EQ(pagina.scrollBar()->minimum(), 0);
    EXPECT_EQ(pagina.scrollBar()->maximum(), 0);
    pagina.on_btPlay_clicked();
    pagina.on_timeout();
    EXPECT_FALSE(pagina.timer()->isActive());
}

TEST(PaginaBarras, ParametrosMudadosSemNovaExecucaoNaoMudamABarras)
{
    Simulacao simulacao;
    const Resultados r = simulacao.execute(80);
    PageGraphBars pagina;
    apoio::mostrarUltima(pagina, simulacao);
    // A panel reading that stops half-way leaves new values in the simulation, no new run.
    simulacao.setHabitantes(5000000);
    simulacao.setInicioControle(60);
    pagina.scrollBar()->setValue(200);
    // Bars are still divided by the 211000 inhabitants of the run on display, and day 50 is still
    // judged by that run's control start, not by the new 60.
    esperarBarras(pagina, r, 200, verde, 211000);
    EXPECT_EQ(pagina.eixos()->title(),
        QStringLiteral("Estado da população no dia 50 - Controle estabelecido"));

    // After the next run the page follows the new values.
    const Resultados nova = simulacao.execute(80);
    apoio::mostrarUltima(pagina, simulacao);
    // The reload left the scroll bar at 200 with sample 0 drawn, so it must move away and back to
    // draw sample 200. Day 50 now comes before the control start at 60, hence red.
    pagina.scrollBar()->setValue(201);
    pagina.scrollBar()->setValue(200);
    esperarBarras(pagina, nova, 200, vermelho, 5000000);
}

TEST(PaginaBarras, BotoesDaAnimacao)
{
    Simulacao simulacao;
    simulacao.execute(5);
    PageGraphBars pagina;
    apoio::mostrarUltima(pagina, simulacao);
    for (QPushButton* bt : { pagina.btPlay(), pagina.btPause() }) {
        EXPECT_TRUE(bt->isFlat());
        EXPECT_EQ(bt->minimumSize(), QSize(32, 32));
        EXPECT_EQ(bt->maximumSize(), QSize(32, 32));
        EXPECT_TRUE(bt->text().isEmpty());
        EXPECT_FALSE(bt->icon().isNull());
        EXPECT_EQ(bt->parent(), &pagina);
    }
    EXPECT_EQ(pagina.btPlay()->toolTip(), QStringLiteral("Inicia a animação"));
    EXPECT_EQ(pagina.btPause()->toolTip(), QStringLiteral("Para a animação"));
    EXPECT_EQ(pagina.scrollBar()->orientation(), Qt::Horizontal);
    // Direct children carry no object name, so Qt's connection of slots by name has nothing to
    // match among them for slots such as on_btPlay_clicked.
    for (QObject* filho : pagina.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(filho->objectName().isEmpty()) << filho->metaObject()->className();
}
} // namespace

// The longest titles do not fit a narrow figure at 16 points: they wrap onto a second line
// instead of being cut at both ends.
TEST(PaginaBarras, TituloLongoQuebraEmVezDeSerCortado)
{
    Simulacao simulacao;
    simulacao.execute(80);
    PageGraphBars pagina;
    apoio::mostrarUltima(pagina, simulacao);
    // Sample 120 is day 30, inside the transition from 28 to 33, which gives the long title
    // measured below.
    pagina.mostrarAmostra(120); // "... - Controle em implantação"
    QWidget* titulo = pagina.findChild<QWidget*>(QStringLiteral("QwtPlotTitle"));
    ASSERT_NE(titulo, nullptr);
    QFont fonte = titulo->font();
    // Measures at the title's 16 points, so that line height and text width do not depend on the
    // size set on the widget's own font.
    fonte.setPointSizeF(16.0);
    const int linha = QFontMetrics(fonte).lineSpacing();
    const int larguraTexto = QFontMetrics(fonte).horizontalAdvance(
        QStringLiteral("Estado da população no dia 30 - Controle em implantação"));

    // Just over half the text width cannot hold the title on one line; the later width, 300 pixels
    // beyond the text, can. Events are processed after each resize so the layout is up to date
    // before the height is read.
    pagina.resize(larguraTexto / 2 + 100, 500);
    pagina.show();
    QApplication::processEvents();
    EXPECT_GE(titulo->height(), 2 * linha) << "narrow figure";

    pagina.resize(larguraTexto + 300, 500);
    QApplication::processEvents();
    EXPECT_LT(titulo->height(), 2 * linha) << "wide figure";
}
