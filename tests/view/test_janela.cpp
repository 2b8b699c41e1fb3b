// The result pages inside the real main window, offscreen: saved figures that do not depend on
// the window, axes laid out again after a rerun, the coordinates readout, and the menu's
// exports of names typed without a suffix.
#include "apoiojanela.h"
#include "barranavegacao.h"
#include "canvas.h"
#include "figura.h"
#include "navbar.h"
#include "paginaresultados.h"
#include "resourcepath.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <qwt_plot.h>
#include <qwt_scale_widget.h>

namespace {

// Far enough apart that a figure or an axis depending on the window's size would show it.
const QSize tamanhosDaJanela[] = { { 900, 600 }, { 1600, 1000 } };

struct Aba {
    const char* titulo;
    const char* pagina; // as the runner names it
};

// The five tabs with a plot; the window has six in all. The titles are UTF-8 and must match the
// tab texts, as the tabs are looked up by them.
const Aba abasDeGrafico[] = { { "Casos", "casos" }, { "Infectados", "infectados" },
    { "Suscetíveis", "suscetiveis" }, { "Circulação", "circulacao" }, { "Barras", "barras" } };

// Null for a widget that is not a PaginaResultados.
const Canvas* canvasDe(QWidget* pagina)
{
    const auto* resultados = qobject_cast<const PaginaResultados*>(pagina);
    return resultados ? resultados->canvas() : nullptr;
}

// The navigation bar of a figure page, the one bar under its canvas.
NavBar* navbarDe(QWidget* pagina)
{
    return canvasDe(pagina) ? pagina->findChild<NavBar*>() : nullptr;
}

// A main window of the given size (none: its initial size), shown, after the default run.
struct Janela {
    explicit Janela(std::optional<QSize> tamanho = std::nullopt)
    {
        // Installed before the first click, so that warnings raised by a run can be found in
        // dialogos.avisos.
        dialogos.instalar(janela);
        if (tamanho)
            janela.resize(*tamanho);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor. The set-up therefore goes on after a failure here.
        EXPECT_TRUE(mostrarJanela(janela));
        botao(janela, "btAtualizacao")->click();
        EXPECT_EQ(abas(janela)->count(), 6);
    }
    QWidget* mostrarAba(const char* titulo)
    {
        abas(janela)->setCurrentIndex(indiceDaAba(janela, QString::fromUtf8(titulo)));
        // Lets the pending layout and paint events of the new tab run, so callers measure a
        // settled page.
        QApplication::processEvents();
        return abas(janela)->currentWidget();
    }
    WndPrincipal janela;
    DialogosDeTeste dialogos;
};

class FiguraDaJanela : public testing::TestWithParam<Aba> { };

// Compares three pictures of one page: two from windows of different sizes and one rendered with
// no window. The first is the reference for the others.
TEST_P(FiguraDaJanela, MesmosPixelsEmQualquerTamanhoEPeloExecutorSemJanela)
{
    const Aba& aba = GetParam();
    std::vector<QByteArray> figuras;
    for (const QSize& tamanho : tamanhosDaJanela) {
        // Lives for one round only, so the first window is gone before the second opens.
        Janela j(tamanho);
        const Canvas* canvas = canvasDe(j.mostrarAba(aba.titulo));
        ASSERT_TRUE(canvas);
        figuras.push_back(canvas->renderizar(FormatoFigura::Png, 300));
    }
    Simulacao simulacao;
    // Has to match the run the window makes by default, or the curves would differ for a reason
    // unrelated to rendering.
    simulacao.execute(80);
    figuras.push_back(
        renderizarFigura(simulacao, lerPedidoFigura(std::string(aba.pagina) + ":png:x.png")));

    const QImage primeira = QImage::fromData(figuras[0]);
    // 8 x 6 inches at 300 dpi.
    ASSERT_EQ(primeira.size(), QSize(2400, 1800));
    // The title lies above the frame of the plot area, the first row with one dark run over a
    // third of the width.
    int frame = 0;
    // Counts neighbouring dark pixels and starts again at each light one, so the short strokes of
    // the title never add up. With 2400 columns, the 801st dark pixel in a row sets the frame.
    // Zero means not found yet, and any other value ends both loops.
    for (int y = 0; y < primeira.height() && frame == 0; ++y) {
        int corrida = 0;
        for (int x = 0; x < primeira.width() && frame == 0; ++x) {
            corrida = qGray(primeira.pixel(x, y)) < 100 ? corrida + 1 : 0;
            if (corrida > primeira.width() / 3)
                frame = y;
        }
    }
    ASSERT_GT(frame, 0);
    // Starts at 1 because figure 0 is the reference.
    for (std::size_t i = 1; i < figuras.size(); ++i) {
        const QImage imagem = QImage::fromData(figuras[i]);
        ASSERT_EQ(imagem.size(), primeira.size());
        int maiorDiferencaNoTitulo = 0;
        int diferentes = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x) {
                const QRgb p = imagem.pixel(x, y);
                const QRgb q = primeira.pixel(x, y);
                // From the frame's row down, every differing pixel is counted and none is allowed;
                // above it only the largest difference in a single channel is kept.
                if (y >= frame) {
                    diferentes += p != q;
                    continue;
                }
                maiorDiferencaNoTitulo
                    = std::max({ maiorDiferencaNoTitulo, std::abs(qRed(p) - qRed(q)),
                        std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)) });
            }
        EXPECT_EQ(diferentes, 0) << "figure " << i;
        // The title's large glyphs are outlines whose edges Qt may shade a little differently
        // after the window drew on screen; the glyphs themselves stay where they are.
        EXPECT_LE(maiorDiferencaNoTitulo, 40) << "figure " << i;
    }
    // And the title is there: its row of text is inked across a good part of the width.
    int tinta = 0;
    // The comparison alone would pass if all the pictures lacked their title, so the dark pixels
    // above the frame are counted in the reference.
    for (int y = 0; y < frame; ++y)
        for (int x = 0; x < primeira.width(); ++x)
            tinta += qGray(primeira.pixel(x, y)) < 100;
    EXPECT_GT(tinta, 3000) << "no title above the plot area";
}

