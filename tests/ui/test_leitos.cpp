// The hospital part through the real window: the dialog "Leitos e datas" and its refusals, the
// "Leitos" tab after "Circulação" only while the part is on, the table's two columns, the quit
// question, and the bed goal search dialog with its outcomes.
#include "apoiojanela.h"
#include "canvas.h"
#include "dialogoincerteza.h"
#include "dialogoleitos.h"
#include "eixos.h"
#include "figuraleitos.h"
#include "grupos.h"
#include "leitura.h"
#include "linha.h"
#include "marcadores.h"
#include "ocupacao.h"
#include "pagegraphleitos.h"
#include "pagetable.h"
#include "tablemodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {

// Only the two bed counts are set; shares and times keep the defaults of ParametrosLeitos, so the
// results expected in the tests below also depend on those defaults.
ParametrosLeitos comCapacidade(int leitos, int leitosUti)
{
    ParametrosLeitos p;
    p.leitos = leitos;
    p.leitosUti = leitosUti;
    return p;
}

} // namespace

// Qt Test calls init and cleanup around each test function and around each row of a data-driven
// one, so no row sees the window or the questions of another. The Q_OBJECT class lives in a .cpp,
// which is why the .moc is included at the end.
class TesteLeitos : public QObject {
    Q_OBJECT

    std::unique_ptr<WndPrincipal> janela;
    DialogosDeTeste dialogos;

private slots:
    void init()
    {
        janela = std::make_unique<WndPrincipal>();
        // The record is emptied before it is installed in the new window. The quit tests expect
        // exactly one entry in perguntas, so questions left by an earlier test would break them.
        dialogos = DialogosDeTeste {};
        dialogos.instalar(*janela);
        // A failed check in init makes Qt Test skip the test function, so no test runs on a window
        // that was not shown.
        QVERIFY(mostrarJanela(*janela));
    }
    void cleanup() { janela.reset(); }

    // Each field refused in the words of the panel, the field named or its limits given.
    void recusasDoDialogo_data()
    {
        // The name is the key given to indiceParametroLeitos, not the label on screen. The message
        // is a fragment looked for with contains, so the words around it may change freely.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        // The lower limit here is 0.01, so zero is refused, while the limits of "uti" in the next
        // row start at 0.
        QTest::newRow("internacaoZero") << "internacao"
                                        << "0.00"
                                        << "entre 0.01 e 100";
        QTest::newRow("utiAcima") << "uti"
                                  << "100.1"
                                  << "entre 0 e 100";
        QTest::newRow("atrasoAcima") << "atraso-internacao"
                                     << "61.0"
                                     << "entre 0 e 60";
        QTest::newRow("permanenciaZero") << "permanencia"
                                         << "0.0"
                                         << "entre 1 e 120";
        QTest::newRow("vazio") << "leitos-uti"
                               << ""
                               << "\"Leitos de UTI disponíveis\"";
    }
    void recusasDoDialogo()
    {
        QFETCH(QString, nome);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        // Starting from a value and not from nullopt leaves the part on; when it is off, ler
        // returns no failure and the wrong text would go unnoticed. The other fields hold
        // defaults, so the failure can only come from the one changed here.
        DialogoLeitos dialogo(ParametrosLeitos {});
        const std::size_t i = indiceParametroLeitos(nome.toStdString());
        dialogo.campo(i)->setText(texto);
        std::optional<ParametrosLeitos> lidos;
        const std::optional<FalhaLeitura> falha = dialogo.ler(lidos);
        QVERIFY(falha);
        QCOMPARE(falha->campo, dialogo.campo(i));
        QVERIFY2(falha->mensagem.contains(mensagem), qPrintable(falha->mensagem));
    }

