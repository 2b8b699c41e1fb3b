// The help's walkthrough ("Roteiro: uma primeira onda real") through the real window, on
// examples/fortaleza-ceara-2020.csv: each step as the help tells it, and what the help says
// the user sees there, the figures it quotes included.
#include "apoiojanela.h"
#include "dialogoajuste.h"
#include "grupos.h"
#include "observacoes.h"
#include "resumo.h"
#include "resumoincerteza.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

const QString exemploFortaleza = QStringLiteral(VASTREL_EXEMPLOS "/fortaleza-ceara-2020.csv");

// The fit dialog's table: one "label|value|interval" per row.
QStringList linhasDoResultado(const DialogoAjuste& d)
{
    QStringList linhas;
    for (int linha = 0; linha < d.twResultado->rowCount(); ++linha) {
        QStringList celulas;
        for (int coluna = 0; coluna < d.twResultado->columnCount(); ++coluna)
            celulas << d.twResultado->item(linha, coluna)->text();
        linhas << celulas.join(QLatin1Char('|'));
    }
    return linhas;
}

// The text of a PDF as a reader reads it: ligatures as their letters, every run of white space
// as one space.
QString textoDoPdf(const QString& arquivo)
{
    QProcess leitor;
    leitor.start(QStringLiteral("pdftotext"), { arquivo, QStringLiteral("-") });
    if (!leitor.waitForFinished(60000))
        return {};
    return QString::fromUtf8(leitor.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .simplified();
}

// A row of picosDaComparacao without its name.
std::string semNome(const std::string& linha)
{
    return linha.substr(linha.find(';'));
}

} // namespace

class TesteRoteiro : public QObject {
    Q_OBJECT

    std::unique_ptr<WndPrincipal> janela;
    DialogosDeTeste dialogos;
    QStringList locaisOferecidos;

    Observacoes& observacoes() const { return janela->observacoes(); }

    void escrever(const char* nome, const char* texto)
    {
        campo(*janela, nome)->setText(QString::fromLatin1(texto));
    }

    QStringList textosDoPainel() const
    {
        QStringList textos;
        for (const char* nome : camposDoPainel)
            textos << campo(*janela, nome)->text();
        return textos;
    }

    // Opens "Simulação › Ajustar aos dados...", lets `preparar` choose in it, clicks "Ajustar",
    // and answers with `resposta` once the fit ended; `olhar` sees the dialog with its result.
    void ajustar(const std::function<void(DialogoAjuste&)>& preparar,
        const std::function<void(DialogoAjuste&)>& olhar, int resposta)
    {
        bool terminou = false;
        observacoes().executarAjuste = [&](DialogoAjuste& dialogo) {
            preparar(dialogo);
            QSignalSpy fim(&dialogo, &DialogoAjuste::ajusteTerminado);
            dialogo.btAjustar->click();
            terminou = fim.wait(120000);
            if (!terminou || !dialogo.resultado())
                return int(QDialog::Rejected);
            olhar(dialogo);
            return resposta;
        };
        acaoDe(*janela, "actionAjustar_dados")->trigger();
        QVERIFY(terminou);
        QVERIFY(dialogos.avisos.isEmpty());
    }

    // Each row of the comparison as "name;peak;day of the peak", as the table writes them.
    std::vector<std::string> picosDaComparacao() const
    {
        std::vector<std::string> picos;
        for (const LinhaResumo& linha : janela->estudo().linhasComparacao())
            picos.push_back(
                linha.nome + ";" + textoColunaResumo(linha, 1) + ";" + textoColunaResumo(linha, 2));
        return picos;
    }

private slots:
    void init()
    {
        janela = std::make_unique<WndPrincipal>();
        dialogos = DialogosDeTeste {};
        dialogos.instalar(*janela);
        QVERIFY(mostrarJanela(*janela));
        locaisOferecidos.clear();
        observacoes().escolherLocal = [this](QWidget*, const DadosObservados& dados) {
            for (const LocalObservado& l : dados.locais)
                locaisOferecidos << QString::fromStdString(l.rotulo);
            return std::optional<std::size_t>(locaisOferecidos.indexOf("Fortaleza/CE"));
        };
    }
    void cleanup() { janela.reset(); }

