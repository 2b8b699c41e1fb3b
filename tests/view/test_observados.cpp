// Observed cumulative cases beside a run: markers on the cases page and a table column.
#include "apoiopaginas.h"
#include "canvas.h"
#include "eixos.h"
#include "marcadores.h"
#include "pagegraphcasos.h"
#include "pagetable.h"
#include "tablemodel.h"

#include <QHeaderView>
#include <QImage>
#include <QLayout>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>

namespace {
using Pontos = std::vector<std::pair<int, double>>;

// Reads the labels from the legend's layout, so the names come in the order of its entries. A
// figure with no legend and a legend with no entries both give an empty list, and items that are
// not labels are skipped.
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

// Follows the markers through their whole life on one page: added, kept over a reload, removed.
// The limits taken before they exist are the reference for the end of the test.
TEST(MarcadoresObservados, PontosDadosLegendaPropriaEVistaQueOsContem)
{
    Simulacao simulacao;
    simulacao.execute(80);
    PageGraphCasos pagina;
    apoio::mostrarUltima(pagina, simulacao);
    const auto [semX0, semX1] = pagina.eixos()->xLim();
    const auto [semY0, semY1] = pagina.eixos()->yLim();
    // A single curve shows no legend names; adding the markers is what makes both names appear.
    EXPECT_TRUE(nomesDaLegenda(pagina).isEmpty());

    // A point past the run's last day and above its highest value.
    const Pontos pontos { { 0, 20 }, { 3, 41 }, { 7, 95 }, { 120, 3.0 * semY1 } };
    pagina.setObservados(pontos);
    const Marcadores* marcadores = pagina.marcadoresObservados();
    ASSERT_NE(marcadores, nullptr);
    ASSERT_EQ(marcadores->tamanho(), pontos.size());
    for (std::size_t i = 0; i < pontos.size(); ++i) {
        // Days are small whole numbers, which a double holds exactly, so plain equality is enough.
        EXPECT_EQ(marcadores->x()[i], pontos[i].first);
        EXPECT_EQ(marcadores->y()[i], pontos[i].second);
    }
    EXPECT_EQ(nomesDaLegenda(pagina), (QStringList { "Casos", "Casos observados" }));
    // The run ends on day 80, so the view reaches 120 only if the markers count towards the
    // limits.
    EXPECT_GE(pagina.eixos()->xLim().second, 120.0);
    EXPECT_GE(pagina.eixos()->yLim().second, 3.0 * semY1);

    // A new run keeps the markers; removing them restores the page.
    simulacao.execute(60);
    apoio::mostrarUltima(pagina, simulacao);
    // Compares addresses: the reload must keep the same marker object, not build another with
    // equal points.
    EXPECT_EQ(pagina.marcadoresObservados(), marcadores);
    EXPECT_GE(pagina.eixos()->xLim().second, 120.0);
    pagina.setObservados({});
    // An empty list removes the markers altogether and leaves no empty set behind on the axes.
    EXPECT_EQ(pagina.marcadoresObservados(), nullptr);
    EXPECT_TRUE(pagina.eixos()->marcadores().empty());
    EXPECT_TRUE(nomesDaLegenda(pagina).isEmpty());
    // Back to 80 days, the length of the first run, since the limits of the 60-day run could not
    // be compared with the saved ones.
    simulacao.execute(80);
    apoio::mostrarUltima(pagina, simulacao);
    EXPECT_DOUBLE_EQ(pagina.eixos()->xLim().first, semX0);
    EXPECT_DOUBLE_EQ(pagina.eixos()->xLim().second, semX1);
    EXPECT_DOUBLE_EQ(pagina.eixos()->yLim().first, semY0);
    EXPECT_DOUBLE_EQ(pagina.eixos()->yLim().second, semY1);
}

TEST(MarcadoresObservados, ComFixadasALegendaNomeiaTodos)
{
    Simulacao simulacao;
    simulacao.execute(80);
    PageGraphCasos pagina;
    apoio::mostrarUltima(pagina, simulacao);
    pagina.setObservados({ { 1, 30 }, { 2, 40 } });
    Simulacao outra;
    outra.setControle(0.5);
    // A different control value gives the pinned run a curve of its own. While it is there, the
    // current curve goes by rotuloAtual() and not by its usual name.
    pagina.setCurvasFixadas({ { QStringLiteral("Outra"), Qt::blue, outra.execute(80), true } });
    // In the order they are drawn: pinned, current, observed on top.
    EXPECT_EQ(nomesDaLegenda(pagina),
        (QStringList { "Outra", PageGraph::rotuloAtual(), "Casos observados" }));
    // With no pinned run left, the current curve takes back the name it had before.
    pagina.setCurvasFixadas({});
    EXPECT_EQ(nomesDaLegenda(pagina), (QStringList { "Casos", "Casos observados" }));
}

// Columns of the image holding pixels that differ between two pictures, above `ateLinha`,
// grouped into runs of neighbouring columns: each run's centre column and centre row.
std::vector<QPointF> grupos(const QImage& a, const QImage& b, int ateLinha)
{
    // Both pictures must have the same size and ateLinha must not exceed their height, since the
    // pixels are read at the same positions in both.
    std::vector<QPointF> centros;
    int inicio = -1;
    double somaY = 0.0, somaX = 0.0, n = 0.0;
    // Goes one column past the right edge. That column never differs, so a group touching the edge
    // is still closed and stored.
    for (int x = 0; x <= a.width(); ++x) {
        bool difere = false;
        if (x < a.width())
            for (int y = 0; y < ateLinha; ++y)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    difere = true;
                    // The sums run over differing pixels, not columns, so the centre is the mean
                    // position of all the pixels in the group. Where columns 10, 11 and 12 differ
                    // by equally many pixels, the group closes at 13 with centre 11.
                    somaY += y;
                    somaX += x;
                    n += 1.0;
                }
        if (difere && inicio < 0)
            inicio = x;
        if (!difere && inicio >= 0) {
            centros.emplace_back(somaX / n, somaY / n);
            inicio = -1;
            // The sums start again for the next group; otherwise its centre would be pulled
            // towards the previous one.
            somaY = somaX = n = 0.0;
        }
    }
    return centros;
}

