// Figures drawn from their description without a page: one for each page, the bar figure at a
// sample, observed points and bands with their legend, drawing into a painter, and the same
// bytes as the page's own canvas saves for the same description.
#include "apoiopaginas.h"
#include "canvas.h"
#include "figuraresultados.h"
#include "pagegraphbars.h"
#include "pagegraphcasos.h"
#include "pagegraphcirculacao.h"
#include "pagegraphinfectados.h"
#include "pagegraphleitos.h"
#include "pagegraphsuscetiveis.h"
#include "renderizacao.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int dpi = 100;

// Runs the default simulation for 80 days on the first call and hands out that same run
// afterwards. Tests share it, so it is returned const; one that needs other settings builds its
// own Simulacao.
const Simulacao& padrao()
{
    static const Simulacao simulacao = [] {
        Simulacao s;
        s.execute(80);
        return s;
    }();
    return simulacao;
}

// Fills in the page, results and parameters alone; each test adds what it is about. Results and
// parameters have to belong to the same run, so both are read from the one argument.
DescricaoFigura daExecucao(PaginaFigura pagina, const Simulacao& simulacao = padrao())
{
    DescricaoFigura descricao;
    descricao.pagina = pagina;
    descricao.atual = simulacao.resultados();
    descricao.parametros = apoio::parametrosDaUltima(simulacao);
    return descricao;
}

const std::vector<std::pair<int, double>> observados { { 0, 20 }, { 10, 80 }, { 20, 300 },
    { 30, 900 } };

// A pinned run, as the study describes it.
CurvaDescrita fixada()
{
    // Runs 100 days against the 80 of the shared run, so a figure with both gets runs of different
    // lengths.
    Simulacao s;
    s.setControle(0.05);
    return { "Controle 5.0", paletaFixadas()[1], s.execute(100), true };
}

std::string svg(const DescricaoFigura& descricao)
{
    return renderizarFigura(descricao, FormatoFigura::Svg, dpi).toStdString();
}

bool contem(const std::string& texto, const std::string& trecho)
{
    return texto.find(trecho) != std::string::npos;
}

// Resumes the search one character after the last match, so overlapping matches count too: "aa" is
// found 2 times in "aaa".
int vezes(const std::string& texto, const std::string& trecho)
{
    int n = 0;
    for (auto i = texto.find(trecho); i != std::string::npos; i = texto.find(trecho, i + 1))
        ++n;
    return n;
}

// A page with the title its figure must carry. The name becomes the suffix of the test's name, so
// it has to be unique in the table and made of ASCII letters, digits or underscores.
struct Tipo {
    const char* nome;
    PaginaFigura pagina;
    const char* titulo;
};

// The bars are titled with day 0 because daExecucao sets no sample.
const Tipo tipos[] = {
    { "Casos", PaginaFigura::Casos, "Número total de casos ao longo do tempo" },
    { "Infectados", PaginaFigura::Infectados, "Pessoas infectadas ao longo do tempo" },
    { "Suscetiveis", PaginaFigura::Suscetiveis, "Pessoas suscetíveis ao longo do tempo" },
    { "Circulacao", PaginaFigura::Circulacao,
        "Variação do percentual de circulação ao longo do tempo" },
    { "Barras", PaginaFigura::Barras, "Estado da população no dia 0" },
};

class FiguraDescrita : public testing::TestWithParam<Tipo> { };

TEST_P(FiguraDescrita, UmaFiguraParaCadaPagina)
{
    const DescricaoFigura descricao = daExecucao(GetParam().pagina);
    const QByteArray png = renderizarFigura(descricao, FormatoFigura::Png, dpi);
    const QImage imagem = QImage::fromData(png, "PNG");
    ASSERT_EQ(imagem.size(), Canvas::tamanhoEmPixels(dpi));
    int tinta = 0;
    // Looks at every second pixel of every second row, a quarter of the picture, so 1000 marked
    // samples stand for about 4000 pixels that are not white. An empty white sheet gives 0.
    for (int y = 0; y < imagem.height(); y += 2)
        for (int x = 0; x < imagem.width(); x += 2)
            tinta += imagem.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(tinta, 1000);
    EXPECT_TRUE(contem(svg(descricao), GetParam().titulo));
    // Nothing but the description decides the picture.
    EXPECT_EQ(renderizarFigura(descricao, FormatoFigura::Png, dpi), png);
}

TEST_P(FiguraDescrita, FaixasComSuaLegenda)
{
    DescricaoFigura descricao = daExecucao(GetParam().pagina);
    const std::string sem = svg(descricao);
    descricao.faixas = apoio::conjuntoPequeno();
    const std::string com = svg(descricao);
    for (const char* rotulo : { "Faixa de 90 %", "Faixa de 50 %", "Mediana" }) {
        EXPECT_FALSE(contem(sem, rotulo)) << rotulo;
        EXPECT_TRUE(contem(com, rotulo)) << rotulo;
    }
    // Beside the bands the line figures name the current run; the bars are never named.
    EXPECT_EQ(contem(com, "Simulação atual"), GetParam().pagina != PaginaFigura::Barras);
}

