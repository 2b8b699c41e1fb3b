/*
 * Drives the navigation bar of a graph page and checks the result on the axes: a view change goes
 * through the bar, and the limits are then read back from Eixos. The Navegacao fixture loads one
 * 80-day run for the history, mode and pointer tests. The two parameterised suites check number
 * formatting as plain text, under default locales that write numbers differently. The dialog tests
 * build their own page or canvas, fill in the dialog and look at what reached the axes, the curve
 * or the margins.
 */
#include "apoiopaginas.h"
#include "barranavegacao.h"
#include "canvas.h"
#include "dialogomargens.h"
#include "dialogopersonalizar.h"
#include "eixos.h"
#include "escalanumerica.h"
#include "linha.h"
#include "navbar.h"
#include "pagegraphcasos.h"
#include "pagegraphcirculacao.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <qwt_plot.h>
#include <qwt_scale_map.h>

namespace {
using Intervalo = Eixos::Intervalo;

// The match is on the exact action text and the first one found wins. The result is null when no
// action has that text, so a caller that cannot count on the text must test the pointer first.
QAction* acao(BarraNavegacao& barra, const char* texto)
{
    for (QAction* a : barra.findChildren<QAction*>())
        if (a->text() == QLatin1String(texto))
            return a;
    return nullptr;
}

// The page owns the bar and the axes, so these two pointers are borrowed and last as long as
// pagina. The simulation is declared before the page and so is destroyed after it.
class Navegacao : public testing::Test {
protected:
    void SetUp() override
    {
        simulacao.execute(80);
        pagina = std::unique_ptr<PageGraphCasos>(apoio::comUltima<PageGraphCasos>(simulacao));
        pagina->resize(1000, 700);
        pagina->show();
        // Lets the show and the resize take effect, so that a test reading the canvas size or its
        // scale maps sees the final geometry.
        QApplication::processEvents();
        barra = pagina->navbar();
        eixos = pagina->eixos();
    }
    Simulacao simulacao;
    std::unique_ptr<PageGraphCasos> pagina;
    NavBar* barra = nullptr;
    Eixos* eixos = nullptr;
};

TEST_F(Navegacao, ZoomBackForwardHome)
{
    const Intervalo x0 = eixos->xLim(), y0 = eixos->yLim();
    // The rectangle is in data coordinates: x from 10 to 30 becomes the x limits and y from 1000
    // to 5000 the y limits.
    barra->aproximar(QRectF(QPointF(10, 1000), QPointF(30, 5000)));
    EXPECT_EQ(eixos->xLim(), Intervalo(10, 30));
    EXPECT_EQ(eixos->yLim(), Intervalo(1000, 5000));
    barra->aproximar(QRectF(QPointF(20, 2000), QPointF(25, 3000)));
    EXPECT_EQ(eixos->xLim(), Intervalo(20, 25));

    barra->back();
    EXPECT_EQ(eixos->xLim(), Intervalo(10, 30));
    barra->back();
    EXPECT_EQ(eixos->xLim(), x0);
    EXPECT_EQ(eixos->yLim(), y0);
    // The history is already at its oldest view, so one more step back must change nothing. The
    // third forward below checks the same at the newest end.
    barra->back();
    EXPECT_EQ(eixos->xLim(), x0);
    barra->forward();
    barra->forward();
    EXPECT_EQ(eixos->xLim(), Intervalo(20, 25));
    barra->forward();
    EXPECT_EQ(eixos->xLim(), Intervalo(20, 25));
    acao(*barra, "Home")->trigger();
    EXPECT_EQ(eixos->xLim(), x0);
    EXPECT_EQ(eixos->yLim(), y0);

    // A new view from Home drops the forward views.
    barra->afastar(QPointF(x0.first, y0.first));
    // Zooming out doubles the span of the axis, whatever point it is centred on.
    EXPECT_DOUBLE_EQ(eixos->xLim().second - eixos->xLim().first, 2 * (x0.second - x0.first));
    barra->forward();
    // The forward call found nothing to go to: the zoomed views were dropped and the span is still
    // the doubled one.
    EXPECT_DOUBLE_EQ(eixos->xLim().second - eixos->xLim().first, 2 * (x0.second - x0.first));
    acao(*barra, "Back")->trigger();
    EXPECT_EQ(eixos->xLim(), x0);
}

TEST_F(Navegacao, RecargaRecomecaOHistorico)
{
    // Leaves a zoomed view in the history, so the reload has something to discard.
    barra->aproximar(QRectF(QPointF(10, 1000), QPointF(30, 5000)));
    simulacao.execute(40);
    apoio::mostrarUltima(*pagina, simulacao);
    const Intervalo novo = eixos->xLim();
    // The axis must run a little past day 40, yet not keep the range of the earlier 80-day run.
    EXPECT_GT(novo.second, 40.25);
    EXPECT_LT(novo.second, 45);
    barra->home();
    EXPECT_EQ(eixos->xLim(), novo);
    // If the reload had kept the old views, this step would bring back the zoom or the 80-day
    // limits.
    barra->back();
    EXPECT_EQ(eixos->xLim(), novo);
}

TEST_F(Navegacao, PanEZoomSaoModosExclusivos)
{
    QAction* pan = acao(*barra, "Pan");
    QAction* zoom = acao(*barra, "Zoom");
    ASSERT_TRUE(pan && zoom);
    EXPECT_TRUE(pan->isCheckable());
    EXPECT_TRUE(zoom->isCheckable());
    EXPECT_EQ(barra->modo(), BarraNavegacao::Modo::Nenhum);
    pan->trigger();
    EXPECT_EQ(barra->modo(), BarraNavegacao::Modo::Pan);
    zoom->trigger();
    EXPECT_EQ(barra->modo(), BarraNavegacao::Modo::Zoom);
    EXPECT_FALSE(pan->isChecked());
    // Triggering the active mode again turns it off. An action group with Qt's default exclusive
    // policy would refuse to uncheck it.
    zoom->trigger();
    EXPECT_EQ(barra->modo(), BarraNavegacao::Modo::Nenhum);
    EXPECT_FALSE(zoom->isChecked());
}

TEST_F(Navegacao, LeituraDasCoordenadasSobOPonteiro)
{
    QwtPlot* figura = pagina->canvas()->figura();
    QWidget* area = figura->canvas();
    const QPoint ponto(area->width() / 3, area->height() / 2);
    QMouseEvent movimento(QEvent::MouseMove, ponto, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the text can be read without running the
    // event loop.
    QApplication::sendEvent(area, &movimento);
    const QwtScaleMap mx = figura->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap my = figura->canvasMap(QwtPlot::yLeft);
    // The expected text uses the figure's own maps: pixel to data for the two values, and s2 - s1
    // for the spans that decide the number of decimals.
    const QString esperado = BarraNavegacao::textoCoordenadas(mx.invTransform(ponto.x()),
        my.invTransform(ponto.y()), mx.s2() - mx.s1(), my.s2() - my.s1());
    EXPECT_EQ(barra->coordenadas(), esperado);
    EXPECT_TRUE(esperado.startsWith(QStringLiteral("x=")));
    QEvent saida(QEvent::Leave);
    QApplication::sendEvent(area, &saida);
    EXPECT_TRUE(barra->coordenadas().isEmpty());
}

struct Leitura {
    double x, y, extensaoX, extensaoY;
    const char* texto;
};

class TextoDasCoordenadas : public testing::TestWithParam<Leitura> { };

TEST_P(TextoDasCoordenadas, CasasConformeAExtensaoDaVista)
{
    const Leitura& l = GetParam();
    // Brazilian Portuguese writes a decimal comma, so the expected points show that the text
    // ignores the default locale. That default is shared by the whole process, hence the reset to
    // C at the end.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(BarraNavegacao::textoCoordenadas(l.x, l.y, l.extensaoX, l.extensaoY),
        QString::fromUtf8(l.texto));
    QLocale::setDefault(QLocale::c());
}

// The wider the span, the fewer the decimals: 1.05 and 3 give three, 84 gives two, 105 gives one,
// 10500 and above none. The tie 5000.5 goes to the even 5000.
INSTANTIATE_TEST_SUITE_P(Vistas, TextoDasCoordenadas,
    testing::Values(Leitura { 28.0875, 1234.4, 84, 17000, "x=28.09  y=1234" },
        Leitura { 28.0875, 99.55, 84, 105, "x=28.09  y=99.5" },
        Leitura { 1.0, 0.52349, 3, 1.05, "x=1.000  y=0.523" },
        Leitura { 5000.5, 1234567.0, 10500, 2e6, "x=5000  y=1234567" }));

struct Marca {
    double valor, extensao;
    const char* texto;
};

class RotuloDasMarcas : public testing::TestWithParam<Marca> { };

TEST_P(RotuloDasMarcas, PontoDecimalSemAgrupamento)
{
    const Marca& m = GetParam();
    // German would group 200000 as 200.000 and write 2.5 with a comma, so either habit would show
    // up in the labels.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(EscalaNumerica::texto(m.valor, m.extensao), QString::fromUtf8(m.texto));
    QLocale::setDefault(QLocale::c());
}

// Rounding noise must not reach the label: 0.6000000000000001 reads 0.6, and a tiny value beside
// the span reads 0, without a minus sign even for -1e-17.
INSTANTIATE_TEST_SUITE_P(Valores, RotuloDasMarcas,
    testing::Values(Marca { 200000, 250000, "200000" }, Marca { 1234567, 2e6, "1234567" },
        Marca { 0.6000000000000001, 1, "0.6" }, Marca { 2.5, 10, "2.5" }, Marca { -20, 100, "-20" },
        Marca { 1.1102230246251565e-16, 1, "0" }, Marca { -1e-17, 100, "0" },
        Marca { 0.012, 0.05, "0.012" }));

TEST(DialogosDaBarra, PersonalizarAplicaTituloEixosECurva)
{
    Simulacao simulacao;
    simulacao.execute(80);
    PageGraphCirculacao pagina;
    apoio::mostrarUltima(pagina, simulacao);
    Eixos* eixos = pagina.eixos();
    DialogoPersonalizar dialogo(pagina.canvas());
    auto campo = [&](const char* nome) { return dialogo.findChild<QLineEdit*>(nome); };
    EXPECT_EQ(campo("edTitulo")->text(), eixos->title());
    EXPECT_EQ(campo("edRotuloCurva")->text(), QStringLiteral("Circulação"));
    campo("edTitulo")->setText(QStringLiteral("Outro título"));
    campo("edRotuloX")->setText(QStringLiteral("Dias"));
    campo("edRotuloY")->setText(QStringLiteral("Percentual"));
    campo("edMinX")->setText(QStringLiteral("5.5"));
    campo("edMaxX")->setText(QStringLiteral("40"));
    // Text that is not a number must leave the y limits as they were, while the valid x fields are
    // still applied.
    campo("edMinY")->setText(QStringLiteral("abc"));
    campo("edRotuloCurva")->setText(QStringLiteral("Livre"));
    dialogo.findChild<QDoubleSpinBox*>("sbLargura")->setValue(2.5);
    QComboBox* estilo = dialogo.findChild<QComboBox*>("cbEstilo");
    // The style is looked up by the pen style stored with the item, so the order and wording of
    // the list do not matter.
    estilo->setCurrentIndex(estilo->findData(static_cast<int>(Qt::DashLine)));
    const Intervalo yAntes = eixos->yLim();
    dialogo.aplicar();

    EXPECT_EQ(eixos->title(), QStringLiteral("Outro título"));
    EXPECT_EQ(eixos->titleFontSize(), 16.0);
    EXPECT_EQ(eixos->xLabel(), QStringLiteral("Dias"));
    EXPECT_EQ(eixos->yLabel(), QStringLiteral("Percentual"));
    EXPECT_EQ(eixos->xLim(), Intervalo(5.5, 40));
    EXPECT_EQ(eixos->yLim(), yAntes);
    Linha* linha = pagina.linha();
    EXPECT_EQ(linha->rotulo(), QStringLiteral("Livre"));
    EXPECT_EQ(linha->largura(), 2.5);
    EXPECT_EQ(linha->estilo(), Qt::DashLine);
    EXPECT_EQ(linha->cor(), QColor(0, 128, 0));

    dialogo.findChild<QComboBox*>("cbEscalaY")->setCurrentIndex(1);
    dialogo.aplicar();
    EXPECT_TRUE(eixos->escalaLogY());
    // A logarithmic axis cannot reach zero, so the lower limit has to become positive.
    EXPECT_GT(eixos->yLim().first, 0.0);
}

TEST(DialogosDaBarra, MargensSeguemOsCampos)
{
    Canvas canvas;
    const QMargins antes = canvas.margens();
    DialogoMargens dialogo(&canvas);
    // QMargins takes left, top, right, bottom. The canvas must follow at once, with no separate
    // apply step.
    dialogo.setMargens(QMargins(30, 20, 10, 5));
    EXPECT_EQ(canvas.margens(), QMargins(30, 20, 10, 5));
    dialogo.restaurar();
    EXPECT_EQ(canvas.margens(), antes);
}
} // namespace
