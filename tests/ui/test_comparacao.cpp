// Pinned runs through the real window: the snapshot each run keeps, pinning and its limits,
// the Cenários dock, the Comparação tab with its table and exports, and scenario files opened
// and saved.
#include "apoiojanela.h"
#include "argumentocenario.h"
#include "arquivocenario.h"
#include "canvas.h"
#include "curvafixada.h"
#include "eixos.h"
#include "exportacaoresumo.h"
#include "grupos.h"
#include "linha.h"
#include "modelocomparacao.h"
#include "pagecomparacao.h"
#include "pagegraph.h"
#include "resumo.h"

#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <nlohmann/json.hpp>
#include <qwt_plot.h>

namespace {

// An unreadable file gives an empty array, the same as an empty file, so callers compare the
// result with expected bytes instead of testing it for success.
QByteArray conteudo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return arquivo.readAll();
}

// True when the whole of dados was taken. The QFile closes on return, so the window can open the
// file straight afterwards.
bool escrever(const QString& caminho, const QByteArray& dados)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly) && arquivo.write(dados) == dados.size();
}

// The ten fields' texts, to show that the panel did or did not change.
QStringList textosDoPainel(WndPrincipal& janela)
{
    QStringList textos;
    for (const char* nome : camposDoPainel)
        textos << campo(janela, nome)->text();
    return textos;
}

// The summary of a scenario run alone, in a simulation of its own.
Resumo resumoSozinho(const ParametrosExecucao& parametros)
{
    // aplicar loads the parameters and returns the days to run. The other arguments of execute
    // have to give what the window's own run gives, or linhasDaComparacaoComoCadaExecucaoSozinha
    // would compare unlike summaries.
    Simulacao s;
    const int dias = parametros.aplicar(s);
    s.execute(dias, 35, 1.4, 10, 0.25);
    return resumir(s);
}

// A pinned run's name and colour as the dock and the pages show them.
QString nomeDe(const ExecucaoFixada& fixada)
{
    return QString::fromStdString(fixada.nome);
}
QColor corDe(const ExecucaoFixada& fixada)
{
    // A QColor built from a QRgb drops the alpha and is opaque, so it compares equal to an opaque
    // palette entry of the same red, green and blue.
    return QColor(QRgb(fixada.cor));
}

} // namespace

// Qt Test calls the private slots as tests, with init and cleanup around each data row, so a test
// starts from a fresh window and an empty folder. Q_OBJECT in a source file is why
// test_comparacao.moc is included at the end.
class TesteComparacao : public QObject {
    Q_OBJECT

    std::unique_ptr<WndPrincipal> janela;
    // The window's dialog handlers point at this object, so it must keep its address while the
    // window lives. novaJanela therefore assigns new contents to it instead of replacing it, and
    // cleanup ends the window first.
    DialogosDeTeste dialogos;
    std::unique_ptr<QTemporaryDir> pasta;

    QString caminho(const QString& nome) const { return pasta->filePath(nome); }

    void novaJanela()
    {
        // The new window is built before the assignment destroys the old one. The records are
        // cleared after that, so a test that opens a second window counts its dialogs from zero.
        janela = std::make_unique<WndPrincipal>();
        dialogos = DialogosDeTeste {};
        dialogos.instalar(*janela);
        // A failed QVERIFY returns from this helper alone; the calling test goes on, already
        // marked as failed.
        QVERIFY(mostrarJanela(*janela));
    }

    // Runs the panel with the control share `controle` (percent) and pins the run.
    void executarEFixar(const char* controle)
    {
        campo(*janela, "edP")->setText(QString::fromLatin1(controle));
        // The run is over when click returns, since the pin and the tests use its results at once.
        // avisos must still be empty afterwards, so this helper does not suit a test that has
        // already had a warning.
        botao(*janela, "btAtualizacao")->click();
        QVERIFY(dialogos.avisos.isEmpty());
        botao(*janela, "btFixar")->click();
    }

    QListWidget* lista() const { return filho<QListWidget>(*janela, "lwCenarios"); }

private slots:
    void init()
    {
        novaJanela();
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
    }
    void cleanup()
    {
        janela.reset();
        pasta.reset();
    }