    void dialogoLeComVirgulaEDesligaSemMarca()
    {
        DialogoLeitos dialogo(std::nullopt);
        QVERIFY(!dialogo.calcular()->isChecked());
        QVERIFY(!dialogo.campo(0)->isEnabled());
        // Filled on purpose: the check that it ends empty then proves that ler clears it. An
        // optional that began empty would pass even if ler never touched it.
        std::optional<ParametrosLeitos> lidos = ParametrosLeitos {};
        QVERIFY(!dialogo.ler(lidos));
        QVERIFY(!lidos); // off

        dialogo.calcular()->setChecked(true);
        QLineEdit* internacao = dialogo.campo(indiceParametroLeitos("internacao"));
        // The selection makes the typed text replace the default and not join it. Key clicks also
        // pass through the field's input handling, which setText bypasses, so this shows that a
        // comma can really be typed.
        internacao->selectAll();
        QTest::keyClicks(internacao, "1,75");
        dialogo.campo(indiceParametroLeitos("leitos-uti"))->setText("60");
        QVERIFY(!dialogo.ler(lidos));
        QVERIFY(lidos);
        QCOMPARE(lidos->internacao, *lerDecimal("1.75", 2));
        QCOMPARE(lidos->leitosUti, 60);
        QCOMPARE(lidos->uti, 0.30); // the defaults in the other fields
    }

    // Off, the tabs are today's; on, "Leitos" comes after "Circulação", and the table gains
    // "Enfermaria" and "UTI" before its blank column.
    void abaETabela()
    {
        const QStringList hoje { "Casos", "Infectados", "Suscetíveis", "Circulação", "Tabela",
            "Barras" };
        QVERIFY(janela->executarPainel());
        QCOMPARE(titulosDasAbas(*janela), hoje);
        auto* tabela = janela->findChild<PageTable*>();
        QVERIFY(tabela);
        // Measured with the part off, so the test relies on the two added columns and not on a
        // fixed total.
        const int colunasHoje = tabela->tableModel()->columnCount();

        janela->estudo().definirLeitos(comCapacidade(150, 60));
        QVERIFY(janela->executarPainel());
        QStringList comLeitos = hoje;
        // Index 4 is the place after "Circulação", which is at 3, and before "Tabela". The page is
        // fetched below with the same index.
        comLeitos.insert(4, "Leitos");
        QCOMPARE(titulosDasAbas(*janela), comLeitos);
        TableModel* modelo = tabela->tableModel();
        QCOMPARE(modelo->columnCount(), colunasHoje + 2);
        // The last old column was the blank one, so the new headers start in its place. With 6
        // columns before, "Enfermaria" is at 5, "UTI" at 6 and the blank column moves to 7.
        QCOMPARE(modelo->headerData(colunasHoje - 1, Qt::Horizontal).toString(), "Enfermaria");
        QCOMPARE(modelo->headerData(colunasHoje, Qt::Horizontal).toString(), "UTI");
        const ExecucaoEstudo& execucao = *janela->estudo().execucao();
        // The expected occupancy is recomputed from the results and bed parameters held by the
        // run, so table and figure are compared with the calculation and not with copied numbers.
        const OcupacaoLeitos o = calcularOcupacao(execucao.resultados, *execucao.leitos);
        QCOMPARE(modelo->valor(160, colunasHoje), (*o.uti)[160]);

        auto* pagina = qobject_cast<PageGraphLeitos*>(abas(*janela)->widget(4));
        QVERIFY(pagina);
        const FiguraLeitos& figura = pagina->figura();
        QCOMPARE(*figura.ocupacao().enfermaria, *o.enfermaria);
        // QVERIFY leaves the function when it fails, so these checks also guard the dereferences
        // that follow them.
        QVERIFY(figura.capacidadeUti());
        QCOMPARE(figura.capacidadeUti()->estilo(), Qt::DashLine);
        QVERIFY(figura.faltaUti()); // 60 ICU beds run out
        // The 60 must match the ICU beds set above: the marker's x is the first time at which the
        // occupancy exceeds that capacity.
        const auto falta = primeiraFalta(*execucao.resultados.periodo, *o.uti, 60);
        QCOMPARE(figura.faltaUti()->x()[0], *falta);

        janela->estudo().definirLeitos(std::nullopt);
        QVERIFY(janela->executarPainel());
        QCOMPARE(titulosDasAbas(*janela), hoje);
        QCOMPARE(tabela->tableModel()->columnCount(), colunasHoje);
    }

