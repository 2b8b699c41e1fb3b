// The main window with every dock open (parameters, help, pinned runs and the bands' summary):
// it stays within the screen, the plots keep their share of its width, and every button of a
// plot's navigation bar stays in reach.
#include "apoiojanela.h"
#include "navbar.h"

#include <QDockWidget>
#include <QScreen>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct TamanhoJanela {
    QSize tamanho;
    double parteDosGraficos; // the least share of the window's width the plots keep
    bool semTransbordar; // every navigation button on the bar itself, none in its overflow menu
};

class GeometriaJanela : public testing::TestWithParam<TamanhoJanela> { };

// The window's size after its docks settled.
QSize assentada(WndPrincipal& janela)
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return janela.size();
}

TEST_P(GeometriaJanela, DocasAbertasCabemNaTelaEDeixamLugarAosGraficos)
{
    const TamanhoJanela& caso = GetParam();
    WndPrincipal janela;
    DialogosDeTeste dialogos;
    dialogos.instalar(janela);
    janela.resize(caso.tamanho);
    ASSERT_TRUE(mostrarJanela(janela));
    const QSize inicial = assentada(janela);
    botao(janela, "btAtualizacao")->click();
    for (int i = 0; i < 4; ++i)
        botao(janela, "btFixar")->click();
    PedidoIncerteza pedido;
    pedido.faixas = { { "r0", 2.0, 2.5 } };
    pedido.sorteios = 20;
    pedido.semente = 7;
    ASSERT_TRUE(janela.executarComIncerteza(pedido));
    acaoDe(janela, "actionAjuda")->trigger();
    const QSize final = assentada(janela);

    for (const char* nome : { "dkParametros", "dkAjuda", "dkCenarios", "dkIncerteza" })
        EXPECT_FALSE(filho<QDockWidget>(janela, nome)->isHidden()) << nome;
    // The help asked for is in front, the parameters too.
    EXPECT_TRUE(filho<QDockWidget>(janela, "dkAjuda")->isVisible());
    EXPECT_TRUE(filho<QDockWidget>(janela, "dkParametros")->isVisible());
    // Never taller than before; wider only as far as the docks' and plots' minimums need, and
    // within the screen whenever the screen can hold those minimums.
    EXPECT_LE(final.height(), std::max(inicial.height(), janela.minimumSizeHint().height()));
    EXPECT_LE(final.width(), std::max(inicial.width(), janela.minimumSizeHint().width()));
    // Within a screen of 1366 x 768, whatever the test's own screen.
    EXPECT_LE(final.width(), 1366);
    EXPECT_LE(final.height(), 768);
    const QRect livre = janela.screen()->availableGeometry();
    if (livre.width() >= janela.minimumSizeHint().width()
        && livre.height() >= janela.minimumSizeHint().height()) {
        EXPECT_TRUE(livre.contains(janela.frameGeometry()));
    }

    const QWidget* graficos = abas(janela);
    EXPECT_GE(graficos->width(), caso.parteDosGraficos * final.width())
        << graficos->width() << " de " << final.width();

    // Every plot page's bar: each action on a visible button inside the bar, or in the bar's
    // overflow menu, whose button is then shown.
    QTabWidget* paginas = abas(janela);
    int barras = 0;
    for (int i = 0; i < paginas->count(); ++i) {
        paginas->setCurrentIndex(i);
        assentada(janela);
        const auto* barra = paginas->currentWidget()->findChild<NavBar*>();
        if (!barra)
            continue;
        ++barras;
        const auto* extensao
            = barra->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        const bool transborda = extensao && extensao->isVisible();
        if (caso.semTransbordar) {
            EXPECT_FALSE(transborda);
        }
        for (QAction* acao : barra->actions()) {
            if (acao->isSeparator())
                continue;
            const QWidget* botaoDaAcao = barra->widgetForAction(acao);
            const bool visivel = botaoDaAcao && botaoDaAcao->isVisible()
                && barra->rect().contains(botaoDaAcao->geometry());
            EXPECT_TRUE(visivel || transborda) << acao->text().toStdString();
        }
    }
    EXPECT_GE(barras, 4);
}

INSTANTIATE_TEST_SUITE_P(Tamanhos, GeometriaJanela,
    testing::Values(TamanhoJanela { QSize(1078, 636), 0.40, false },
        TamanhoJanela { QSize(1366, 768), 0.50, true }));

} // namespace