// Renders the figure with and without markers and finds the markers as the difference, so no
// marker colour or shape is assumed. This works only if nothing else moves between the two
// pictures.
TEST(MarcadoresObservados, FiguraSalvaA300DpiDesenhaOsPontosOndeOsDadosDizem)
{
    Simulacao simulacao;
    const Resultados resultados = simulacao.execute(80);
    PageGraphCasos pagina;
    apoio::mostrarUltima(pagina, simulacao);
    // A pinned run keeps the legend (and so the layout) the same with and without markers.
    pagina.setCurvasFixadas({ { QStringLiteral("F"), Qt::blue, resultados, true } });
    // The points stay at or below 0.6 of the top of the data and inside the run's days, so adding
    // them does not widen the axes.
    const double topo = pagina.eixos()->dataYLim().second;
    const Pontos pontos { { 10, 0.2 * topo }, { 40, 0.6 * topo }, { 70, 0.3 * topo } };
    const QImage sem = QImage::fromData(pagina.canvas()->renderizar(FormatoFigura::Png, 300));
    const auto x = pagina.eixos()->xLim();
    const auto y = pagina.eixos()->yLim();
    pagina.setObservados(pontos);
    // If the limits moved, the curve would be redrawn elsewhere and the difference would no longer
    // be the markers alone.
    ASSERT_EQ(pagina.eixos()->xLim(), x);
    ASSERT_EQ(pagina.eixos()->yLim(), y);
    const QImage com = QImage::fromData(pagina.canvas()->renderizar(FormatoFigura::Png, 300));
    ASSERT_EQ(com.size(), Canvas::tamanhoEmPixels(300));
    ASSERT_EQ(sem.size(), com.size());

    // The legend lies at the bottom; the markers are what changed above it.
    const std::vector<QPointF> centros = grupos(sem, com, com.height() * 4 / 5);
    // Days 10, 40 and 70 are far enough apart for their markers to share no column, so three
    // points give three groups.
    ASSERT_EQ(centros.size(), 3u);
    // Both axes are linear: the markers keep the ratios of the data.
    const double rx = (centros[1].x() - centros[0].x()) / (centros[2].x() - centros[0].x());
    // Days 10, 40, 70 give (40 - 10) / (70 - 10) = 0.5. A ratio of distances needs neither the
    // plot's position nor its pixels per day.
    EXPECT_NEAR(rx, 30.0 / 60.0, 0.01);
    const double ry = (centros[1].y() - centros[0].y()) / (centros[2].y() - centros[0].y());
    // Heights 0.2, 0.6, 0.3 give 0.4 / 0.1 = 4. The divisor is a short distance, so a pixel of
    // error weighs more and the tolerance is wider.
    EXPECT_NEAR(ry, 0.4 / 0.1, 0.1);
    // Higher cases are higher in the picture.
    EXPECT_LT(centros[1].y(), centros[2].y());
    // Image rows count downwards, so the highest value, the second point, has the smallest row.
    EXPECT_LT(centros[2].y(), centros[0].y());
}

