// Observed cases through the real window: the menus, importing a file (the place asked for,
// the panel filled), bad files keeping what was loaded, the markers and the table column, and
// the fit dialog with its worker thread, "Aplicar" and "Cancelar".
#include "ajuste.h"
#include "apoiojanela.h"
#include "canvas.h"
#include "dialogoajuste.h"
#include "dialogolocal.h"
#include "eixos.h"
#include "grupos.h"
#include "marcadores.h"
#include "observacoes.h"
#include "pagegraphcasos.h"
#include "pagetable.h"
#include "parametrocenario.h"
#include "resourcepath.h"
#include "seriesintetica.h"
#include "tablemodel.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <fmt/format.h>
#include <qwt_plot.h>

namespace {

// The macro has to expand to a string literal, since the path is joined to it at compile time. The
// tests pick places of this file by position: 0 is the country, 3 is Campinas/SP, 4 is Bom
// Jesus/PI and 5 is Bom Jesus/RS, out of six in all. Reordering the file's rows would break those
// indexes.
const QString exemploPainel = QStringLiteral(VASTREL_EXEMPLOS "/observados-painel.csv");

// True when the file opened and took every byte; a partial write gives false. Opening with
// WriteOnly empties a file already there. The QFile closes when the function returns, so a reader
// called afterwards finds the whole content.
bool escrever(const QString& caminho, const QByteArray& dados)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly) && arquivo.write(dados) == dados.size();
}

// The texts follow the order of `camposDoPainel`, so two lists taken at different moments compare
// field by field. Padding is trimmed, which leaves the value itself to be compared.
QStringList textosDoPainel(WndPrincipal& janela)
{
    QStringList textos;
    for (const char* nome : camposDoPainel)
        textos << campo(janela, nome)->text().trimmed();
    return textos;
}

// A file of day numbers with the points given.
QByteArray arquivoDeDias(const std::vector<std::pair<int, double>>& pontos)
{
    // The counts are written without decimals because the reader refuses a fraction of a case (the
    // "casos_com_fracao" row below). The pair (3, 41.0) becomes the line "3;41".
    std::string texto = "dia;casos\n";
    for (const auto& [dia, casos] : pontos)
        texto += fmt::format("{};{:.0f}\n", dia, casos);
    return QByteArray::fromStdString(texto);
}

// The scenario whose run the synthetic series follow: no control within the data.
ParametrosExecucao cenarioSemControle()
{
    // The control would start on day 200, past the 120 days of the run, so it does not act at any
    // point. Fields not set here keep the defaults of ParametrosExecucao. The expected values
    // 500000, 2.6 and 120 in the tests come from here.
    ParametrosExecucao p;
    p.habitantes = 500000;
    p.confirmados = 20;
    p.recuperados = 0;
    p.indiceReproducaoBasal = 2.6;
    p.inicioControle = 200;
    p.dias = 120;
    return p;
}

// The program's style sheet on every widget while it lives.
struct ComEstilo {
    // The destructor clears the sheet whatever `usar` was, so a test that leaves early through a
    // failed check still hands an unstyled application to the next one. It sets an empty sheet and
    // does not restore one that was there before. The object has to exist before the widgets to be
    // measured are shown.
    explicit ComEstilo(bool usar)
    {
        if (usar)
            qApp->setStyleSheet(read_style_sheet(VASTREL_STYLE_SHEET).value_or(QString()));
    }
    ~ComEstilo() { qApp->setStyleSheet(QString()); }
};

// The texts keep the "&" of their keyboard shortcuts, so the strings they are compared with need
// it too. Separators are left out because they have no text to compare.
QStringList textosDoMenu(const QMenu* menu)
{
    QStringList textos;
    for (const QAction* acao : menu->actions())
        if (!acao->isSeparator())
            textos << acao->text();
    return textos;
}

} // namespace

// QtTest fixture in which every test function, and every row of its data, gets a new window, an
// empty dialog record and an empty folder from init(). Two hooks stand in for modal dialogs:
// `escolherLocal` answers which place of a file to load, and `executarAjuste` receives the fit
// dialog and returns the code its exec() would give. The tests capture what they need inside the
// hook and mostly check it after the menu action returns.
class TesteObservados : public QObject {
    Q_OBJECT

    std::unique_ptr<WndPrincipal> janela;
    // Answers the window's message and file dialogs and records them: `avisos` holds the warnings,
    // `gravacoes` the file dialogs, and `nomeArquivo` is the name answered, empty for a cancelled
    // dialog.
    DialogosDeTeste dialogos;
    std::unique_ptr<QTemporaryDir> pasta;
    // Labels from the last call of the place chooser, in the order of `dados.locais`. Position i
    // here is therefore the index that `respostaLocal` takes.
    QStringList locaisOferecidos;
    // Index that the place chooser answers; with no value it gives up, which is how init() leaves
    // it. A test importing the panel example sets it first, or the import returns false. A file
    // with a single series loads without it.
    std::optional<std::size_t> respostaLocal;

    QString caminho(const QString& nome) const { return pasta->filePath(nome); }
    Observacoes& observacoes() const { return janela->observacoes(); }

    // Null when the window holds no page of this type. Tests that dereference the result first run
    // the panel or load a place, since the pages come with a run.
    PageGraphCasos* paginaCasos() const
    {
        for (QWidget* pagina : janela->paginas())
            if (auto* casos = qobject_cast<PageGraphCasos*>(pagina))
                return casos;
        return nullptr;
    }
    // Searches the pages again on each call, so a test keeps no pointer to a model across a new
    // run. Null without a table page, hence the click on "btAtualizacao" before the first use.
    TableModel* tabela() const
    {
        for (QWidget* pagina : janela->paginas())
            if (auto* t = qobject_cast<PageTable*>(pagina))
                return t->tableModel();
        return nullptr;
    }
    // The days of the markers on the cases page.
    std::vector<std::pair<int, double>> marcados() const
    {
        // An empty result stands both for no page and for no markers; compared with a loaded
        // series, either one fails the test. The x values are whole days held as doubles, so the
        // cast to int loses nothing, and the pairs have the same type as the series' `pontos`,
        // which allows a direct comparison.
        std::vector<std::pair<int, double>> pontos;
        const PageGraphCasos* casos = paginaCasos();
        if (!casos || !casos->marcadoresObservados())
            return pontos;
        const Marcadores& m = *casos->marcadoresObservados();
        for (std::size_t i = 0; i < m.tamanho(); ++i)
            pontos.emplace_back(static_cast<int>(m.x()[i]), m.y()[i]);
        return pontos;
    }

    // Imports synthetic day-number data of the scenario over `dias` days.
    void importarSinteticos(const ParametrosExecucao& cenario, int dias)
    {
        // The file goes into the test's own folder under a fixed name, which
        // ajusteCanceladoNoProgresso reads again. A failed check marks the test as failed but
        // returns from this helper alone, so the caller's next lines still run.
        const QString arquivo = caminho(QStringLiteral("sinteticos.csv"));
        QVERIFY(escrever(arquivo, arquivoDeDias(serieSintetica(cenario, dias, 11))));
        QVERIFY(observacoes().importar(arquivo));
        QVERIFY(dialogos.avisos.isEmpty());
    }

