// The seven export actions, driven through the window: the save dialog's arguments, the
// figure of the current tab in the action's format, the box for the table tab, the data files
// of the last completed run, and writes that fail.
#include "apoiojanela.h"
#include "eixos.h"
#include "exportacao.h"
#include "grupos.h"
#include "navbar.h"
#include "pagegraph.h"
#include "pagegraphbars.h"
#include "pagetable.h"
#include "simulacao.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

// A file that can't be opened and an empty file both come back as an empty array, so tests that
// depend on the difference check existence or the warnings separately.
QByteArray lerArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return arquivo.readAll();
}

// WriteOnly truncates, so an existing file is replaced. The result is false when the open fails or
// fewer bytes are taken than were given; the file is closed when `arquivo` goes out of scope.
bool gravarArquivo(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly) && arquivo.write(conteudo) == conteudo.size();
}

// Every file and folder below `pasta` with its contents, to show that nothing changed.
QMap<QString, QByteArray> conteudoDaPasta(const QString& pasta)
{
    // The map sorts by path, so two snapshots compare equal with == whatever order the iterator
    // visits the folder in.
    QMap<QString, QByteArray> conteudo;
    // Hidden entries are listed too, so a dot-file left behind by an interrupted save would show
    // up as a change.
    QDirIterator it(pasta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        // Folders get a fixed marker in place of contents. That way an empty folder that appears
        // or vanishes also changes the snapshot.
        conteudo.insert(
            caminho, it.fileInfo().isDir() ? QByteArray("<pasta>") : lerArquivo(caminho));
    }
    return conteudo;
}

// Whether two values agree to 15 significant digits (the workbook's text form of a number
// keeps at least that many).
bool quinzeDigitosIguais(double a, double b)
{
    // The tolerance is relative to the larger magnitude: around 210980 it allows a difference of
    // about 2.1e-10. Two zeros pass because the comparison is <=, and a NaN on either side fails.
    return std::abs(a - b) <= 1e-15 * std::max(std::abs(a), std::abs(b));
}

// The six columns of the export table at sample k.
std::array<double, 6> linhaDaTabela(const Resultados& r, int k)
{
    // This order is the column order the CSV, workbook and JSON tests all expect. The series are
    // dereferenced unchecked, so `r` must come from a completed run and `k` must be a valid
    // sample.
    return { (*r.periodo)[k], (*r.circulacao)[k], (*r.casos)[k], (*r.result)(k, 0),
        (*r.result)(k, 1), (*r.result)(k, 2) };
}

// When the environment asks for a locale with a decimal comma, the process must be using it:
// otherwise a test under it would prove nothing.
bool localeDoAmbienteAtivo()
{
    // Only LC_ALL is consulted. With it unset or naming another locale the check passes at once; a
    // value such as pt_BR.UTF-8 matches by its prefix and goes on to the real test below.
    const QByteArray pedido = qgetenv("LC_ALL");
    if (!pedido.startsWith("pt_BR"))
        return true;
    // localeconv() reports the locale the process has actually set, not the one the environment
    // asked for. The two differ if setlocale was not called or the locale is not installed.
    return QByteArray(std::localeconv()->decimal_point) == ",";
}

} // namespace

// Each test works on a fresh window that already holds one completed run, a recorder that answers
// its dialogs, and an empty temporary folder. A test triggers an action by object name, then looks
// at the calls recorded in `dialogos` and at the files in `pasta`. No test may rely on what
// another left behind, because init() and cleanup() run around every data row.
class TesteExportacao : public QObject {
    Q_OBJECT

    std::unique_ptr<WndPrincipal> janela;
    // Holds the file name to answer with and the calls received: `gravacoes` for save dialogs,
    // `avisos` for warnings, `informacoes` for information boxes. Most tests assert on the sizes
    // of these lists as well as on their contents.
    DialogosDeTeste dialogos;
    std::unique_ptr<QTemporaryDir> pasta;

    // Only builds the path; nothing is created or checked. The tests use this to form names of
    // folders that don't exist and names ending in a slash.
    QString caminho(const QString& nome) const { return pasta->filePath(nome); }