INSTANTIATE_TEST_SUITE_P(Abas, FiguraDaJanela, testing::ValuesIn(abasDeGrafico),
    [](const testing::TestParamInfo<Aba>& info) { return std::string(info.param.pagina); });

// Whether the y axis of a page has the room its labels and title need.
void verificarEixoY(QWidget* pagina, const char* quando)
{
    // The page must be one with a canvas; canvasDe gives null for others.
    QwtPlot* figura = canvasDe(pagina)->figura();
    const QwtScaleWidget* escala = figura->axisWidget(QwtPlot::yLeft);
    // A scale narrower than its hint would cut its labels or title.
    EXPECT_GE(escala->width(), escala->minimumSizeHint().width())
        << pagina->metaObject()->className() << " " << quando;
    // QRect::right() is the last column inside: a scale at 0 with width 60 ends at 59, and a plot
    // area starting at 60 passes.
    EXPECT_TRUE(figura->canvas()->geometry().left() >= escala->geometry().right())
        << pagina->metaObject()->className() << " " << quando;
}

class ReexecucaoNaJanela : public testing::TestWithParam<QSize> { };

// The rerun happens with Casos in front, so the other pages get their new data while hidden. Each
// is measured before and after its tab is shown.
TEST_P(ReexecucaoNaJanela, TodasAsPaginasComEixosParaOsNovosDados)
{
    Janela j(GetParam());
    j.mostrarAba("Casos");
    // A population of eight digits, to give the axes long numbers to make room for.
    campo(j.janela, "edHabitantes")->setText(QStringLiteral("12300000"));
    botao(j.janela, "btAtualizacao")->click();
    // A warning would mean the value was not simply accepted, and the axes would then prove
    // nothing about the new data.
    ASSERT_TRUE(j.dialogos.avisos.isEmpty());
    QApplication::processEvents();
    for (const Aba& aba : abasDeGrafico) {
        // Fetches the page without making it current, so the first check sees the layout it got
        // while hidden. Casos is the exception, being in front already.
        QWidget* pagina
            = abas(j.janela)->widget(indiceDaAba(j.janela, QString::fromUtf8(aba.titulo)));
        verificarEixoY(pagina, "before its tab is shown");
        EXPECT_EQ(j.mostrarAba(aba.titulo), pagina);
        verificarEixoY(pagina, "shown");
    }
}

INSTANTIATE_TEST_SUITE_P(Tamanhos, ReexecucaoNaJanela, testing::ValuesIn(tamanhosDaJanela),
    [](const testing::TestParamInfo<QSize>& info) {
        return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
    });

// An empty optional keeps the window's initial size.
class LeituraNaJanela : public testing::TestWithParam<std::optional<QSize>> { };