    void nadaFixadoComoAntes()
    {
        botao(*janela, "btAtualizacao")->click();
        botao(*janela, "btAtualizacao")->click();
        QCOMPARE(abas(*janela)->count(), 6);
        QVERIFY(!janela->paginaComparacao());
        QVERIFY(!filho<QDockWidget>(*janela, "dkCenarios")->isVisible());
        QVERIFY(acaoDe(*janela, "actionFixar")->isEnabled());
        // Tabs that are not a PageGraph are skipped by the cast. One line after two runs shows
        // that a run replaces the curve of the last one.
        for (int i = 0; i < 6; ++i)
            if (auto* grafico = qobject_cast<PageGraph*>(abas(*janela)->widget(i))) {
                QVERIFY(!grafico->canvas()->figura()->legend());
                QCOMPARE(grafico->eixos()->linhas().size(), std::size_t(1));
            }
    }

    void fixadaNaoMudaComExecucoesSeguintes()
    {
        executarEFixar("1.2");
        QCOMPARE(janela->estudo().fixadas().size(), std::size_t(1));
        // Taken by value, and the series copied out as numbers below, so that a later run writing
        // into the pinned data would show up as a difference.
        const auto fixada = janela->estudo().fixadas().front();
        QCOMPARE(nomeDe(fixada), QString("Padrão"));
        QCOMPARE(corDe(fixada), paletaComparacao()[0]);
        const std::vector<double> casos = *fixada.execucao.resultados.casos;
        QVERIFY(filho<QDockWidget>(*janela, "dkCenarios")->isVisible());
        QCOMPARE(titulosDasAbas(*janela).last(), QString("Comparação"));

        campo(*janela, "edP")->setText("5.0");
        campo(*janela, "edTempoTotalSimulacao")->setText("150");
        botao(*janela, "btAtualizacao")->click();
        const auto& depois = janela->estudo().fixadas().front();
        QCOMPARE(*depois.execucao.resultados.casos, casos);
        // 1.2 was typed into edP, yet the pin equals default parameters: 1.2 percent is the
        // default control share, which fits the name Padrão above.
        QCOMPARE(depois.execucao.parametros, ParametrosExecucao {});
        QCOMPARE(depois.execucao.resultados.periodo, fixada.execucao.resultados.periodo);
        // casos is a pointer, so this says that the current run has a series of its own, not that
        // the numbers differ.
        QVERIFY(resultadosAtuais(*janela).casos != depois.execucao.resultados.casos);

        // Every plot page draws it behind the current run, with the legend.
        for (QWidget* pagina : { abas(*janela)->widget(0), abas(*janela)->widget(3) }) {
            auto* grafico = qobject_cast<PageGraph*>(pagina);
            QVERIFY(grafico);
            QCOMPARE(grafico->linhasFixadas().size(), std::size_t(1));
            QCOMPARE(grafico->linhasFixadas().front()->cor(), corDe(fixada));
            QCOMPARE(grafico->linhasFixadas().front()->tamanho(), casos.size());
            QVERIFY(grafico->canvas()->figura()->legend());
        }
    }

    // After a run, a panel that fails to read (the engine may then hold new values) does not
    // change what the pin records: the snapshot of the completed run.
    void fixaOQueAExecucaoUsou()
    {
        campo(*janela, "edP")->setText("2.0");
        botao(*janela, "btAtualizacao")->click();
        campo(*janela, "edP")->setText("7.0");
        // The panel refuses this value, as the single warning below shows, so the run with 2.0
        // remains the last completed one while the field edP reads 7.0.
        campo(*janela, "edConfirmados")->setText("999999");
        botao(*janela, "btAtualizacao")->click();
        QCOMPARE(dialogos.avisos.size(), 1);
        botao(*janela, "btFixar")->click();
        QCOMPARE(nomeDe(janela->estudo().fixadas().front()), QString("Circulação de controle 2.0"));
        // The panel holds percent and the parameters a fraction: 2.0 becomes 0.02. A pin made from
        // the panel would give 0.07.
        QCOMPARE(janela->estudo().fixadas().front().execucao.parametros.controle, 0.02);
    }