    // The lookup is by object name, so the strings in the data tables must match the names of the
    // window's actions exactly.
    QAction* acao(const QString& nome) const { return janela->findChild<QAction*>(nome); }

    void mostrarAba(const QString& titulo)
    {
        // The tab is found by its title, not by a fixed position, so this still works after a test
        // has reordered the tabs.
        abas(*janela)->setCurrentIndex(indiceDaAba(*janela, titulo));
    }

    // Triggers the action with the save dialog answering `nome`.
    void exportar(const QString& nomeDaAcao, const QString& nome)
    {
        // The answer has to be in place before the trigger, since the action asks for the name
        // while trigger() is still running. An empty name stands for a cancelled dialog.
        dialogos.nomeArquivo = nome;
        acao(nomeDaAcao)->trigger();
    }

private slots:
    // Qt Test calls this before every test function and again for every data row. If a check in
    // here fails, that row's test body is not run.
    void init()
    {
        QVERIFY(localeDoAmbienteAtivo());
        janela = std::make_unique<WndPrincipal>();
        // Starting from a new object empties the recorded calls, so checks such as "exactly one
        // warning" count only what the current row caused.
        dialogos = DialogosDeTeste {};
        dialogos.instalar(*janela);
        QVERIFY(mostrarJanela(*janela));
        // The click runs the simulation with the window's initial parameters. Every data test
        // needs this run: its 321 samples are what the exports write.
        botao(*janela, "btAtualizacao")->click();
        QCOMPARE(abas(*janela)->count(), 6);
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
    }
    void cleanup()
    {
        // The window is destroyed while the folder still exists; the folder and everything saved
        // in it are removed after that.
        janela.reset();
        pasta.reset();
    }

    // One row for each of the seven actions, with the exact title and filter its save dialog must
    // show.
    void dialogoDeGravacaoCancelado_data()
    {
        QTest::addColumn<QString>("nomeDaAcao");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("filtro");
        QTest::newRow("pdf") << "actionExportar_como_PDF"
                             << "Salvar figura como PDF"
                             << "Documento PDF (*.pdf)";
        QTest::newRow("png") << "actionExportar_como_PNG"
                             << "Salvar figura como PNG"
                             << "Imagem PNG (*.png)";
        QTest::newRow("jpg") << "actionExportar_como_JPG"
                             << "Salvar figura como JPG"
                             << "Imagem JPG (*.jpg)";
        QTest::newRow("svg") << "actionExportar_como_SVG"
                             << "Salvar figura como SVG"
                             << "Gráfico SVG (*.svg)";
        QTest::newRow("csv") << "actionExportar_como_CSV"
                             << "Salvar dados em CSV"
                             << "Dados CSV (*.csv)";
        QTest::newRow("xlsx") << "actionExportar_como_Excel"
                              << "Salvar dados como planilha"
                              << "Planilha Excel (*.xlsx)";
        QTest::newRow("json") << "actionExportar_como_JSON"
                              << "Salvar dados em JSON"
                              << "Arquivo JSON (*.json)";
    }

    void dialogoDeGravacaoCancelado()
    {
        QFETCH(QString, nomeDaAcao);
        QFETCH(QString, titulo);
        QFETCH(QString, filtro);
        // The working directory is moved into the temporary folder so that a file written under an
        // empty or relative name would land there and be caught by the snapshot below.
        const QString diretorio = QDir::currentPath();
        QVERIFY(QDir::setCurrent(pasta->path()));
        exportar(nomeDaAcao, QString());
        // Restored before any check, because a failing QCOMPARE returns from the function at once
        // and would leave the whole process in a folder that cleanup() deletes.
        QDir::setCurrent(diretorio);

        QCOMPARE(dialogos.gravacoes.size(), 1);
        const ChamadaDialogo& chamada = dialogos.gravacoes.front();
        QCOMPARE(chamada.parent, janela.get());
        QCOMPARE(chamada.titulo, titulo);
        // For a save dialog `texto` holds the starting path, here the current directory.
        QCOMPARE(chamada.texto, QString("."));
        QCOMPARE(chamada.filtro, filtro);
        // Cancelling must leave nothing at all: no file, no empty file and no temporary one.
        QVERIFY(conteudoDaPasta(pasta->path()).isEmpty());
        QVERIFY(dialogos.avisos.isEmpty());
        QVERIFY(dialogos.informacoes.isEmpty());
    }