    // Opens the fit dialog with `preparar` choosing in it, fits, and answers with `resposta`.
    // Returns whether the fit gave a result.
    bool ajustarERespoder(const std::function<void(DialogoAjuste&)>& preparar, int resposta)
    {
        // The action runs the hook before trigger() returns, so `comResultado` is settled by the
        // time it is read. It stays false when the fit does not start, times out or ends without a
        // result, whatever `resposta` is. The hook refers to locals of this call, so a test that
        // triggers the action again sets a hook of its own first.
        bool comResultado = false;
        observacoes().executarAjuste = [&](DialogoAjuste& dialogo) {
            preparar(dialogo);
            // The spy is connected before the fit starts, so the end signal cannot come before
            // anyone listens.
            QSignalSpy fim(&dialogo, &DialogoAjuste::ajusteTerminado);
            if (!dialogo.iniciarAjuste())
                return int(QDialog::Rejected);
            // The fit runs on its own thread behind a progress dialog; this thread waits in
            // the event loop, as the window does.
            if (!dialogo.ajustando() || !dialogo.progresso())
                return int(QDialog::Rejected);
            // wait() counts signals that arrive while it is waiting. That is why the running state
            // is checked just before: a fit already finished would leave this line waiting for the
            // full 120 seconds.
            if (!fim.wait(120000))
                return int(QDialog::Rejected);
            comResultado = dialogo.resultado().has_value();
            return resposta;
        };
        acaoDe(*janela, "actionAjustar_dados")->trigger();
        return comResultado;
    }

private slots:
    // QtTest calls this before each test function and each data row. The dialog record is replaced
    // before it is installed in the new window, so no warning of an earlier row is counted in this
    // one. The hook can be set only after the window exists, since `observacoes()` belongs to it.
    void init()
    {
        janela = std::make_unique<WndPrincipal>();
        dialogos = DialogosDeTeste {};
        dialogos.instalar(*janela);
        QVERIFY(mostrarJanela(*janela));
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
        locaisOferecidos.clear();
        respostaLocal.reset();
        // Keeps the labels offered and answers at once, so no modal dialog stops the test.
        // Clearing first means the list describes the last file and does not add up over several
        // imports.
        observacoes().escolherLocal = [this](QWidget*, const DadosObservados& dados) {
            locaisOferecidos.clear();
            for (const LocalObservado& l : dados.locais)
                locaisOferecidos << QString::fromStdString(l.rotulo);
            return respostaLocal;
        };
    }
    // QtTest calls this after a failed test as well. The window goes before the folder, whose
    // destructor deletes the files the window was given.
    void cleanup()
    {
        janela.reset();
        pasta.reset();
    }

    // Follows the two data actions through their states: disabled with nothing loaded, enabled by
    // an import, disabled again by the removal, and still disabled after a cancelled file dialog.
    void menusEAcoes()
    {
        QCOMPARE(acaoDe(*janela, "actionImportar_dados")->text(),
            QStringLiteral("&Importar dados observados..."));
        QVERIFY(textosDoMenu(filho<QMenu>(*janela, "menuArquivo"))
                    .contains(acaoDe(*janela, "actionImportar_dados")->text()));
        const QStringList simulacao = textosDoMenu(filho<QMenu>(*janela, "menuSimulacao"));
        QVERIFY(simulacao.contains(QStringLiteral("&Ajustar aos dados...")));
        QVERIFY(simulacao.contains(QStringLiteral("&Remover dados observados")));
        QVERIFY(!acaoDe(*janela, "actionAjustar_dados")->isEnabled());
        QVERIFY(!acaoDe(*janela, "actionRemover_dados")->isEnabled());

        // The menu's file dialog, with its filter.
        dialogos.nomeArquivo = exemploPainel;
        respostaLocal = 3;
        acaoDe(*janela, "actionImportar_dados")->trigger();
        // The request to open a file is recorded in `gravacoes` too. One entry shows that the
        // action asked once, and its filter offers both extensions.
        QCOMPARE(dialogos.gravacoes.size(), 1);
        QVERIFY(dialogos.gravacoes[0].filtro.contains(QStringLiteral("(*.csv *.txt)")));
        QVERIFY(observacoes().carregados());
        QVERIFY(acaoDe(*janela, "actionAjustar_dados")->isEnabled());
        QVERIFY(acaoDe(*janela, "actionRemover_dados")->isEnabled());

        acaoDe(*janela, "actionRemover_dados")->trigger();
        QVERIFY(!observacoes().carregados());
        QVERIFY(!acaoDe(*janela, "actionAjustar_dados")->isEnabled());
        QVERIFY(!acaoDe(*janela, "actionRemover_dados")->isEnabled());

        // Nothing chosen in the file dialog: nothing read.
        dialogos.nomeArquivo.clear();
        acaoDe(*janela, "actionImportar_dados")->trigger();
        // Cancelling is not an error: no data and no warning either.
        QVERIFY(!observacoes().carregados());
        QVERIFY(dialogos.avisos.isEmpty());
    }

