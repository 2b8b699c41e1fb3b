// What users expect of the panel and the pages: Enter runs, a first hint, the customize
// dialog's limits, and the bar page's readout.
#include "apoiojanela.h"
#include "apoiopaginas.h"
#include "barras.h"
#include "canvas.h"
#include "dialogopersonalizar.h"
#include "eixos.h"
#include "grupos.h"
#include "navbar.h"
#include "pagegraphbars.h"
#include "pagegraphcasos.h"
#include "pagegraphinfectados.h"
#include "parametrocenario.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>
#include <fmt/format.h>
#include <qwt_plot.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>

namespace {

// The label is searched for by object name under the tab widget at each call, so null means that
// no such label is there any more. Call it again after each run instead of keeping the pointer,
// which could outlive the label.
QLabel* avisoInicial(WndPrincipal& janela)
{
    return abas(janela)->findChild<QLabel*>(QStringLiteral("lbSemResultados"));
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every row
// starts from a new window with default field texts and no result pages.
class TestePequenos : public QObject {
    Q_OBJECT

    std::unique_ptr<WndPrincipal> janela;
    // Collects the notices that the window would otherwise show. It still exists when cleanup()
    // destroys the window, so whatever instalar() tied to it stays valid until then.
    DialogosDeTeste dialogos;

private slots:
    // The collector is emptied before it is installed; assigning it afterwards would overwrite
    // what instalar() set up. If the window does not show, the QVERIFY here fails and Qt Test
    // skips the test function.
    void init()
    {
        janela = std::make_unique<WndPrincipal>();
        dialogos = DialogosDeTeste {};
        dialogos.instalar(*janela);
        QVERIFY(mostrarJanela(*janela));
    }
    void cleanup() { janela.reset(); }

    // Return is the main key and Enter the keypad's. Qt gives them different key codes, so each
    // panel field gets a row for each: "edDt" yields "edDt Return" and "edDt Enter".
    void enterExecuta_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("tecla");
        for (const char* nome : camposDoPainel) {
            QTest::newRow(qPrintable(QString("%1 Return").arg(nome)))
                << nome << int(Qt::Key_Return);
            QTest::newRow(qPrintable(QString("%1 Enter").arg(nome))) << nome << int(Qt::Key_Enter);
        }
    }
    void enterExecuta()
    {
        QFETCH(QString, campo);
        QFETCH(int, tecla);
        QLineEdit* edicao = janela->findChild<QLineEdit*>(campo);
        QVERIFY(edicao);
        edicao->setFocus();
        QTest::keyClick(edicao, Qt::Key(tecla));
        QVERIFY(dialogos.avisos.isEmpty());
        QCOMPARE(abas(*janela)->count(), 6);
        // A second Enter runs again, over the same six pages.
        const auto grade = resultadosAtuais(*janela).periodo;
        QTest::keyClick(edicao, Qt::Key(tecla));
        QCOMPARE(abas(*janela)->count(), 6);
        // The pointers to the time grids are compared, not their values. The parameters did not
        // change, so equal values would be expected from a new run too, and only a different
        // object shows that it took place.
        QVERIFY(resultadosAtuais(*janela).periodo != grade);
    }

    // The fields' default texts that leave a mask's required digits empty still run.
    void enterComMascaraIncompleta_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::newRow("índice de reprodução") << "edIndRepBasal";
        QTest::newRow("início do controle") << "edT";
    }
    void enterComMascaraIncompleta()
    {
        QFETCH(QString, campo);
        QLineEdit* edicao = janela->findChild<QLineEdit*>(campo);
        // The case depends on the default text failing the field's mask. If a default became
        // acceptable, the row would only repeat enterExecuta().
        QVERIFY(!edicao->hasAcceptableInput());
        QSignalSpy retorno(edicao, &QLineEdit::returnPressed);
        QTest::keyClick(edicao, Qt::Key_Return);
        // QLineEdit emits returnPressed only when its mask and validator accept the text. No
        // signal together with six pages shows that the run was started by the key itself, so
        // connecting the run to returnPressed alone would break these two fields.
        QCOMPARE(retorno.count(), 0);
        QCOMPARE(abas(*janela)->count(), 6);
    }