    void figuraComATabelaAtual_data()
    {
        QTest::addColumn<QString>("nomeDaAcao");
        QTest::addColumn<QString>("formato");
        QTest::newRow("pdf") << "actionExportar_como_PDF"
                             << "pdf";
        QTest::newRow("png") << "actionExportar_como_PNG"
                             << "png";
        QTest::newRow("jpg") << "actionExportar_como_JPG"
                             << "jpg";
        QTest::newRow("svg") << "actionExportar_como_SVG"
                             << "svg";
    }

    // A table has no figure to save, so the four figure actions must answer with an information
    // box and never get as far as a save dialog.
    void figuraComATabelaAtual()
    {
        QFETCH(QString, nomeDaAcao);
        QFETCH(QString, formato);
        // The table is known by its class, wherever its tab was dragged.
        reordenarAbas(
            *janela, { "Tabela", "Casos", "Infectados", "Suscetíveis", "Circulação", "Barras" });
        mostrarAba("Tabela");
        // Confirms that the reordering left the table page current; without it the test could be
        // exercising some other page.
        QVERIFY(qobject_cast<PageTable*>(abas(*janela)->currentWidget()));
        exportar(nomeDaAcao, caminho("figura." + formato));

        QCOMPARE(dialogos.informacoes.size(), 1);
        const ChamadaDialogo& caixa = dialogos.informacoes.front();
        QCOMPARE(caixa.parent, janela.get());
        QCOMPARE(caixa.titulo, QString("Informação"));
        // The action's format appears in the sentence as written in the data row, so the PNG row
        // expects "exportar como png". The line breaks at both ends are part of the text compared.
        QCOMPARE(caixa.texto,
            "\nA ação de exportar como " + formato
                + " é possível apenas para gráficos.\n"
                  "Para salvar os dados em um formato adequado,\n"
                  "Verifique o menu Arquivo|Exportar|Dados\n");
        QVERIFY(dialogos.gravacoes.isEmpty());
        QVERIFY(dialogos.avisos.isEmpty());
        QVERIFY(conteudoDaPasta(pasta->path()).isEmpty());
    }

    // The suffixes are crossed with the formats on purpose: saving as PDF to f.png must give PDF
    // bytes in a file still called f.png. The action decides the format, a suffix the user typed
    // is kept, and only a name with none, like "f", gains one.
    void figuraNoFormatoDaAcao_data()
    {
        QTest::addColumn<QString>("nomeDaAcao");
        QTest::addColumn<QString>("aba");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("salvo");
        QTest::addColumn<QByteArray>("inicio");
        // The bytes each format's files begin with, enough to tell the four apart without trusting
        // the name.
        const QByteArray pdf("%PDF-");
        const QByteArray png("\x89PNG\r\n\x1a\n");
        const QByteArray jpg("\xff\xd8\xff");
        const QByteArray svg("<?xml");
        QTest::newRow("pdf como .png") << "actionExportar_como_PDF"
                                       << "Casos"
                                       << "f.png"
                                       << "f.png" << pdf;
        QTest::newRow("png como .pdf") << "actionExportar_como_PNG"
                                       << "Infectados"
                                       << "f.pdf"
                                       << "f.pdf" << png;
        QTest::newRow("jpg como .svg") << "actionExportar_como_JPG"
                                       << "Suscetíveis"
                                       << "f.svg"
                                       << "f.svg" << jpg;
        QTest::newRow("svg como .jpg") << "actionExportar_como_SVG"
                                       << "Circulação"
                                       << "f.jpg"
                                       << "f.jpg" << svg;
        QTest::newRow("pdf sem sufixo") << "actionExportar_como_PDF"
                                        << "Barras"
                                        << "f"
                                        << "f.pdf" << pdf;
        QTest::newRow("png como .csv") << "actionExportar_como_PNG"
                                       << "Barras"
                                       << "f.csv"
                                       << "f.csv" << png;
        QTest::newRow("jpg como .jpeg") << "actionExportar_como_JPG"
                                        << "Casos"
                                        << "f.jpeg"
                                        << "f.jpeg" << jpg;
        QTest::newRow("svg como .png") << "actionExportar_como_SVG"
                                       << "Barras"
                                       << "f.png"
                                       << "f.png" << svg;
    }

