/*
 * Checks the cell texts, headers and reload of TableModel on small models built by hand, with
 * neither a simulation nor a view. A model takes a state matrix of three columns and vectors for
 * time, cases and circulation, one entry per row. The table shows circulation first, then cases,
 * then the three state columns and a blank one, with time as the vertical header. The
 * parameterized cases fill a single row with one value to test formatting, while the reload test
 * uses distinct values to show which input feeds which column.
 */
#include "tablemodel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
using Vetor = TableModel::Vetor;
using Estado = TableModel::Estado;

// Moves the values into a shared, read-only vector, the form in which the model takes its series.
Vetor vetor(std::vector<double> v)
{
    return std::make_shared<const std::vector<double>>(std::move(v));
}

// A model of n rows whose every value is `valor`, circulation given as a fraction.
TableModel modeloConstante(int n, double circulacao, double valor)
{
    // Four samples a day: row 2 gets 0.50, the value the header test expects.
    std::vector<double> periodo(n);
    for (int i = 0; i < n; ++i)
        periodo[i] = i * 0.25;
    auto estado = std::make_shared<MatrizEstado>(n, 3);
    estado->setConstant(valor);
    // The order is state, time, cases, circulation. The three vectors share one type, so swapping
    // them would still compile.
    return TableModel(estado, vetor(periodo), vetor(std::vector<double>(n, valor)),
        vetor(std::vector<double>(n, circulacao)));
}

struct Celula {
    const char* nome;
    double circulacao; // fraction
    double valor; // persons, for columns 1 to 4
    const char* textoCirculacao;
    // Padded on the left to six characters but never cut: 20 gives four spaces and "20", while
    // 12345678.4 keeps its eight digits.
    const char* textoValor;
};

class CelulasDaTabela : public testing::TestWithParam<Celula> { };

TEST_P(CelulasDaTabela, TextoEAlinhamento)
{
    const Celula& c = GetParam();
    const TableModel modelo = modeloConstante(1, c.circulacao, c.valor);
    // The fraction is shown in percent with two decimals, also padded to six characters: 0.012
    // reads "  1.20".
    EXPECT_EQ(modelo.data(modelo.index(0, 0)).toString(), QString::fromUtf8(c.textoCirculacao));
    for (int coluna = 1; coluna <= 4; ++coluna)
        EXPECT_EQ(modelo.data(modelo.index(0, coluna)).toString(), QString::fromUtf8(c.textoValor))
            << "column " << coluna;
    EXPECT_EQ(modelo.data(modelo.index(0, 5)).toString(), QStringLiteral(" "));
    for (int coluna = 0; coluna < 6; ++coluna) {
        const QVariant alinhamento = modelo.data(modelo.index(0, coluna), Qt::TextAlignmentRole);
        EXPECT_EQ(alinhamento.toInt(), static_cast<int>(Qt::AlignRight)) << "column " << coluna;
        // Roles the model does not answer must give an invalid QVariant, which leaves the view to
        // its defaults.
        for (const int papel : { int(Qt::EditRole), int(Qt::FontRole), int(Qt::ToolTipRole),
                 int(Qt::BackgroundRole), int(Qt::SizeHintRole) })
            EXPECT_FALSE(modelo.data(modelo.index(0, coluna), papel).isValid())
                << "column " << coluna << " role " << papel;
    }
}

INSTANTIATE_TEST_SUITE_P(Valores, CelulasDaTabela,
    testing::Values(Celula { "cem_por_cento", 1.0, 20, "100.00", "    20" },
        Celula { "um_virgula_dois", 0.012, 210980, "  1.20", "210980" },
        Celula { "um_milhao", 0.5, 1e6, " 50.00", "1000000" },
        Celula { "mais_de_um_milhao", 0.25, 12345678.4, " 25.00", "12345678" },
        Celula { "negativo_pequeno", 0.0, -0.4, "  0.00", "    -0" },
        Celula { "negativo", 0.001, -12.6, "  0.10", "   -13" },
        Celula { "empate_para_o_par_abaixo", 0.0, 2.5, "  0.00", "     2" },
        Celula { "empate_para_o_par_acima", 0.0, 3.5, "  0.00", "     4" },
        Celula { "zero", 0.0, 0.0, "  0.00", "     0" }),
    [](const testing::TestParamInfo<Celula>& info) { return info.param.nome; });