TableModel::Vetor vetor(std::vector<double> v)
{
    return std::make_shared<const std::vector<double>>(std::move(v));
}

// A model of n samples `passo` days apart.
TableModel modelo(int n, double passo)
{
    std::vector<double> periodo(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        periodo[static_cast<std::size_t>(i)] = i * passo;
    // Every state value is 1, so the tests know the text of the other columns and can see that the
    // observed column does not disturb them.
    auto estado = std::make_shared<MatrizEstado>(n, 3);
    estado->setConstant(1.0);
    return TableModel(estado, vetor(periodo), vetor(std::vector<double>(n, 1.0)),
        vetor(std::vector<double>(n, 1.0)));
}

// One sampling grid with its observed points and the rows expected to show them. The name becomes
// part of the test name, so it must be unique and hold only letters, digits and underscores.
struct Grade {
    const char* nome;
    int amostras;
    double passo;
    Pontos pontos;
    std::vector<std::pair<int, const char*>> celulas; // row and text; every other row blank
};

class ColunaObservados : public testing::TestWithParam<Grade> { };

TEST_P(ColunaObservados, PrimeiraAmostraNoDiaOuDepoisEBrancoNoResto)
{
    const Grade& g = GetParam();
    TableModel tabela = modelo(g.amostras, g.passo);
    tabela.setObservados(g.pontos);
    // The observed column takes index 5 and pushes the blank last column to 6; without points
    // there are six columns.
    ASSERT_EQ(tabela.columnCount(), 7);
    EXPECT_EQ(tabela.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Observados"));
    EXPECT_EQ(tabela.headerData(6, Qt::Horizontal).toString(), QStringLiteral(" "));
    for (int linha = 0; linha < g.amostras; ++linha) {
        QString esperado = QStringLiteral(" ");
        for (const auto& [l, texto] : g.celulas)
            if (l == linha)
                esperado = QString::fromUtf8(texto);
        EXPECT_EQ(tabela.data(tabela.index(linha, 5)).toString(), esperado) << "row " << linha;
        EXPECT_EQ(tabela.data(tabela.index(linha, 6)).toString(), QStringLiteral(" "));
        // Numbers are right-aligned in six characters. A longer one, such as 1234567, is shown
        // whole.
        EXPECT_EQ(tabela.data(tabela.index(linha, 1)).toString(), QStringLiteral("     1"));
    }
}

// A day goes on the first sample at or after it. With a step of 0.3, day 1 falls between rows 3
// (0.9) and 4 (1.2) and lands on 4; day 2 lands on 7 (2.1). With a step of 2.5, days 1 and 2 both
// land on row 1. Day 9 lies past a grid ending on day 4 and appears nowhere.
INSTANTIATE_TEST_SUITE_P(Grades, ColunaObservados,
    testing::Values(Grade { "quartos_de_dia", 13, 0.25, { { 0, 20 }, { 2, 35 }, { 3, 1234567 } },
                        { { 0, "    20" }, { 8, "    35" }, { 12, "1234567" } } },
        // 0.1 * 10 is not exactly 1 in binary; the sample still counts as day 1.
        Grade { "decimos_de_dia", 25, 0.1, { { 1, 7 }, { 2, 9 } },
            { { 10, "     7" }, { 20, "     9" } } },
        Grade { "dia_entre_amostras", 10, 0.3, { { 1, 5 }, { 2, 8 } },
            { { 4, "     5" }, { 7, "     8" } } },
        // Two days on one sample: the later, the nearer.
        Grade { "dois_dias_numa_amostra", 4, 2.5, { { 1, 5 }, { 2, 8 }, { 5, 13 } },
            { { 1, "     8" }, { 2, "    13" } } },
        Grade { "dia_depois_do_fim", 5, 1.0, { { 2, 4 }, { 9, 50 } }, { { 2, "     4" } } }),
    [](const testing::TestParamInfo<Grade>& info) { return info.param.nome; });

TEST(ColunaObservados, SemPontosSemColunaEOutraExecucaoRefazAsLinhas)
{
    TableModel tabela = modelo(9, 0.5);
    tabela.setObservados({ { 1, 10 }, { 3, 30 } });
    // Half-day samples: day 1 is row 2.
    EXPECT_EQ(tabela.data(tabela.index(2, 5)).toString(), QStringLiteral("    10"));
    // Another run on another grid: the days land on its own samples.
    auto estado = std::make_shared<MatrizEstado>(13, 3);
    estado->setConstant(1.0);
    std::vector<double> periodo(13);
    for (int i = 0; i < 13; ++i)
        periodo[static_cast<std::size_t>(i)] = i * 0.25;
    // The points are not given again: the model must keep them and place them anew. On quarter
    // days, day 1 moves to row 4 and day 3 to row 12, and row 2, now half a day, goes blank.
    tabela.updateData(estado, vetor(periodo), vetor(std::vector<double>(13, 1.0)),
        vetor(std::vector<double>(13, 1.0)));
    EXPECT_EQ(tabela.data(tabela.index(4, 5)).toString(), QStringLiteral("    10"));
    EXPECT_EQ(tabela.data(tabela.index(12, 5)).toString(), QStringLiteral("    30"));
    EXPECT_EQ(tabela.data(tabela.index(2, 5)).toString(), QStringLiteral(" "));
    tabela.setObservados({});
    EXPECT_EQ(tabela.columnCount(), 6);
    EXPECT_EQ(tabela.headerData(5, Qt::Horizontal).toString(), QStringLiteral(" "));
}

TEST(ColunaObservados, LarguraDaColunaCabeOMaiorValorMesmoComLinhasEmBranco)
{
    Simulacao simulacao;
    simulacao.execute(80);
    PageTable pagina;
    apoio::mostrarUltima(pagina, simulacao);
    // One wide value on a late row; the first rows are blank.
    pagina.setObservados({ { 40, 123456789012345.0 } });
    const TableModel* tabela = pagina.tableModel();
    QTableView* visao = pagina.tableView();
    int linha = -1;
    // Blank rows hold NaN in this column, so the first other value is the observed one. The index
    // stays -1 if there is none, which the assertion catches along with a match on row 0.
    for (int i = 0; i < tabela->rowCount() && linha < 0; ++i)
        if (!std::isnan(tabela->valor(i, 5)))
            linha = i;
    ASSERT_GT(linha, 0);
    const QModelIndex celula = tabela->index(linha, 5);
    QStyleOptionViewItem opcao;
    opcao.initFrom(visao);
    opcao.font = visao->font();
    const int texto = visao->fontMetrics().horizontalAdvance(tabela->data(celula).toString());
    // The width must fit the widest text although it sits far below the first rows, so a measure
    // of the top rows alone would fail here.
    EXPECT_GE(visao->horizontalHeader()->sectionSize(5), texto);
}
} // namespace