    // The button's notice is the reference, and Enter in a field must produce the same title and
    // text, move the focus to the bad field and open no page.
    void enterComCampoInvalidoAvisaComoOBotao()
    {
        QLineEdit* habitantes = campo(*janela, "edHabitantes");
        habitantes->setText(QStringLiteral("0"));
        botao(*janela, "btAtualizacao")->click();
        QCOMPARE(dialogos.avisos.size(), 1);
        // Taking the notice out empties the list, so the size of 1 checked after Enter counts the
        // second notice alone.
        const ChamadaDialogo doBotao = dialogos.avisos.takeFirst();
        // The key goes to a different field from the invalid one. The focus found on edHabitantes
        // afterwards therefore comes from the failed reading and not from the key press.
        QTest::keyClick(campo(*janela, "edDt"), Qt::Key_Enter);
        QCOMPARE(dialogos.avisos.size(), 1);
        QCOMPARE(dialogos.avisos.front().titulo, doBotao.titulo);
        QCOMPARE(dialogos.avisos.front().texto, doBotao.texto);
        QVERIFY(!dialogos.avisos.front().texto.isEmpty());
        QCOMPARE(QApplication::focusWidget(), habitantes);
        QCOMPARE(abas(*janela)->count(), 0);
    }

    // Follows the hint from the new window through a resize, a failed reading and two good runs.
    // The order matters, because the first good run removes the label for the rest of the window's
    // life.
    void avisoAntesDaPrimeiraExecucao()
    {
        QLabel* aviso = avisoInicial(*janela);
        QVERIFY(aviso);
        QCOMPARE(aviso->text(), QString("Preencha os parâmetros e clique em Atualizar Simulação"));
        QVERIFY(aviso->isVisible());
        QCOMPARE(abas(*janela)->count(), 0);
        // It covers the empty result area, whatever its size.
        QCOMPARE(aviso->geometry(), abas(*janela)->rect());
        janela->resize(1200, 760);
        // Layout changes reach the widgets through the event loop, so the comparison is retried
        // until it holds or times out instead of being made once right after resize().
        QTRY_COMPARE(aviso->geometry(), abas(*janela)->rect());
        // One line: it is not wrapped, and it fits the area at the window's initial size.
        QVERIFY(!aviso->wordWrap());
        // The window goes back to its smaller size first; at a width of 1200 the text could fit
        // without proving anything about the initial one.
        janela->resize(1078, 636);
        QTRY_VERIFY(aviso->fontMetrics().horizontalAdvance(aviso->text()) < abas(*janela)->width());

        // A failed reading keeps it; the first run removes it.
        campo(*janela, "edHabitantes")->setText(QStringLiteral("0"));
        botao(*janela, "btAtualizacao")->click();
        QVERIFY(avisoInicial(*janela));
        // Puts valid text back in the fields. With the "0" still in edHabitantes the next click
        // would fail as the last one did, and no page would open.
        janela->mostrarParametros();
        botao(*janela, "btAtualizacao")->click();
        QCOMPARE(abas(*janela)->count(), 6);
        QVERIFY(!avisoInicial(*janela));
        botao(*janela, "btAtualizacao")->click();
        QVERIFY(!avisoInicial(*janela));
    }
};