    void oitoNoMaximo()
    {
        botao(*janela, "btAtualizacao")->click();
        // The same run is pinned again and again; no new run is needed between pins. The check
        // before the trigger shows that the action stays enabled up to the last free place.
        for (std::size_t i = 0; i < Estudo::maximoFixadas; ++i) {
            QVERIFY(acaoDe(*janela, "actionFixar")->isEnabled());
            acaoDe(*janela, "actionFixar")->trigger();
        }
        QCOMPARE(janela->estudo().fixadas().size(), Estudo::maximoFixadas);
        QVERIFY(!acaoDe(*janela, "actionFixar")->isEnabled());
        QVERIFY(!botao(*janela, "btFixar")->isEnabled());
        // The 8 is written out here, so a change of maximoFixadas also needs a change to this
        // text, and a palette with at least as many colours.
        QVERIFY(acaoDe(*janela, "actionFixar")->toolTip().contains("8"));
        acaoDe(*janela, "actionFixar")->trigger();
        QCOMPARE(janela->estudo().fixadas().size(), Estudo::maximoFixadas);
        QStringList nomes;
        for (std::size_t i = 0; i < Estudo::maximoFixadas; ++i) {
            QCOMPARE(corDe(janela->estudo().fixadas()[i]), paletaComparacao()[i]);
            nomes << nomeDe(janela->estudo().fixadas()[i]);
        }
        QCOMPARE(nomes.mid(0, 3), QStringList({ "Padrão", "Padrão (2)", "Padrão (3)" }));
        // A removed run frees its colour for the next pin.
        filho<QListWidget>(*janela, "lwCenarios")->setCurrentRow(2);
        botao(*janela, "btRemoverCenario")->click();
        QVERIFY(acaoDe(*janela, "actionFixar")->isEnabled());
        acaoDe(*janela, "actionFixar")->trigger();
        // Row 2 held palette colour 2. The remaining pins keep 0, 1 and 3 to 7, so the new one
        // takes 2 although it stands last in the list.
        QCOMPARE(corDe(janela->estudo().fixadas().back()), paletaComparacao()[2]);
    }

    void doca_data()
    {
        // The value picks the branch in doca. Its final else takes whatever is not matched before,
        // here duplo, so a new operation needs its own branch ahead of it.
        QTest::addColumn<QString>("operacao");
        QTest::newRow("renomear") << "renomear";
        QTest::newRow("renomear para um nome repetido") << "repetir";
        QTest::newRow("remover pelo botão") << "botao";
        QTest::newRow("remover com Delete") << "delete";
        QTest::newRow("ocultar") << "ocultar";
        QTest::newRow("clique duplo") << "duplo";
    }
    void doca()
    {
        QFETCH(QString, operacao);
        executarEFixar("2.0");
        executarEFixar("5.0");
        campo(*janela, "edP")->setText("9.0");
        // This run is not pinned, so the panel and the current curve, at 9.0, differ from both
        // pins.
        botao(*janela, "btAtualizacao")->click();
        QCOMPARE(lista()->count(), 2);
        auto* casos = qobject_cast<PageGraph*>(abas(*janela)->widget(0));
        QCOMPARE(casos->linhasFixadas().size(), std::size_t(2));
        QListWidgetItem* primeiro = lista()->item(0);
        QCOMPARE(primeiro->text(), QString("Circulação de controle 2.0"));
        QCOMPARE(primeiro->checkState(), Qt::Checked);
        QVERIFY(primeiro->flags() & Qt::ItemIsEditable);
        QVERIFY(!primeiro->icon().isNull());

        if (operacao == "renomear") {
            primeiro->setText("Plano A");
            QCOMPARE(nomeDe(janela->estudo().fixadas()[0]), QString("Plano A"));
            QCOMPARE(casos->linhasFixadas()[0]->rotulo(), QString("Plano A"));
            // Row 0 of the table is the current run, so pin 0 is row 1.
            QCOMPARE(
                janela->paginaComparacao()->modelo()->linhas()[1].nome, std::string("Plano A"));
        } else if (operacao == "repetir") {
            lista()->item(1)->setText("Circulação de controle 2.0");
            QCOMPARE(
                nomeDe(janela->estudo().fixadas()[1]), QString("Circulação de controle 2.0 (2)"));
            // The study adds the suffix, and the list has to show the corrected name in place of
            // the text just set.
            QCOMPARE(lista()->item(1)->text(), nomeDe(janela->estudo().fixadas()[1]));
        } else if (operacao == "botao" || operacao == "delete") {
            lista()->setCurrentRow(0);
            if (operacao == "botao") {
                botao(*janela, "btRemoverCenario")->click();
            } else {
                // The list gets the focus first, as it would have under a user's hands; a shortcut
                // tied to that focus would not fire otherwise.
                lista()->setFocus();
                QTest::keyClick(lista(), Qt::Key_Delete);
            }
            QCOMPARE(janela->estudo().fixadas().size(), std::size_t(1));
            QCOMPARE(nomeDe(janela->estudo().fixadas()[0]), QString("Circulação de controle 5.0"));
            QCOMPARE(casos->linhasFixadas().size(), std::size_t(1));
            // The remaining pin keeps the second colour though it is now first: the colour belongs
            // to the pin, not to its position.
            QCOMPARE(casos->linhasFixadas()[0]->cor(), paletaComparacao()[1]);
            // The last one removed: the tab goes, the pages are as before.
            lista()->setCurrentRow(0);
            botao(*janela, "btRemoverCenario")->click();
            QVERIFY(janela->estudo().fixadas().empty());
            QCOMPARE(abas(*janela)->count(), 6);
            QVERIFY(!janela->paginaComparacao());
            QVERIFY(!casos->canvas()->figura()->legend());
        } else if (operacao == "ocultar") {
            primeiro->setCheckState(Qt::Unchecked);
            QVERIFY(!janela->estudo().fixadas()[0].visivel);
            QCOMPARE(casos->linhasFixadas().size(), std::size_t(1));
            QCOMPARE(casos->linhasFixadas()[0]->rotulo(), nomeDe(janela->estudo().fixadas()[1]));
            // The item is looked up again, because primeiro would dangle if the dock rebuilt its
            // items after the first change.
            lista()->item(0)->setCheckState(Qt::Checked);
            QCOMPARE(casos->linhasFixadas().size(), std::size_t(2));
        } else {
            const Resultados antes = resultadosAtuais(*janela);
            // Emitting the signal takes the place of the mouse. The panel goes from 9.0 to 2.0
            // while the current results stay, so the double click loads the parameters without
            // running them.
            emit lista()->itemDoubleClicked(lista()->item(0));
            QCOMPARE(campo(*janela, "edP")->text().trimmed(), QString("2.0"));
            QCOMPARE(resultadosAtuais(*janela).periodo, antes.periodo);
        }
    }

