/*
 * Saves figures through a page's canvas into temporary folders and reads the bytes back, so the
 * checks see what reached the disk. Each test runs a simulation, hands it to a result page with
 * apoio::mostrarUltima and then calls salvar; that order matters, since the canvas draws what the
 * page holds. Good saves are judged by signature, size, colours and text, failed ones by the
 * exception and by what is left in the folder. The parameterised tests run one body for several
 * formats.
 */
#include "apoiopaginas.h"
#include "canvas.h"
#include "eixos.h"
#include "errofigura.h"
#include "pagegraphbars.h"
#include "pagegraphcasos.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Gives an empty array when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray ler(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

struct Formato {
    const char* nome;
    FormatoFigura formato;
    // Built from a C string, so a signature would end at its first zero byte; none of those listed
    // below has one.
    QByteArray inicio; // the file's magic bytes
    int dpi;
};

class FiguraSalva : public testing::TestWithParam<Formato> {
protected:
    QTemporaryDir pasta;
};

TEST_P(FiguraSalva, ArquivoValidoDoFormatoPedidoQualquerQueSejaOSufixo)
{
    const Formato& f = GetParam();
    ASSERT_TRUE(pasta.isValid());
    Simulacao simulacao;
    simulacao.execute(80);
    PageGraphCasos pagina;
    apoio::mostrarUltima(pagina, simulacao);
    // Kept to show further down that saving leaves the page's own view as it was.
    const auto vista = pagina.eixos()->xLim();
    // The suffix names another format on purpose.
    const QString arquivo = pasta.filePath(QStringLiteral("figura.txt"));
    pagina.canvas()->salvar(arquivo, f.formato, f.dpi);

    const QByteArray dados = ler(arquivo);
    ASSERT_FALSE(dados.isEmpty());
    EXPECT_TRUE(dados.startsWith(f.inicio)) << dados.left(16).toHex().constData();
    EXPECT_EQ(pagina.eixos()->xLim(), vista);

    // The figure is 8 x 6 inches: 2400 x 1800 pixels at 300 dpi, 576 x 432 at 72. Only the raster
    // formats use this.
    const QSize pixels(std::lround(8.0 * f.dpi), std::lround(6.0 * f.dpi));
    switch (f.formato) {
    case FormatoFigura::Png:
    case FormatoFigura::Jpg: {
        QImageReader leitor(arquivo);
        // Without this the reader would take the suffix into account, and here it is deliberately
        // wrong.
        leitor.setDecideFormatFromContent(true);
        EXPECT_EQ(leitor.format(), f.formato == FormatoFigura::Png ? "png" : "jpeg");
        const QImage imagem = leitor.read();
        ASSERT_FALSE(imagem.isNull());
        EXPECT_EQ(imagem.size(), pixels);
        // The image holds whole dots per metre, so the way back to inches is inexact: 72 dpi is
        // 2834.6, stored as 2835, which gives 72.009. The tolerance absorbs that.
        EXPECT_NEAR(imagem.dotsPerMeterX() * 0.0254, f.dpi, 0.5);
        // The curve is drawn in red somewhere on a white page.
        EXPECT_EQ(QColor(imagem.pixel(2, 2)).lightness(), 255);
        int vermelhos = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x) {
                // The limits are loose because JPEG compression and smoothed edges shift a pure
                // red; each match adds 1.
                const QColor c(imagem.pixel(x, y));
                vermelhos += c.red() > 200 && c.green() < 100 && c.blue() < 100;
            }
        // Grows with the resolution: more than 1200 red pixels at 300 dpi, more than 288 at 72.
        EXPECT_GT(vermelhos, imagem.width() / 2);
        break;
    }
    case FormatoFigura::Pdf: {
        EXPECT_TRUE(dados.contains("%%EOF"));
        // 8 x 6 inches are 576 x 432 points.
        const int caixa = dados.indexOf("/MediaBox [");
        ASSERT_GE(caixa, 0);
        // PDF numbers use "." whatever the locale; QByteArray::toDouble reads them that way too.
        const int inicio = caixa + static_cast<int>(qstrlen("/MediaBox ["));
        // simplified() trims the ends and joins runs of spaces, so the split yields no empty
        // pieces and a well-formed box gives exactly four numbers.
        const QList<QByteArray> numeros
            = dados.mid(inicio, dados.indexOf(']', inicio) - inicio).simplified().split(' ');
        ASSERT_EQ(numeros.size(), 4) << dados.mid(caixa, 60).toStdString();
        std::vector<double> caixaMidia;
        for (const QByteArray& n : numeros) {
            bool ok = false;
            caixaMidia.push_back(n.toDouble(&ok));
            EXPECT_TRUE(ok) << n.toStdString();
        }
        // An exact comparison: the box must start at 0, 0, and a width of 575.9 would fail.
        EXPECT_EQ(caixaMidia, std::vector<double>({ 0.0, 0.0, 576.0, 432.0 }));
        break;
    }
    case FormatoFigura::Svg: {
        QSvgRenderer leitor(dados);
        EXPECT_TRUE(leitor.isValid());
        // Found only if the title is written as characters, in one piece; a title drawn as
        // outlines would not match.
        EXPECT_TRUE(
            dados.contains(QStringLiteral("Número total de casos ao longo do tempo").toUtf8()));
        break;
    }
    }
}

// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores; hence Png_72dpi for the second PNG.
INSTANTIATE_TEST_SUITE_P(Formatos, FiguraSalva,
    testing::Values(Formato { "Pdf", FormatoFigura::Pdf, "%PDF-", 300 },
        Formato { "Png", FormatoFigura::Png, "\x89PNG\r\n\x1a\n", 300 },
        Formato { "Jpg", FormatoFigura::Jpg, "\xff\xd8\xff", 300 },
        Formato { "Svg", FormatoFigura::Svg, "<?xml", 300 },
        Formato { "Png_72dpi", FormatoFigura::Png, "\x89PNG\r\n\x1a\n", 72 }),
    [](const testing::TestParamInfo<Formato>& info) { return info.param.nome; });

// A plain TEST that only shares the fixture's name: it does not derive from it, so it makes its
// own folder.
TEST(FiguraSalva, BarrasDaAmostraMostradaComTituloECor)
{
    QTemporaryDir pasta;
    Simulacao simulacao;
    simulacao.execute(80);
    PageGraphBars pagina;
    apoio::mostrarUltima(pagina, simulacao);
    // Position 120 goes with day 30 in the title looked for below; if one changes, the other must
    // follow.
    pagina.scrollBar()->setValue(120);
    const QString svg = pasta.filePath(QStringLiteral("barras.svg"));
    pagina.canvas()->salvar(svg, FormatoFigura::Svg);
    EXPECT_TRUE(ler(svg).contains(
        QStringLiteral("Estado da população no dia 30 - Controle em implantação").toUtf8()));

    const QString png = pasta.filePath(QStringLiteral("barras.png"));
    pagina.canvas()->salvar(png, FormatoFigura::Png);
    const QImage imagem(png);
    ASSERT_FALSE(imagem.isNull());
    // Looks at every fourth pixel both ways, one in 16, so 1000 hits stand for about 16000 blue
    // pixels. The exact match works because PNG is lossless.
    int azuis = 0;
    for (int y = 0; y < imagem.height(); y += 4)
        for (int x = 0; x < imagem.width(); x += 4)
            azuis += imagem.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_GT(azuis, 1000);
}