// The customize dialog on a page whose view limits have many digits.
class TestePersonalizar : public QObject {
    Q_OBJECT

private slots:
    // Only the x limits have an expected text; the y limits are checked by tolerance in the test.
    // Whole numbers show no decimals, so 80.0 reads "80".
    void limitesComOsDigitosQueImportam_data()
    {
        QTest::addColumn<double>("x0");
        QTest::addColumn<double>("x1");
        QTest::addColumn<double>("y0");
        QTest::addColumn<double>("y1");
        QTest::addColumn<QString>("textoX0");
        QTest::addColumn<QString>("textoX1");
        QTest::newRow("dias e pessoas")
            << -4.0123456789012 << 84.0123456789012 << 0.0 << 31234.56789012345 << "-4.01"
            << "84.01";
        QTest::newRow("inteiros") << 0.0 << 80.0 << -1.5 << 1.5 << "0"
                                  << "80";
        // A short interval needs more decimals. If its ticks were 0.2 apart, a hundredth of the
        // step would be 0.002, and "10.99" would miss 10.987654321 by 0.0023, while "10.988"
        // misses it by 0.0003.
        QTest::newRow("intervalo curto")
            << 10.123456789 << 10.987654321 << 0.001234567 << 0.009876543 << "10.123"
            << "10.988";
    }
    void limitesComOsDigitosQueImportam()
    {
        QFETCH(double, x0);
        QFETCH(double, x1);
        QFETCH(double, y0);
        QFETCH(double, y1);
        QFETCH(QString, textoX0);
        QFETCH(QString, textoX1);
        Simulacao simulacao;
        simulacao.execute(80);
        PageGraphInfectados pagina;
        apoio::mostrarUltima(pagina, simulacao);
        Eixos* eixos = pagina.eixos();
        eixos->setXLim(x0, x1);
        eixos->setYLim(y0, y1);
        // The limits are drawn before the dialog is built, so that the dialog and the tick marks
        // read below see the axes with these limits.
        pagina.canvas()->draw();

        DialogoPersonalizar dialogo(pagina.canvas());
        // Hides the campo() helper that the window tests use and searches the dialog's own fields.
        auto campo = [&](const char* nome) { return dialogo.findChild<QLineEdit*>(nome); };
        QCOMPARE(campo("edMinX")->text(), textoX0);
        QCOMPARE(campo("edMaxX")->text(), textoX1);
        // Every limit shown reads back within a hundredth of its axis's tick step.
        const QwtPlot* figura = pagina.canvas()->figura();
        // The int conversion gives both tuples the same type, which the braced list needs.
        for (const auto& [nome, valor, eixo] : { std::tuple { "edMinY", y0, int(QwtPlot::yLeft) },
                 std::tuple { "edMaxY", y1, int(QwtPlot::yLeft) } }) {
            const QList<double> marcas = figura->axisScaleDiv(eixo).ticks(QwtScaleDiv::MajorTick);
            QVERIFY(marcas.size() >= 2);
            // Two marks are needed for a step, hence the check above. With marks at 0 and 5000 the
            // text may differ from the limit by up to 50.
            const double passo = std::abs(marcas[1] - marcas[0]);
            const QString texto = campo(nome)->text();
            QVERIFY2(std::abs(texto.toDouble() - valor) <= passo / 100, qPrintable(texto));
            QVERIFY2(texto.size() <= 9, qPrintable(texto));
        }

        // OK with the fields as shown keeps every limit exactly.
        dialogo.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        // QCOMPARE allows doubles a relative difference of about one part in 10^12. Reading the
        // shown "-4.01" back in place of -4.0123456789012 would fail by far, so untouched fields
        // must not be parsed again.
        QCOMPARE(eixos->xLim().first, x0);
        QCOMPARE(eixos->xLim().second, x1);
        QCOMPARE(eixos->yLim().first, y0);
        QCOMPARE(eixos->yLim().second, y1);
    }

    // Only the edited field may change its limit: the maximum becomes 40 while the minimum keeps
    // all its digits.
    void campoAlteradoLeOValorDigitado()
    {
        Simulacao simulacao;
        simulacao.execute(80);
        PageGraphCasos pagina;
        apoio::mostrarUltima(pagina, simulacao);
        Eixos* eixos = pagina.eixos();
        eixos->setXLim(-4.0123456789012, 84.0123456789012);
        pagina.canvas()->draw();
        DialogoPersonalizar dialogo(pagina.canvas());
        dialogo.findChild<QLineEdit*>("edMaxX")->setText(QStringLiteral("40"));
        dialogo.aplicar();
        QCOMPARE(eixos->xLim().first, -4.0123456789012);
        QCOMPARE(eixos->xLim().second, 40.0);
        // Apply again with the first field typed back to the text shown: it reads as typed.
        dialogo.findChild<QLineEdit*>("edMinX")->setText(QStringLiteral("-4.010"));
        dialogo.aplicar();
        // The extra zero makes "-4.010" a different string from "-4.01" with the same value, and
        // the limit moves from -4.0123456789012 to the number typed.
        QCOMPARE(eixos->xLim().first, -4.01);
    }
};

// The bar page's readout names the bar under the pointer.
class TesteLeituraDasBarras : public QObject {
    Q_OBJECT