    void linhasDaComparacaoComoCadaExecucaoSozinha()
    {
        executarEFixar("2.0");
        // The fields keep their texts between runs, which gives three different scenarios: control
        // 2.0, then 1.2 with edT at 40, then the same with edIndRepBasal at 1.800 as the current
        // run.
        campo(*janela, "edT")->setText("40");
        executarEFixar("1.2");
        campo(*janela, "edIndRepBasal")->setText("1.800");
        botao(*janela, "btAtualizacao")->click();

        PageComparacao* pagina = janela->paginaComparacao();
        QVERIFY(pagina);
        QCOMPARE(abas(*janela)->indexOf(pagina), 6);
        const auto& linhas = pagina->modelo()->linhas();
        QCOMPARE(linhas.size(), std::size_t(3));
        QCOMPARE(linhas[0].nome, std::string("Simulação atual"));
        // Built in the model's order, current run first and then the pins. Comparing the formatted
        // tables checks the values as a reader sees them.
        std::vector<LinhaResumo> esperadas { { "Simulação atual",
            resumoSozinho(*parametrosDaExecucao(*janela)) } };
        for (const auto& f : janela->estudo().fixadas())
            esperadas.push_back({ f.nome, resumoSozinho(f.execucao.parametros) });
        QCOMPARE(textoTabelaResumo(linhas), textoTabelaResumo(esperadas));

        // The view shows the columns' Portuguese titles and texts, and sorts by the numbers.
        QTableView* tabela = pagina->tableView();
        const QStringList titulos { "Nome", "Pico de infectados", "Dia do pico", "Casos no fim",
            "Suscetíveis no fim (%)", "Início do controle", "Fim do controle", "Aderência" };
        QCOMPARE(std::size_t(tabela->model()->columnCount()), colunasResumo.size());
        for (int c = 0; c < titulos.size(); ++c)
            QCOMPARE(tabela->model()->headerData(c, Qt::Horizontal).toString(), titulos[c]);
        // Column 1 is the peak. Sorted as text in descending order, 900 would come before 1000,
        // which the numeric comparison below would catch; equal peaks are allowed.
        tabela->sortByColumn(1, Qt::DescendingOrder);
        const auto mostradas = pagina->linhasMostradas();
        for (std::size_t i = 1; i < mostradas.size(); ++i)
            QVERIFY(
                *valorResumo(mostradas[i - 1].resumo, 1) >= *valorResumo(mostradas[i].resumo, 1));
        // linhasMostradas must follow the sorted view, since the exports are checked against its
        // order.
        QCOMPARE(tabela->model()->index(0, 0).data().toString().toStdString(), mostradas[0].nome);
    }

