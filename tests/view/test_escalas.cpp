// Saved figures read off as a reader would: the ticks are found in the picture itself, and
// every curve point and bar top must lie where those ticks say its value is.
#include "apoiopaginas.h"
#include "barras.h"
#include "canvas.h"
#include "eixos.h"
#include "linha.h"
#include "pagegraphbars.h"
#include "pagegraphcasos.h"
#include "pagegraphcirculacao.h"
#include "pagegraphinfectados.h"
#include "pagegraphsuscetiveis.h"

#include <QImage>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qwt_plot.h>
#include <qwt_scale_div.h>
#include <vector>

namespace {

constexpr int dpi = 300;
// A major tick is 8 pixels of the screen long, 25 at 300 dpi; medium and minor ones are at
// most 19. The ticks are read this far from the outer edge of the backbone, where only major
// ones reach.
constexpr int alcanceDasMarcas = 21;

bool preto(QRgb p)
{
    return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
}

// How much of a saturated colour (a curve or a bar, not black, grey or white) a pixel holds.
double cor(QRgb p)
{
    const int maior = std::max({ qRed(p), qGreen(p), qBlue(p) });
    const int menor = std::min({ qRed(p), qGreen(p), qBlue(p) });
    return (maior - menor) / 255.0;
}

// Centres of the runs of black pixels along a line of the picture.
std::vector<double> centrosDasCorridas(const std::function<bool(int)>& escuro, int tamanho)
{
    std::vector<double> centros;
    for (int i = 0; i < tamanho;) {
        if (!escuro(i)) {
            ++i;
            continue;
        }
        const int inicio = i;
        while (i < tamanho && escuro(i))
            ++i;
        centros.push_back((inicio + i - 1) / 2.0);
    }
    return centros;
}

// pixel = a + b * valor, fitted to the ticks by least squares.
struct Mapa {
    double a = 0.0;
    double b = 0.0;
    double maiorResiduo = 0.0;
    double pixel(double valor) const { return a + b * valor; }
    double valor(double pixel) const { return (pixel - a) / b; }
};

Mapa ajustar(const std::vector<double>& valores, const std::vector<double>& pixels)
{
    const double n = static_cast<double>(valores.size());
    double sv = 0, sp = 0, svv = 0, svp = 0;
    for (std::size_t i = 0; i < valores.size(); ++i) {
        sv += valores[i];
        sp += pixels[i];
        svv += valores[i] * valores[i];
        svp += valores[i] * pixels[i];
    }
    Mapa m;
    m.b = (n * svp - sv * sp) / (n * svv - sv * sv);
    m.a = (sp - m.b * sv) / n;
    for (std::size_t i = 0; i < valores.size(); ++i)
        m.maiorResiduo = std::max(m.maiorResiduo, std::abs(m.pixel(valores[i]) - pixels[i]));
    return m;
}

std::vector<double> marcasPrincipais(const Canvas& canvas, int eixo)
{
    QList<double> marcas = canvas.figura()->axisScaleDiv(eixo).ticks(QwtScaleDiv::MajorTick);
    std::vector<double> valores(marcas.begin(), marcas.end());
    std::sort(valores.begin(), valores.end());
    return valores;
}

// The axes of a saved picture as its ticks draw them.
struct EixosDaImagem {
    Mapa x, y;
    int colunaEixoY = -1; // left edge of the y backbone
    int linhaEixoX = -1; // bottom edge of the x backbone
    std::pair<int, int> extensaoEixoY; // first and last row of the y backbone
};

EixosDaImagem lerEixos(const QImage& imagem, const Canvas& canvas)
{
    EixosDaImagem e;
    const int w = imagem.width();
    const int h = imagem.height();
    // The y backbone: the leftmost column that is black over a third of the height.
    for (int x = 0; x < w / 3 && e.colunaEixoY < 0; ++x) {
        int pretos = 0;
        for (int y = 0; y < h; ++y)
            pretos += preto(imagem.pixel(x, y));
        if (pretos > h / 3)
            e.colunaEixoY = x;
    }
    // The x backbone: the lowest row that is black over a third of the width.
    for (int y = h - 1; y > 2 * h / 3 && e.linhaEixoX < 0; --y) {
        int pretos = 0;
        for (int x = 0; x < w; ++x)
            pretos += preto(imagem.pixel(x, y));
        if (pretos > w / 3)
            e.linhaEixoX = y;
    }
    if (e.colunaEixoY < 0 || e.linhaEixoX < 0)
        return e;
    const int colunaY = e.colunaEixoY;
    int primeira = -1;
    int ultima = -1;
    for (int y = 0; y < h; ++y)
        if (preto(imagem.pixel(colunaY, y))) {
            primeira = primeira < 0 ? y : primeira;
            ultima = y;
        }
    e.extensaoEixoY = { primeira, ultima };

    // Ticks of the y axis, top to bottom, so values from the largest.
    std::vector<double> py = centrosDasCorridas(
        [&](int y) { return preto(imagem.pixel(colunaY - alcanceDasMarcas, y)); }, h);
    std::vector<double> vy = marcasPrincipais(canvas, QwtPlot::yLeft);
    std::reverse(vy.begin(), vy.end());
    const int linhaX = e.linhaEixoX;
    std::vector<double> px = centrosDasCorridas(
        [&](int x) { return preto(imagem.pixel(x, linhaX + alcanceDasMarcas)); }, w);
    std::vector<double> vx = marcasPrincipais(canvas, QwtPlot::xBottom);
    EXPECT_EQ(py.size(), vy.size()) << "y ticks in the picture and in the scale";
    EXPECT_EQ(px.size(), vx.size()) << "x ticks in the picture and in the scale";
    if (py.size() != vy.size() || px.size() != vx.size() || vy.size() < 2 || vx.size() < 2)
        return e;
    e.y = ajustar(vy, py);
    e.x = ajustar(vx, px);
    return e;
}

// The curve's centre of colour in a column, with the height of its run; NaN when the
// column has no curve.
std::pair<double, int> centroDaCurva(const QImage& imagem, int coluna, int de, int ate)
{
    double soma = 0.0;
    double pesos = 0.0;
    int primeira = -1;
    int ultima = -1;
    for (int y = de; y <= ate; ++y) {
        const double peso = cor(imagem.pixel(coluna, y));
        if (peso < 0.1)
            continue;
        soma += peso * y;
        pesos += peso;
        primeira = primeira < 0 ? y : primeira;
        ultima = y;
    }
    if (pesos == 0.0)
        return { std::nan(""), 0 };
    return { soma / pesos, ultima - primeira + 1 };
}

struct Execucao {
    const char* nome;
    int dias;
    int habitantes;
};

const Execucao execucoes[] = {
    { "Padrao", 80, 211000 },
    { "Curta", 12, 211000 },
    { "Longa", 400, 211000 },
    { "Populosa", 80, 12300000 },
};

enum class Pagina { Casos, Infectados, Suscetiveis, Circulacao, Barras };

struct Caso {
    Pagina pagina;
    const char* nomePagina;
    Execucao execucao;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nomePagina << "/" << c.execucao.nome;
}

std::vector<Caso> casos()
{
    const std::pair<Pagina, const char*> paginas[] = { { Pagina::Casos, "Casos" },
        { Pagina::Infectados, "Infectados" }, { Pagina::Suscetiveis, "Suscetiveis" },
        { Pagina::Circulacao, "Circulacao" }, { Pagina::Barras, "Barras" } };
    std::vector<Caso> todos;
    for (const auto& [pagina, nome] : paginas)
        for (const Execucao& e : execucoes)
            todos.push_back({ pagina, nome, e });
    return todos;
}

class EscalasDaFiguraSalva : public testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        simulacao.setHabitantes(GetParam().execucao.habitantes);
        simulacao.execute(GetParam().execucao.dias);
    }
    Simulacao simulacao;
};