    static QString leituraEm(PageGraphBars& pagina, double x, double y)
    {
        // Turns axis coordinates into canvas pixels with the plot's own maps, which also account
        // for pixels growing downwards. The move is sent synchronously, so the readout is up to
        // date when it is returned.
        QwtPlot* figura = pagina.canvas()->figura();
        QWidget* area = figura->canvas();
        const QPointF ponto(figura->canvasMap(QwtPlot::xBottom).transform(x),
            figura->canvasMap(QwtPlot::yLeft).transform(y));
        QMouseEvent movimento(QEvent::MouseMove, ponto, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(area, &movimento);
        return pagina.navbar()->coordenadas();
    }

private slots:
    void barraSobOPonteiro_data()
    {
        QTest::addColumn<int>("amostra");
        QTest::addColumn<int>("barra");
        QTest::addColumn<double>("deslocamento"); // from the bar's centre, in bar widths
        QTest::addColumn<double>("altura"); // fraction of the bar's height
        QTest::addColumn<QString>("nome");
        QTest::newRow("infectados no pico") << 120 << 1 << 0.0 << 0.5 << "Infectados";
        // An offset of -0.45 bar widths lies just inside the left edge, which is at -0.5.
        QTest::newRow("suscetíveis, borda esquerda") << 0 << 0 << -0.45 << 0.9 << "Suscetíveis";
        QTest::newRow("removidos no fim") << 320 << 2 << 0.3 << 0.1 << "Removidos";
    }
    void barraSobOPonteiro()
    {
        QFETCH(int, amostra);
        QFETCH(int, barra);
        QFETCH(double, deslocamento);
        QFETCH(double, altura);
        QFETCH(QString, nome);
        Simulacao simulacao;
        simulacao.execute(80);
        PageGraphBars pagina;
        apoio::mostrarUltima(pagina, simulacao);
        pagina.resize(800, 600);
        pagina.show();
        // The canvas maps depend on the final geometry, so the page is sized and exposed before
        // any coordinate is converted.
        QVERIFY(QTest::qWaitForWindowExposed(&pagina));
        // The scroll bar's value is the sample shown. It must be set before the height is read,
        // since the heights change with the sample.
        pagina.scrollBar()->setValue(amostra);
        const double h = pagina.barras()->altura(barra);
        // A bar of zero height would have no inside to point at.
        QVERIFY(h > 0);
        const QString leitura
            = leituraEm(pagina, barra + deslocamento * Barras::largura, altura * h);
        QCOMPARE(leitura, QString::fromStdString(fmt::format("{}: {:.3f}", nome.toStdString(), h)));
        // The height is the shown sample's, a fraction of the inhabitants.
        const Resultados r = simulacao.resultados();
        // The bar number is also the column of the result matrix: 0 for susceptible, 1 for
        // infected and 2 for removed.
        QCOMPARE(h, (*r.result)(amostra, barra) / simulacao.habitantes());
    }

    void foraDasBarras_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("fracaoDaAltura");
        // Bars are centred on whole numbers, so 0.5 is the middle of the gap. The other row stays
        // at bar 1's centre but half its height above its top.
        QTest::newRow("entre duas barras") << 0.5 << 0.1;
        QTest::newRow("acima da barra") << 1.0 << 1.5;
    }
    void foraDasBarras()
    {
        QFETCH(double, x);
        QFETCH(double, fracaoDaAltura);
        Simulacao simulacao;
        simulacao.execute(80);
        PageGraphBars pagina;
        apoio::mostrarUltima(pagina, simulacao);
        pagina.resize(800, 600);
        pagina.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pagina));
        pagina.scrollBar()->setValue(120);
        const double y = fracaoDaAltura * pagina.barras()->altura(1);
        // Away from the bars the readout falls back to plain coordinates, recognised by their "x="
        // start.
        QVERIFY2(leituraEm(pagina, x, y).startsWith("x="), qPrintable(leituraEm(pagina, x, y)));
    }
};

// Hands the group over as a QObject that the caller owns, so the class can stay private to its
// source file.
std::unique_ptr<QObject> criarTestePequenos()
{
    return std::make_unique<TestePequenos>();
}
std::unique_ptr<QObject> criarTestePersonalizar()
{
    return std::make_unique<TestePersonalizar>();
}
std::unique_ptr<QObject> criarTesteLeituraDasBarras()
{
    return std::make_unique<TesteLeituraDasBarras>();
}

#include "test_pequenos.moc"
