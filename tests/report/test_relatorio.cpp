// The PDF report, read back with poppler's pdftotext, pdfinfo and pdffonts.
#include "apoiojanela.h"
#include "apoiorelatorio.h"
#include "arquivocenario.h"
#include "dialogoajuste.h"
#include "grupos.h"
#include "observacoes.h"
#include "parametrocenario.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <fmt/format.h>

using apoio::corrido;
using apoio::paginasDoPdf;
using apoio::semDataDeGeracao;
using apoio::textoDoPdf;

namespace {

// The fallback date of the reports written by this file's own calls. Reports from the window or
// the runner do not receive it.
const QDateTime momento(QDate(2026, 12, 18), QTime(14, 30));

// Gives an empty array when the file cannot be opened, so tests that compare two files check the
// runner's success first.
QByteArray lerBytes(const std::string& arquivo)
{
    QFile f(QString::fromStdString(arquivo));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TesteRelatorio : public QObject {
    Q_OBJECT

    std::unique_ptr<apoio::PastaTemporaria> pasta;

    // Saves into the folder of the current test and returns the path, ready for the poppler
    // helpers. The folder goes away in cleanup, so the path is good only within the test.
    std::string gravar(const Estudo& estudo, const std::string& nome)
    {
        const std::string arquivo = *pasta / nome;
        salvarRelatorio(estudo, momento, arquivo);
        return arquivo;
    }

private slots:
    // Called before each data row as well, so each one starts with an empty folder.
    void init() { pasta = std::make_unique<apoio::PastaTemporaria>(); }
    void cleanup() { pasta.reset(); }

    void dataHora() { QCOMPARE(textoDataHora(momento), QString("18/12/2026 14:30")); }

    void paginasTabelaEResumo_data()
    {
        QTest::addColumn<QStringList>("opcoes"); // option=value pairs of the scenario
        // The first row changes nothing and tests the default scenario. The last one changes
        // several parameters at once, among them the population and the length of the run, which
        // alter the figures' scales.
        QTest::newRow("padrão") << QStringList {};
        QTest::newRow("sem controle") << QStringList { "controle=0" };
        QTest::newRow("cidade pequena, 200 dias") << QStringList { "habitantes=5000",
            "confirmados=3", "recuperados=1", "dias=200", "r0=3.10", "tempo-infeccao=7.5" };
    }
    void paginasTabelaEResumo()
    {
        QFETCH(QStringList, opcoes);
        Simulacao simulacao;
        // The number of days is not part of Simulacao, so it is kept beside it with its default,
        // and atribuir receives both: "dias=200" changes this variable.
        int dias = 80;
        for (const QString& opcao : opcoes) {
            const QStringList par = opcao.split('=');
            const ParametroCenario* p = parametroCenario(par[0].toStdString());
            // The null check comes first, so an unknown option name fails the test instead of
            // being dereferenced. A value that the parameter refuses fails it too.
            QVERIFY(p && p->atribuir(simulacao, dias, par[1].toStdString()));
        }
        const Estudo estudo = apoio::estudoExecutado(ParametrosExecucao::de(simulacao, dias));
        const ExecucaoEstudo& execucao = *estudo.execucao();
        const std::string arquivo = gravar(estudo, "relatorio.pdf");

        // Two figures to a page: the text, then the five figures on three more pages at most.
        const int paginas = paginasDoPdf(arquivo);
        // Five figures at two to a page fit in three pages if the first shares its page with the
        // text (1, 2 and 2), and in four if the text stands alone (2, 2 and 1).
        QVERIFY2(paginas >= 3 && paginas <= 4, qPrintable(QString::number(paginas)));
        const QString texto = textoDoPdf(arquivo);
        QVERIFY(texto.contains("Vastrel - Simulador da Epidemia Covid-19"));
        QVERIFY(texto.contains("Gerado em 18/12/2026 14:30"));
        // Each footer carries the total, so the number of pages has to be known before the first
        // one is drawn. It is compared with the count that pdfinfo gives.
        for (int n = 1; n <= paginas; ++n)
            QVERIFY2(texto.contains(QString("Página %1 de %2").arg(n).arg(paginas)),
                qPrintable(QString::number(n)));

        // Each parameter on its own line of the table: label, the panel's text, its unit.
        const QString primeira = textoDoPdf(arquivo, "-f 1 -l 1 -layout");
        for (std::size_t i = 0; i < parametrosCenario.size(); ++i) {
            // The label is read by pointer and length, without relying on a terminating zero.
            const QString rotulo = QString::fromUtf8(
                parametrosCenario[i].rotulo.data(), int(parametrosCenario[i].rotulo.size()));
            const QString valor = QString::fromStdString(execucao.parametros.textoPainel(i));
            // The label must open the line and the value must end at a space or at the line's end,
            // so an expected 80 does not match 800. Both are escaped because points and brackets
            // have a meaning in a regular expression.
            const QRegularExpression linha("^\\s*" + QRegularExpression::escape(rotulo) + "\\s+"
                    + QRegularExpression::escape(valor) + "(\\s|$)",
                QRegularExpression::MultilineOption);
            QVERIFY2(linha.match(primeira).hasMatch(), qPrintable(rotulo + " " + valor));
        }
        // The summary's sentences, with the run's own figures.
        const Resumo resumo
            = resumir(execucao.resultados, execucao.eventos, execucao.parametros.habitantes);
        const auto frases = frasesResumo(resumo);
        QCOMPARE(int(frases.size()), 5);
        // A sentence may be broken across lines on the page, so both sides go through corrido
        // before they are compared.
        for (const std::string& frase : frases)
            QVERIFY2(
                corrido(texto).contains(corrido(QString::fromStdString(frase))), frase.c_str());
        // The peak is written as a whole number of people, rounded by the format.
        QVERIFY(corrido(texto).contains(QString::fromStdString(
            fmt::format("com {:.0f} pessoas infectadas", resumo.picoInfectados))));
        // Five captions, the bar chart at the peak's day.
        for (int n = 1; n <= 5; ++n)
            QVERIFY(texto.contains(QString("Figura %1 –").arg(n)));
        const Resultados& r = execucao.resultados;
        // The index of the sample with the most infected people. Column 1 of the results holds the
        // infected, which the next check confirms against the summary; the same index gives the
        // day in the bar chart's caption.
        const int pico = amostraDoPico(r);
        QCOMPARE((*r.result)(pico, 1), resumo.picoInfectados);
        QVERIFY(corrido(texto).contains(QString::fromStdString(
            fmt::format("dia do pico de infectados (dia {})", comVirgula((*r.periodo)[pico], 2)))));
        // The figures' own texts are text too: the titles of the plots.
        QVERIFY(texto.contains("Número total de casos ao longo do tempo"));
        // With no pinned run there is nothing to compare, so the section must be absent.
        QVERIFY(!texto.contains("Comparação de cenários"));
    }

    void fontesEmbutidas()
    {
        const std::string arquivo = gravar(apoio::estudoExecutado(), "fontes.pdf");
        const QStringList linhas
            = QString::fromStdString(apoio::saidaDoComando("pdffonts '" + arquivo + "'"))
                  .split('\n', Qt::SkipEmptyParts);
        // The output of pdffonts opens with a line of titles and one of dashes. More than two
        // lines means that at least one font is listed, and the loop starts at the third.
        QVERIFY(linhas.size() > 2);
        for (int i = 2; i < linhas.size(); ++i) {
            // Counted from the end because the type of a font may itself contain spaces, which
            // shifts the fields counted from the start. The size check keeps the index within the
            // list.
            const QStringList campos = linhas[i].split(' ', Qt::SkipEmptyParts);
            // name type... encoding emb sub uni object ID: "emb" is the fifth from the end.
            QVERIFY2(
                campos.size() >= 7 && campos[campos.size() - 5] == "yes", qPrintable(linhas[i]));
        }
    }

    // The comparison part: a table of the current and the pinned runs' summaries.
    void comparacao()
    {
        Estudo estudo = apoio::estudoExecutado();
        ParametrosExecucao outra;
        // A fraction here, while the panel and the runner take a percentage: 0.02 is their 2.0.
        outra.controle = 0.02;
        outra.inicioControle = 20;
        const ExecucaoEstudo execucao = Estudo::executarCenario(outra);
        QVERIFY(estudo.fixar("Controle 2.0 no dia 20", execucao, 0x0072B2));
        const QString texto = corrido(textoDoPdf(gravar(estudo, "comparacao.pdf")));
        QVERIFY(texto.contains("Comparação de cenários"));
        QVERIFY(texto.contains("Simulação atual"));
        QVERIFY(texto.contains("Controle 2.0 no dia 20"));
        // Calculated again from the pinned run itself, so the table has to show that run's figures
        // and not those of the current one.
        const Resumo resumo = resumir(execucao.resultados, execucao.eventos, outra.habitantes);
        QVERIFY(texto.contains(QString::fromStdString(textoColunaResumo({ "x", resumo }, 1))));
    }

    // With a date of day 0: the dates beside the days in the sentences and on the figures'
    // time axes, and the date itself under the parameters.
    void comDatas()
    {
        Estudo estudo = apoio::estudoExecutado();
        // Set after the run: the date only changes how days are written, so the simulation is not
        // repeated.
        estudo.definirDataInicial(DataCivil::lerIso("2020-12-20"));
        const QString texto = corrido(textoDoPdf(gravar(estudo, "datas.pdf")));
        const Resumo resumo = resumir(*estudo.execucao());
        const auto frases = frasesResumo(resumo, estudo.dataInicial());
        for (const std::string& frase : frases)
            QVERIFY2(texto.contains(corrido(QString::fromStdString(frase))), frase.c_str());
        // A peak falls within a day, and its date is that of the whole day: a peak at day 31,85
        // belongs to day 31, which is 20/01/2021. Rounding up instead would give the next date.
        const QString diaDoPico = QDate(2020, 12, 20)
                                      .addDays(static_cast<qint64>(std::floor(resumo.diaPico)))
                                      .toString(QStringLiteral("dd/MM/yyyy"));
        QVERIFY(QString::fromStdString(frases.front())
                    .contains(QStringLiteral("no dia %1 (%2)")
                                  .arg(QString::fromStdString(comVirgula(resumo.diaPico, 2)),
                                      diaDoPico)));
        QVERIFY(texto.contains(QStringLiteral("O dia 0 da simulação é 20/12/2020")));
        // The line figures' ticks every 20 days from 20/12/2020.
        QVERIFY(texto.contains(QStringLiteral("09/01/2021")));
        QVERIFY(texto.contains(QStringLiteral("29/01")));
        // An absent date must give the same sentences as the call without a date, so studies that
        // have none keep their text.
        QCOMPARE(frasesResumo(resumo, std::nullopt), frasesResumo(resumo));
    }

    // A report tells a completed run; a study without one has none.
    void semExecucaoNaoHaRelatorio()
    {
        // The moment passed is valid, so the missing run is the only reason to refuse.
        QVERIFY_EXCEPTION_THROWN(gerarRelatorio(Estudo(), momento), std::invalid_argument);
    }
};

// The window's report against the runner's.
class TesteRelatorioDaJanela : public QObject {
    Q_OBJECT

    std::unique_ptr<apoio::PastaTemporaria> pasta;
    // Created anew for each test together with its dialogs, so that no run, pinned scenario or
    // imported data passes from one test to the next.
    std::unique_ptr<WndPrincipal> janela;
    DialogosDeTeste dialogos;

    // "Relatório em PDF..." into `nome`; its path.
    std::string relatorioDaJanela(const std::string& nome)
    {
        // The name that the save dialog will answer has to be set before the action is triggered,
        // since the action asks for it at once.
        dialogos.nomeArquivo = QString::fromStdString(*pasta / nome);
        acaoDe(*janela, "actionRelatorio_PDF")->trigger();
        return *pasta / nome;
    }
    // The runner's --relatorio with `opcoes` into `nome`; its path, empty when it failed.
    std::string relatorioDoExecutor(const std::string& opcoes, const std::string& nome)
    {
        // A failure of the runner becomes an empty path, which callers check before reading. The
        // command sets no date: the runner inherits the one fixed by the calling test.
        int status = -1;
        apoio::saidaDoComando(std::string("QT_QPA_PLATFORM=offscreen '") + VASTREL_SIM + "' "
                + opcoes + " --relatorio '" + *pasta / nome + "'",
            &status);
        return status == 0 ? *pasta / nome : std::string();
    }

private slots:
    void init()
    {
        pasta = std::make_unique<apoio::PastaTemporaria>();
        janela = std::make_unique<WndPrincipal>();
        // A fresh object clears the warnings and file requests recorded before, as the tests
        // compare their exact number. It has to be replaced before it is installed in the new
        // window.
        dialogos = DialogosDeTeste {};
        dialogos.instalar(*janela);
        QVERIFY(mostrarJanela(*janela));
    }
    void cleanup()
    {
        // The window goes first, while the folder its files are in still exists.
        janela.reset();
        pasta.reset();
    }

    void mesmasPaginasQueOExecutor()
    {
        // Before the first run there is nothing to report, and the action is disabled rather than
        // failing when used.
        QVERIFY(!acaoDe(*janela, "actionRelatorio_PDF")->isEnabled());
        // The panel takes the control as a percentage, so this is the same 2.0 given to the runner
        // below.
        campo(*janela, "edP")->setText(QStringLiteral("2.0"));
        campo(*janela, "edT")->setText(QStringLiteral("20"));
        botao(*janela, "btAtualizacao")->click();
        QVERIFY(acaoDe(*janela, "actionRelatorio_PDF")->isEnabled());
        QVERIFY(filho<QToolBar>(*janela, "toolBar")
                    ->actions()
                    .contains(acaoDe(*janela, "actionRelatorio_PDF")));
        // A later reading that fails half-way changes the simulation, not the run shown.
        campo(*janela, "edHabitantes")->setText(QStringLiteral("300000"));
        campo(*janela, "edTempoInfeccao")->setText(QStringLiteral("0.00"));
        botao(*janela, "btAtualizacao")->click();
        QCOMPARE(dialogos.avisos.size(), 1);

        // The name has no extension, and the file is still expected as "janela.pdf" below: the
        // window adds it.
        dialogos.nomeArquivo = QString::fromStdString(*pasta / "janela");
        acaoDe(*janela, "actionRelatorio_PDF")->trigger();
        QCOMPARE(dialogos.gravacoes.size(), 1);
        QCOMPARE(dialogos.gravacoes.front().filtro, QString("Documento PDF (*.pdf)"));
        // Still the single warning of the failed reading, so saving the report raised none.
        QCOMPARE(dialogos.avisos.size(), 1);
        const std::string daJanela = *pasta / "janela.pdf";
        QVERIFY(std::filesystem::exists(daJanela));

        const std::string doExecutor = *pasta / "executor.pdf";
        int status = -1;
        // The runner gets only the control and its start day; the rest stays at the defaults, as
        // in the window's last successful run.
        apoio::saidaDoComando(std::string("QT_QPA_PLATFORM=offscreen '") + VASTREL_SIM
                + "' --controle 2.0 --inicio-controle 20 --relatorio '" + doExecutor + "'",
            &status);
        QCOMPARE(status, 0);
        QCOMPARE(paginasDoPdf(daJanela), paginasDoPdf(doExecutor));
        const QString texto = textoDoPdf(daJanela, "-layout");
        // The default 211000, not the 300000 typed afterwards: the report tells the run shown, not
        // the current content of the panel.
        QVERIFY(texto.contains(QRegularExpression("Nº de habitantes\\s+211000")));
        // No date is fixed here and the two reports are made at different moments, so their
        // generation dates are removed before the comparison.
        QCOMPARE(semDataDeGeracao(texto), semDataDeGeracao(textoDoPdf(doExecutor, "-layout")));
    }

    // With a pinned run, the window's report compares it with the run shown, in the table and
    // in the figures, as the runner's report of the same two scenarios does.
    void comparacaoIgualAoExecutor()
    {
        // The first run has the default parameters and is pinned, under the name "Padrão". The
        // second one, with control, becomes the current run.
        botao(*janela, "btAtualizacao")->click();
        acaoDe(*janela, "actionFixar")->trigger();
        campo(*janela, "edP")->setText(QStringLiteral("2.0"));
        campo(*janela, "edT")->setText(QStringLiteral("20"));
        botao(*janela, "btAtualizacao")->click();
        QCOMPARE(dialogos.avisos.size(), 0);

        dialogos.nomeArquivo = QString::fromStdString(*pasta / "janela.pdf");
        acaoDe(*janela, "actionRelatorio_PDF")->trigger();
        const std::string daJanela = *pasta / "janela.pdf";
        const QString texto = textoDoPdf(daJanela, "-layout");
        QVERIFY(texto.contains("Comparação de cenários"));
        QVERIFY(texto.contains("Simulação atual"));
        QVERIFY(texto.contains("Padrão"));

        ParametrosExecucao atual;
        atual.controle = 0.02;
        atual.inicioControle = 20;
        // The order of the two files matters to the runner: the first is the run shown and the
        // second the one it is compared with. The second carries the name that the window gave its
        // pinned run.
        salvarArquivoCenario(*pasta / "atual.vastrel", { { "Controle", atual } });
        salvarArquivoCenario(*pasta / "padrao.vastrel", { { "Padrão", ParametrosExecucao() } });
        const std::string doExecutor = *pasta / "executor.pdf";
        int status = -1;
        apoio::saidaDoComando(std::string("QT_QPA_PLATFORM=offscreen '") + VASTREL_SIM
                + "' --cenario '" + *pasta / "atual.vastrel" + "' --cenario '"
                + *pasta / "padrao.vastrel" + "' --relatorio '" + doExecutor + "'",
            &status);
        QCOMPARE(status, 0);
        QCOMPARE(paginasDoPdf(daJanela), paginasDoPdf(doExecutor));
        // With -layout, so the columns of the comparison table have to match as well as the words.
        QCOMPARE(semDataDeGeracao(texto), semDataDeGeracao(textoDoPdf(doExecutor, "-layout")));
    }

    // With bands on, the window's report is the runner's of the same ranges, byte for byte.
    void faixasIguaisAoExecutor()
    {
        // Fixes the date for the window, which runs in this process, and for the runner, which
        // inherits it. Without it the bytes could differ by the moment of generation alone.
        const apoio::DataFixada fixada("1766068200");
        PedidoIncerteza pedido;
        // The same range and number of draws as the runner's options below; a change in one has to
        // be made in the other.
        pedido.faixas = { { "r0", 2.0, 2.5 } };
        pedido.sorteios = 40;
        QVERIFY(janela->executarComIncerteza(pedido));
        const std::string daJanela = relatorioDaJanela("janela.pdf");
        const std::string doExecutor
            = relatorioDoExecutor("--incerteza r0=2:2.5 --amostras 40", "executor.pdf");
        // Checked first, since an empty path cannot be read and would only show up as a confusing
        // difference in bytes.
        QVERIFY(!doExecutor.empty());
        QVERIFY(textoDoPdf(daJanela).contains("Faixas de incerteza"));
        QCOMPARE(lerBytes(daJanela), lerBytes(doExecutor));
    }

    // Observed data imported and R0 fitted and applied in the window: the report of the
    // runner's --dados and --ajustar r0, byte for byte; new data forget the fit.
    void ajusteIgualAoExecutor()
    {
        const apoio::DataFixada fixada("1766068200");
        const QString arquivo = QStringLiteral(VASTREL_EXEMPLOS "/observados-dias.csv");
        // Takes the place of the dialog's modal loop, which would wait for a user. It starts the
        // fit, waits up to two minutes for its end and answers as the buttons would: accepted only
        // with a result.
        janela->observacoes().executarAjuste = [](DialogoAjuste& dialogo) {
            // Set up before the fit starts, so that a signal sent early is still recorded.
            QSignalSpy fim(&dialogo, &DialogoAjuste::ajusteTerminado);
            if (!dialogo.iniciarAjuste() || !fim.wait(120000) || !dialogo.resultado())
                return int(QDialog::Rejected);
            return int(QDialog::Accepted);
        };
        QVERIFY(janela->observacoes().importar(arquivo));
        acaoDe(*janela, "actionAjustar_dados")->trigger();
        // Shows that the answer was accepted and the fit reached the study. Without this, a
        // timeout would only appear later as two different reports.
        QVERIFY(janela->estudo().ajuste());
        QCOMPARE(dialogos.avisos.size(), 0);
        const std::string daJanela = relatorioDaJanela("janela.pdf");
        const std::string doExecutor = relatorioDoExecutor(
            "--dados '" + arquivo.toStdString() + "' --ajustar r0", "executor.pdf");
        QVERIFY(!doExecutor.empty());
        QVERIFY(corrido(textoDoPdf(daJanela)).contains("Erro (RMSE) na escala logarítmica"));
        QCOMPARE(lerBytes(daJanela), lerBytes(doExecutor));

        // Even the same file counts as new data: importing it again drops the fit, and the report
        // goes back to saying that none was made.
        QVERIFY(janela->observacoes().importar(arquivo));
        QVERIFY(!janela->estudo().ajuste());
        QVERIFY(corrido(textoDoPdf(relatorioDaJanela("sem-ajuste.pdf")))
                    .contains("Nenhum ajuste foi feito a estes dados."));
        // Without data the whole section disappears, not just the fit.
        janela->observacoes().remover();
        QVERIFY(!janela->estudo().observados());
        QVERIFY(!textoDoPdf(relatorioDaJanela("sem-dados.pdf")).contains("Ajuste aos dados"));
    }

    void falhaAvisaEmPortugues()
    {
        botao(*janela, "btAtualizacao")->click();
        // An existing file with known content, to see that the failed and the cancelled saves
        // leave it untouched.
        const std::string arquivo = *pasta / "existente.pdf";
        apoio::escreverArquivo(arquivo, "antigo");
        // The folder does not exist, so the file cannot be created and the save fails.
        dialogos.nomeArquivo = QString::fromStdString(*pasta / "nao-existe/relatorio.pdf");
        acaoDe(*janela, "actionRelatorio_PDF")->trigger();
        QCOMPARE(dialogos.avisos.size(), 1);
        QCOMPARE(dialogos.avisos.front().titulo, QString("Relatório"));
        QVERIFY2(dialogos.avisos.front().texto.startsWith("O relatório não foi salvo."),
            qPrintable(dialogos.avisos.front().texto));
        // The warning has to name the path, so the user can tell which place failed.
        QVERIFY(dialogos.avisos.front().texto.contains("nao-existe"));
        // Cancelling writes nothing; an existing file stays as it was.
        dialogos.nomeArquivo.clear();
        // An empty name is how the test dialog answers a cancelled request, and the action then
        // has to end without writing.
        acaoDe(*janela, "actionRelatorio_PDF")->trigger();
        QCOMPARE(apoio::lerArquivo(arquivo), std::string("antigo"));
    }
};

// As the test classes are defined only here, these functions are how they are created from
// outside. The caller owns the object returned.
std::unique_ptr<QObject> criarTesteRelatorio()
{
    return std::make_unique<TesteRelatorio>();
}
std::unique_ptr<QObject> criarTesteRelatorioDaJanela()
{
    return std::make_unique<TesteRelatorioDaJanela>();
}

#include "test_relatorio.moc"