    void figuraNoFormatoDaAcao()
    {
        QFETCH(QString, nomeDaAcao);
        QFETCH(QString, aba);
        QFETCH(QString, nome);
        QFETCH(QString, salvo);
        QFETCH(QByteArray, inicio);
        mostrarAba(aba);
        exportar(nomeDaAcao, caminho(nome));

        QVERIFY(dialogos.avisos.isEmpty());
        QVERIFY(dialogos.informacoes.isEmpty());
        // The list must hold exactly this one name, which rules out both a second file with the
        // suffix appended, such as f.png.pdf, and a leftover from the save.
        QCOMPARE(QDir(pasta->path()).entryList(QDir::Files), QStringList { salvo });
        const QByteArray conteudo = lerArquivo(caminho(salvo));
        // On failure the message shows the first 16 bytes in hex, so the format actually written
        // can be recognised.
        QVERIFY2(conteudo.startsWith(inicio), conteudo.left(16).toHex().constData());
        // The XML declaration alone would fit any XML document, so the root element is looked for
        // as well.
        if (inicio.startsWith("<?xml"))
            QVERIFY(conteudo.contains("<svg"));
        // Pixel size and resolution can only be checked on the raster formats. 2400 x 1800 pixels
        // at 300 dots per inch is a figure of 8 x 6 inches.
        if (inicio.startsWith("\x89PNG") || inicio.startsWith("\xff\xd8")) {
            // 300 dots per inch.
            const QImage imagem = QImage::fromData(conteudo);
            QVERIFY(!imagem.isNull());
            QCOMPARE(imagem.size(), QSize(2400, 1800));
            // QImage keeps the resolution as whole dots per metre. 300 dpi is 11811.02, stored as
            // 11811, which converts back to 299.9995; rounding is needed to get 300.
            QCOMPARE(std::lround(imagem.dotsPerMeterX() * 0.0254), 300L);
        }
    }

    // The run has four samples a day, so samples 40, 120 and 200 are days 10, 30 and 50. Each
    // falls in a different phase of the control, with its own title ending and bar colour.
    void figuraDasBarrasNoDiaMostrado_data()
    {
        QTest::addColumn<int>("amostra");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("cor");
        QTest::newRow("antes do controle") << 40 << "Estado da população no dia 10"
                                           << "#ff0000";
        QTest::newRow("em implantação")
            << 120 << "Estado da população no dia 30 - Controle em implantação"
            << "#0000ff";
        QTest::newRow("estabelecido")
            << 200 << "Estado da população no dia 50 - Controle estabelecido"
            << "#008000";
    }

    void figuraDasBarrasNoDiaMostrado()
    {
        QFETCH(int, amostra);
        QFETCH(QString, titulo);
        QFETCH(QString, cor);
        mostrarAba("Barras");
        auto* barras = qobject_cast<PageGraphBars*>(abas(*janela)->currentWidget());
        QVERIFY(barras);
        // Moving the scroll bar selects the sample the page draws. The title is checked on the
        // page first, so a later failure points to the export and not to the page.
        barras->scrollBar()->setValue(amostra);
        QCOMPARE(barras->eixos()->title(), titulo);
        exportar("actionExportar_como_SVG", caminho("barras.svg"));

        QVERIFY(dialogos.avisos.isEmpty());
        const QString svg = QString::fromUtf8(lerArquivo(caminho("barras.svg")));
        // The title is searched as text, which requires the SVG to keep its letters as characters
        // and not as outlines. It is escaped the way markup would hold it.
        QVERIFY2(svg.contains(titulo.toHtmlEscaped()), qPrintable(titulo));
        // Case is ignored because hexadecimal colours may be written with upper or lower case
        // digits.
        QVERIFY(svg.contains("fill=\"" + cor + "\"", Qt::CaseInsensitive));
        // The other phases' colours are not in the picture.
        for (const QString outra : { "#ff0000", "#0000ff", "#008000" })
            if (outra != cor)
                QVERIFY2(!svg.contains("fill=\"" + outra + "\"", Qt::CaseInsensitive),
                    qPrintable(outra));
    }