    void primeiraOndaDeFortaleza()
    {
        // 1. Arquivo › Importar dados observados..., Fortaleza/CE among two places.
        QVERIFY(observacoes().importar(exemploFortaleza));
        QVERIFY(dialogos.avisos.isEmpty());
        QCOMPARE(locaisOferecidos.size(), 2);
        QVERIFY(locaisOferecidos.contains("Fortaleza/CE"));
        QCOMPARE(campo(*janela, "edConfirmados")->text().trimmed(), QStringLiteral("8"));
        QCOMPARE(campo(*janela, "edRecuperados")->text().trimmed(), QStringLiteral("0"));
        QCOMPARE(campo(*janela, "edHabitantes")->text().trimmed(), QStringLiteral("2669342"));
        const SerieObservada& serie = *observacoes().serie();
        QCOMPARE(serie.dia0, std::optional<std::string>("2020-03-16"));
        QCOMPARE(serie.pontos.size(), std::size_t(42));
        QCOMPARE(serie.pontos.back(), std::make_pair(42, 5326.0));
        // The panel's first values run far above the data.
        QVERIFY(janela->estudo().linhasComparacao().front().resumo.casosFim > 15000);

        // 2. No control, 180 days; the early phase from the first day with 100 cases to
        // 15/04/2020, R0 alone; "Cancelar" leaves the panel.
        escrever("edP", "0");
        escrever("edTempoTotalSimulacao", "180");
        const QStringList painelAntes = textosDoPainel();
        ajustar(
            [](DialogoAjuste& d) {
                d.sbMinimoCasos->setValue(100);
                d.deFim->setDate(QDate(2020, 4, 15));
                QVERIFY(d.cbR0->isChecked());
                QVERIFY(!d.cbControle->isChecked() && !d.cbInicio->isChecked());
                QVERIFY(d.lbSerie->text().startsWith(
                    "Dia 0: 22/03/2020, com 116 casos; 25 dias com dados, até o dia 24."));
            },
            [](DialogoAjuste& d) {
                QCOMPARE(linhasDoResultado(d),
                    QStringList { "Índice de reprodução basal|1.39|1.33 a 1.44" });
                QVERIFY(d.lbResumo->text().contains("25 pontos"));
            },
            QDialog::Rejected);
        QCOMPARE(textosDoPainel(), painelAntes);
        QVERIFY(!janela->estudo().ajuste());

        // 3. The whole series again, R0 with the control's circulation and start.
        ajustar(
            [](DialogoAjuste& d) {
                QCOMPARE(d.sbMinimoCasos->value(), 1);
                QCOMPARE(d.deFim->date(), QDate(2020, 4, 27));
                d.cbControle->setChecked(true);
                d.cbInicio->setChecked(true);
            },
            [](DialogoAjuste& d) {
                QCOMPARE(linhasDoResultado(d),
                    (QStringList { "Índice de reprodução basal|3.64|2.57 a 6.13",
                        "Circulação de controle|5.1|2.3 a 51.4", "Início do controle|3|— a 10" }));
                QVERIFY2(d.lbResumo->text().contains("0.1340; 42 pontos"),
                    qPrintable(d.lbResumo->text()));
                QVERIFY(d.lbFixos->text().endsWith(
                    "População: 2669342 habitantes, da coluna estimated_population_2019 do "
                    "arquivo."));
            },
            // 4. Aplicar.
            QDialog::Accepted);
        QCOMPARE(campo(*janela, "edIndRepBasal")->text().trimmed(), QStringLiteral("3.64"));
        QCOMPARE(campo(*janela, "edP")->text().trimmed(), QStringLiteral("5.1"));
        QCOMPARE(campo(*janela, "edT")->text().trimmed(), QStringLiteral("3"));
        QCOMPARE(campo(*janela, "edTempoTotalSimulacao")->text().trimmed(), QStringLiteral("180"));

        // 5. Pinned, then a stronger and an earlier control, each run and pinned.
        botao(*janela, "btFixar")->click();
        escrever("edP", "2.5");
        botao(*janela, "btAtualizacao")->click();
        botao(*janela, "btFixar")->click();
        escrever("edP", "5.1");
        escrever("edT", "0");
        botao(*janela, "btAtualizacao")->click();
        botao(*janela, "btFixar")->click();
        QVERIFY(dialogos.avisos.isEmpty());
        // The comparison: the current run first, then the three pinned ones.
        const std::vector<std::string> picos = picosDaComparacao();
        QCOMPARE(picos.size(), std::size_t(4));
        const char* const esperados[] = { ";141207;116.16", ";103;7.76", ";141169;129.93" };
        for (std::size_t i = 0; i < 3; ++i)
            QCOMPARE(semNome(picos[i + 1]), std::string(esperados[i]));
        // A double click on the fitted run loads it; "Atualizar Simulação" runs it.
        auto* lista = filho<QListWidget>(*janela, "lwCenarios");
        emit lista->itemDoubleClicked(lista->item(0));
        botao(*janela, "btAtualizacao")->click();
        QCOMPARE(campo(*janela, "edT")->text().trimmed(), QStringLiteral("3"));
        QCOMPARE(semNome(picosDaComparacao().front()), std::string(";141207;116.16"));

        // 6. Incerteza...: R0 from 2.6 to 6.1, 500 draws, seed 1.
        PedidoIncerteza pedido;
        pedido.faixas = { { "r0", 2.6, 6.1 } };
        pedido.sorteios = 500;
        pedido.semente = 1;
        QVERIFY(janela->executarComIncerteza(pedido));
        const QTableWidget* tabela = janela->resumoIncerteza()->tabela();
        QCOMPARE(tabela->item(0, 0)->text(), QStringLiteral("277678"));
        QCOMPARE(tabela->item(0, 1)->text(), QStringLiteral("950"));
        QCOMPARE(tabela->item(0, 2)->text(), QStringLiteral("562618"));
        // The observed data's day 0, 16/03/2020, dates the days of the peak.
        QCOMPARE(tabela->item(1, 0)->text(), QStringLiteral("74.10\n29/05/2020"));
        QCOMPARE(tabela->item(1, 1)->text(), QStringLiteral("39.81\n24/04/2020"));
        QCOMPARE(tabela->item(1, 2)->text(), QStringLiteral("180.25\n12/09/2020"));

        // 7. Arquivo › Exportar... › Relatório PDF...: the fit, the bands and the pinned runs.
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        dialogos.nomeArquivo = pasta.filePath("fortaleza.pdf");
        acaoDe(*janela, "actionRelatorio_PDF")->trigger();
        QVERIFY(dialogos.avisos.isEmpty());
        const QString texto = textoDoPdf(dialogos.nomeArquivo);
        for (const char* trecho :
            { "Ajuste aos dados", "Índice de reprodução basal 3,64 2,57 a 6,13", "Faixa de 90 %",
                "Faixa de 50 %", "Mediana", "277678", "Casos observados" })
            QVERIFY2(texto.contains(QString::fromUtf8(trecho)), trecho);
        QVERIFY(!texto.contains("Nenhum ajuste foi feito"));
    }
};

std::unique_ptr<QObject> criarTesteRoteiro()
{
    return std::make_unique<TesteRoteiro>();
}

#include "test_roteiro.moc"