    void exportacoesDaComparacao_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("csv") << "actionExportar_como_CSV"
                             << "tabela.csv";
        QTest::newRow("xlsx") << "actionExportar_como_Excel"
                              << "tabela.xlsx";
        QTest::newRow("jsonl") << "actionExportar_como_JSON"
                               << "tabela.json";
    }
    void exportacoesDaComparacao()
    {
        QFETCH(QString, acao);
        QFETCH(QString, arquivo);
        executarEFixar("2.0");
        executarEFixar("5.0");
        abas(*janela)->setCurrentWidget(janela->paginaComparacao());
        // Sorting first, and reading linhas afterwards, ties the export to the order on screen
        // instead of the order of pinning.
        janela->paginaComparacao()->tableView()->sortByColumn(3, Qt::AscendingOrder);
        const auto linhas = janela->paginaComparacao()->linhasMostradas();
        QCOMPARE(linhas.size(), std::size_t(3));

        dialogos.nomeArquivo = caminho(arquivo);
        janela->findChild<QAction*>(acao)->trigger();
        QVERIFY(dialogos.avisos.isEmpty());
        const QByteArray dados = conteudo(caminho(arquivo));
        if (arquivo.endsWith(".csv")) {
            QCOMPARE(dados.toStdString(), textoCsvResumo(linhas));
            QVERIFY(dados.startsWith("nome;pico;dia_pico;"));
        } else if (arquivo.endsWith(".xlsx")) {
            QCOMPARE(dados.toStdString(), bytesXlsxResumo(linhas));
        } else {
            QCOMPARE(dados.toStdString(), textoJsonlResumo(linhas));
            // The first JSONL line is the header, an array with one name a column.
            const auto cabecalho
                = nlohmann::json::parse(dados.left(dados.indexOf('\n')).toStdString());
            QCOMPARE(cabecalho.size(), colunasResumo.size());
            QCOMPARE(cabecalho[0].get<std::string>(), std::string("nome"));
        }

        // The figure exports have nothing to draw here: the box, and no file.
        dialogos.nomeArquivo = caminho("figura.png");
        // nomeArquivo already has a path, so an export that went ahead would leave a file for the
        // last check to find.
        acaoDe(*janela, "actionExportar_como_PNG")->trigger();
        QCOMPARE(dialogos.informacoes.size(), 1);
        QVERIFY(dialogos.informacoes.front().texto.contains("png"));
        QVERIFY(!QFile::exists(caminho("figura.png")));
    }

    void abrirESalvarIdaEVolta()
    {
        campo(*janela, "edHabitantes")->setText("50000");
        campo(*janela, "edP")->setText("2.5");
        botao(*janela, "btAtualizacao")->click();
        botao(*janela, "btFixar")->click();
        executarEFixar("6.0");
        // Typed but not run, so the panel and the last run differ. The first saved scenario comes
        // from the panel: after reopening, the fields match this list of texts and the run uses
        // that scenario.
        campo(*janela, "edT")->setText("35");
        const QStringList painel = textosDoPainel(*janela);

        // The name has no suffix; the window adds .vastrel, as the read below shows.
        dialogos.nomeArquivo = caminho("plano");
        acaoDe(*janela, "actionSalvar_cenario")->trigger();
        QCOMPARE(dialogos.gravacoes.last().titulo, QString("Salvar cenário"));
        QCOMPARE(dialogos.gravacoes.last().filtro, QString("Cenário do Vastrel (*.vastrel)"));
        QVERIFY(dialogos.avisos.isEmpty());
        const QByteArray salvo = conteudo(caminho("plano.vastrel"));
        const ArquivoCenario lido = lerTextoCenario(salvo.toStdString(), "plano.vastrel");
        QVERIFY(lido.conjunto);
        QCOMPARE(lido.cenarios.size(), std::size_t(3));
        QCOMPARE(lido.cenarios[1].nome, janela->estudo().fixadas()[0].nome);
        QCOMPARE(lido.cenarios[2].parametros, janela->estudo().fixadas()[1].execucao.parametros);

        // Opened in a new window: the first scenario runs as the current one, the others are
        // pinned; the panel shows the first; saved again, the same bytes.
        novaJanela();
        QVERIFY(janela->abrirCenario(caminho("plano.vastrel")));
        QVERIFY(dialogos.avisos.isEmpty());
        QCOMPARE(textosDoPainel(*janela), painel);
        QCOMPARE(janela->estudo().fixadas().size(), std::size_t(2));
        QCOMPARE(*parametrosDaExecucao(*janela), lido.cenarios[0].parametros);
        QVERIFY(janela->salvarCenario(caminho("de novo.vastrel")));
        // Equal bytes show that names, parameters and order survive the way through a window.
        QCOMPARE(conteudo(caminho("de novo.vastrel")), salvo);

        // One scenario: the panel only, nothing runs.
        novaJanela();
        salvarArquivoCenario(caminho("um.vastrel").toStdString(), { lido.cenarios[2] });
        dialogos.nomeArquivo = caminho("um.vastrel");
        // Set after novaJanela, whose instalar would overwrite it. This handler still records the
        // title and the filter.
        janela->dialogos().openFileName
            = [this](QWidget*, const QString& c, const QString&, const QString& f) {
                  dialogos.gravacoes << ChamadaDialogo { nullptr, c, {}, f };
                  return caminho("um.vastrel");
              };
        acaoDe(*janela, "actionAbrir_cenario")->trigger();
        QCOMPARE(dialogos.gravacoes.last().titulo, QString("Abrir cenário"));
        QCOMPARE(dialogos.gravacoes.last().filtro, QString("Cenário do Vastrel (*.vastrel)"));
        QCOMPARE(abas(*janela)->count(), 0);
        QVERIFY(!parametrosDaExecucao(*janela));
        QCOMPARE(campo(*janela, "edP")->text().trimmed(), QString("6.0"));
        QVERIFY(janela->salvarCenario(caminho("um de novo.vastrel")));
        const ArquivoCenario outra = lerArquivoCenario(caminho("um de novo.vastrel").toStdString());
        // Without pins the file holds a single scenario and not a set, and its name is the default
        // one worked out from the parameters.
        QVERIFY(!outra.conjunto);
        QCOMPARE(outra.cenarios.front().parametros, lido.cenarios[2].parametros);
        QCOMPARE(outra.cenarios.front().nome, lido.cenarios[2].parametros.nomePadrao());
    }

    void arquivoRuimDeixaOPainel_data()
    {
        // trecho is what the warning must mention: the file's name when the content as a whole is
        // rejected, the field's name when one value is.
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QString>("trecho");
        QTest::newRow("não é JSON") << QByteArray("isto não é json") << "ruim.vastrel";
        QTest::newRow("outro formato")
            << QByteArray(R"({"formato": "outro", "versao": 1, "nome": "x", "parametros": {}})")
            << "ruim.vastrel";
        QTest::newRow("valor recusado")
            << QByteArray(R"({"formato": "vastrel-cenario", "versao": 1, "nome": "x",
                "parametros": {"habitantes": 211000, "confirmados": 20, "r0": 2.25,
                "tempo-infeccao": 5.5, "recuperados": 12, "circulacao": 100.0, "dias": 80,
                "controle": 1.2, "inicio-controle": 28, "efetivacao": -5}})")
            << "efetivacao";
    }
    void arquivoRuimDeixaOPainel()
    {
        QFETCH(QByteArray, texto);
        QFETCH(QString, trecho);
        // A value away from the default 1.2, so that a panel reset to defaults by the failed
        // opening would not pass as unchanged.
        campo(*janela, "edP")->setText("3.0");
        const QStringList antes = textosDoPainel(*janela);
        QVERIFY(escrever(caminho("ruim.vastrel"), texto));
        QVERIFY(!janela->abrirCenario(caminho("ruim.vastrel")));
        QCOMPARE(dialogos.avisos.size(), 1);
        QVERIFY2(dialogos.avisos.front().texto.contains(trecho),
            qPrintable(dialogos.avisos.front().texto));
        QCOMPARE(textosDoPainel(*janela), antes);
        QCOMPARE(abas(*janela)->count(), 0);
    }

    void argumentoDaLinhaDeComando_data()
    {
        // Qt Test calls this before init has made the folder, so a real path cannot be formed
        // here. @existe marks the place, and the test puts the path in.
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("nenhum") << QStringList { "vastrel" } << QString();
        QTest::newRow("um cenário")
            << QStringList { "vastrel", "plano.vastrel" } << "plano.vastrel";
        QTest::newRow("depois de uma opção")
            << QStringList { "vastrel", "-x", "Plano.VASTREL" } << "Plano.VASTREL";
        QTest::newRow("arquivo sem sufixo") << QStringList { "vastrel", "@existe" } << "@existe";
        QTest::newRow("nem sufixo nem arquivo")
            << QStringList { "vastrel", "nao-existe.txt" } << QString();
        QTest::newRow("opção com o sufixo")
            << QStringList { "vastrel", "--a.vastrel" } << QString();
        QTest::newRow("o programa não conta") << QStringList { "a.vastrel" } << QString();
    }
    void argumentoDaLinhaDeComando()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, esperado);
        QVERIFY(escrever(caminho("existe"), "{}"));
        for (QString& a : argumentos)
            if (a == "@existe")
                a = caminho("existe");
        if (esperado == "@existe")
            esperado = caminho("existe");
        const auto achado = argumentoDeCenario(argumentos);
        // A missing scenario argument compares as an empty string, which is what those rows
        // expect.
        QCOMPARE(achado.value_or(QString()), esperado);
    }

    // The desktop entry passes the file and names the scenario type, which the
    // shared-mime-info file gives to *.vastrel.
    void tipoDeArquivoNaAreaDeTrabalho()
    {
        // The desktop entry and the type description are read from the folder of the style sheet,
        // whose path comes from a macro.
        const QString recursos = QFileInfo(QStringLiteral(VASTREL_STYLE_SHEET)).absolutePath();
        // Split into lines so that contains asks for the whole line, with nothing before or after
        // it.
        const QStringList linhas
            = QString::fromUtf8(conteudo(recursos + "/vastrel.desktop")).split(QLatin1Char('\n'));
        QVERIFY(linhas.contains("Exec=vastrel %f"));
        QVERIFY(linhas.contains("MimeType=application/x-vastrel-cenario;"));
        QFile xml(recursos + "/vastrel-cenario.xml");
        QVERIFY(xml.open(QIODevice::ReadOnly));
        QXmlStreamReader leitor(&xml);
        QString tipo, padrao;
        // atEnd is also true after a parse error, so hasError below is what tells a complete file
        // from a broken one.
        while (!leitor.atEnd()) {
            if (leitor.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (leitor.name() == QLatin1String("mime-type"))
                tipo = leitor.attributes().value("type").toString();
            else if (leitor.name() == QLatin1String("glob"))
                padrao = leitor.attributes().value("pattern").toString();
        }
        QVERIFY2(!leitor.hasError(), qPrintable(leitor.errorString()));
        QCOMPARE(tipo, QString("application/x-vastrel-cenario"));
        QCOMPARE(padrao, QString("*.vastrel"));
    }

    void falhaAoSalvarAvisa()
    {
        botao(*janela, "btAtualizacao")->click();
        botao(*janela, "btFixar")->click();
        // The folder does not exist, so the write fails: false to the caller, one warning to the
        // user, and the pin stays.
        QVERIFY(!janela->salvarCenario(caminho("não existe/plano.vastrel")));
        QCOMPARE(dialogos.avisos.size(), 1);
        QCOMPARE(janela->estudo().fixadas().size(), std::size_t(1));
    }
};

// Kept outside the anonymous namespace, because grupos.h declares it and the table there has to
// link to it from other sources.
std::unique_ptr<QObject> criarTesteComparacao()
{
    return std::make_unique<TesteComparacao>();
}

#include "test_comparacao.moc"
