// The legend of a full comparison (the current run, 8 pinned runs, their bands and the observed
// cases) on screen: under the plot area, never over it, never scrolling.
#include "canvas.h"
#include "eixos.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>
#include <qwt_dyngrid_layout.h>
#include <qwt_legend.h>
#include <qwt_plot.h>
#include <vector>

namespace {

struct TamanhoFigura {
    int largura;
    int altura;
};

class LegendaCheia : public ::testing::TestWithParam<TamanhoFigura> {
protected:
    void SetUp() override
    {
        auto x = std::make_shared<std::vector<double>>();
        for (int dia = 0; dia < 120; ++dia)
            x->push_back(dia);
        auto curva = [&x](double fator) {
            auto y = std::make_shared<std::vector<double>>();
            for (const double dia : *x)
                y->push_back(fator * dia * dia);
            return Serie::de(y);
        };
        Eixos* eixos = canvas.eixos();
        eixos->setLegenda(true);
        eixos->faixa(Serie::de(x), curva(0.8), curva(1.2), QColor(120, 160, 220),
            QStringLiteral("Intervalo 5 %–95 %"));
        eixos->faixa(Serie::de(x), curva(0.9), curva(1.1), QColor(80, 120, 200),
            QStringLiteral("Intervalo 25 %–75 %"));
        eixos->plot(Serie::de(x), curva(1.0), Qt::blue, 2.0, QStringLiteral("Simulação atual"));
        for (int fixada = 1; fixada <= 8; ++fixada)
            eixos->plot(Serie::de(x), curva(1.0 + 0.1 * fixada), Qt::darkGreen, 1.5,
                QStringLiteral("R0 2,%1, Controle 1,5").arg(fixada));
        eixos->scatter(
            Serie::de(x), curva(1.05), Qt::black, 4.0, QStringLiteral("Casos observados"));
        const TamanhoFigura tamanho = GetParam();
        canvas.resize(tamanho.largura, tamanho.altura);
        canvas.show();
        canvas.draw();
        QApplication::processEvents();
    }

    Canvas canvas;
};

TEST_P(LegendaCheia, FicaSobAAreaDoGraficoSemRolagem)
{
    const QwtPlot* figura = canvas.figura();
    const auto* legenda = qobject_cast<const QwtLegend*>(figura->legend());
    ASSERT_NE(legenda, nullptr);
    ASSERT_TRUE(legenda->isVisible());
    const QRect area = figura->canvas()->geometry();
    const QRect caixa = legenda->geometry();
    // Inside the figure, below the plot area and apart from it.
    EXPECT_TRUE(figura->contentsRect().contains(caixa)) << caixa.x() << "," << caixa.y();
    EXPECT_FALSE(caixa.intersects(area));
    EXPECT_GE(caixa.top(), area.bottom());
    // Every entry shown at once: no scroll bar, and the grid holds all 12 entries.
    for (const QScrollBar* barra : legenda->findChildren<QScrollBar*>())
        EXPECT_FALSE(barra->isVisible());
    const auto* grade = qobject_cast<const QwtDynGridLayout*>(legenda->contentsWidget()->layout());
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->count(), 12);
    const int largura = legenda->contentsRect().width();
    EXPECT_LE(grade->maxItemWidth(), largura);
    EXPECT_LE(grade->heightForWidth(largura), legenda->contentsRect().height());
    EXPECT_GE(grade->columnsForWidth(largura), canvas.width() >= 640 ? 2u : 1u);
    // The entries go on several columns, so the plot area keeps most of the figure's height.
    EXPECT_GE(area.height(), canvas.height() / 2)
        << caixa.height() << " " << figura->height() << " " << grade->columnsForWidth(largura)
        << " " << largura << " " << grade->maxItemWidth() << " " << canvas.width();
}

INSTANTIATE_TEST_SUITE_P(Tamanhos, LegendaCheia,
    ::testing::Values(TamanhoFigura { 430, 480 }, TamanhoFigura { 448, 420 },
        TamanhoFigura { 640, 480 }, TamanhoFigura { 900, 560 }));

} // namespace