    void textoCsv()
    {
        exportar("actionExportar_como_CSV", caminho("dados.csv"));
        QVERIFY(dialogos.avisos.isEmpty());
        const QByteArray conteudo = lerArquivo(caminho("dados.csv"));
        QVERIFY(conteudo.endsWith('\n'));
        // The final newline is cut before splitting; otherwise the split would add an empty last
        // element and the count would be 322.
        const QList<QByteArray> linhas = conteudo.left(conteudo.size() - 1).split('\n');
        // Samples run from day 0 to day 80 at four a day, both ends included: 80 * 4 + 1 = 321.
        QCOMPARE(linhas.size(), 321);
        // A literal first line fixes widths, separators and starting values on its own, whereas
        // the loop below only compares the file with the window's results.
        QCOMPARE(linhas.front(), QByteArray("  0.00;1.000;    20;210980;     8;    12"));
        // A decimal comma would show up here when the process runs under a locale that uses one.
        QVERIFY(!conteudo.contains(','));
        // Each line holds the series of the run, as printf in the C locale writes them.
        const Resultados r = resultadosAtuais(*janela);
        for (int k = 0; k < linhas.size(); ++k) {
            const auto v = linhaDaTabela(r, k);
            QCOMPARE(linhas[k],
                QByteArray::fromStdString(
                    fmt::format("{:6.2f};{:5.3f};{:6.0f};{:6.0f};{:6.0f};{:6.0f}", v[0], v[1], v[2],
                        v[3], v[4], v[5])));
        }
    }