TEST(Cabecalhos, TextosHorizontaisETemposVerticais)
{
    const TableModel modelo = modeloConstante(3, 1.0, 1.0);
    const char* textos[]
        = { "Circulação(%)", "Nº de casos", "Suscetíveis", "Infectados", "Removidos", " " };
    EXPECT_EQ(modelo.columnCount(), 6);
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(modelo.headerData(s, Qt::Horizontal).toString(), QString::fromUtf8(textos[s]));
    EXPECT_EQ(modelo.headerData(0, Qt::Vertical).toString(), QStringLiteral("  0.00"));
    EXPECT_EQ(modelo.headerData(2, Qt::Vertical).toString(), QStringLiteral("  0.50"));
    EXPECT_FALSE(modelo.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
    EXPECT_FALSE(modelo.headerData(0, Qt::Vertical, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(modelo.data(QModelIndex()).isValid());
    // Three rows are numbered 0 to 2, so row 3 is just past the end and must give no data.
    EXPECT_FALSE(modelo.data(modelo.index(3, 0)).isValid());
}

TEST(Cabecalhos, TempoLongoNaoECortado)
{
    // 80.25 is padded to six characters, while 9999.25 needs seven and must appear whole.
    TableModel modelo(std::make_shared<MatrizEstado>(MatrizEstado::Zero(2, 3)),
        vetor({ 80.25, 9999.25 }), vetor({ 0, 0 }), vetor({ 1, 1 }));
    EXPECT_EQ(modelo.headerData(0, Qt::Vertical).toString(), QStringLiteral(" 80.25"));
    EXPECT_EQ(modelo.headerData(1, Qt::Vertical).toString(), QStringLiteral("9999.25"));
}

TEST(Recarga, LinhasSeguemANovaTabelaAnunciadaComoMudancaDeLayout)
{
    TableModel modelo = modeloConstante(5, 1.0, 7.0);
    // The spies have to exist before updateData, since they record only signals emitted after they
    // are created.
    QSignalSpy antes(&modelo, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy depois(&modelo, &QAbstractItemModel::layoutChanged);
    QSignalSpy reinicio(&modelo, &QAbstractItemModel::modelReset);
    ASSERT_EQ(modelo.rowCount(), 5);

    // The stream fills the matrix row by row, so row 1 holds 4, 5, 6 and its last value is the 6
    // expected in table column 4.
    auto estado = std::make_shared<MatrizEstado>(2, 3);
    *estado << 1, 2, 3, 4, 5, 6;
    modelo.updateData(estado, vetor({ 0.0, 0.5 }), vetor({ 5, 11 }), vetor({ 1.0, 0.5 }));
    EXPECT_EQ(modelo.rowCount(), 2);
    EXPECT_EQ(antes.count(), 1);
    EXPECT_EQ(depois.count(), 1);
    // A reset would make an attached view drop its selection and current cell, so the reload must
    // not announce one.
    EXPECT_EQ(reinicio.count(), 0);
    EXPECT_EQ(modelo.data(modelo.index(1, 0)).toString(), QStringLiteral(" 50.00"));
    EXPECT_EQ(modelo.data(modelo.index(1, 1)).toString(), QStringLiteral("    11"));
    EXPECT_EQ(modelo.data(modelo.index(1, 4)).toString(), QStringLiteral("     6"));
    EXPECT_EQ(modelo.headerData(1, Qt::Vertical).toString(), QStringLiteral("  0.50"));
}
} // namespace