TEST_P(EscalasDaFiguraSalva, PontosSobreAsMarcasQueDizemSeuValor)
{
    const Caso& caso = GetParam();
    std::unique_ptr<QWidget> pagina;
    Canvas* canvas = nullptr;
    PageGraph* grafico = nullptr;
    PageGraphBars* barras = nullptr;
    switch (caso.pagina) {
    case Pagina::Casos:
        grafico = apoio::comUltima<PageGraphCasos>(simulacao);
        break;
    case Pagina::Infectados:
        grafico = apoio::comUltima<PageGraphInfectados>(simulacao);
        break;
    case Pagina::Suscetiveis:
        grafico = apoio::comUltima<PageGraphSuscetiveis>(simulacao);
        break;
    case Pagina::Circulacao:
        grafico = apoio::comUltima<PageGraphCirculacao>(simulacao);
        break;
    case Pagina::Barras:
        barras = apoio::comUltima<PageGraphBars>(simulacao);
        // A sample with three bars of clearly different heights.
        barras->scrollBar()->setValue(barras->scrollBar()->maximum() / 2);
        break;
    }
    pagina.reset(grafico ? static_cast<QWidget*>(grafico) : barras);
    canvas = grafico ? grafico->canvas() : barras->canvas();

    const QImage imagem = QImage::fromData(canvas->renderizar(FormatoFigura::Png, dpi));
    ASSERT_EQ(imagem.size(), Canvas::tamanhoEmPixels(dpi));
    const EixosDaImagem e = lerEixos(imagem, *canvas);
    ASSERT_GE(e.colunaEixoY, 0);
    ASSERT_GE(e.linhaEixoX, 0);
    ASSERT_NE(e.y.b, 0.0);
    ASSERT_NE(e.x.b, 0.0);
    // The ticks are evenly laid out along their axes.
    EXPECT_LT(e.y.maiorResiduo, 1.0);
    EXPECT_LT(e.x.maiorResiduo, 1.0);

    // The y backbone spans the view, no more: it ends where the view's limits are.
    const auto [de, ate] = canvas->eixos()->yLim();
    EXPECT_NEAR(e.extensaoEixoY.first, e.y.pixel(ate), 2.0);
    EXPECT_NEAR(e.extensaoEixoY.second, e.y.pixel(de), 2.0);

    const int topo = static_cast<int>(std::ceil(e.y.pixel(ate))) + 3;
    const int base = static_cast<int>(std::floor(e.y.pixel(de))) - 3;
    if (barras) {
        const Barras& b = *barras->barras();
        for (int i = 0; i < b.quantidade(); ++i) {
            const int coluna = static_cast<int>(std::lround(e.x.pixel(i)));
            int primeira = -1;
            for (int y = topo; y <= base && primeira < 0; ++y)
                if (cor(imagem.pixel(coluna, y)) > 0.5)
                    primeira = y;
            if (b.altura(i) < 0.02) // a bar too short to have a top of its own
                continue;
            ASSERT_GE(primeira, 0) << "bar " << i;
            // The top edge is the boundary between the last white row and the first coloured.
            EXPECT_NEAR(primeira - 0.5, e.y.pixel(b.altura(i)), 1.0) << "bar " << i;
        }
        return;
    }

    // The curve in every column where it is nearly flat, away from its ends: its centre of
    // colour lies at the value the data have there, read through the ticks.
    const Serie& sx = grafico->linha()->x();
    const Serie& sy = grafico->linha()->y();
    ASSERT_GE(sx.tamanho, 2u);
    const int primeiraColuna = static_cast<int>(std::ceil(e.x.pixel(sx[0]))) + 8;
    const int ultimaColuna = static_cast<int>(std::floor(e.x.pixel(sx[sx.tamanho - 1]))) - 8;
    const auto inclinacaoDoSegmento = [&](std::size_t j) {
        return std::abs(
            (e.y.pixel(sy[j + 1]) - e.y.pixel(sy[j])) / (e.x.pixel(sx[j + 1]) - e.x.pixel(sx[j])));
    };
    int verificadas = 0;
    std::size_t k = 0;
    for (int coluna = primeiraColuna; coluna <= ultimaColuna; ++coluna) {
        const double t = e.x.valor(coluna);
        while (k + 2 < sx.tamanho && sx[k + 1] < t)
            ++k;
        const double f = (t - sx[k]) / (sx[k + 1] - sx[k]);
        const double esperado = e.y.pixel(sy[k] + f * (sy[k + 1] - sy[k]));
        // Slope in pixels per pixel of the segments within a few pen widths of the column:
        // near a joint of segments of different slopes the pen's width shifts the colour off
        // the line.
        double inclinacao = 0.0;
        for (std::size_t j = k; j > 0 && e.x.pixel(sx[j]) > coluna - 12; --j)
            inclinacao = std::max(inclinacao, inclinacaoDoSegmento(j - 1));
        for (std::size_t j = k; j + 1 < sx.tamanho && e.x.pixel(sx[j]) < coluna + 12; ++j)
            inclinacao = std::max(inclinacao, inclinacaoDoSegmento(j));
        if (inclinacao > 0.3)
            continue;
        const auto [centro, altura] = centroDaCurva(imagem, coluna, topo, base);
        ASSERT_FALSE(std::isnan(centro)) << "no curve in column " << coluna;
        EXPECT_LT(altura, 12) << "column " << coluna;
        EXPECT_NEAR(centro, esperado, 1.0) << "column " << coluna << ", t = " << t;
        ++verificadas;
    }
    EXPECT_GT(verificadas, (ultimaColuna - primeiraColuna) / 4);
}

INSTANTIATE_TEST_SUITE_P(PaginasEExecucoes, EscalasDaFiguraSalva, testing::ValuesIn(casos()),
    [](const testing::TestParamInfo<Caso>& info) {
        return std::string(info.param.nomePagina) + "_" + info.param.execucao.nome;
    });

} // namespace
