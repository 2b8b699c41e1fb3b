// The runner's comparison figure: every scenario in its colour, no current run, a legend.
#include "curvafixada.h"
#include "errouso.h"
#include "figura.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Only the control value and its start vary; the rest stays at the defaults of Simulacao.
Resultados executar(double controle, int inicio)
{
    Simulacao s;
    s.setControle(controle);
    s.setInicioControle(inicio);
    return s.execute(120);
}

// Each scenario departs from the first in one value: the second in the control (0.05 against
// 0.012), the third in its start (50 against 28). The palette must have at least three colours.
std::vector<CurvaFixada> tresCenarios()
{
    const auto& paleta = paletaComparacao();
    return { { QStringLiteral("Padrão"), paleta[0], executar(0.012, 28), true },
        { QStringLiteral("Controle 5.0"), paleta[1], executar(0.05, 28), true },
        { QStringLiteral("Início 50"), paleta[2], executar(0.012, 50), true } };
}

// Pixels of the image within a small distance of `cor` (antialiased edges lie farther).
int pixelsDaCor(const QImage& imagem, const QColor& cor)
{
    int n = 0;
    for (int y = 0; y < imagem.height(); ++y) {
        // Reading a row as QRgb needs 32 bits per pixel, so callers convert the image first.
        const auto* linha = reinterpret_cast<const QRgb*>(imagem.constScanLine(y));
        // The three channel differences are added up: 7 in each gives 21 and counts, 8 in each
        // gives 24 and does not.
        for (int x = 0; x < imagem.width(); ++x)
            n += std::abs(qRed(linha[x]) - cor.red()) + std::abs(qGreen(linha[x]) - cor.green())
                    + std::abs(qBlue(linha[x]) - cor.blue())
                < 24;
    }
    return n;
}

struct PaginaComparada {
    const char* pagina;
    // Must not come near a palette colour used above, or the zero count would fail.
    QColor corPropria;
};

class FiguraDeComparacao : public testing::TestWithParam<PaginaComparada> { };

TEST_P(FiguraDeComparacao, CadaCenarioNaSuaCorSemASimulacaoAtual)
{
    const auto cenarios = tresCenarios();
    PedidoFigura pedido = lerPedidoFigura(std::string(GetParam().pagina) + ":png:x.png");
    const QByteArray bytes = renderizarComparacao(cenarios, pedido);
    QImage imagem;
    ASSERT_TRUE(imagem.loadFromData(bytes, "PNG"));
    // Puts the decoded PNG in the layout pixelsDaCor reads.
    imagem = imagem.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(imagem.size(), Canvas::tamanhoEmPixels(300));
    for (const CurvaFixada& c : cenarios)
        EXPECT_GT(pixelsDaCor(imagem, c.cor), 2000) << c.nome.toStdString();
    // The page's own colour is nowhere: no current run is drawn.
    EXPECT_EQ(pixelsDaCor(imagem, GetParam().corPropria), 0);
}

INSTANTIATE_TEST_SUITE_P(Paginas, FiguraDeComparacao,
    testing::Values(PaginaComparada { "casos", QColor(255, 0, 0) },
        PaginaComparada { "infectados", QColor(0, 0, 255) },
        PaginaComparada { "suscetiveis", QColor(0, 0, 255) },
        PaginaComparada { "circulacao", QColor(0, 128, 0) }),
    [](const testing::TestParamInfo<PaginaComparada>& info) { return info.param.pagina; });

TEST(FiguraDeComparacao, BarrasNaoTemComparacao)
{
    // Parsed outside EXPECT_THROW, so the request itself has to be accepted and only the rendering
    // may refuse it.
    const PedidoFigura pedido = lerPedidoFigura("barras:png:x.png");
    EXPECT_THROW(renderizarComparacao(tresCenarios(), pedido), ErroUso);
}

} // namespace