// On the cases page the points must change the picture and be named in the legend. On the others
// the SVG has to stay identical byte for byte, so a description may carry observed points whatever
// its page.
TEST_P(FiguraDescrita, ObservadosSoNaPaginaDeCasos)
{
    DescricaoFigura descricao = daExecucao(GetParam().pagina);
    const std::string sem = svg(descricao);
    descricao.observados = observados;
    const std::string com = svg(descricao);
    if (GetParam().pagina == PaginaFigura::Casos) {
        EXPECT_NE(com, sem);
        EXPECT_TRUE(contem(com, "Casos observados"));
    } else {
        EXPECT_EQ(com, sem);
    }
}

// Draws through desenharFigura into an image prepared here and compares it with the decoded PNG of
// renderizarFigura. Pinned runs, bands, observed points and a sample are all filled in, so the two
// paths must agree on them too.
TEST_P(FiguraDescrita, DesenhadaNumPintorComoNoArquivo)
{
    DescricaoFigura descricao = daExecucao(GetParam().pagina);
    descricao.fixadas.push_back(fixada());
    descricao.faixas = apoio::conjuntoPequeno();
    descricao.observados = observados;
    descricao.amostra = 150;
    // A picture of the saved figures' size and resolution, as the file is drawn on.
    QImage imagem(Canvas::tamanhoEmPixels(dpi), QImage::Format_RGB32);
    // Dots per inch to dots per metre: 100 / 0.0254 = 3937.008, rounded to 3937. Text sized in
    // points follows the image's resolution, so another value would give letters of another size.
    const int pontosPorMetro = static_cast<int>(std::lround(dpi / 0.0254));
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);
    // A new QImage starts with uninitialised pixels, so the white ground has to be laid before the
    // figure.
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    desenharFigura(descricao, pintor, QRectF(QPointF(0, 0), QSizeF(imagem.size())));
    pintor.end();
    // QImage compares formats as well as pixels, so the decoded file is first brought to the
    // format of the painted image.
    const QImage arquivo
        = QImage::fromData(renderizarFigura(descricao, FormatoFigura::Png, dpi), "PNG")
              .convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(imagem == arquivo);
}

INSTANTIATE_TEST_SUITE_P(Paginas, FiguraDescrita, testing::ValuesIn(tipos),
    [](const testing::TestParamInfo<Tipo>& info) { return info.param.nome; });

// A sample of a run and how the bars must look there. With 4 samples a day, sample 120 is day 30
// and sample 200 is day 50.
struct Fase {
    const char* nome;
    int inicioControle;
    int amostra;
    const char* titulo;
    const char* cor; // of the three bars
};

// With control starting on day 28, day 0 comes before it, day 30 falls in its introduction and day
// 50 after that. In the last row control starts on day 0 and the first sample already counts as
// introduction: the starting day itself belongs to that phase.
const Fase fases[] = {
    { "antesDoControle", 28, 0, "Estado da população no dia 0", "#ff0000" },
    { "emImplantacao", 28, 120, "Estado da população no dia 30 - Controle em implantação",
        "#0000ff" },
    { "estabelecido", 28, 200, "Estado da população no dia 50 - Controle estabelecido", "#008000" },
    { "controleDesdeODiaZero", 0, 0, "Estado da população no dia 0 - Controle em implantação",
        "#0000ff" },
};

class BarrasNaAmostra : public testing::TestWithParam<Fase> { };

TEST_P(BarrasNaAmostra, TituloECorDaFaseDaAmostra)
{
    const Fase& f = GetParam();
    Simulacao simulacao;
    simulacao.setInicioControle(f.inicioControle);
    simulacao.execute(80);
    DescricaoFigura descricao = daExecucao(PaginaFigura::Barras, simulacao);
    descricao.amostra = f.amostra;
    const std::string figura = svg(descricao);
    EXPECT_TRUE(contem(figura, f.titulo));
    // The three bars share the colour of the phase, so that fill must occur 3 times and the other
    // two colours 0 times. Counting the whole fill attribute leaves out lines drawn in the same
    // colour. The std::string makes the comparison one of text, not of pointers.
    for (const char* cor : { "#ff0000", "#0000ff", "#008000" })
        EXPECT_EQ(
            vezes(figura, std::string("fill=\"") + cor + "\""), cor == std::string(f.cor) ? 3 : 0)
            << cor;
}

INSTANTIATE_TEST_SUITE_P(Fases, BarrasNaAmostra, testing::ValuesIn(fases),
    [](const testing::TestParamInfo<Fase>& info) { return info.param.nome; });

// A description and, drawn on a page through the page's own calls, the same figure.
struct Caso {
    const char* nome;
    PaginaFigura pagina;
    bool atual;
    bool fixadas;
    bool faixas;
    bool observados;
    int amostra;
};