    // With the hospital part, the bands' dialog offers its five shares and times too.
    void faixasDosLeitosNoDialogoDeIncerteza()
    {
        DialogoIncerteza sem(ParametrosExecucao {}, std::nullopt);
        QVERIFY(sem.linhasLeitos().empty());
        DialogoIncerteza dialogo(
            ParametrosExecucao {}, std::nullopt, nullptr, comCapacidade(0, 60));
        QCOMPARE(dialogo.linhasLeitos().size(), parametrosIncertezaLeitos.size());
        const DialogoIncerteza::LinhaFaixa& internacao = dialogo.linhasLeitos().front();
        QCOMPARE(QString(internacao.nome), QString("internacao"));
        QCOMPARE(internacao.minimo->text(), QString("2.50"));
        internacao.marcada->setChecked(true);
        internacao.minimo->setText("1.5");
        internacao.maximo->setText("4");
        QString motivo;
        // Only marked rows enter the request, hence a single range although there is a row for
        // each parameter. An empty result means refusal, with the reason in motivo.
        const auto pedido = dialogo.pedido(&motivo);
        QVERIFY2(pedido, qPrintable(motivo));
        QVERIFY(pedido->leitos);
        QCOMPARE(pedido->faixas.size(), std::size_t(1));
        QCOMPARE(pedido->faixas[0].maximo, 4.0);
        // A range that does not hold the value is told by the field's label.
        internacao.minimo->setText("3");
        QVERIFY(!dialogo.pedido(&motivo));
        QVERIFY2(motivo.contains("Casos que precisam de internação (%)"), qPrintable(motivo));
    }

