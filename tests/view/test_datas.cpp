// The time axis, the readout and the table in dates, for a run with a date of day 0.
#include "apoiopaginas.h"
#include "barranavegacao.h"
#include "canvas.h"
#include "eixos.h"
#include "figuracurva.h"
#include "navbar.h"
#include "pagegraphcasos.h"
#include "pagegraphinfectados.h"
#include "pagetable.h"
#include "renderizacao.h"
#include "tablemodel.h"

#include <QApplication>
#include <QDate>
#include <QMouseEvent>
#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <qwt_plot.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>

namespace {

// The text must be a readable ISO date: the result is dereferenced without a check, so the tests
// pass only fixed literals.
DataCivil data(const char* iso)
{
    return *DataCivil::lerIso(iso);
}

// The 80-day run is simulated on the first call and then kept in a static, so the tests that call
// this share one set of results by const reference.
const Resultados& oitentaDias()
{
    static const Resultados resultados = [] {
        Simulacao simulacao;
        simulacao.execute(80);
        return simulacao.resultados();
    }();
    return resultados;
}

// The labels the rule gives the ticks, by Qt's calendar: dd/MM, with the year on the first
// tick and where it is not the previous tick's.
QStringList rotulosEsperados(const QDate& dia0, const QList<double>& marcas)
{
    QStringList rotulos;
    // No QDate has year 0, so the first tick always differs from it and gets its year.
    int anoAnterior = 0;
    for (const double marca : marcas) {
        // A tick stands for the day it falls in, hence the floor. The 1e-9 absorbs rounding in the
        // tick positions: 19.9999999999 counts as day 20, not 19.
        const QDate d = dia0.addDays(static_cast<qint64>(std::floor(marca + 1e-9)));
        rotulos << d.toString(d.year() == anoAnterior ? "dd/MM" : "dd/MM/yyyy");
        anoAnterior = d.year();
    }
    return rotulos;
}

// Reads the plot's current scale division, so call it again after each change of limits.
QList<double> marcasX(const Canvas& canvas)
{
    return canvas.figura()->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick);
}

TEST(EixoDeDatas, MarcasDdMmComOAnoOndeEleMuda)
{
    Canvas canvas;
    const auto figura = criarFigura(PaginaFigura::Infectados, canvas);
    DescricaoFigura descricao;
    descricao.pagina = PaginaFigura::Infectados;
    descricao.atual = oitentaDias();
    descricao.dataInicial = data("2020-12-20");
    aplicarDescricao(*figura, descricao);
    Eixos& eixos = *canvas.eixos();
    EXPECT_EQ(eixos.xLabel(), QStringLiteral("Data"));
    ASSERT_TRUE(eixos.datasX());
    EXPECT_EQ(*eixos.datasX(), QDate(2020, 12, 20));
    // The engine's ticks of the 80 days every 20 days, counted on the calendar by hand.
    ASSERT_EQ(marcasX(canvas), (QList<double> { 0, 20, 40, 60, 80 }));
    // From 20 December, day 11 is the 31st, so day 20 is 9 January. The year shows there because
    // it changed, and is left out again at day 40, 29 January.
    EXPECT_EQ(
        eixos.rotulosX(), (QStringList { "20/12/2020", "09/01/2021", "29/01", "18/02", "10/03" }));

    // Zoomed on a few days round the turn of the year: ticks on whole days only.
    eixos.setXLim(9.6, 13.4);
    const QList<double> marcas = marcasX(canvas);
    // With no ticks the loop below would pass without checking anything.
    ASSERT_FALSE(marcas.isEmpty());
    for (const double m : marcas)
        EXPECT_EQ(m, std::round(m));
    EXPECT_EQ(eixos.rotulosX(), rotulosEsperados(QDate(2020, 12, 20), marcas));
    // The whole days inside 9.6 to 13.4 are 10 to 13. These literal dates also check the helper
    // used just above.
    EXPECT_EQ(eixos.rotulosX(), (QStringList { "30/12/2020", "31/12", "01/01/2021", "02/01" }));

    // No date: the days are back, numbers and title.
    figura->setDataInicial(std::nullopt);
    EXPECT_FALSE(eixos.datasX());
    EXPECT_EQ(eixos.xLabel(), FiguraCurva::rotuloDias());
    // Removing the date keeps the zoom, so the first tick is still day 10, now written as a plain
    // number.
    EXPECT_EQ(eixos.rotulosX().front(), QStringLiteral("10"));
}

TEST(EixoDeDatas, AnoBissextoEAnosSeguidos)
{
    Canvas canvas;
    const auto figura = criarFigura(PaginaFigura::Casos, canvas);
    figura->setDataInicial(data("2020-02-28"));
    figura->mostrarExecucao(oitentaDias(), {});
    Eixos& eixos = *canvas.eixos();
    // Limits slightly wider than 0 to 3 keep the ticks of both end days inside the view.
    eixos.setXLim(-0.3, 3.3);
    EXPECT_EQ(eixos.rotulosX(), (QStringList { "28/02/2020", "29/02", "01/03", "02/03" }));
    // Ticks more than a year apart all carry their years.
    eixos.setXLim(0, 3000);
    const QList<double> marcas = marcasX(canvas);
    ASSERT_GT(marcas.size(), 2);
    // A gap of over 366 days puts neighbouring ticks in different years even across a leap year,
    // so each label must have the 10 characters of dd/MM/yyyy.
    ASSERT_GT(marcas[1] - marcas[0], 366.0);
    EXPECT_EQ(eixos.rotulosX(), rotulosEsperados(QDate(2020, 2, 28), marcas));
    for (const QString& rotulo : eixos.rotulosX())
        EXPECT_EQ(rotulo.size(), 10) << rotulo.toStdString();
}