TEST_P(LeituraNaJanela, CoordenadasVisiveisComAAjudaAberta)
{
    // Under the program's own style sheet, whose padded tool buttons leave the bar less room.
    const auto estilo = read_style_sheet(QStringLiteral(VASTREL_STYLE_SHEET));
    ASSERT_TRUE(estilo);
    qApp->setStyleSheet(*estilo);
    // The style sheet belongs to the whole application and would reach later tests. The destructor
    // clears it even when an ASSERT returns early, and since this object is declared before the
    // window, it does so after the window is gone.
    struct SemEstilo {
        ~SemEstilo() { qApp->setStyleSheet(QString()); }
    } semEstilo;
    // Created once the style is set, so its first layout already uses the padded buttons.
    Janela j(GetParam());
    // The open help dock takes width from the plots, which makes the room for the readout tighter.
    acaoDe(j.janela, "actionAjuda")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(filho<QDockWidget>(j.janela, "dkAjuda")->isVisible());
    for (const Aba& aba : abasDeGrafico) {
        QWidget* pagina = j.mostrarAba(aba.titulo);
        NavBar* barra = navbarDe(pagina);
        QWidget* area = canvasDe(pagina)->figura()->canvas();
        // A move with no button pressed, at the middle of the plot area. sendEvent delivers it at
        // once and does not take ownership, so it can live on the stack.
        QMouseEvent movimento(QEvent::MouseMove, QPointF(area->rect().center()), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(area, &movimento);
        QApplication::processEvents();

        QLabel* leitura = barra->leitura();
        ASSERT_TRUE(leitura) << aba.titulo;
        EXPECT_EQ(leitura->objectName(), QStringLiteral("coordenadas"));
        EXPECT_TRUE(barra->coordenadas().startsWith(QStringLiteral("x="))) << aba.titulo;
        EXPECT_TRUE(leitura->isVisible()) << aba.titulo;
        // Any narrower and the text would be cut.
        EXPECT_GE(leitura->width(), leitura->minimumSizeHint().width()) << aba.titulo;
        // Whole inside the page, beside the bar.
        EXPECT_TRUE(pagina->isAncestorOf(leitura)) << aba.titulo;
        EXPECT_TRUE(
            pagina->rect().contains(QRect(leitura->mapTo(pagina, QPoint(0, 0)), leitura->size())))
            << aba.titulo;
        // Both positions are in the page's coordinates. If the bar ends at x = 500, the label must
        // start at 500 or beyond, so the two cannot overlap.
        EXPECT_GE(leitura->mapTo(pagina, QPoint(0, 0)).x(),
            barra->mapTo(pagina, QPoint(barra->width(), 0)).x())
            << aba.titulo;
        EXPECT_TRUE(barra->coordenadasVisiveis().startsWith(QStringLiteral("x=")))
            << aba.titulo << ": " << barra->coordenadasVisiveis().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Tamanhos, LeituraNaJanela,
    testing::Values(std::nullopt, std::optional<QSize>(QSize(800, 600)),
        std::optional<QSize>(QSize(1600, 1000))),
    [](const testing::TestParamInfo<std::optional<QSize>>& info) {
        // Gives names such as 800x600, and Inicial when no size is set.
        return info.param
            ? std::to_string(info.param->width()) + "x" + std::to_string(info.param->height())
            : std::string("Inicial");
    });

struct Exportacao {
    // The action's object name, by which the test finds it in the window.
    const char* acao;
    // Without the dot; it also serves as the test's name.
    const char* sufixo;
    QByteArray inicio;
};

class ExportacaoSemSufixo : public testing::TestWithParam<Exportacao> { };

TEST_P(ExportacaoSemSufixo, RecebeOSufixoDaAcao)
{
    const Exportacao& e = GetParam();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    Janela j;
    j.mostrarAba("Casos");
    // The name the save dialog will answer with, set before the action asks for it.
    j.dialogos.nomeArquivo = pasta.filePath(QStringLiteral("semsufixo"));
    // The checks follow with no events processed in between, so the file must be complete when
    // trigger() returns.
    j.janela.findChild<QAction*>(QString::fromLatin1(e.acao))->trigger();

    EXPECT_TRUE(j.dialogos.avisos.isEmpty());
    const QString salvo = QStringLiteral("semsufixo.") + QLatin1String(e.sufixo);
    // Exactly one file: neither the bare name nor a second copy may remain beside it.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList { salvo });
    QFile arquivo(pasta.filePath(salvo));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray dados = arquivo.readAll();
    EXPECT_FALSE(dados.isEmpty());
    EXPECT_TRUE(dados.startsWith(e.inicio)) << dados.left(8).toHex().constData();
}

// An xlsx file is a ZIP archive, whose first bytes are PK.
INSTANTIATE_TEST_SUITE_P(Acoes, ExportacaoSemSufixo,
    testing::Values(Exportacao { "actionExportar_como_PDF", "pdf", "%PDF-" },
        Exportacao { "actionExportar_como_PNG", "png", "\x89PNG\r\n\x1a\n" },
        Exportacao { "actionExportar_como_JPG", "jpg", "\xff\xd8\xff" },
        Exportacao { "actionExportar_como_SVG", "svg", "<?xml" },
        Exportacao { "actionExportar_como_CSV", "csv", "" },
        Exportacao { "actionExportar_como_Excel", "xlsx", "PK" },
        Exportacao { "actionExportar_como_JSON", "json", "{" }),
    [](const testing::TestParamInfo<Exportacao>& info) { return std::string(info.param.sufixo); });

} // namespace
