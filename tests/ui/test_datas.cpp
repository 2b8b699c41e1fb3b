// The window's dates: dated observed data give the date of day 0 at once, and a scenario
// file's date is opened and saved with the panel.
#include "apoiojanela.h"
#include "arquivocenario.h"
#include "eixos.h"
#include "grupos.h"
#include "observacoes.h"
#include "pagegraph.h"
#include "pagegraphcasos.h"
#include "pagetable.h"
#include "tablemodel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes the bytes as given and tells whether all of them were taken. A failed open short-circuits
// to false, and WriteOnly empties a file that already exists. The QFile is closed on return, so
// the window can read the complete text straight afterwards.
bool escrever(const QString& arquivo, const QByteArray& texto)
{
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size();
}

} // namespace

// Each test slot gets its own window from init(), while the temporary folder serves all of them;
// that is why every slot uses its own file names.
class TesteDatas : public QObject {
    Q_OBJECT

    std::unique_ptr<WndPrincipal> janela;
    // Stands in for the window's dialogs and records the warnings. It outlives the window, which
    // cleanup() destroys first.
    DialogosDeTeste dialogos;
    QTemporaryDir pasta;

    // Returns the first page that is a Pagina or derives from it, or nullptr when there is none.
    template <typename Pagina> Pagina* pagina() const
    {
        for (QWidget* p : janela->paginas())
            if (auto* achada = qobject_cast<Pagina*>(p))
                return achada;
        return nullptr;
    }

    // Every line page's time axis: its date of day 0 (none: days) and its title.
    void verificarEixos(const std::optional<QDate>& dia0, const QString& titulo)
    {
        // Counted so that a window without line pages cannot pass by never entering the loop.
        int linhas = 0;
        for (QWidget* p : janela->paginas())
            if (auto* grafico = qobject_cast<PageGraph*>(p)) {
                QCOMPARE(grafico->eixos()->datasX(), dia0);
                QCOMPARE(grafico->eixos()->xLabel(), titulo);
                ++linhas;
            }
        QCOMPARE(linhas, 4);
    }

private slots:
    void init()
    {
        janela = std::make_unique<WndPrincipal>();
        // A fresh object drops the warnings of the slot before, and it is installed before the
        // window is shown.
        dialogos = DialogosDeTeste {};
        dialogos.instalar(*janela);
        QVERIFY(mostrarJanela(*janela));
    }
    void cleanup() { janela.reset(); }

    // No click on "btAtualizacao" comes between the import and the checks: the dates must follow
    // from the import alone.
    void dadosComDatasDaoODia0NaHora()
    {
        // Day 0 is the first day with a case: 27/02/2020, two days before a leap day.
        const QString arquivo = pasta.filePath(QStringLiteral("datas.csv"));
        // The row of the 26th has no cases and so does not become day 0. With 1 March left out, 2
        // March is day 4: 28 and 29 February are days 1 and 2.
        QVERIFY(escrever(arquivo,
            "data;casos\n2020-02-26;0\n2020-02-27;3\n2020-02-28;5\n2020-02-29;9\n2020-03-02;20\n"));
        QVERIFY(janela->observacoes().importar(arquivo));
        QVERIFY(dialogos.avisos.isEmpty());
        QCOMPARE(janela->estudo().dataInicial()->iso(), std::string("2020-02-27"));
        verificarEixos(QDate(2020, 2, 27), QStringLiteral("Data"));
        const TableModel* modelo = pagina<PageTable>()->tableModel();
        const Resultados& r = pagina<PageTable>()->resultados();
        for (int k = 0; k < modelo->rowCount(); k += 7) {
            // Times may fall inside a day, so they are floored before the date is added: 2.5 gives
            // 2, which is 29/02/2020.
            const double t = (*r.periodo)[static_cast<std::size_t>(k)];
            const QString data = QDate(2020, 2, 27)
                                     .addDays(static_cast<qint64>(std::floor(t)))
                                     .toString(QStringLiteral("dd/MM/yyyy"));
            QVERIFY2(modelo->headerData(k, Qt::Vertical).toString().endsWith(" (" + data + ")"),
                qPrintable(modelo->headerData(k, Qt::Vertical).toString()));
        }
        // Removed, the data take their date with them.
        acaoDe(*janela, "actionRemover_dados")->trigger();
        // The same model pointer is read again below, so the removal has to update the table in
        // place.
        QVERIFY(!janela->estudo().dataInicial());
        verificarEixos(std::nullopt, QStringLiteral("Período (Dias)"));
        QVERIFY(!modelo->headerData(0, Qt::Vertical).toString().contains('/'));
    }

    void dadosDeDiasNaoDaoData()
    {
        const QString arquivo = pasta.filePath(QStringLiteral("dias.csv"));
        // Days 0, 1, 2 and 4 carry the same cases as the dated file from its day 0 on; only the
        // first column differs.
        QVERIFY(escrever(arquivo, "dia;casos\n0;3\n1;5\n2;9\n4;20\n"));
        QVERIFY(janela->observacoes().importar(arquivo));
        QVERIFY(!janela->estudo().dataInicial());
        verificarEixos(std::nullopt, QStringLiteral("Período (Dias)"));
    }

    void cenarioComDataAbertoESalvo()
    {
        const QString arquivo = pasta.filePath(QStringLiteral("com-data.vastrel"));
        QVERIFY(escrever(arquivo,
            textoArquivoCenario(
                { { "Natal", ParametrosExecucao {}, DataCivil::lerIso("2020-12-25") } })
                .c_str()));
        QVERIFY(janela->abrirCenario(arquivo));
        botao(*janela, "btAtualizacao")->click();
        QVERIFY(dialogos.avisos.isEmpty());
        verificarEixos(QDate(2020, 12, 25), QStringLiteral("Data"));
        // The first label belongs to day 0 itself, so it must be the scenario's date.
        const QStringList rotulos = pagina<PageGraphCasos>()->eixos()->rotulosX();
        QVERIFY(!rotulos.isEmpty());
        QCOMPARE(rotulos.front(), QStringLiteral("25/12/2020"));

        const QString salvo = pasta.filePath(QStringLiteral("salvo.vastrel"));
        QVERIFY(janela->salvarCenario(salvo));
        // Reads the saved file directly, so the date is checked on disk and not in the window's
        // own state.
        const ArquivoCenario lido = lerArquivoCenario(QFile::encodeName(salvo).toStdString());
        QCOMPARE(lido.cenarios.size(), std::size_t(1));
        QCOMPARE(lido.cenarios[0].dataInicial->iso(), std::string("2020-12-25"));

        // A file without a date takes the date away.
        const QString semData = pasta.filePath(QStringLiteral("sem-data.vastrel"));
        QVERIFY(escrever(semData, textoArquivoCenario({ { "Padrão", {} } }).c_str()));
        // Opened in the window that still holds 25/12/2020, so the date has to be cleared
        // actively; opening is enough, without a new run.
        QVERIFY(janela->abrirCenario(semData));
        QVERIFY(!janela->estudo().dataInicial());
        verificarEixos(std::nullopt, QStringLiteral("Período (Dias)"));
    }
};

std::unique_ptr<QObject> criarTesteDatas()
{
    return std::make_unique<TesteDatas>();
}

#include "test_datas.moc"