    // The workbook is read back by a separate Python script, so the file has to be readable by
    // something other than the code that wrote it.
    void planilha()
    {
        exportar("actionExportar_como_Excel", caminho("dados.xlsx"));
        QVERIFY(dialogos.avisos.isEmpty());
        QProcess leitor;
        leitor.start(VASTREL_PYTHON, { VASTREL_LER_PLANILHA, caminho("dados.xlsx") });
        // False also when the process could not be started or is still running after 60 seconds,
        // so a missing interpreter fails here.
        QVERIFY(leitor.waitForFinished(60000));
        QCOMPARE(leitor.exitCode(), 0);
        const QStringList linhas
            = QString::fromUtf8(leitor.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // The script prints the sheet count, one line not compared here, the dimensions, and then
        // one line per row of the sheet. value() gives an empty string when the output is too
        // short, so a failed read shows as a mismatch.
        QCOMPARE(linhas.value(0), QString("planilhas 1"));
        QCOMPARE(linhas.value(2), QString("dimensao 321 6"));
        // This must hold before the loop, which indexes linhas[3 + k] without a bounds check.
        QCOMPARE(linhas.size(), 3 + 321);
        const Resultados r = resultadosAtuais(*janela);
        for (int k = 0; k < 321; ++k) {
            const QStringList celulas = linhas[3 + k].split(';');
            QCOMPARE(celulas.size(), 6);
            const auto v = linhaDaTabela(r, k);
            for (int c = 0; c < 6; ++c) {
                bool numero = false;
                const double lido = celulas[c].toDouble(&numero);
                QVERIFY2(numero, qPrintable(celulas[c]));
                QVERIFY2(quinzeDigitosIguais(lido, v[c]),
                    qPrintable(QString("%1 %2: %3 != %4")
                                   .arg(k)
                                   .arg(c)
                                   .arg(lido, 0, 'g', 17)
                                   .arg(v[c], 0, 'g', 17)));
            }
        }
    }

    // The file holds one JSON object per line, not a single array, so each line is parsed by
    // itself.
    void jsonLinhas()
    {
        exportar("actionExportar_como_JSON", caminho("dados.json"));
        QVERIFY(dialogos.avisos.isEmpty());
        const QByteArray conteudo = lerArquivo(caminho("dados.json"));
        const QList<QByteArray> linhas = conteudo.trimmed().split('\n');
        QCOMPARE(linhas.size(), 321);
        // The key order is part of the format. The parser is ordered_json because it keeps the
        // order of the file; the plain json type sorts its keys and would hide a wrong order.
        const std::vector<std::string> chaves
            = { "periodo", "circulacao", "casos", "suscetiveis", "infectados", "recuperados" };
        const Resultados r = resultadosAtuais(*janela);
        for (int k = 0; k < linhas.size(); ++k) {
            const auto objeto = nlohmann::ordered_json::parse(linhas[k].toStdString());
            QVERIFY(objeto.is_object());
            std::vector<std::string> lidas;
            for (const auto& [chave, valor] : objeto.items()) {
                lidas.push_back(chave);
                QVERIFY(valor.is_number());
            }
            // Comparing the whole list catches missing, extra and misplaced keys together, and
            // makes the lookups by key below valid.
            QVERIFY(lidas == chaves);
            const auto v = linhaDaTabela(r, k);
            for (int c = 0; c < 6; ++c)
                // "%.3f" of the exact double (ties to even), read back; never "-0.0".
                QVERIFY2(objeto[chaves[c]].get<double>()
                        == QByteArray::fromStdString(fmt::format("{:.3f}", v[c])).toDouble() + 0.0,
                    qPrintable(QString("%1 %2").arg(k).arg(chaves[c].c_str())));
        }
        // The loop above takes its expected values from the window, so the first sample is also
        // held against fixed numbers, the same ones as in the first CSV line.
        const auto primeiro = nlohmann::ordered_json::parse(linhas.front().toStdString());
        const double esperado[] = { 0, 1, 20, 210980, 8, 12 };
        for (int c = 0; c < 6; ++c)
            QCOMPARE(primeiro[chaves[c]].get<double>(), esperado[c]);
    }

    // Includes the table tab, where the figure actions refuse: data exports must not depend on
    // which page is current.
    void dadosDeQualquerAba_data()
    {
        QTest::addColumn<QString>("aba");
        for (const char* aba : { "Casos", "Tabela", "Barras", "Circulação" })
            QTest::newRow(aba) << QString::fromUtf8(aba);
    }

    void dadosDeQualquerAba()
    {
        QFETCH(QString, aba);
        mostrarAba(aba);
        exportar("actionExportar_como_CSV", caminho("dados.csv"));
        QVERIFY(dialogos.informacoes.isEmpty());
        // The leading :: is required. Inside this class a plain textoCsv would name the test slot,
        // not the function that builds the CSV text.
        QCOMPARE(lerArquivo(caminho("dados.csv")),
            QByteArray::fromStdString(::textoCsv(resultadosAtuais(*janela))));
    }

    // After a click that did not complete a run the files hold the run the pages show.
    void dadosDaUltimaExecucaoConcluida_data()
    {
        QTest::addColumn<bool>("leituraFalha");
        QTest::newRow("leitura do painel falhou") << true;
        QTest::newRow("execução falhou") << false;
    }

    void dadosDaUltimaExecucaoConcluida()
    {
        QFETCH(bool, leituraFalha);
        // The reference copy is taken while the panel and the results still agree.
        exportar("actionExportar_como_CSV", caminho("antes.csv"));
        const QByteArray antes = lerArquivo(caminho("antes.csv"));
        // At the first run's four samples a day, 100 days would make 401 lines in place of 321, so
        // an export taken from the new parameters could not pass as the old one.
        campo(*janela, "edTempoTotalSimulacao")->setText("100");
        // With an empty step the panel itself can't be read; in the other row it is read, but the
        // run fails on the parameters the helper sets.
        if (leituraFalha)
            campo(*janela, "edDt")->setText(QString());
        else
            parametrosQueFalham(*janela);
        botao(*janela, "btAtualizacao")->click();
        QCOMPARE(dialogos.avisos.size(), 1);
        // In both rows the study already holds the new 100 days while the pages still show the old
        // run. The exports must therefore use the results that were kept, not the current
        // parameters.
        QCOMPARE(janela->estudo().parametros().dias, 100);

        for (const char* nomeDaAcao : { "actionExportar_como_CSV", "actionExportar_como_JSON" })
            exportar(nomeDaAcao, caminho(QString("depois_%1").arg(nomeDaAcao)));
        // Still the single warning from the click: saving the older data is not an error and adds
        // none.
        QCOMPARE(dialogos.avisos.size(), 1);
        // Names typed without a suffix get the action's.
        QCOMPARE(lerArquivo(caminho("depois_actionExportar_como_CSV.csv")), antes);
        // 321 lines again, the length of the run before the failed click.
        QCOMPARE(lerArquivo(caminho("depois_actionExportar_como_JSON.json")).count('\n'), 321);
    }

    // Seven actions by three targets, 21 rows: a path inside a missing folder, the name of an
    // existing folder, and an ordinary file's name with a slash after it.
    void gravacaoQueFalha_data()
    {
        QTest::addColumn<QString>("nomeDaAcao");
        QTest::addColumn<QString>("alvo");
        const char* acoes[] = { "actionExportar_como_PDF", "actionExportar_como_PNG",
            "actionExportar_como_JPG", "actionExportar_como_SVG", "actionExportar_como_CSV",
            "actionExportar_como_Excel", "actionExportar_como_JSON" };
        for (const char* nomeDaAcao : acoes) {
            QTest::addRow("%s, pasta que não existe", nomeDaAcao)
                << QString(nomeDaAcao) << "nao/existe/saida";
            QTest::addRow("%s, nome de uma pasta", nomeDaAcao) << QString(nomeDaAcao) << "pasta";
            QTest::addRow("%s, arquivo antigo tomado por pasta", nomeDaAcao)
                << QString(nomeDaAcao) << "antigo/";
        }
    }

    void gravacaoQueFalha()
    {
        QFETCH(QString, nomeDaAcao);
        QFETCH(QString, alvo);
        const QByteArray velho("conteúdo de outro dia\n");
        // The old contents are there to be lost: a save that truncates or removes its target
        // before failing would change them.
        QVERIFY(gravarArquivo(caminho("antigo"), velho));
        QVERIFY(QDir(pasta->path()).mkdir("pasta"));
        QVERIFY(gravarArquivo(caminho("pasta/dentro"), velho));
        // Taken after the setup and before the export, so any difference found later comes from
        // the export alone.
        const auto antes = conteudoDaPasta(pasta->path());

        exportar(nomeDaAcao, caminho(alvo));

        QCOMPARE(dialogos.avisos.size(), 1);
        QCOMPARE(dialogos.avisos.front().parent, janela.get());
        QVERIFY(!dialogos.avisos.front().texto.isEmpty());
        QVERIFY(dialogos.informacoes.isEmpty());
        // Equal snapshots mean that no missing folder was created, no temporary file stayed, and
        // no file such as pasta.pdf was written beside the folder under the suffixed name.
        QCOMPARE(conteudoDaPasta(pasta->path()), antes);
        QCOMPARE(lerArquivo(caminho("antigo")), velho);
        // A failed save must not announce a destination; the user learns of it only through the
        // warning.
        QVERIFY(janela->statusBar()->currentMessage().isEmpty());
    }

    // Every save says in the status bar where the file went, its suffix added.
    void avisoDeOndeFoiSalvo_data()
    {
        QTest::addColumn<QString>("nomeDaAcao"); // "barra": the Save of the figure's own bar
        QTest::addColumn<QString>("salvo");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("figura em PDF") << "actionExportar_como_PDF"
                                       << "saida.pdf"
                                       << "Figura salva";
        QTest::newRow("figura em SVG") << "actionExportar_como_SVG"
                                       << "saida.svg"
                                       << "Figura salva";
        // "barra" is not an action name. This row saves through the page's own toolbar, which asks
        // for its file by a separate route but must give the same message.
        QTest::newRow("figura pela barra da página") << "barra"
                                                     << "saida.png"
                                                     << "Figura salva";
        QTest::newRow("dados em CSV") << "actionExportar_como_CSV"
                                      << "saida.csv"
                                      << "Dados salvos";
        QTest::newRow("planilha") << "actionExportar_como_Excel"
                                  << "saida.xlsx"
                                  << "Dados salvos";
        QTest::newRow("dados em JSON") << "actionExportar_como_JSON"
                                       << "saida.json"
                                       << "Dados salvos";
        QTest::newRow("relatório") << "actionRelatorio_PDF"
                                   << "saida.pdf"
                                   << "Relatório salvo";
        QTest::newRow("cenário") << "actionSalvar_cenario"
                                 << "saida.vastrel"
                                 << "Cenário salvo";
    }
    void avisoDeOndeFoiSalvo()
    {
        QFETCH(QString, nomeDaAcao);
        QFETCH(QString, salvo);
        QFETCH(QString, aviso);
        // Shows that the run made in init() left no message, so the text read at the end can only
        // come from this save.
        QVERIFY(janela->statusBar()->currentMessage().isEmpty());
        if (nomeDaAcao == "barra") {
            // The cast needs the first tab to be a graph page, which holds as long as the tabs are
            // in their initial order.
            auto* pagina = qobject_cast<PageGraph*>(abas(*janela)->widget(0));
            QVERIFY(pagina);
            // Replaces the toolbar's own file request, so no real dialog opens and blocks the
            // test. The answer has two parts: the name is returned and the chosen filter is
            // written through the pointer.
            pagina->navbar()->setPedidoDeArquivo(
                [this](QWidget*, const QString&, const QString& filtros, QString* escolhido) {
                    *escolhido = filtros.split(";;").filter("png").value(0);
                    return caminho("saida");
                });
            pagina->navbar()->saveFigure();
        } else {
            exportar(nomeDaAcao, caminho("saida"));
        }
        QVERIFY(dialogos.avisos.isEmpty());
        QVERIFY(QFile::exists(caminho(salvo)));
        // Both arguments go into one arg() call, which substitutes them in a single pass, so a
        // "%1" inside the path would not be replaced again. The path is compared in the platform's
        // own separators.
        QCOMPARE(janela->statusBar()->currentMessage(),
            QString("%1 em %2").arg(aviso, QDir::toNativeSeparators(caminho(salvo))));
    }

    // The message stays five seconds.
    void avisoDuraCincoSegundos()
    {
        exportar("actionExportar_como_CSV", caminho("saida"));
        // Started after the export returns, so the message is already slightly older than the time
        // measured here.
        QElapsedTimer relogio;
        relogio.start();
        QVERIFY(janela->statusBar()->currentMessage().startsWith("Dados salvos em "));
        // qWait keeps the event loop running, which the timer that clears the message needs; a
        // plain sleep would hold it back.
        QTest::qWait(4000);
        // Unless this wait overran on a busy machine, the message is still there.
        if (relogio.elapsed() < 4800)
            QVERIFY(!janela->statusBar()->currentMessage().isEmpty());
        // Polls for up to 3 more seconds, so a message that is still there about 7 seconds after
        // the save fails the test.
        QTRY_VERIFY_WITH_TIMEOUT(janela->statusBar()->currentMessage().isEmpty(), 3000);
    }
};

// Hands the test out as a plain QObject, so the caller needs only this function and not the class,
// which is defined in this source file. The caller owns the object.
std::unique_ptr<QObject> criarTesteExportacao()
{
    return std::make_unique<TesteExportacao>();
}

#include "test_exportacao.moc"
