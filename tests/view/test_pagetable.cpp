/*
 * Checks that the table page lays out its rows and columns as a plain QTableView would if it
 * measured every row. medirPagina and medirReferencia show the two views at the same size on the
 * same model, and esperarIgual compares the layouts they return. This is done once after the page
 * is built and again after it is reloaded with another run. Further tests cover a run of zero
 * days, a page that keeps its loaded run until the next reload, and a blank last column that must
 * not cause horizontal scrolling.
 */
#include "apoiopaginas.h"
#include "pagetable.h"
#include "tablemodel.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

namespace {
// The layout Qt reaches when both headers measure every row (ResizeToContents with no
// precision limit); the page must reach the same without measuring every row.
struct Layout {
    std::vector<int> larguras; // columns 0 to 4
    int altura; // of every row
    int larguraIndice; // of the vertical header
};

Layout medirPagina(PageTable& pagina)
{
    pagina.resize(1000, 700);
    pagina.show();
    // The sizes are read after the pending show and resize events have been handled, not before.
    QApplication::processEvents();
    QTableView* visao = pagina.tableView();
    Layout l;
    // Column 5 is left out because it stretches over the room that is left and does not follow its
    // contents.
    for (int c = 0; c < 5; ++c)
        l.larguras.push_back(visao->horizontalHeader()->sectionSize(c));
    const int linhas = pagina.tableModel()->rowCount();
    // Row 0 stands for all the rows; the loop below reports any that differ. The model must have
    // at least one row.
    l.altura = visao->verticalHeader()->sectionSize(0);
    for (int r = 1; r < linhas; ++r)
        EXPECT_EQ(visao->verticalHeader()->sectionSize(r), l.altura) << "row " << r;
    l.larguraIndice = visao->verticalHeader()->width();
    return l;
}

// The view is local and does not own the model, so the page's model outlives the measurement.
Layout medirReferencia(TableModel* modelo, const QString& folhaDeEstilo)
{
    QTableView visao;
    visao.setStyleSheet(folhaDeEstilo);
    visao.setModel(modelo);
    for (QHeaderView* h : { visao.horizontalHeader(), visao.verticalHeader() }) {
        // By default Qt measures only a limited number of rows when sizing to contents; -1 makes
        // it measure all of them, slow but exact.
        h->setResizeContentsPrecision(-1);
        h->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    visao.horizontalHeader()->setStretchLastSection(true);
    visao.resize(1000, 700);
    visao.show();
    QApplication::processEvents();
    Layout l;
    for (int c = 0; c < 5; ++c)
        l.larguras.push_back(visao.horizontalHeader()->sectionSize(c));
    l.altura = visao.verticalHeader()->sectionSize(0);
    l.larguraIndice = visao.verticalHeader()->width();
    return l;
}

void esperarIgual(const Layout& a, const Layout& b)
{
    EXPECT_EQ(a.larguras, b.larguras);
    EXPECT_EQ(a.altura, b.altura);
    EXPECT_EQ(a.larguraIndice, b.larguraIndice);
}

struct Cenario {
    const char* nome;
    int habitantes;
    int dias;
    int diasDepois;
    int habitantesDepois;
    const char* folhaDeEstilo; // applied after the page is built
};

class LayoutDaTabela : public testing::TestWithParam<Cenario> { };

TEST_P(LayoutDaTabela, IgualAoDeMedirTodasAsLinhasAntesEDepoisDaRecarga)
{
    const Cenario& c = GetParam();
    Simulacao simulacao(c.habitantes);
    simulacao.execute(c.dias);
    PageTable pagina;
    apoio::mostrarUltima(pagina, simulacao);
    ASSERT_EQ(pagina.tableModel()->rowCount(), static_cast<int>(simulacao.resultados().amostras()));
    const QString estilo = QString::fromUtf8(c.folhaDeEstilo);
    // The style arrives when the page already has its sizes, so the page has to measure again for
    // the new font and padding.
    pagina.tableView()->setStyleSheet(estilo);
    {
        SCOPED_TRACE("built");
        esperarIgual(medirPagina(pagina), medirReferencia(pagina.tableModel(), estilo));
    }

    simulacao.setHabitantes(c.habitantesDepois);
    // The new population counts from this run on, and the page shows it after the reload that
    // follows.
    simulacao.execute(c.diasDepois);
    apoio::mostrarUltima(pagina, simulacao);
    EXPECT_EQ(pagina.tableModel()->rowCount(), static_cast<int>(simulacao.resultados().amostras()));
    {
        SCOPED_TRACE("reloaded");
        esperarIgual(medirPagina(pagina), medirReferencia(pagina.tableModel(), estilo));
    }
    // The blank last column takes the rest of the width.
    QHeaderView* titulo = pagina.tableView()->horizontalHeader();
    EXPECT_TRUE(titulo->stretchLastSection());
    EXPECT_GT(titulo->sectionSize(5), titulo->sectionSize(0));
}

// The second run is chosen to differ: from millions to 211000 the columns must be able to shrink,
// from 500 to millions they must grow. The last case changes font and padding through the style
// sheet.
INSTANTIATE_TEST_SUITE_P(Execucoes, LayoutDaTabela,
    testing::Values(Cenario { "padrao_para_mais_longa", 211000, 80, 600, 211000, "" },
        Cenario { "milhoes_para_curta", 12000000, 120, 10, 211000, "" },
        Cenario { "pequena_para_milhoes", 500, 30, 90, 5000000, "" },
        Cenario { "fonte_grande_da_folha_de_estilo", 211000, 80, 200, 211000,
            "QTableView { font-size: 22px; } QHeaderView::section { padding: 7px; }" }),
    [](const testing::TestParamInfo<Cenario>& info) { return info.param.nome; });

TEST(PaginaTabela, ExecucaoDeZeroDiasTemUmaLinha)
{
    Simulacao simulacao;
    simulacao.execute(80);
    PageTable pagina;
    apoio::mostrarUltima(pagina, simulacao);
    EXPECT_EQ(pagina.resultados().periodo, simulacao.resultados().periodo);
    // Reloads a page that already holds many rows, so leftovers of the 80-day run would show in
    // the count.
    simulacao.execute(0);
    apoio::mostrarUltima(pagina, simulacao);
    TableModel* modelo = pagina.tableModel();
    ASSERT_EQ(modelo->rowCount(), 1);
    // The one row is the starting state at time zero, with its 20 initial cases. Both texts are
    // padded to six characters.
    EXPECT_EQ(modelo->headerData(0, Qt::Vertical).toString(), QStringLiteral("  0.00"));
    EXPECT_EQ(modelo->data(modelo->index(0, 1)).toString(), QStringLiteral("    20"));
    EXPECT_EQ(pagina.tableView()->verticalHeader()->count(), 1);
}

TEST(PaginaTabela, MostraAExecucaoCarregadaAteARecarga)
{
    Simulacao simulacao;
    simulacao.execute(80);
    PageTable pagina;
    apoio::mostrarUltima(pagina, simulacao);
    const QString antes = pagina.tableModel()->data(pagina.tableModel()->index(200, 1)).toString();
    simulacao.setIndiceReproducaoBasal(3.0);
    // The simulation runs again but the page is not reloaded. Its 321 rows are 80 days at four
    // samples a day plus the start, and row 200 is day 50, which the 20-day run does not reach.
    simulacao.execute(20);
    EXPECT_EQ(pagina.tableModel()->rowCount(), 321);
    EXPECT_EQ(pagina.tableModel()->data(pagina.tableModel()->index(200, 1)).toString(), antes);
}
} // namespace

// Where the data columns fit, the blank last column shrinks to the room that is left: no
// horizontal scroll bar, at any width down to the data's own.
TEST(PaginaTabela, ColunaEmBrancoNaoForcaRolagemHorizontal)
{
    Simulacao simulacao;
    simulacao.execute(80);
    PageTable pagina;
    apoio::mostrarUltima(pagina, simulacao);
    pagina.resize(2000, 500);
    pagina.show();
    QApplication::processEvents();
    QTableView* visao = pagina.tableView();
    int dados = 0;
    for (int c = 0; c < 5; ++c)
        dados += visao->horizontalHeader()->sectionSize(c);
    // The last column cannot get narrower than this, so the smallest room tried lies just above
    // it.
    const int minimo = visao->horizontalHeader()->minimumSectionSize();
    // What the page needs beside the viewport, such as the row header and the frame. Adding it
    // back gives a viewport of exactly dados + folga: with 400 of data and 300 of room, 700, of
    // which the last column takes 300.
    const int alemDaVista = pagina.width() - visao->viewport()->width();
    for (const int folga : { minimo + 2, minimo + 40, 300 }) {
        pagina.resize(alemDaVista + dados + folga, 500);
        QApplication::processEvents();
        EXPECT_EQ(visao->horizontalScrollBar()->maximum(), 0) << "room left " << folga;
        // Equality also rules out a gap: the columns fill the viewport to its edge.
        EXPECT_EQ(visao->horizontalHeader()->length(), visao->viewport()->width())
            << "room left " << folga;
    }
}