    // `indice` is the answer given to the place chooser, and the other columns are what the import
    // has to produce. `confirmados` is the count of day 0, so for Campinas/SP the field reads "2"
    // and the first of the five markers is (0, 2.0).
    void localDoArquivo_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("habitantes");
        QTest::addColumn<QString>("confirmados");
        QTest::addColumn<int>("pontos");
        QTest::newRow("municipio") << 3 << "Campinas/SP"
                                   << "1204073"
                                   << "2" << 5;
        // Its first rows have no case: day 0 is the first day with one.
        QTest::newRow("primeiro_caso_depois") << 4 << "Bom Jesus/PI"
                                              << "25235"
                                              << "1" << 3;
        // Two places share the name Bom Jesus and differ in the state alone. Population 12029
        // rather than 25235 shows that the whole label, not just the city's name, picked the rows.
        QTest::newRow("nome_repetido_em_outra_uf") << 5 << "Bom Jesus/RS"
                                                   << "12029"
                                                   << "1" << 4;
    }
    void localDoArquivo()
    {
        QFETCH(int, indice);
        QFETCH(QString, rotulo);
        QFETCH(QString, habitantes);
        QFETCH(QString, confirmados);
        QFETCH(int, pontos);
        respostaLocal = static_cast<std::size_t>(indice);
        QVERIFY(observacoes().importar(exemploPainel));
        QVERIFY(dialogos.avisos.isEmpty());
        // The index below is used on this list, so its size is checked first; a shorter list would
        // be read out of range.
        QCOMPARE(locaisOferecidos.size(), 6);
        QCOMPARE(locaisOferecidos[indice], rotulo);
        QCOMPARE(QString::fromStdString(observacoes().serie()->local), rotulo);
        QCOMPARE(campo(*janela, "edHabitantes")->text().trimmed(), habitantes);
        QCOMPARE(campo(*janela, "edConfirmados")->text().trimmed(), confirmados);
        QCOMPARE(campo(*janela, "edRecuperados")->text().trimmed(), QStringLiteral("0"));
        // The panel ran: the pages exist, with the markers of the place's points.
        QVERIFY(parametrosDaExecucao(*janela));
        QCOMPARE(parametrosDaExecucao(*janela)->habitantes, habitantes.toInt());
        // The markers have to be the series itself, point by point. The count and the first point
        // are then checked against the row's literals, so that a series wrong in the same way in
        // both places does not pass.
        QCOMPARE(marcados(), observacoes().serie()->pontos);
        QCOMPARE(static_cast<int>(marcados().size()), pontos);
        QCOMPARE(marcados().front(), std::make_pair(0, confirmados.toDouble()));
    }

    // Giving up in the place chooser makes importar() return false, as a bad file does, but
    // without a warning. The six labels prove that the file was read and the question asked before
    // the import stopped.
    void escolhaDesistidaNaoMudaNada()
    {
        const QStringList antes = textosDoPainel(*janela);
        respostaLocal.reset();
        QVERIFY(!observacoes().importar(exemploPainel));
        QCOMPARE(locaisOferecidos.size(), 6);
        QVERIFY(dialogos.avisos.isEmpty());
        QVERIFY(!observacoes().carregados());
        QCOMPARE(textosDoPainel(*janela), antes);
    }

    // A row with `local` -1 writes `conteudo` to a file and imports it. A row with an index takes
    // the panel example instead and picks that place, so its `conteudo` stays empty. The rows
    // cover a missing header, month 13, half a case, day 1 given twice with 200 and 120, and a
    // header with no data.
    void arquivoRuimMantemOsDados_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<int>("local"); // -1: the file has a single series
        QTest::newRow("sem_cabecalho") << QByteArray("a;b\n1;2\n") << -1;
        QTest::newRow("data_malformada")
            << QByteArray("data;casos\n2020-03-01;1\n2020-13-02;3\n") << -1;
        QTest::newRow("casos_com_fracao") << QByteArray("dia;casos\n0;1\n1;2.5\n") << -1;
        QTest::newRow("mesmo_dia") << QByteArray("dia;casos\n0;100\n1;200\n1;120\n") << -1;
        QTest::newRow("vazio") << QByteArray("dia;casos\n") << -1;
        // The country's population is larger than the panel's field holds.
        QTest::newRow("populacao_grande") << QByteArray() << 0;
    }
    void arquivoRuimMantemOsDados()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(int, local);
        // A good place is loaded first and its series, panel and run are copied. Without that
        // there would be nothing for the refused import to damage, and the checks at the end would
        // say nothing.
        respostaLocal = 3;
        QVERIFY(observacoes().importar(exemploPainel));
        const auto antes = observacoes().serie()->pontos;
        const QStringList painel = textosDoPainel(*janela);
        const auto execucao = parametrosDaExecucao(*janela);

        QString arquivo = exemploPainel;
        if (local < 0) {
            arquivo = caminho(QStringLiteral("ruim.csv"));
            QVERIFY(escrever(arquivo, conteudo));
        } else {
            respostaLocal = static_cast<std::size_t>(local);
        }
        // The message the reader gives for that file.
        QString esperado;
        // The expected text comes from the same reading functions, called directly, so rewording a
        // message does not break the test. A file with one series passes no place; the other case
        // passes the label of the place chosen.
        try {
            const DadosObservados dados
                = lerDadosObservados(QFile::encodeName(arquivo).toStdString());
            serieObservada(dados,
                local < 0 ? std::nullopt : std::optional<std::string>(dados.locais[local].rotulo));
        } catch (const ErroDadosObservados& erro) {
            esperado = QString::fromUtf8(erro.what());
        }
        // If neither function throws, `esperado` stays empty and the test stops here, since the
        // row would then not describe a bad file.
        QVERIFY(!esperado.isEmpty());

        QVERIFY(!observacoes().importar(arquivo));
        QCOMPARE(dialogos.avisos.size(), 1);
        QCOMPARE(dialogos.avisos[0].titulo, QStringLiteral("Importar dados observados"));
        QCOMPARE(dialogos.avisos[0].texto, esperado);
        // The warning has to belong to the main window, so that it opens over it and blocks it.
        QCOMPARE(dialogos.avisos[0].parent, static_cast<QWidget*>(janela.get()));
        // What was loaded before stays: the series, its markers, the panel and the run.
        QVERIFY(observacoes().carregados());
        QCOMPARE(observacoes().serie()->pontos, antes);
        QCOMPARE(marcados(), antes);
        QCOMPARE(textosDoPainel(*janela), painel);
        QVERIFY(parametrosDaExecucao(*janela) == execucao);
        QVERIFY(acaoDe(*janela, "actionAjustar_dados")->isEnabled());
    }

    // The panel runs first without data, to have a table with six columns to compare with.
    // Importing adds "Observados" at index 5 of seven, so it is not the last column. The header
    // and cells are looked up by that number.
    void colunaDaTabelaEnquantoCarregados()
    {
        botao(*janela, "btAtualizacao")->click();
        QCOMPARE(tabela()->columnCount(), 6);
        respostaLocal = 3;
        QVERIFY(observacoes().importar(exemploPainel));
        QCOMPARE(tabela()->columnCount(), 7);
        QCOMPARE(tabela()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Observados"));
        // Campinas: 2, 3, 5, 7, 9 cases on days 0 to 4; the run samples at whole days too.
        int preenchidas = 0;
        // A row with no observed count holds a single space, not an empty text, so comparing with
        // an empty string would count every row as filled.
        for (int linha = 0; linha < tabela()->rowCount(); ++linha)
            if (tabela()->data(tabela()->index(linha, 5)).toString() != QStringLiteral(" "))
                ++preenchidas;
        QCOMPARE(preenchidas, 5);
        // The number is right-aligned in six characters: five spaces and the "2" of day 0.
        QCOMPARE(tabela()->data(tabela()->index(0, 5)).toString(), QStringLiteral("     2"));

        const QStringList painel = textosDoPainel(*janela);
        // Removing the data takes away the column, the markers and the legend, but not the values
        // the import wrote in the panel, which is why `painel` is copied after the import.
        observacoes().remover();
        QCOMPARE(tabela()->columnCount(), 6);
        QVERIFY(!paginaCasos()->marcadoresObservados());
        QVERIFY(!paginaCasos()->canvas()->figura()->legend());
        QCOMPARE(textosDoPainel(*janela), painel);
    }

    // The panel is moved away from the scenario first, to 20 days and R0 1.50, so that what
    // "Aplicar" writes can be told from what was already there. The data still follow the
    // scenario's 2.6.
    void aplicarEscreveOPainelEExecuta()
    {
        const ParametrosExecucao cenario = cenarioSemControle();
        janela->definirParametros(cenario);
        campo(*janela, "edTempoTotalSimulacao")->setText(QStringLiteral("20"));
        campo(*janela, "edIndRepBasal")->setText(QStringLiteral("1.50"));
        importarSinteticos(cenario, 45);

        ParametrosExecucao esperado;
        QVERIFY(ajustarERespoder(
            [&](DialogoAjuste& d) {
                QVERIFY(d.cbR0->isChecked());
                QVERIFY(d.lbArredondamento->text().contains(QStringLiteral("2 casas")));
                // The request's base is kept from inside the dialog, before the fit, because the
                // dialog is not reachable after the action returns. Its confirmed cases are
                // compared with those of the run at the end.
                esperado = d.pedido().base;
            },
            QDialog::Accepted));
        QVERIFY(dialogos.avisos.isEmpty());
        // R0 written with the field's two places, the days raised to the last observed day,
        // the other fields as they were; and the panel ran.
        const double r0 = campo(*janela, "edIndRepBasal")->text().toDouble();
        // The series is synthetic, so the fit is not expected to land on 2.6 exactly; 0.08 is the
        // distance accepted. With 1.50 in the panel beforehand, a value left unwritten fails here.
        QVERIFY2(std::abs(r0 - 2.6) < 0.08, qPrintable(campo(*janela, "edIndRepBasal")->text()));
        // Reading the field as a number and formatting it again has to give the same text, which
        // holds only if it was written in the panel's own format for R0.
        QCOMPARE(campo(*janela, "edIndRepBasal")->text().trimmed(),
            QString::fromStdString(textoPainel(*parametroCenario("r0"), r0)));
        const int ultimoDia = observacoes().serie()->pontos.back().first;
        QVERIFY(ultimoDia > 20);
        QCOMPARE(
            campo(*janela, "edTempoTotalSimulacao")->text().trimmed(), QString::number(ultimoDia));
        QCOMPARE(campo(*janela, "edHabitantes")->text().trimmed(), QStringLiteral("500000"));
        QVERIFY(parametrosDaExecucao(*janela));
        // The run uses the two-place value shown in the field, not the fit's unrounded one.
        QCOMPARE(parametrosDaExecucao(*janela)->indiceReproducaoBasal, r0);
        QCOMPARE(parametrosDaExecucao(*janela)->dias, ultimoDia);
        QCOMPARE(parametrosDaExecucao(*janela)->confirmados, esperado.confirmados);
    }

    // Bounds show "." and take a typed comma as their decimal point, even under a locale
    // whose decimal point is the comma.
    void limitesComPontoEmQualquerLocalidade()
    {
        // A default-built QLocale is a copy of the current default. It is put back before the
        // comparisons below, because a failed QCOMPARE returns at once and would leave the
        // Brazilian locale to the tests that follow.
        const QLocale anterior;
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        const ParametrosExecucao cenario = cenarioSemControle();
        janela->definirParametros(cenario);
        importarSinteticos(cenario, 45);
        QString minimo;
        double digitado = 0.0;
        ajustarERespoder(
            [&](DialogoAjuste& d) {
                minimo = d.sbR0Minimo->text();
                d.sbR0Maximo->setFocus();
                d.sbR0Maximo->selectAll();
                // The selected text is replaced by the typed one, key by key, as a user would do.
                // interpretText() then turns it into the value without waiting for Enter or a loss
                // of focus, so "7,5" can be read as 7.5 on the next line.
                QTest::keyClicks(d.sbR0Maximo, QStringLiteral("7,5"));
                d.sbR0Maximo->interpretText();
                digitado = d.sbR0Maximo->value();
            },
            QDialog::Rejected);
        QLocale::setDefault(anterior);
        QCOMPARE(minimo, QStringLiteral("0.50"));
        QCOMPARE(digitado, 7.5);
    }

    // "Aplicar" puts the study's rounded fitted values in the panel and runs exactly them: the
    // run does not read the panel's text back.
    void aplicarExecutaOsValoresDoEstudo_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<double>("ajustado"); // in the engine's units
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<double>("executado");
        // The panel's precision decides the value that runs. R0 1.23456 shows as "1.23" and runs
        // as 1.23. Shares are percentages in the panel with one place: 0.456789 is 45.6789 %,
        // shown as "45.7" and run as 0.457, and 0.0123456 is shown as "1.2" and run as 0.012. The
        // start day is whole and passes unchanged.
        QTest::newRow("r0") << "r0" << 1.23456 << "1.23" << 1.23;
        QTest::newRow("circulação") << "circulacao" << 0.456789 << "45.7" << 0.457;
        QTest::newRow("controle") << "controle" << 0.0123456 << "1.2" << 0.012;
        QTest::newRow("início do controle") << "inicio-controle" << 21.0 << "21" << 21.0;
    }
    void aplicarExecutaOsValoresDoEstudo()
    {
        QFETCH(QString, nome);
        QFETCH(double, ajustado);
        QFETCH(QString, mostrado);
        QFETCH(double, executado);
        janela->definirParametros(cenarioSemControle());
        importarSinteticos(cenarioSemControle(), 45);
        // The same index serves the engine's values, the panel's values and `camposDoPainel`, so
        // the three orders have to stay equal.
        const std::size_t i = indiceParametro(nome.toStdString());
        const int ultimoDia = observacoes().serie()->pontos.back().first;
        // The result is built by hand, with no fit run, so the number to be rounded is known
        // exactly. It starts as a copy of the request's base and only parameter `i` is changed;
        // the other fields must therefore come out as they went in.
        AjusteEstudo ajuste {
            janela->estudo().pedidoAjuste({ limitesPadrao(nome.toStdString(), ultimoDia) }), {}
        };
        ajuste.resultado.ajustados = ajuste.pedido.base;
        ajuste.resultado.ajustados.definirMotor(i, ajustado);
        ajuste.resultado.valores = { { nome.toStdString(),
            ajuste.resultado.ajustados.valorPainel(i), std::nullopt, std::nullopt, true } };

        // Once the panel is written, a field changes behind it: read back, it would refuse.
        QLineEdit* ultimo = campo(*janela, camposDoPainel[9]);
        // textChanged is emitted only when the text really changes. The "9" makes the value
        // written by aplicar() a change, and it is set before the connection so that it does not
        // set off the handler itself.
        ultimo->setText(QStringLiteral("9"));
        const auto sabotar = connect(ultimo, &QLineEdit::textChanged, this,
            [this] { campo(*janela, "edHabitantes")->setText(QString()); });
        // While this call writes the panel, the handler empties the population field. A run that
        // read the texts back would meet an empty field and warn; the checks below find no warning
        // and the scenario's 500000 inhabitants in the run.
        observacoes().aplicar(ajuste);
        // The handler is removed before the checks so that no later change to the field empties
        // the population again.
        disconnect(sabotar);

        QVERIFY(dialogos.avisos.isEmpty());
        QCOMPARE(campo(*janela, camposDoPainel[i])->text().trimmed(), mostrado);
        QVERIFY(parametrosDaExecucao(*janela));
        const ParametrosExecucao esperado = aplicarAjuste(ajuste.resultado, ajuste.pedido);
        QCOMPARE(*parametrosDaExecucao(*janela), esperado);
        QCOMPARE(janela->estudo().parametros(), esperado);
        QCOMPARE(parametrosDaExecucao(*janela)->valorMotor(i), executado);
        // Applying raises the days to the last observed one but does not lower them. The 45 days
        // of data end before the scenario's 120, so 120 remains.
        QCOMPARE(
            parametrosDaExecucao(*janela)->dias, std::max(ultimoDia, cenarioSemControle().dias));
        QCOMPARE(parametrosDaExecucao(*janela)->habitantes, cenarioSemControle().habitantes);
        QVERIFY(janela->estudo().ajuste());
    }

    // The fit has to finish with a result, which the helper's return proves, and still change
    // nothing when the dialog is rejected. R0 1.50 differs from the 2.6 behind the data, so a
    // fitted value written by mistake would show. The copies are taken after the import, which
    // writes to the panel itself.
    void cancelarDeixaOPainel()
    {
        const ParametrosExecucao cenario = cenarioSemControle();
        janela->definirParametros(cenario);
        campo(*janela, "edIndRepBasal")->setText(QStringLiteral("1.50"));
        importarSinteticos(cenario, 45);
        const QStringList painel = textosDoPainel(*janela);
        const auto execucao = parametrosDaExecucao(*janela);
        QVERIFY(ajustarERespoder([](DialogoAjuste&) {}, QDialog::Rejected));
        QCOMPARE(textosDoPainel(*janela), painel);
        QVERIFY(parametrosDaExecucao(*janela) == execucao);
    }

    // `confirmados` is the count on the new day 0 and `pontos` the days left. A minimum of 5 skips
    // the counts 2 and 3, so day 0 moves to 18/03 with 5 cases, and 5, 7 and 9 remain: three
    // points. An end on 18/03 keeps 2, 3 and 5.
    void diasEscolhidosRefazemASerie_data()
    {
        QTest::addColumn<QString>("inicio"); // empty: the loaded start
        QTest::addColumn<int>("minimo");
        QTest::addColumn<QString>("fim"); // empty: the loaded end
        QTest::addColumn<int>("confirmados");
        QTest::addColumn<int>("pontos");
        // Campinas has 2, 3, 5, 7 and 9 cases from 16/03/2020 on.
        QTest::newRow("minimo_de_casos") << QString() << 5 << QString() << 5 << 3;
        QTest::newRow("data_de_inicio") << "2020-03-17" << 1 << QString() << 3 << 4;
        // Both limits apply together: on 17/03 there are 3 cases, below the minimum of 4, so day 0
        // is 18/03 with 5 cases and three points remain.
        QTest::newRow("data_e_minimo") << "2020-03-17" << 4 << QString() << 5 << 3;
        QTest::newRow("data_de_fim") << QString() << 1 << "2020-03-18" << 2 << 3;
        QTest::newRow("inicio_e_fim") << "2020-03-17" << 1 << "2020-03-19" << 3 << 3;
    }
    void diasEscolhidosRefazemASerie()
    {
        QFETCH(QString, inicio);
        QFETCH(int, minimo);
        QFETCH(QString, fim);
        QFETCH(int, confirmados);
        QFETCH(int, pontos);
        respostaLocal = 3;
        QVERIFY(observacoes().importar(exemploPainel));
        QVERIFY(ajustarERespoder(
            [&](DialogoAjuste& d) {
                // The dialog opens on the first and last day of the series, and nothing counts as
                // changed yet. This is checked before the edits, since each row then alters at
                // least one of the three boxes and diasMudaram() has to turn true.
                QVERIFY(d.deInicio->isEnabled());
                QCOMPARE(d.deInicio->date(), QDate(2020, 3, 16));
                QCOMPARE(d.deFim->date(), QDate(2020, 3, 20));
                QCOMPARE(d.deInicio->calendarWidget()->locale().name(), QString("pt_BR"));
                QCOMPARE(d.deInicio->text(), QString("16/03/2020"));
                QVERIFY(!d.diasMudaram());
                if (!inicio.isEmpty())
                    d.deInicio->setDate(QDate::fromString(inicio, Qt::ISODate));
                if (!fim.isEmpty())
                    d.deFim->setDate(QDate::fromString(fim, Qt::ISODate));
                d.sbMinimoCasos->setValue(minimo);
                QVERIFY(d.diasMudaram());
                QVERIFY(d.serie());
                QCOMPARE(static_cast<int>(d.serie()->pontos.size()), pontos);
                // The fit starts from the new day 0's cases and no recovered.
                QCOMPARE(d.pedido().base.confirmados, confirmados);
                QCOMPARE(d.pedido().base.recuperados, 0);
                QVERIFY(
                    d.lbSerie->text().contains(QStringLiteral("com %1 casos").arg(confirmados)));
            },
            QDialog::Accepted));
        QVERIFY(dialogos.avisos.isEmpty());
        // "Aplicar" keeps the days chosen: the panel, the markers and the next fit use them.
        QCOMPARE(campo(*janela, "edConfirmados")->text().trimmed(), QString::number(confirmados));
        QCOMPARE(campo(*janela, "edRecuperados")->text().trimmed(), QStringLiteral("0"));
        QCOMPARE(static_cast<int>(marcados().size()), pontos);
        QCOMPARE(marcados().front(), std::make_pair(0, double(confirmados)));
        // The options kept are those the next fit dialog opens with. An end left as loaded is
        // stored as no end at all, not as the date 20/03/2020 that the box showed.
        QCOMPARE(observacoes().opcoes().minimoCasos, minimo);
        QCOMPARE(observacoes().opcoes().fim,
            fim.isEmpty() ? std::nullopt : std::optional<std::string>(fim.toStdString()));
    }

    void arquivoDeDiasSemDataDeInicio()
    {
        importarSinteticos(cenarioSemControle(), 45);
        // The flags start true and the test wants them false, so it also fails if the hook is
        // never called. Each flag joins two widgets with "or": one of them enabled or visible is
        // enough to fail.
        bool habilitada = true, mostrada = true, rotulo = true;
        observacoes().executarAjuste = [&](DialogoAjuste& d) {
            // isVisible() is false for every child of a dialog not yet shown, so without this call
            // the two visibility checks would pass whatever the dialog did.
            d.show();
            habilitada = d.deInicio->isEnabled() || d.deFim->isEnabled();
            mostrada = d.deInicio->isVisible() || d.deFim->isVisible();
            rotulo = d.lbInicio->isVisible() || d.lbFim->isVisible();
            return int(QDialog::Rejected);
        };
        acaoDe(*janela, "actionAjustar_dados")->trigger();
        // No date (Qt's 01/01/2000) for a file of day numbers.
        QVERIFY(!habilitada);
        QVERIFY(!mostrada);
        QVERIFY(!rotulo);
    }

    void ajusteCanceladoNoProgresso()
    {
        importarSinteticos(cenarioSemControle(), 45);
        // The panel is read into the study first, so that `parametros()` gives what the fields
        // hold after the import. A result that converts to false is the good one.
        QVERIFY(!janela->lerPainel());
        const ParametrosExecucao painel = janela->estudo().parametros();
        DadosObservados dados = lerDadosObservados(
            QFile::encodeName(caminho(QStringLiteral("sinteticos.csv"))).toStdString());
        // The dialog is built here rather than through the menu action, so that the test keeps
        // control between the start and the end of the fit. For the same reason its warning
        // function is set by hand to the window's recorder; the final check on `avisos` depends on
        // that.
        DialogoAjuste dialogo(dados, std::nullopt, {}, painel, janela.get());
        dialogo.aviso = janela->dialogos().warning;
        // R0 and the control's share and start together: a fit long enough to cancel.
        dialogo.cbControle->setChecked(true);
        dialogo.cbInicio->setChecked(true);
        QSignalSpy fim(&dialogo, &DialogoAjuste::ajusteTerminado);
        QVERIFY(dialogo.iniciarAjuste());
        QVERIFY(dialogo.progresso());
        QCOMPARE(dialogo.progresso()->labelText().isEmpty(), false);
        // The user's "Cancelar" on the progress dialog.
        auto* cancelar = dialogo.progresso()->findChild<QPushButton*>();
        QVERIFY(cancelar);
        QCOMPARE(cancelar->text(), QStringLiteral("Cancelar"));
        cancelar->click();
        // The click asks the fit to stop, and the end signal still comes later, through the event
        // loop. Waiting for it also means that the dialog is not destroyed with its fit still
        // running.
        QVERIFY(fim.wait(120000));
        QVERIFY(!dialogo.ajustando());
        // A cancelled fit leaves no result, keeps "Aplicar" disabled and gives no warning, since
        // it is the user's choice and not a failure.
        QVERIFY(!dialogo.resultado());
        QVERIFY(!dialogo.bbBotoes->button(QDialogButtonBox::Apply)->isEnabled());
        QVERIFY(dialogos.avisos.isEmpty());
    }

    // The bounds' boxes go up to each parameter's limit in the places they show.
    void limitesDasCaixasComoATabela()
    {
        importarSinteticos(cenarioSemControle(), 45);
        // Filled inside the hook, in the order in which the boxes are listed there, which
        // `esperados` has to follow. If the hook did not run, the empty list would fail the
        // comparison. The two R0 boxes stop at 99.99, the shares at 100.0 and the start day at
        // 9999.
        std::vector<std::pair<double, double>> maximos;
        observacoes().executarAjuste = [&](DialogoAjuste& d) {
            for (const QDoubleSpinBox* caixa : { d.sbR0Minimo, d.sbR0Maximo, d.sbCirculacaoMaximo,
                     d.sbControleMaximo, d.sbInicioMaximo })
                maximos.emplace_back(caixa->minimum(), caixa->maximum());
            return int(QDialog::Rejected);
        };
        acaoDe(*janela, "actionAjustar_dados")->trigger();
        const std::vector<std::pair<double, double>> esperados { { 0.0, 99.99 }, { 0.0, 99.99 },
            { 0.0, 100.0 }, { 0.0, 100.0 }, { 0.0, 9999.0 } };
        QCOMPARE(maximos, esperados);
    }

    // R0 is ticked when the dialog opens, so ticking the circulation as well asks for both at
    // once, which the fit refuses. The refusal comes from iniciarAjuste() itself, before any
    // thread or signal, hence no spy here.
    void pedidoRecusadoComMensagem()
    {
        importarSinteticos(cenarioSemControle(), 45);
        bool iniciou = true;
        observacoes().executarAjuste = [&](DialogoAjuste& d) {
            d.cbCirculacao->setChecked(true);
            iniciou = d.iniciarAjuste();
            return int(QDialog::Rejected);
        };
        acaoDe(*janela, "actionAjustar_dados")->trigger();
        QVERIFY(!iniciou);
        QCOMPARE(dialogos.avisos.size(), 1);
        QCOMPARE(dialogos.avisos[0].titulo, QStringLiteral("Ajustar aos dados"));
        // The fit's own message.
        PedidoAjuste pedido;
        pedido.pontos = serieSintetica(cenarioSemControle(), 45, 11);
        pedido.parametros = { limitesPadrao("r0", 44), limitesPadrao("circulacao", 44) };
        QString esperado;
        try {
            verificarAjuste(pedido);
        } catch (const ErroAjuste& erro) {
            esperado = QString::fromUtf8(erro.what());
        }
        QCOMPARE(dialogos.avisos[0].texto, esperado);
    }

    void parametroNaoIdentificavel()
    {
        // A control that starts after the data end: its level is not determined.
        ParametrosExecucao cenario = cenarioSemControle();
        // The control starts on day 60 and the data cover 30 days, so no observed point depends on
        // the control's level.
        cenario.controle = 0.2;
        cenario.inicioControle = 60;
        janela->definirParametros(cenario);
        importarSinteticos(cenario, 30);
        QString intervalo, avisos;
        observacoes().executarAjuste = [&](DialogoAjuste& d) {
            d.cbControle->setChecked(true);
            QSignalSpy fim(&d, &DialogoAjuste::ajusteTerminado);
            // R0 and the control make two rows, with the control at row 1 and its interval in
            // column 2. The row count is checked before item() is used, which gives null outside
            // the table. If any condition fails, both texts stay empty and the comparisons below
            // fail.
            if (d.iniciarAjuste() && fim.wait(120000) && d.twResultado->rowCount() == 2) {
                intervalo = d.twResultado->item(1, 2)->text();
                avisos = d.lbAvisos->text();
            }
            return int(QDialog::Rejected);
        };
        acaoDe(*janela, "actionAjustar_dados")->trigger();
        QCOMPARE(intervalo, QStringLiteral("não identificável"));
        QVERIFY2(avisos.contains(QStringLiteral("\"Circulação de controle\" não é identificável")),
            qPrintable(avisos));
    }

    // Every fitted parameter's row is in view, without scrolling, with or without the
    // program's style sheet.
    void linhasDoResultadoAVista_data()
    {
        // `marcados` lists object names of the check boxes, found with findChild, and its length
        // is also the number of result rows expected.
        QTest::addColumn<QStringList>("marcados");
        QTest::addColumn<bool>("estilo");
        QTest::newRow("R0") << QStringList { "cbR0" } << false;
        QTest::newRow("R0 e controle, com o estilo")
            << QStringList { "cbR0", "cbControle" } << true;
        QTest::newRow("três parâmetros")
            << QStringList { "cbR0", "cbControle", "cbInicio" } << false;
        QTest::newRow("três parâmetros, com o estilo")
            << QStringList { "cbR0", "cbControle", "cbInicio" } << true;
    }
    void linhasDoResultadoAVista()
    {
        QFETCH(QStringList, marcados);
        QFETCH(bool, estilo);
        // Declared before the dialog is created and kept to the end of the test, so the rows are
        // measured with the sheet in force.
        const ComEstilo comEstilo(estilo);
        importarSinteticos(cenarioSemControle(), 45);
        // -1 is a value neither measure can have, so a hook that returns early is not taken for a
        // table with no rows or no scrolling.
        int linhas = -1, rolagem = -1;
        QStringList foraDeVista;
        observacoes().executarAjuste = [&](DialogoAjuste& d) {
            for (const QString& nome : marcados)
                d.findChild<QCheckBox*>(nome)->setChecked(true);
            d.show();
            QSignalSpy fim(&d, &DialogoAjuste::ajusteTerminado);
            // Row positions and the viewport's height depend on the layout of a window on screen,
            // so the dialog has to be exposed before the fit fills the table.
            if (!QTest::qWaitForWindowExposed(&d) || !d.iniciarAjuste() || !fim.wait(120000))
                return int(QDialog::Rejected);
            QTableWidget* tabela = d.twResultado;
            linhas = tabela->rowCount();
            rolagem = tabela->verticalScrollBar()->maximum();
            for (int i = 0; i < linhas; ++i) {
                const int topo = tabela->rowViewportPosition(i);
                // A row counts as seen only if it fits entirely. In a viewport 90 pixels high with
                // rows of 30, the row at 60 ends at 90 and passes, while one at 90 would end at
                // 120 and be listed.
                if (topo < 0 || topo + tabela->rowHeight(i) > tabela->viewport()->height())
                    foraDeVista << tabela->item(i, 0)->text();
            }
            return int(QDialog::Rejected);
        };
        acaoDe(*janela, "actionAjustar_dados")->trigger();
        QVERIFY(dialogos.avisos.isEmpty());
        QCOMPARE(linhas, marcados.size());
        QCOMPARE(rolagem, 0);
        QVERIFY2(foraDeVista.isEmpty(), qPrintable(foraDeVista.join(", ")));
    }

    // The report delay and share as the panel's fields take them: the mask's digits, a comma
    // typed as the point, and a Portuguese refusal of a value the fit does not take.
    void notificacaoNoDialogo_data()
    {
        // `atraso` and `notificados` are what is typed; the two "lido" columns are what the
        // request has to hold, the share as a fraction: "12,5" is 12.5 % and gives 0.125, and
        // "5x0" loses its letter and gives 0.5. Rows with a `recusa` end before the read values
        // are compared.
        QTest::addColumn<QString>("atraso");
        QTest::addColumn<QString>("notificados");
        QTest::addColumn<int>("atrasoLido");
        QTest::addColumn<double>("notificadosLidos");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("padrão") << QString() << QString() << 0 << 1.0 << QString();
        QTest::newRow("vírgula como ponto")
            << QStringLiteral("7") << QStringLiteral("12,5") << 7 << 0.125 << QString();
        QTest::newRow("letras não entram")
            << QStringLiteral("1a2") << QStringLiteral("5x0") << 12 << 0.5 << QString();
        QTest::newRow("nenhum notificado")
            << QStringLiteral("0") << QStringLiteral("0") << 0 << 0.0
            << QStringLiteral("\"Casos notificados (%)\" precisa ser um percentual acima de 0 e "
                              "no máximo 100, não \"0\".");
        QTest::newRow("mais que todos")
            << QStringLiteral("0") << QStringLiteral("150") << 0 << 0.0
            << QStringLiteral("\"Casos notificados (%)\" precisa ser um percentual acima de 0 e "
                              "no máximo 100, não \"150\".");
        QTest::newRow("atraso vazio")
            << QStringLiteral("") << QStringLiteral("100") << 0 << 0.0
            << QStringLiteral("\"Dias do contágio à notificação\" precisa ser um número inteiro "
                              "de dias de 0 a 999, não \"\".");
    }
    void notificacaoNoDialogo()
    {
        QFETCH(QString, atraso);
        QFETCH(QString, notificados);
        QFETCH(int, atrasoLido);
        QFETCH(double, notificadosLidos);
        QFETCH(QString, recusa);
        janela->definirParametros(cenarioSemControle());
        importarSinteticos(cenarioSemControle(), 45);
        std::optional<PedidoAjuste> pedido;
        bool iniciou = false;
        QString fixos;
        QStringList iniciais;
        observacoes().executarAjuste = [&](DialogoAjuste& d) {
            iniciais << d.edAtraso->text() << d.edNotificados->text();
            // The field is emptied and the cursor sent to the start, because in a field with an
            // input mask the typed characters go in from the cursor's position. Sending keys one
            // by one, rather than calling setText(), is what puts the mask's filtering to the
            // test.
            const auto digitar = [](QLineEdit* campo, const QString& texto) {
                campo->setFocus();
                campo->selectAll();
                QTest::keyClick(campo, Qt::Key_Delete);
                campo->home(false);
                QTest::keyClicks(campo, texto);
            };
            // A null text leaves the field as the dialog opened it, while an empty one goes
            // through `digitar` and clears it. That difference separates testing the defaults from
            // testing an empty field.
            if (!atraso.isNull())
                digitar(d.edAtraso, atraso);
            if (!notificados.isNull())
                digitar(d.edNotificados, notificados);
            try {
                // pedido() throws on a value it refuses, and iniciarAjuste() reports the same
                // refusal as a warning. Catching here leaves `pedido` empty and lets the second
                // path run, so both are checked with the same row.
                pedido = d.pedido();
            } catch (const ErroAjuste&) { }
            QSignalSpy fim(&d, &DialogoAjuste::ajusteTerminado);
            iniciou = d.iniciarAjuste();
            if (iniciou && fim.wait(120000))
                fixos = d.lbFixos->text();
            return int(QDialog::Rejected);
        };
        acaoDe(*janela, "actionAjustar_dados")->trigger();
        // Checked for each row, because the texts are copied before anything is typed: no delay
        // and every case reported.
        QCOMPARE(iniciais, (QStringList { QStringLiteral("0"), QStringLiteral("100.0") }));
        if (!recusa.isEmpty()) {
            QVERIFY(!iniciou);
            QVERIFY(!pedido);
            QCOMPARE(dialogos.avisos.size(), 1);
            QCOMPARE(dialogos.avisos[0].texto, recusa);
            return;
        }
        QVERIFY(dialogos.avisos.isEmpty());
        QVERIFY(pedido);
        QCOMPARE(pedido->atrasoNotificacao, atrasoLido);
        QCOMPARE(pedido->notificados, notificadosLidos);
        QVERIFY(iniciou);
        // The held values under the fitted ones, the delay and share with them, and the
        // population the fit used: the file of days gives none.
        QVERIFY2(fixos.startsWith(QStringLiteral("Fixos no ajuste: Nº de habitantes 500000; Nº "
                                                 "de casos confirmados ")),
            qPrintable(fixos));
        // The share is shown again as a percentage with one place, so 0.125 has to appear as
        // "12.5" and the default 1.0 as "100.0".
        QVERIFY2(fixos.contains(QStringLiteral("; Dias do contágio à notificação %1; Casos "
                                               "notificados (%) %2.")
                                    .arg(atrasoLido)
                                    .arg(notificadosLidos * 100.0, 0, 'f', 1)),
            qPrintable(fixos));
        QVERIFY2(fixos.contains(
                     QStringLiteral("O arquivo não traz a população; usei 500000 habitantes.")),
            qPrintable(fixos));
        // R0 is the parameter being fitted, so it must not be listed among those held fixed.
        QVERIFY(!fixos.contains(QStringLiteral("Índice de reprodução basal")));
    }

    // The summary under the result says how many days the reading corrected and by how much at
    // most.
    void correcoesNoResumo_data()
    {
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QString>("trecho");
        // A correction is expected where the counts fall. In the second row day 3 has 25 after 40,
        // a difference of 15. In the third, 90 on day 2 is followed by 30 and 60: bringing the 90
        // down to 30 settles it with one correction of 60, while raising the later days would take
        // two.
        QTest::newRow("nenhuma") << QByteArray("dia;casos\n0;10\n1;20\n2;40\n3;80\n4;160\n")
                                 << QStringLiteral("0 correções de notificação aceitas; ");
        QTest::newRow("um dia fora")
            << QByteArray("dia;casos\n0;10\n1;20\n2;40\n3;25\n4;160\n")
            << QStringLiteral("1 correção de notificação aceita (a maior, de 15 casos); ");
        QTest::newRow("uma revisão")
            << QByteArray("dia;casos\n0;10\n1;20\n2;90\n3;30\n4;60\n5;120\n")
            << QStringLiteral("1 correção de notificação aceita (a maior, de 60 casos); ");
    }
    void correcoesNoResumo()
    {
        QFETCH(QByteArray, arquivo);
        QFETCH(QString, trecho);
        QVERIFY(escrever(caminho("correcoes.csv"), arquivo));
        QVERIFY(observacoes().importar(caminho("correcoes.csv")));
        QString resumo;
        observacoes().executarAjuste = [&](DialogoAjuste& d) {
            QSignalSpy fim(&d, &DialogoAjuste::ajusteTerminado);
            // If the fit does not start or finish, `resumo` stays empty and the check below fails,
            // printing it.
            if (d.iniciarAjuste() && fim.wait(120000))
                resumo = d.lbResumo->text();
            return int(QDialog::Rejected);
        };
        acaoDe(*janela, "actionAjustar_dados")->trigger();
        QVERIFY2(resumo.contains(trecho), qPrintable(resumo));
        QVERIFY(dialogos.avisos.isEmpty());
    }

    // Counts of one say so in the singular.
    void singularEPlural_data()
    {
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<QStringList>("trechos");
        QTest::addColumn<QStringList>("ausentes");
        // The texts are matched as parts of the label, so "1 casos" would also be found in "11
        // casos" or "21 casos"; a new row has to avoid such counts when it lists that text as
        // absent.
        QTest::newRow("um caso no dia 0")
            << QByteArray("dia;casos\n0;1\n1;2\n2;4\n") << 1
            << QStringList { "com 1 caso;", "3 dias com dados" } << QStringList { "1 casos" };
        // Day 0 of the file has no case, so the series starts on the next line, with 2 cases and
        // two days left. The label then names the minimum, in the singular, and the plural for the
        // 2 cases.
        QTest::newRow("pelo menos um caso, sem datas")
            << QByteArray("dia;casos\n0;0\n1;2\n2;4\n") << 1
            << QStringList { "com pelo menos 1 caso,", "com 2 casos;", "2 dias com dados" }
            << QStringList { "1 casos" };
        // With a minimum of 3, the first line is dropped and one day remains, which asks for "1
        // dia com dados".
        QTest::newRow("um dia só")
            << QByteArray("dia;casos\n0;1\n1;3\n") << 3
            << QStringList { "pelo menos 3 casos", "1 dia com dados" } << QStringList { "1 dias" };
    }
    void singularEPlural()
    {
        QFETCH(QByteArray, arquivo);
        QFETCH(int, minimo);
        QFETCH(QStringList, trechos);
        QFETCH(QStringList, ausentes);
        QVERIFY(escrever(caminho("poucos.csv"), arquivo));
        QVERIFY(observacoes().importar(caminho("poucos.csv")));
        QString serie;
        observacoes().executarAjuste = [&](DialogoAjuste& d) {
            // Changing the minimum has to update the label at once, so no fit is started; the row
            // with a single day needs nothing more.
            d.sbMinimoCasos->setValue(minimo);
            serie = d.lbSerie->text();
            return int(QDialog::Rejected);
        };
        acaoDe(*janela, "actionAjustar_dados")->trigger();
        for (const QString& trecho : trechos)
            QVERIFY2(serie.contains(trecho), qPrintable(serie));
        for (const QString& trecho : ausentes)
            QVERIFY2(!serie.contains(trecho), qPrintable(serie));
    }

    // `escolhido` is an index into the full list given to the dialog, not the position among the
    // rows shown. "BOM JESUS" leaves two rows in view and the first of them is chosen, which is 2
    // in the full list. With no match there is no choice, written as -1.
    void dialogoDoLocalBuscaSemAcentos_data()
    {
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QStringList>("mostrados");
        QTest::addColumn<int>("escolhido"); // -1: none
        QTest::newRow("tudo") << ""
                              << QStringList { "São Paulo/SP", "Campinas/SP", "Bom Jesus/PI",
                                     "Bom Jesus/RS", "SP" }
                              << 0;
        QTest::newRow("sem_acento") << "sao" << QStringList { "São Paulo/SP" } << 0;
        QTest::newRow("maiusculas")
            << "BOM JESUS" << QStringList { "Bom Jesus/PI", "Bom Jesus/RS" } << 2;
        QTest::newRow("pela_uf") << "/rs" << QStringList { "Bom Jesus/RS" } << 3;
        QTest::newRow("nenhum") << "recife" << QStringList {} << -1;
    }
    void dialogoDoLocalBuscaSemAcentos()
    {
        QFETCH(QString, busca);
        QFETCH(QStringList, mostrados);
        QFETCH(int, escolhido);
        const QStringList locais { "São Paulo/SP", "Campinas/SP", "Bom Jesus/PI", "Bom Jesus/RS",
            "SP" };
        DialogoLocal dialogo(locais, QStringLiteral("/tmp/painel.csv"));
        dialogo.show();
        QTest::keyClicks(dialogo.busca(), busca);
        QStringList vistos;
        // The list keeps all its items and the search hides those that do not match, so count()
        // alone would not tell what the user sees.
        for (int i = 0; i < dialogo.lista()->count(); ++i)
            if (!dialogo.lista()->item(i)->isHidden())
                vistos << dialogo.lista()->item(i)->text();
        QCOMPARE(vistos, mostrados);
        QCOMPARE(dialogo.escolhido().value_or(-1), escolhido);
        auto* carregar = dialogo.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // "Ok" has to be disabled when nothing matches, so the dialog cannot be accepted without a
        // place.
        QCOMPARE(carregar->isEnabled(), escolhido >= 0);
    }
};

// The class is defined in this source file, so the test runner gets it through this function as a
// plain QObject, which it then owns. The slots are found through the meta-object, which is why the
// .moc file is included at the end.
std::unique_ptr<QObject> criarTesteObservados()
{
    return std::make_unique<TesteObservados>();
}

#include "test_observados.moc"