TEST(FiguraSalva, VistaAtualComZoom)
{
    QTemporaryDir pasta;
    Simulacao simulacao;
    simulacao.execute(80);
    PageGraphCasos pagina;
    apoio::mostrarUltima(pagina, simulacao);
    pagina.eixos()->setXLim(10.0, 20.0);
    const QString svg = pasta.filePath(QStringLiteral("zoom.svg"));
    pagina.canvas()->salvar(svg, FormatoFigura::Svg);
    // The angle brackets in the searches below tie each number to a whole text element, so the 12
    // in 120 or in a coordinate does not count.
    const QByteArray dados = ler(svg);
    // Ticks of the zoomed view; the full view has none between 0 and 20.
    for (const char* marca : { ">12<", ">14<", ">16<", ">18<" })
        EXPECT_TRUE(dados.contains(marca)) << marca;
    EXPECT_FALSE(dados.contains(">60<"));
}

struct Falha {
    const char* nome;
    FormatoFigura formato;
};

class FiguraNaoSalva : public testing::TestWithParam<Falha> { };

// Four saves through one page: a missing folder, a folder as the target, a resolution of zero and
// a good one. Coming last, the good one also shows that the failures left the canvas usable.
TEST_P(FiguraNaoSalva, ErroComONomeDoArquivoENadaEscrito)
{
    QTemporaryDir pasta;
    Simulacao simulacao;
    simulacao.execute(20);
    PageGraphCasos pagina;
    apoio::mostrarUltima(pagina, simulacao);

    const QString semPasta = pasta.filePath(QStringLiteral("nao/existe/figura.png"));
    try {
        pagina.canvas()->salvar(semPasta, GetParam().formato);
        // Reached only if salvar returns normally. An exception of another type is not caught here
        // and fails the test.
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const ErroFigura& erro) {
        EXPECT_EQ(erro.arquivo(), semPasta);
        EXPECT_TRUE(QString::fromStdString(erro.what()).contains(semPasta)) << erro.what();
        EXPECT_TRUE(
            QString::fromStdString(erro.what()).startsWith(QStringLiteral("Não foi possível")));
        EXPECT_TRUE(
            QString::fromStdString(erro.what()).contains(QStringLiteral("a pasta não existe")))
            << erro.what();
    }
    EXPECT_FALSE(QFile::exists(semPasta));

    // A name that is a folder: the reason, in Portuguese, says so.
    try {
        pagina.canvas()->salvar(pasta.path(), GetParam().formato);
        ADD_FAILURE() << "no error for a folder";
    } catch (const ErroFigura& erro) {
        EXPECT_TRUE(erro.motivo().contains(QStringLiteral("pasta"))) << erro.what();
        EXPECT_TRUE(QString::fromStdString(erro.what())
                        .startsWith(QStringLiteral("Não foi possível salvar a figura em \"%1\": ")
                                        .arg(pasta.path())))
            << erro.what();
    }

    // An existing file stays as it was when the picture cannot be made.
    const QString existente = pasta.filePath(QStringLiteral("existente.png"));
    {
        // The inner block closes the file, which flushes its buffer, before salvar touches the
        // same path.
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteudo anterior");
    }
    // A resolution of 0 leaves no pixels to draw, so the failure comes from the picture and not
    // from the path, which is writable.
    EXPECT_THROW(pagina.canvas()->salvar(existente, GetParam().formato, 0), ErroFigura);
    EXPECT_EQ(ler(existente), QByteArray("conteudo anterior"));
    // Listing the whole folder also catches a temporary file left beside the target.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList { "existente.png" });

    // A good save replaces it whole.
    pagina.canvas()->salvar(existente, GetParam().formato, 50);
    EXPECT_FALSE(ler(existente).contains("conteudo anterior"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList { "existente.png" });
}

INSTANTIATE_TEST_SUITE_P(Formatos, FiguraNaoSalva,
    testing::Values(Falha { "Pdf", FormatoFigura::Pdf }, Falha { "Png", FormatoFigura::Png },
        Falha { "Jpg", FormatoFigura::Jpg }, Falha { "Svg", FormatoFigura::Svg }),
    [](const testing::TestParamInfo<Falha>& info) { return info.param.nome; });
} // namespace