const Caso casos[] = {
    { "casosComTudo", PaginaFigura::Casos, true, true, true, true, 0 },
    { "infectadosComFixada", PaginaFigura::Infectados, true, true, false, false, 0 },
    { "suscetiveisSoFixadas", PaginaFigura::Suscetiveis, false, true, false, false, 0 },
    { "circulacaoComFaixas", PaginaFigura::Circulacao, true, false, true, true, 0 },
    { "barrasComBigodesNaAmostra", PaginaFigura::Barras, true, true, true, false, 150 },
    { "barrasNaPrimeiraAmostra", PaginaFigura::Barras, true, false, false, false, 0 },
    { "leitosComFixadaEFaixas", PaginaFigura::Leitos, true, true, true, false, 0 },
    { "leitosSoFixadas", PaginaFigura::Leitos, false, true, false, false, 0 },
};

DescricaoFigura descrever(const Caso& c)
{
    DescricaoFigura descricao = daExecucao(c.pagina);
    if (!c.atual)
        descricao.atual.reset();
    if (c.fixadas)
        descricao.fixadas.push_back(fixada());
    if (c.faixas)
        descricao.faixas = apoio::conjuntoPequeno();
    if (c.observados)
        descricao.observados = observados;
    descricao.amostra = c.amostra;
    // Beds go on the current run and on each pinned run, since a pinned curve carries its own;
    // rows for other pages leave them unset.
    if (c.pagina == PaginaFigura::Leitos) {
        ParametrosLeitos leitos;
        leitos.leitos = 40;
        leitos.leitosUti = 15;
        descricao.leitos = leitos;
        for (CurvaDescrita& curva : descricao.fixadas)
            curva.leitos = leitos;
    }
    return descricao;
}

// There is no default label, so a compiler that checks enum switches can point out a page added
// later. Barras leaves the switch and gets its page from the last return.
std::unique_ptr<PaginaResultados> paginaDe(PaginaFigura pagina)
{
    switch (pagina) {
    case PaginaFigura::Casos:
        return std::make_unique<PageGraphCasos>();
    case PaginaFigura::Infectados:
        return std::make_unique<PageGraphInfectados>();
    case PaginaFigura::Suscetiveis:
        return std::make_unique<PageGraphSuscetiveis>();
    case PaginaFigura::Circulacao:
        return std::make_unique<PageGraphCirculacao>();
    case PaginaFigura::Leitos:
        return std::make_unique<PageGraphLeitos>();
    case PaginaFigura::Barras:
        break;
    }
    return std::make_unique<PageGraphBars>();
}

// The description shown as the window shows a run and what goes with it.
void mostrarNaPagina(PaginaResultados& pagina, const DescricaoFigura& descricao)
{
    pagina.setLeitos(descricao.leitos);
    // A description without a run is shown as an empty result whose current curve is then hidden.
    // Each qobject_cast below is null for a page of another class, which skips the step there.
    pagina.mostrarExecucao(descricao.atual.value_or(Resultados {}), descricao.parametros);
    if (auto* grafico = qobject_cast<PageGraph*>(&pagina); grafico && !descricao.atual)
        grafico->setCurvaAtualVisivel(false);
    if (auto* leitos = qobject_cast<PageGraphLeitos*>(&pagina); leitos && !descricao.atual)
        leitos->setCurvaAtualVisivel(false);
    std::vector<CurvaFixada> curvas;
    for (const CurvaDescrita& curva : descricao.fixadas)
        curvas.push_back(curvaFixada(curva));
    pagina.setCurvasFixadas(curvas);
    pagina.setFaixas(descricao.faixas);
    pagina.setObservados(descricao.observados);
    // Tests that a sample is set, not that it differs from zero: sample 0 is passed on as well.
    if (auto* barras = qobject_cast<PageGraphBars*>(&pagina); barras && descricao.amostra)
        barras->mostrarAmostra(*descricao.amostra);
}

class PaginaComoDescricao : public testing::TestWithParam<Caso> { };

// Takes two paths to one figure: the description straight to renderizarFigura, and the same
// description put on a page whose canvas renders it. Equal bytes in both formats mean that drawing
// without a page gives what the page itself would save.
TEST_P(PaginaComoDescricao, MesmosBytesQueOCanvasDaPagina)
{
    const DescricaoFigura descricao = descrever(GetParam());
    const std::unique_ptr<PaginaResultados> pagina = paginaDe(descricao.pagina);
    mostrarNaPagina(*pagina, descricao);
    for (const FormatoFigura formato : { FormatoFigura::Png, FormatoFigura::Svg }) {
        SCOPED_TRACE(formato == FormatoFigura::Png ? "png" : "svg");
        EXPECT_TRUE(pagina->canvas()->renderizar(formato, dpi)
            == renderizarFigura(descricao, formato, dpi));
    }
    // The file the page's export saves.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("figura.png"));
    pagina->canvas()->salvar(arquivo, FormatoFigura::Png, dpi);
    QFile salvo(arquivo);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(salvo.readAll() == renderizarFigura(descricao, FormatoFigura::Png, dpi));
}

INSTANTIATE_TEST_SUITE_P(Descricoes, PaginaComoDescricao, testing::ValuesIn(casos),
    [](const testing::TestParamInfo<Caso>& info) { return info.param.nome; });

} // namespace