TEST(EixoDeDatas, FiguraSalvaTemAsDatas)
{
    DescricaoFigura descricao;
    descricao.pagina = PaginaFigura::Circulacao;
    descricao.atual = oitentaDias();
    // The same description is rendered twice with only the date changed, so the differences
    // checked below come from the date.
    const QByteArray dias = renderizarFigura(descricao, FormatoFigura::Svg, 100);
    descricao.dataInicial = data("2020-12-20");
    const QByteArray datas = renderizarFigura(descricao, FormatoFigura::Svg, 100);
    // The angle brackets make the match cover a whole SVG text node, not part of a longer one. 9
    // January is the tick of day 20.
    EXPECT_TRUE(datas.contains(">09/01/2021<"));
    EXPECT_TRUE(datas.contains(">Data<"));
    EXPECT_FALSE(dias.contains(">Data<"));
    EXPECT_TRUE(dias.contains(FiguraCurva::rotuloDias().toUtf8()));
}

TEST(LeituraComData, ADataDoDiaAoLadoDoX)
{
    EXPECT_EQ(BarraNavegacao::textoCoordenadas(34.5, 1000, 80, 6000, "19/04/2020"),
        QStringLiteral("x=34.50 (19/04/2020)  y=1000"));
    // A null date text must read the same as leaving the argument out.
    EXPECT_EQ(BarraNavegacao::textoCoordenadas(34.5, 1000, 80, 6000, QString()),
        BarraNavegacao::textoCoordenadas(34.5, 1000, 80, 6000));

    Simulacao simulacao;
    simulacao.execute(80);
    std::unique_ptr<PageGraphInfectados> pagina(apoio::comUltima<PageGraphInfectados>(simulacao));
    pagina->setDataInicial(data("2020-02-28"));
    pagina->resize(1000, 700);
    pagina->show();
    // Lets the shown page settle its layout before the plot area's size and scale maps are read.
    QApplication::processEvents();
    QwtPlot* figura = pagina->canvas()->figura();
    QWidget* area = figura->canvas();
    const QPoint ponto(area->width() / 3, area->height() / 2);
    QMouseEvent movimento(QEvent::MouseMove, ponto, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &movimento);
    const QwtScaleMap mx = figura->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap my = figura->canvasMap(QwtPlot::yLeft);
    const double x = mx.invTransform(ponto.x());
    // The date is that of the day already begun: x = 34.5 belongs to day 34, so the value is
    // floored, not rounded.
    const QString dataEsperada = QDate(2020, 2, 28)
                                     .addDays(static_cast<qint64>(std::floor(x)))
                                     .toString(QStringLiteral("dd/MM/yyyy"));
    // The third and fourth arguments are the spans of the axes in scale units, not in pixels.
    EXPECT_EQ(pagina->navbar()->coordenadas(),
        BarraNavegacao::textoCoordenadas(
            x, my.invTransform(ponto.y()), mx.s2() - mx.s1(), my.s2() - my.s1(), dataEsperada));
    // The expected text above comes from the same formatter the page may use, so the date is also
    // looked for directly.
    EXPECT_TRUE(pagina->navbar()->coordenadas().contains(" (" + dataEsperada + ")  y="));
}

TEST(TabelaComData, CabecalhoDeCadaLinhaComADataAoLadoDoTempo)
{
    Simulacao simulacao;
    simulacao.execute(10);
    std::unique_ptr<PageTable> pagina(apoio::comUltima<PageTable>(simulacao));
    TableModel& modelo = *pagina->tableModel();
    const Resultados r = simulacao.resultados();
    // Taken before any date is set, as the reference for the last two checks.
    const QString semData = modelo.headerData(5, Qt::Vertical).toString();
    pagina->setDataInicial(data("2020-12-30"));
    const QDate dia0(2020, 12, 30);
    for (int k = 0; k < modelo.rowCount(); ++k) {
        const double t = (*r.periodo)[static_cast<std::size_t>(k)];
        // The time as the table writes it, "." whatever the locale.
        const std::string tempo = fmt::format("{:6.2f}", t);
        EXPECT_EQ(modelo.headerData(k, Qt::Vertical).toString(),
            QString::fromStdString(tempo) + " ("
                + dia0.addDays(static_cast<qint64>(std::floor(t))).toString("dd/MM/yyyy") + ")");
    }
    // The last sample, ten days on, in the next year.
    EXPECT_TRUE(modelo.headerData(modelo.rowCount() - 1, Qt::Vertical)
                    .toString()
                    .endsWith(QStringLiteral(" (09/01/2021)")));
    // The time fills six characters, as in "  5.00", so the dated header must begin just as the
    // undated one does.
    EXPECT_TRUE(semData.startsWith(modelo.headerData(5, Qt::Vertical).toString().left(6)));
    pagina->setDataInicial(std::nullopt);
    EXPECT_EQ(modelo.headerData(5, Qt::Vertical).toString(), semData);
}

} // namespace