    // "Data do dia 0": Brazilian or ISO, empty for none, refused in Portuguese otherwise.
    void dataDoDialogo_data()
    {
        QTest::addColumn<QString>("texto");
        // The first character tells the two kinds apart in dataDoDialogo, so a refusal fragment
        // placed here must not begin with a digit.
        QTest::addColumn<QString>("esperado"); // ISO, "" for none, or part of the refusal
        QTest::newRow("brasileira") << "16/03/2020"
                                    << "2020-03-16";
        QTest::newRow("iso") << " 2020-03-16 "
                             << "2020-03-16";
        QTest::newRow("vazia") << ""
                               << "";
        // Well formed, but 2021 is not a leap year; the next row has the same day in 2020, which
        // exists.
        QTest::newRow("inexistente") << "29/02/2021"
                                     << "não existe";
        QTest::newRow("bissexto") << "29/02/2020"
                                  << "2020-02-29";
        QTest::newRow("forma") << "16-03-2020"
                               << "DD/MM/AAAA";
        QTest::newRow("ano") << "01/01/1800"
                             << "entre 1900 e 2200";
    }
    void dataDoDialogo()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        DialogoLeitos dialogo(std::nullopt);
        // The date does not depend on the hospital part: the field is enabled even with the beds
        // off.
        QVERIFY(dialogo.campoData()->isEnabled());
        QVERIFY(dialogo.campoData()->text().isEmpty());
        dialogo.campoData()->setText(texto);
        // Starts with a date so that the "vazia" row proves that an empty field clears it.
        std::optional<DataCivil> data = DataCivil::lerIso("1999-01-01");
        const std::optional<FalhaLeitura> falha = dialogo.lerData(data);
        // "2020-03-16" begins with a digit and expects acceptance, "não existe" expects refusal.
        // The empty test comes first because front() needs a non-empty string.
        if (esperado.isEmpty() || esperado.front().isDigit()) {
            QVERIFY2(!falha, falha ? qPrintable(falha->mensagem) : "");
            QCOMPARE(data ? QString::fromStdString(data->iso()) : QString(), esperado);
        } else {
            QVERIFY(falha);
            QCOMPARE(falha->campo, dialogo.campoData());
            QVERIFY2(falha->mensagem.contains(esperado), qPrintable(falha->mensagem));
        }
    }

    // Dated observed data give day 0: the field shows their date greyed with its note, and
    // the date typed before is kept.
    void dataDosDadosEmCinza()
    {
        const auto dada = DataCivil::lerIso("2020-01-10");
        const auto dosDados = DataCivil::lerIso("2020-02-27");
        DialogoLeitos dialogo(std::nullopt, dada, dosDados);
        QVERIFY(!dialogo.campoData()->isEnabled());
        QCOMPARE(dialogo.campoData()->text(), QString("27/02/2020"));
        // isHidden and not isVisible, because the dialog itself is never shown and isVisible would
        // be false for all its children.
        QVERIFY(!dialogo.notaData()->isHidden());
        QVERIFY(dialogo.notaData()->text().contains("dados observados"));
        std::optional<DataCivil> data;
        QVERIFY(!dialogo.lerData(data));
        // The field shows 27/02/2020, yet lerData gives back 2020-01-10: what is read is the typed
        // date, not the displayed text.
        QCOMPARE(data, dada);
        DialogoLeitos semDados(std::nullopt, dada);
        QCOMPARE(semDados.campoData()->text(), QString("10/01/2020"));
        QVERIFY(semDados.notaData()->isHidden());
    }

    // The beds page's time axis shows dates with a date of day 0, and days again without.
    void paginaDeLeitosComDatas()
    {
        janela->estudo().definirLeitos(comCapacidade(150, 60));
        QVERIFY(janela->executarPainel());
        auto* pagina = qobject_cast<PageGraphLeitos*>(abas(*janela)->widget(4));
        QVERIFY(pagina);
        QVERIFY(!pagina->canvas()->eixos()->datasX());
        janela->estudo().definirDataInicial(DataCivil::lerIso("2020-03-16"));
        // The axis changes through this call alone, with no new run.
        janela->mostrarDataInicial();
        QCOMPARE(pagina->canvas()->eixos()->datasX(), std::optional(QDate(2020, 3, 16)));
        janela->estudo().definirDataInicial(std::optional<DataCivil> {});
        janela->mostrarDataInicial();
        QVERIFY(!pagina->canvas()->eixos()->datasX());
    }

    // A date typed with no scenario file is asked about on quitting, as the beds are.
    void perguntaDeSaidaContaAData()
    {
        QVERIFY(janela->executarPainel());
        janela->estudo().definirDataInicial(DataCivil::lerIso("2020-03-16"));
        // With this answer the window refuses to close, so close() returns false.
        dialogos.resposta = Dialogos::Resposta::Cancelar;
        QVERIFY(!janela->close());
        QCOMPARE(dialogos.perguntas.size(), 1);
        QVERIFY(dialogos.perguntas[0].texto.contains("data do dia 0"));
    }

    void perguntaDeSaidaContaOsLeitos()
    {
        QVERIFY(janela->executarPainel());
        janela->estudo().definirLeitos(comCapacidade(0, 60));
        dialogos.resposta = Dialogos::Resposta::Cancelar;
        QVERIFY(!janela->close());
        QCOMPARE(dialogos.perguntas.size(), 1);
        QVERIFY(dialogos.perguntas[0].texto.contains("leitos"));
    }

    void procura_data()
    {
        QTest::addColumn<int>("inicio");
        QTest::addColumn<int>("leitosUti");
        QTest::addColumn<QString>("comeco");
        QTest::addColumn<bool>("aplicar");
        // The text is compared as a prefix and includes the computed 41,9 %, so a change in the
        // model or in its default parameters shifts it. The same 60 beds can be kept to from day
        // 20 but not from day 28.
        QTest::newRow("encontrado") << 20 << 60 << "Circulação de controle de 41,9 %" << true;
        QTest::newRow("semRestricao")
            << 20 << 600 << "Mesmo sem restrição os leitos bastam" << false;
        QTest::newRow("impossivel")
            << 28 << 60
            << "Nenhuma restrição a partir do dia 28 mantém a ocupação dentro "
               "dos leitos"
            << false;
    }
    void procura()
    {
        QFETCH(int, inicio);
        QFETCH(int, leitosUti);
        QFETCH(QString, comeco);
        QFETCH(bool, aplicar);
        ParametrosExecucao base;
        base.inicioControle = inicio;
        DialogoMetaLeitos dialogo(base, comCapacidade(0, leitosUti), janela.get());
        QVERIFY(!dialogo.aplicar()->isEnabled());
        // True in all three rows, even when no restriction is enough: it tells that the search
        // ran, not that the goal was met.
        QVERIFY(dialogo.executarProcura());
        QVERIFY2(dialogo.resultado()->text().startsWith(comeco),
            qPrintable(dialogo.resultado()->text()));
        QCOMPARE(dialogo.aplicar()->isEnabled(), aplicar);
        // Another target forgets the result.
        dialogo.alvo()->setCurrentIndex(1);
        // Only the "encontrado" row had the button enabled before the change, so it is the one
        // that proves the button is switched off.
        QVERIFY(!dialogo.encontrado());
        QVERIFY(!dialogo.aplicar()->isEnabled());
    }
};

// The class is local to this .cpp, so the caller gets it as a plain QObject, and owns it.
std::unique_ptr<QObject> criarTesteLeitos()
{
    return std::make_unique<TesteLeitos>();
}

#include "test_leitos.moc"
