// The catalogue of a study's outputs gives, for each what and format, the bytes of the function
// that makes that output, and refuses what the study does not have yet.
#include "apoiorelatorio.h"
#include "catalogo.h"
#include "grupos.h"
#include "relatorio.h"
#include "renderizacao.h"

#include <QtTest>

namespace {

const QDateTime momento(QDate(2026, 12, 18), QTime(14, 30));

Estudo estudoComFixada()
{
    Estudo estudo;
    ParametrosExecucao p;
    p.dias = 60;
    estudo.definirParametros(p);
    estudo.executar();
    estudo.fixarAtual();
    return estudo;
}

class TesteCatalogo : public QObject {
    Q_OBJECT

private slots:
    void dados_data()
    {
        QTest::addColumn<int>("formato");
        QTest::newRow("csv") << int(FormatoDados::Csv);
        QTest::newRow("xlsx") << int(FormatoDados::Xlsx);
        QTest::newRow("jsonl") << int(FormatoDados::Jsonl);
    }
    void dados()
    {
        QFETCH(int, formato);
        const auto f = static_cast<FormatoDados>(formato);
        const Estudo estudo = estudoComFixada();
        QCOMPARE(bytesSaida(estudo, SaidaDados { SaidaDados::Oque::Dados, f }),
            bytesExecucao(*estudo.execucao(), f));
        QCOMPARE(bytesSaida(estudo, SaidaDados { SaidaDados::Oque::Comparacao, f }),
            bytesComparacao(estudo.linhasComparacao(), f));
    }

    void figuras_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<int>("formato");
        QTest::newRow("casos png") << int(PaginaFigura::Casos) << int(FormatoFigura::Png);
        QTest::newRow("infectados svg") << int(PaginaFigura::Infectados) << int(FormatoFigura::Svg);
        QTest::newRow("barras jpg") << int(PaginaFigura::Barras) << int(FormatoFigura::Jpg);
    }
    void figuras()
    {
        QFETCH(int, pagina);
        QFETCH(int, formato);
        const Estudo estudo = estudoComFixada();
        const auto p = static_cast<PaginaFigura>(pagina);
        const auto f = static_cast<FormatoFigura>(formato);
        const std::string bytes = bytesSaida(estudo, SaidaFigura { p, 12, f });
        QVERIFY(!bytes.empty());
        QCOMPARE(bytes, renderizarFigura(estudo.figura(p, 12), f, 300).toStdString());
    }

    void relatorio()
    {
        // The document's own creation date comes from the clock unless it is fixed.
        const apoio::DataFixada fixada("1766068200");
        const Estudo estudo = estudoComFixada();
        QCOMPARE(bytesSaida(estudo, SaidaRelatorio { momento }),
            gerarRelatorio(estudo, momento).toStdString());
    }

    // Before the first run there is nothing to write; without a fit, no fit line.
    void indisponivel()
    {
        const Estudo vazio;
        QVERIFY_EXCEPTION_THROWN(bytesSaida(vazio, SaidaDados {}), SaidaIndisponivel);
        QVERIFY_EXCEPTION_THROWN(bytesSaida(vazio, SaidaFigura {}), SaidaIndisponivel);
        QVERIFY_EXCEPTION_THROWN(bytesSaida(vazio, SaidaRelatorio { momento }), SaidaIndisponivel);
        const Estudo estudo = estudoComFixada();
        QVERIFY_EXCEPTION_THROWN(
            bytesSaida(estudo, SaidaDados { SaidaDados::Oque::Ajuste, FormatoDados::Jsonl }),
            SaidaIndisponivel);
    }
};

} // namespace

std::unique_ptr<QObject> criarTesteCatalogo()
{
    return std::make_unique<TesteCatalogo>();
}

#include "test_catalogo.moc"
