// The parameter panel bound to the study's parameters: the texts written at start, the reading
// back in its fixed order, the stop at the first failing row, the one warning of a refused value
// wherever the panel is read, and the numbers' parse rules.
#include "apoiojanela.h"
#include "dialogoajuste.h"
#include "grupos.h"
#include "leitura.h"
#include "observacoes.h"
#include "simulacao.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <clocale>
#include <limits>
#include <string>

namespace {

// What a row holds in the study's parameters, as a double.
using Leitor = double (*)(const WndPrincipal&);

// One row ties a field of the panel to the parameter it feeds. Whole and real parameters both come
// out as double, so the tests compare them with a single ==. The largest whole number used,
// 99999999, is held exactly by a double, so nothing is lost in the conversion.
struct Linha {
    const char* campo;
    const char* rotulo; // the label as the user reads it
    // The lambdas in the table capture nothing, which is what lets them convert to this plain
    // function pointer. A reader that captured something would not compile here.
    Leitor valor;
    // This is the stored value, not the number shown: the circulation field starts with "100.0"
    // and its parameter is 1.0.
    double padrao;
    // It has to differ from the start text, or a test could not tell a stored row from an
    // untouched one. The ten other texts must also pass together as a set: 33 recovered, 345
    // confirmed, 1234567 inhabitants.
    const char* outroTexto; // another accepted text for the field
    double outroValor; // and what it stores
};

// The order is the order in which lerPainel reads the fields, and the tests for failing and
// refused rows depend on it. Other tests name rows by their index here, such as 3 for
// edTempoInfeccao and 7 for edP, and the loops count to 10. A row added or moved means changing
// those indices, the loop bounds and the text arrays that run parallel to this table.
const Linha linhas[] = {
    { "edHabitantes", "Nº de habitantes",
        [](const WndPrincipal& j) { return double(j.estudo().parametros().habitantes); }, 211000,
        "1234567", 1234567 },
    { "edConfirmados", "Nº de casos confirmados",
        [](const WndPrincipal& j) { return double(j.estudo().parametros().confirmados); }, 20,
        "345", 345 },
    { "edIndRepBasal", "Índice de reprodução basal",
        [](const WndPrincipal& j) { return j.estudo().parametros().indiceReproducaoBasal; }, 2.25,
        "3.125", 3.125 },
    { "edTempoInfeccao", "Tempo de infecção",
        [](const WndPrincipal& j) { return j.estudo().parametros().tInfeccao; }, 5.5, "12.75",
        12.75 },
    { "edRecuperados", "Nº de recuperados",
        [](const WndPrincipal& j) { return double(j.estudo().parametros().recuperados); }, 12, "33",
        33 },
    { "edPercentualCirculacao", "Percentual de circulação",
        [](const WndPrincipal& j) { return j.estudo().parametros().circulacao; }, 1.0, "37.5",
        0.375 },
    { "edTempoTotalSimulacao", "Tempo de simulação",
        [](const WndPrincipal& j) { return double(j.estudo().parametros().dias); }, 80, "150",
        150 },
    { "edP", "Circulação de controle",
        [](const WndPrincipal& j) { return j.estudo().parametros().controle; }, 0.012, "2.5",
        0.025 },
    { "edT", "Início do controle",
        [](const WndPrincipal& j) { return double(j.estudo().parametros().inicioControle); }, 28,
        "40", 40 },
    { "edDt", "Tempo de efetivação",
        [](const WndPrincipal& j) { return double(j.estudo().parametros().deltaT); }, 5, "9", 9 },
};

// The infected a simulation of the study's parameters starts with.
int infectados(const WndPrincipal& janela)
{
    // The parameters are applied to a fresh Simulacao, so the number comes from them alone and not
    // from a run the window has made. With the start values it is 20 confirmed less 12 recovered,
    // 8.
    Simulacao simulacao;
    janela.estudo().parametros().aplicar(simulacao);
    return simulacao.infectados();
}

// Types `texto` into the emptied field, key by key, as a user does.
void digitar(QLineEdit* c, const QString& texto)
{
    // Deleting the selection clears the digits but leaves a mask's fixed point in place. The
    // cursor is then put at the first position, so that the typed keys fill the mask from its left
    // end.
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Delete);
    c->home(false);
    QTest::keyClicks(c, texto);
}

// The process and Qt under a locale for the lifetime of the object, and back after it.
class Localidade {
public:
    // The locale's name is copied into a std::string at once, because setlocale returns a pointer
    // to storage that a later call may overwrite. Both old settings are taken in the initializer
    // list, before the body changes either one.
    explicit Localidade(const char* nome)
        : _anterior(std::setlocale(LC_ALL, nullptr))
        , _qtAnterior(QLocale())
    {
        // setlocale returns null and changes nothing when the system lacks the locale. The result
        // is kept instead of acted on, since a constructor cannot skip a test; the caller asks
        // vale().
        _vale = std::setlocale(LC_ALL, nome) != nullptr;
        // QLocale gets the name without its encoding: "pt_BR.UTF-8" becomes "pt_BR", and "C" has
        // no dot and stays as it is. Qt's default changes even when the C locale was not found,
        // and the destructor puts it back in both cases.
        QLocale::setDefault(QLocale(QString::fromLatin1(nome).section('.', 0, 0)));
    }
    // Restoring here covers the early returns too: a failed QCOMPARE or a QSKIP leaves the test
    // function by return, and the next row starts under the old locale.
    ~Localidade()
    {
        std::setlocale(LC_ALL, _anterior.c_str());
        QLocale::setDefault(_qtAnterior);
    }
    // A copy would restore the old locale a second time, perhaps after another object had set a
    // new one.
    Localidade(const Localidade&) = delete;
    Localidade& operator=(const Localidade&) = delete;
    bool vale() const { return _vale; }

private:
    std::string _anterior;
    QLocale _qtAnterior;
    bool _vale = false;
};

} // namespace

// Qt Test finds the private slots through the meta-object and runs each test once per row of the
// _data slot of the same name. init and cleanup surround each of those runs, so a row gets a
// window of its own and starts from the default parameters. The tests then set fields, read the
// panel directly or through a button or action, and compare the stored parameters with the table
// of rows.
class TestePainel : public QObject {
    Q_OBJECT

    std::unique_ptr<WndPrincipal> janela;

private slots:
    // A new window for each data row is what allows the tests to expect padrao in rows that were
    // not read. With a shared window those rows would hold what an earlier row had stored.
    void init() { janela = std::make_unique<WndPrincipal>(); }
    // The window goes after the test function has returned. The handlers the tests install refer
    // to that function's local variables, so they are valid only while it runs.
    void cleanup() { janela.reset(); }

    // What simulacaoParaView writes, seen on fields without their masks.
    void textosEscritos_data()
    {
        QTest::addColumn<QString>("texto");
        // The texts follow the order of linhas. They are padded on the left to a fixed width, so
        // the number of blanks counts: "  211000" fills the eight places of its field.
        const char* textos[] = { "  211000", "      20", " 2.25", "  5.5", "      12", "100.0",
            "  80", "  1.2", " 28", "  5" };
        for (int i = 0; i < 10; ++i)
            QTest::newRow(linhas[i].campo) << textos[i];
    }
    // The window wrote its texts at construction through the masks, and a masked field's text()
    // leaves the blanks out. The masks are therefore removed first and the parameters shown again,
    // which lets the written padding be compared. The data tag doubles as the field's object name.
    void textosEscritos()
    {
        QFETCH(QString, texto);
        for (QLineEdit* c : janela->findChildren<QLineEdit*>())
            c->setInputMask(QString());
        janela->mostrarParametros();
        QCOMPARE(campo(*janela, QTest::currentDataTag())->text(), texto);
    }

    // The same texts under the masks, as the fields show them right after start.
    void textosIniciais_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mostrado");
        // The first text of a pair is text(), without the mask's blanks, and the second is
        // displayText(), with them. The reproduction number shows as " 2.25 ": the mask has room
        // for two digits before the point and three after, so one blank is left on each side.
        const char* textos[][2] = { { "211000", "  211000" }, { "20", "      20" },
            { "2.25", " 2.25 " }, { "5.5", "  5.5 " }, { "12", "      12" }, { "100.0", "100.0" },
            { "80", "  80" }, { "1.2", "  1.2" }, { "28", " 28 " }, { "5", "  5" } };
        for (int i = 0; i < 10; ++i)
            QTest::newRow(linhas[i].campo) << textos[i][0] << textos[i][1];
    }
    // mostrarParametros is not called here, so what is compared is what the constructor itself
    // left in the fields.
    void textosIniciais()
    {
        QFETCH(QString, texto);
        QFETCH(QString, mostrado);
        const QLineEdit* c = campo(*janela, QTest::currentDataTag());
        QCOMPARE(c->text(), texto);
        QCOMPARE(c->displayText(), mostrado);
    }

    // Other values typed into every field are all stored; typing the start texts back gives
    // exactly the default parameters, whatever the C locale's decimal point.
    void leituraDeIdaEVolta()
    {
        const char* anterior = std::setlocale(LC_NUMERIC, nullptr);
        // The name is copied before the next setlocale call, which may overwrite the storage it
        // points to.
        const std::string guardado = anterior ? anterior : "C";
        // If the system has no such locale the call changes nothing, and the round trip runs under
        // the numeric locale already in force.
        std::setlocale(LC_NUMERIC, "pt_BR.UTF-8");
        QStringList iniciais;
        // The start text has to be taken before the same pass replaces it. These saved texts are
        // what the second half of the test sets back.
        for (const Linha& l : linhas) {
            iniciais << campo(*janela, l.campo)->text();
            campo(*janela, l.campo)->setText(l.outroTexto);
        }
        // An empty result means that all ten rows were read and the set was accepted. A result
        // with a value describes the refusal.
        QVERIFY(!janela->lerPainel());
        // The comparison is exact, without a tolerance. A "37.5" read with a decimal comma in mind
        // would stop at 37 and give 0.37 instead of 0.375.
        for (const Linha& l : linhas)
            QVERIFY2(l.valor(*janela) == l.outroValor, l.campo);
        QCOMPARE(infectados(*janela), 345 - 33);

        for (int i = 0; i < 10; ++i)
            campo(*janela, linhas[i].campo)->setText(iniciais[i]);
        QVERIFY(!janela->lerPainel());
        for (const Linha& l : linhas)
            QVERIFY2(l.valor(*janela) == l.padrao, l.campo);
        // Back at the start values: 20 - 12. The 312 checked above came from the other texts, so
        // this shows that the second reading replaced both numbers.
        QCOMPARE(infectados(*janela), 8);
        std::setlocale(LC_NUMERIC, guardado.c_str());
    }

    // A field emptied by the user stops the reading at its row: the rows before it are stored,
    // it and the rows after it keep their earlier values.
    void linhaQueFalha_data()
    {
        QTest::addColumn<int>("falha");
        for (int i = 0; i < 10; ++i)
            QTest::newRow(linhas[i].campo) << i;
    }
    // All fields first get their other text and then one is emptied, so a stored row and an unread
    // one hold different values. The result must name the emptied field and carry the label from
    // the table in its message.
    void linhaQueFalha()
    {
        QFETCH(int, falha);
        for (const Linha& l : linhas)
            campo(*janela, l.campo)->setText(l.outroTexto);
        QLineEdit* vazio = campo(*janela, linhas[falha].campo);
        vazio->selectAll();
        QTest::keyClick(vazio, Qt::Key_Delete);
        // Which of the two is left depends on the mask: a whole-number field becomes "", while a
        // decimal field keeps its fixed point and becomes ".". Neither has a digit, so both fail
        // as numbers.
        QVERIFY(vazio->text() == "" || vazio->text() == ".");

        const auto resultado = janela->lerPainel();
        QVERIFY(resultado);
        QCOMPARE(resultado->campo, vazio);
        QCOMPARE(resultado->mensagem,
            QString("O campo \"%1\" não contém um número válido.").arg(linhas[falha].rotulo));
        // With falha = 3, rows 0 to 2 hold 1234567, 345 and 3.125, and rows 3 to 9 still hold
        // their defaults, from 5.5 on. The failing row belongs to the second group because nothing
        // is stored for it.
        for (int i = 0; i < 10; ++i) {
            const double esperado = i < falha ? linhas[i].outroValor : linhas[i].padrao;
            QVERIFY2(linhas[i].valor(*janela) == esperado, linhas[i].campo);
        }
    }

    // A value outside the parameter's limits stops the reading with the limits' message (a
    // share above 100 % passes the mask); the button shows that message once and the program
    // goes on.
    void valorRecusado_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("habitantes 0") << 0 << "0"
                                      << "O número de habitantes deve estar entre 1 e 99999999.";
        // Zero is refused for this field and for the reproduction number although their messages
        // give 0 as the lower end: the value has to be above it. The circulation fields are
        // different, and valorAceito has 0.0 accepted for one of them.
        QTest::newRow("tempo de infecção 0") << 3 << "0.00"
                                             << "O tempo de infecção deve estar entre 0 e 999.99.";
        QTest::newRow("índice 0") << 2 << "0.000"
                                  << "O índice de reprodução basal deve estar entre 0 e 99.999.";
        // 100.1 is the first value past the limit that a field with one decimal can hold, and
        // 999.9 is the largest its mask lets through. The two mark both ends of the refused range.
        QTest::newRow("circulação 100.1") << 5 << "100.1"
                                          << "O percentual de circulação deve estar entre 0 e 100.";
        QTest::newRow("circulação 999.9") << 5 << "999.9"
                                          << "O percentual de circulação deve estar entre 0 e 100.";
        QTest::newRow("controle 100.1") << 7 << "100.1"
                                        << "A circulação de controle deve estar entre 0 e 100.";
        QTest::newRow("controle 250.5") << 7 << "250.5"
                                        << "A circulação de controle deve estar entre 0 e 100.";
    }
    // The other fields hold valid new texts, so the refusal can come only from the row under test.
    // The window's warning function is replaced by one that records the text, which keeps a modal
    // box from stopping the test.
    void valorRecusado()
    {
        QFETCH(int, linha);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        for (const Linha& l : linhas)
            campo(*janela, l.campo)->setText(l.outroTexto);
        campo(*janela, linhas[linha].campo)->setText(texto);
        QStringList avisos;
        janela->dialogos().warning = [&](QWidget* pai, const QString&, const QString& texto) {
            QCOMPARE(pai, janela.get());
            avisos << texto;
        };
        QTest::mouseClick(botao(*janela, "btAtualizacao"), Qt::LeftButton);
        // Comparing the whole list checks the text and the count at once: a second warning for the
        // same refusal would fail here.
        QCOMPARE(avisos, QStringList({ mensagem }));
        // For linha = 5 the rows 0 to 4 have their new values and the rows 5 to 9 the defaults.
        // The refused value itself is not stored, so its row keeps padrao.
        for (int i = 0; i < 10; ++i) {
            const double esperado = i < linha ? linhas[i].outroValor : linhas[i].padrao;
            QVERIFY2(linhas[i].valor(*janela) == esperado, linhas[i].campo);
        }
    }

    // Accepted edge values reach the simulation unchanged.
    void valorAceito_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        // The upper limit is included: 100 % is accepted and stored as 1.0, while 100.1 is refused
        // in valorRecusado.
        QTest::newRow("circulação 100.0") << 5 << "100.0" << 1.0;
        QTest::newRow("circulação 0.0") << 5 << "0.0" << 0.0;
        QTest::newRow("controle 1.2") << 7 << "1.2" << 0.012;
        // Percentages are stored as shares, so the smallest step of the field, 0.1, has to arrive
        // as the double written 0.001.
        QTest::newRow("controle 0.1") << 7 << "0.1" << 0.001;
        QTest::newRow("controle 99.9") << 7 << "99.9" << 0.999;
        QTest::newRow("controle 100.0") << 7 << "100.0" << 1.0;
        QTest::newRow("dias 0") << 6 << "0" << 0.0;
        QTest::newRow("dias 9999") << 6 << "9999" << 9999.0;
        QTest::newRow("recuperados 0") << 4 << "0" << 0.0;
        QTest::newRow("habitantes 99999999") << 0 << "99999999" << 99999999.0;
        QTest::newRow("índice 99.999") << 2 << "99.999" << 99.999;
        QTest::newRow("início 9999") << 8 << "9999" << 9999.0;
        QTest::newRow("efetivação 999") << 9 << "999" << 999.0;
        // A number may start with its point. The digits before it stay blank in the mask.
        QTest::newRow("índice 0.001") << 2 << ".001" << 0.001;
        QTest::newRow("tempo 999.99") << 3 << "999.99" << 999.99;
        QTest::newRow("efetivação 0") << 9 << "0" << 0.0;
    }
    // One field is changed and the others keep their start texts, so the set stays possible: 0
    // recovered or 99999999 inhabitants still fit the 20 confirmed. The button both reads the
    // panel and runs, and no warning may appear on the way.
    void valorAceito()
    {
        QFETCH(int, linha);
        QFETCH(QString, texto);
        QFETCH(double, valor);
        campo(*janela, linhas[linha].campo)->setText(texto);
        int avisos = 0;
        janela->dialogos().warning = [&](QWidget*, const QString&, const QString&) { ++avisos; };
        QTest::mouseClick(botao(*janela, "btAtualizacao"), Qt::LeftButton);
        QCOMPARE(avisos, 0);
        // The match must be exact. On failure the number is printed with 17 significant digits,
        // enough to tell any two doubles apart.
        QVERIFY2(linhas[linha].valor(*janela) == valor,
            qPrintable(QString::number(linhas[linha].valor(*janela), 'g', 17)));
    }

    // The masks bound the digits a field takes.
    void mascaras_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("texto");
        QTest::newRow("habitantes: 8 dígitos") << "edHabitantes"
                                               << "1234567890"
                                               << "12345678";
        QTest::newRow("efetivação: 3 dígitos") << "edDt"
                                               << "12345"
                                               << "123";
        // The typed point lands on the mask's own point. One decimal fits after it, so the final 5
        // has no place and is dropped.
        QTest::newRow("circulação: 3 + 1") << "edPercentualCirculacao"
                                           << "100.05"
                                           << "100.0";
        // A mask limits how many digits there are, not what they are worth. 250.5 can be typed,
        // and it is refused when the panel is read.
        QTest::newRow("controle: acima de 100") << "edP"
                                                << "250.5"
                                                << "250.5";
        // A refused letter does not use up a position: the 2 follows the 1 directly, with no blank
        // where the b was typed.
        QTest::newRow("letras recusadas") << "edT"
                                          << "a1b2"
                                          << "12";
    }
    // The keys go through the field one at a time, as in digitar, because it is the handling of
    // single keys that is being tested.
    void mascaras()
    {
        QFETCH(QString, nome);
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        QLineEdit* c = campo(*janela, qPrintable(nome));
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Delete);
        c->home(false);
        QTest::keyClicks(c, digitado);
        QCOMPARE(c->text(), texto);
    }

    // A comma typed in a decimal field is its decimal point: the field shows a "." and the
    // simulation gets the decimals, under a point locale and under a comma locale alike.
    void virgulaDigitada_data()
    {
        QTest::addColumn<QByteArray>("localidade");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        for (const char* localidade : { "C", "pt_BR.UTF-8" }) {
            // The helper starts a row and fills in its first column, then returns the row so that
            // the caller can stream the other four. The locale goes into the tag, which keeps the
            // tags of the two passes apart.
            const auto linha = [localidade](const char* nome) -> QTestData& {
                return QTest::addRow("%s %s", localidade, nome) << QByteArray(localidade);
            };
            linha("índice 2,5") << 2 << "2,5"
                                << "2.5" << 2.5;
            linha("índice 2,25") << 2 << "2,25"
                                 << "2.25" << 2.25;
            linha("índice ,5") << 2 << ",5"
                               << ".5" << 0.5;
            linha("tempo 5,5") << 3 << "5,5"
                               << "5.5" << 5.5;
            linha("tempo 12,75") << 3 << "12,75"
                                 << "12.75" << 12.75;
            linha("circulação 37,5") << 5 << "37,5"
                                     << "37.5" << 0.375;
            linha("controle 2,5") << 7 << "2,5"
                                  << "2.5" << 0.025;
            linha("controle 100,0") << 7 << "100,0"
                                    << "100.0" << 1.0;
            linha("ponto ainda vale") << 3 << "5.5"
                                      << "5.5" << 5.5;
        }
    }
    // init has already built the window under the earlier locale. The typing, the reading and the
    // run all happen under the one set here, and the Localidade object restores the old one when
    // the function returns, before cleanup.
    void virgulaDigitada()
    {
        QFETCH(QByteArray, localidade);
        QFETCH(int, linha);
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        QFETCH(double, valor);
        const Localidade local(localidade.constData());
        // Without this check a missing locale would leave the C library as it was, and the row
        // would pass without having tested a decimal comma.
        if (!local.vale())
            QSKIP("locale not available");
        QLineEdit* c = campo(*janela, linhas[linha].campo);
        digitar(c, digitado);
        QCOMPARE(c->text(), texto);
        // text() and displayText() are checked separately, because what the user sees includes the
        // mask's fixed characters. A field could return a point and still show a comma.
        QVERIFY2(!c->displayText().contains(QLatin1Char(',')), qPrintable(c->displayText()));
        QVERIFY(c->displayText().contains(QLatin1Char('.')));

        int avisos = 0;
        janela->dialogos().warning = [&](QWidget*, const QString&, const QString&) { ++avisos; };
        QTest::mouseClick(botao(*janela, "btAtualizacao"), Qt::LeftButton);
        QCOMPARE(avisos, 0);
        QVERIFY2(linhas[linha].valor(*janela) == valor,
            qPrintable(QString::number(linhas[linha].valor(*janela), 'g', 17)));
        // The button must also have led to a run: with no samples, the stored value would show
        // that the panel was read and nothing more.
        QVERIFY(resultadosAtuais(*janela).amostras() > 0);
        // Shown again, the number keeps its point.
        janela->mostrarParametros();
        QVERIFY(!c->displayText().contains(QLatin1Char(',')));
    }

    // Pasted text is read as typed text: a comma in it is the decimal point, by the paste
    // shortcut and by the field's own menu alike.
    void virgulaColada_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<bool>("peloMenu");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::newRow("índice 2,5 Ctrl+V") << 2 << false << "2,5"
                                           << "2.5" << 2.5;
        QTest::newRow("índice 2,5 menu") << 2 << true << "2,5"
                                         << "2.5" << 2.5;
        QTest::newRow("tempo 5,5 menu") << 3 << true << "5,5"
                                        << "5.5" << 5.5;
        QTest::newRow("controle 2,5 Ctrl+V") << 7 << false << "2,5"
                                             << "2.5" << 0.025;
        QTest::newRow("ponto colado") << 3 << false << "6.5"
                                      << "6.5" << 6.5;
    }
    // Both ways of pasting start from an emptied field with the cursor at its first position, as
    // with typed text. After that the checks are the same: the field's text, no warning, and the
    // value stored by the run.
    void virgulaColada()
    {
        QFETCH(int, linha);
        QFETCH(bool, peloMenu);
        QFETCH(QString, colado);
        QFETCH(QString, texto);
        QFETCH(double, valor);
        QLineEdit* c = campo(*janela, linhas[linha].campo);
        c->setFocus();
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Delete);
        c->home(false);
        QGuiApplication::clipboard()->setText(colado);
        if (peloMenu) {
            // The event is sent directly, so the field's handler has finished when sendEvent
            // returns. The menu is a popup that does not wait for a choice, which is why the code
            // after this can look for it.
            QContextMenuEvent menu(
                QContextMenuEvent::Mouse, QPoint(5, 5), c->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(c, &menu);
            auto* aberto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(aberto);
            QAction* colar = nullptr;
            // The paste action is recognised by the shortcut written in its text, not by its word,
            // so the search does not depend on the language of Qt's menus.
            for (QAction* acao : aberto->actions())
                if (acao->text().contains(
                        QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
                    colar = acao;
            QVERIFY(colar);
            colar->trigger();
            // Triggering an action from code does not close the menu. An open popup would keep
            // taking the mouse and keyboard input, and the click on the button comes next.
            aberto->close();
        } else {
            QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(c->text(), texto);

        int avisos = 0;
        janela->dialogos().warning = [&](QWidget*, const QString&, const QString&) { ++avisos; };
        QTest::mouseClick(botao(*janela, "btAtualizacao"), Qt::LeftButton);
        QCOMPARE(avisos, 0);
        // QCOMPARE on doubles allows a tiny relative difference, unlike the exact == that the
        // typed-comma test uses.
        QCOMPARE(linhas[linha].valor(*janela), valor);
    }

    // Persons who cannot exist together are refused once all ten fields are read: the message
    // names both fields, the field it names first is the one to mend, and nothing runs.
    void conjuntoImpossivel_data()
    {
        QTest::addColumn<QString>("habitantes");
        QTest::addColumn<QString>("confirmados");
        QTest::addColumn<QString>("recuperados");
        QTest::addColumn<QString>("mensagem"); // empty: the run goes ahead
        QTest::addColumn<QString>("campo");
        QTest::newRow("recuperados acima dos confirmados")
            << "211000"
            << "20"
            << "50"
            << "O número de recuperados (50) não pode ser maior que o número de casos "
               "confirmados (20)."
            << "edRecuperados";
        QTest::newRow("confirmados acima dos habitantes")
            << "100"
            << "500"
            << "0"
            << "O número de casos confirmados (500) não pode ser maior que o número de "
               "habitantes (100)."
            << "edConfirmados";
        // Both rules are broken here: 600 recovered are more than 500 confirmed, and 500 confirmed
        // are more than 100 inhabitants. The second is the one told, so the confirmed cases are
        // checked against the inhabitants first.
        QTest::newRow("os dois acima")
            << "100"
            << "500"
            << "600"
            << "O número de casos confirmados (500) não pode ser maior que o número de "
               "habitantes (100)."
            << "edConfirmados";
        // Equal numbers are possible: 20 confirmed and 20 recovered leave nobody infected, and the
        // run still goes ahead.
        QTest::newRow("recuperados iguais aos confirmados") << "211000"
                                                            << "20"
                                                            << "20" << QString() << QString();
        QTest::newRow("confirmados iguais aos habitantes") << "100"
                                                           << "100"
                                                           << "0" << QString() << QString();
    }
    // The panel is read twice, first directly, to see the field and message returned, and then by
    // the button, to see what the user gets. A refused set must give the same message both times.
    void conjuntoImpossivel()
    {
        QFETCH(QString, habitantes);
        QFETCH(QString, confirmados);
        QFETCH(QString, recuperados);
        QFETCH(QString, mensagem);
        QFETCH(QString, campo);
        // The local variable campo, fetched above, hides the function of that name, hence the
        // leading ::.
        digitar(::campo(*janela, "edHabitantes"), habitantes);
        digitar(::campo(*janela, "edConfirmados"), confirmados);
        digitar(::campo(*janela, "edRecuperados"), recuperados);

        const auto resultado = janela->lerPainel();
        if (mensagem.isEmpty()) {
            QVERIFY(!resultado);
        } else {
            QVERIFY(resultado);
            QCOMPARE(resultado->mensagem, mensagem);
            QCOMPARE(resultado->campo->objectName(), campo);
        }
        // All ten were read before the check.
        QCOMPARE(janela->estudo().parametros().habitantes, habitantes.toInt());
        // The numbers are in the study even when the set is refused. Checking the set comes after
        // storing, unlike a single value out of its limits, which is not stored.
        QCOMPARE(janela->estudo().parametros().confirmados, confirmados.toInt());
        QCOMPARE(janela->estudo().parametros().recuperados, recuperados.toInt());

        QStringList avisos;
        janela->dialogos().warning = [&](QWidget* pai, const QString& titulo, const QString& t) {
            QCOMPARE(pai, janela.get());
            QCOMPARE(titulo, QStringLiteral("Parâmetros da simulação"));
            avisos << t;
        };
        QTest::mouseClick(botao(*janela, "btAtualizacao"), Qt::LeftButton);
        if (mensagem.isEmpty()) {
            QVERIFY(avisos.isEmpty());
            // A run fills the window with six result tabs, and before the first run there are
            // none. The tab count therefore tells whether anything ran.
            QCOMPARE(abas(*janela)->count(), 6);
            return;
        }
        QCOMPARE(avisos, QStringList({ mensagem }));
        QCOMPARE(abas(*janela)->count(), 0);
        QCOMPARE(resultadosAtuais(*janela).amostras(), std::size_t(0));
    }

    // The fields can be mended in any order: the set is checked only when all are read.
    void conjuntoEmQualquerOrdem()
    {
        // The list is never cleared, so its size is a running count: 1 after the first refusal,
        // still 1 after the first mend, 2 after the second refusal and still 2 at the end.
        QStringList avisos;
        janela->dialogos().warning
            = [&](QWidget*, const QString&, const QString& t) { avisos << t; };
        digitar(campo(*janela, "edRecuperados"), "50");
        QTest::mouseClick(botao(*janela, "btAtualizacao"), Qt::LeftButton);
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(abas(*janela)->count(), 0);
        // Raising the confirmed cases after the recovered mends the set.
        digitar(campo(*janela, "edConfirmados"), "60");
        QTest::mouseClick(botao(*janela, "btAtualizacao"), Qt::LeftButton);
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(abas(*janela)->count(), 6);
        // 60 confirmed less 50 recovered: the recovered number typed before the refusal is still
        // in use, with no need to type it again.
        QCOMPARE(infectados(*janela), 10);
        // So does lowering the inhabitants below them and back, field by field.
        digitar(campo(*janela, "edHabitantes"), "59");
        QTest::mouseClick(botao(*janela, "btAtualizacao"), Qt::LeftButton);
        QCOMPARE(avisos.size(), 2);
        QCOMPARE(avisos.back(),
            QStringLiteral("O número de casos confirmados (60) não pode ser maior que o número "
                           "de habitantes (59)."));
        // 60 inhabitants equal the 60 confirmed, which the rule allows, so this is the smallest
        // number that mends the set.
        digitar(campo(*janela, "edHabitantes"), "60");
        QTest::mouseClick(botao(*janela, "btAtualizacao"), Qt::LeftButton);
        QCOMPARE(avisos.size(), 2);
    }

    // Every entry that reads the panel (the run, saving the scenario, the bands, the fit)
    // tells a refused value the same way: one warning under its title with the reason, the
    // field focused and selected, and nothing else done.
    void recusaAvisadaUmaVez_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        const struct {
            const char* entrada;
            const char* titulo;
        } entradas[] = { { "executar", "Parâmetros da simulação" }, { "salvar", "Salvar cenário" },
            { "incerteza", "Parâmetros da simulação" }, { "ajuste", "Ajustar aos dados" } };
        // Each entry gets two rows, one for each kind of refusal: an empty field, found while its
        // row is read, and an impossible set, found after the last row.
        for (const auto& e : entradas) {
            QTest::addRow("%s, campo vazio", e.entrada)
                << e.entrada << QString::fromUtf8(e.titulo) << "edTempoInfeccao"
                << ""
                << "O campo \"Tempo de infecção\" não contém um número válido.";
            // Campinas's 2 cases of day 0 are the confirmed ones.
            QTest::addRow("%s, conjunto impossível", e.entrada)
                << e.entrada << QString::fromUtf8(e.titulo) << "edRecuperados"
                << "50"
                << "O número de recuperados (50) não pode ser maior que o número de casos "
                   "confirmados (2).";
        }
    }
    // The test first brings the window to a working state with observed data and a finished run,
    // then spoils one field and asks for the entry. What must follow is one warning and a marked
    // field, with the results, the file, the bands and the fit untouched.
    void recusaAvisadaUmaVez()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, titulo);
        QFETCH(QString, nome);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        DialogosDeTeste dialogos;
        dialogos.instalar(*janela);
        QVERIFY(mostrarJanela(*janela));
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        // Observed data, so that the fit can be asked for; loading them runs the panel.
        bool ajusteAberto = false;
        // The answer is given in place of the dialog, so the import finishes without a user. The 2
        // confirmed cases in the expected message come from this choice.
        janela->observacoes().escolherLocal
            = [](QWidget*, const DadosObservados&) { return std::optional<std::size_t>(3); };
        janela->observacoes().executarAjuste = [&ajusteAberto](DialogoAjuste&) {
            ajusteAberto = true;
            return int(QDialog::Rejected);
        };
        QVERIFY(janela->observacoes().importar(
            QStringLiteral(VASTREL_EXEMPLOS "/observados-painel.csv")));
        // The import must have given no warning of its own, or the single warning counted at the
        // end could be the wrong one.
        QVERIFY(dialogos.avisos.isEmpty());
        // This is a copy, not a reference, so it keeps the results of the import's run to compare
        // with those present after the refusal.
        const Resultados antes = resultadosAtuais(*janela);

        QLineEdit* recusado = campo(*janela, qPrintable(nome));
        // The bad text goes in after the import. The import reads the panel and changes the
        // confirmed cases, so a text set earlier would have been refused there, or judged against
        // other numbers.
        recusado->setText(texto);
        bool modalAberto = false;
        // The timer is set before the entry is asked for. If the entry opened a modal dialog, that
        // dialog's event loop would fire the timer, which notes the dialog and closes it, and the
        // test would fail instead of hanging.
        QTimer::singleShot(0, this, [&modalAberto] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modalAberto = true;
                modal->close();
            }
        });
        // This is the path the replaced file dialog would give. It lies in the temporary folder
        // and does not exist yet, so finding a file there later would mean that the scenario was
        // saved despite the refusal.
        dialogos.nomeArquivo = pasta.filePath(QStringLiteral("plano.vastrel"));
        if (entrada == "executar")
            botao(*janela, "btAtualizacao")->click();
        else if (entrada == "salvar")
            acaoDe(*janela, "actionSalvar_cenario")->trigger();
        else if (entrada == "incerteza")
            acaoDe(*janela, "actionIncerteza")->trigger();
        else
            acaoDe(*janela, "actionAjustar_dados")->trigger();
        // When no dialog opened, the timer is still waiting. It fires here, while the flag it
        // refers to still exists.
        QCoreApplication::processEvents();

        QCOMPARE(dialogos.avisos.size(), 1);
        QCOMPARE(dialogos.avisos[0].parent, static_cast<QWidget*>(janela.get()));
        QCOMPARE(dialogos.avisos[0].titulo, titulo);
        QCOMPARE(dialogos.avisos[0].texto, mensagem);
        QCOMPARE(janela->focusWidget(), static_cast<QWidget*>(recusado));
        // All of it selected, the mask's blanks too.
        QCOMPARE(recusado->selectionStart(), 0);
        QCOMPARE(recusado->selectedText(), recusado->displayText());
        QVERIFY(!modalAberto);
        QVERIFY(!ajusteAberto);
        QVERIFY(!QFile::exists(dialogos.nomeArquivo));
        // The period stands for the whole result: a new run or a cleared one would be expected to
        // change it. The bands must be absent for the entry that computes them as well as for the
        // others.
        QCOMPARE(resultadosAtuais(*janela).periodo, antes.periodo);
        QVERIFY(!janela->estudo().faixas());
    }

    void inteiros_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<int>("valor");
        QTest::newRow("dígitos") << "211000" << true << 211000;
        QTest::newRow("espaços em volta") << "  80 " << true << 80;
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("zeros à esquerda") << "007" << true << 7;
        QTest::newRow("maior int") << "2147483647" << true << std::numeric_limits<int>::max();
        // One above the largest int gives no value, rather than a wrapped or a clamped number. The
        // next row has twenty digits, too many even for a 64-bit integer, so an overflow along the
        // way must be caught too.
        QTest::newRow("além do int") << "2147483648" << false << 0;
        QTest::newRow("muitos dígitos") << "99999999999999999999" << false << 0;
        // No digits means no value, not zero, so an emptied field is told apart from a typed 0.
        QTest::newRow("vazio") << "" << false << 0;
        QTest::newRow("só espaços") << "   " << false << 0;
        QTest::newRow("espaço no meio") << "1 2" << false << 0;
        QTest::newRow("negativo") << "-1" << false << 0;
        QTest::newRow("sinal +") << "+1" << false << 0;
        QTest::newRow("ponto") << "1.0" << false << 0;
        // These two are digits in Unicode but not in ASCII, and they reach the parser as several
        // UTF-8 bytes. Just 0 to 9 count.
        QTest::newRow("dígito árabe") << QString::fromUtf8("\u0663") << false << 0;
        QTest::newRow("dígito largo") << QString::fromUtf8("\uff11") << false << 0;
    }
    // The parser is called without a window or a mask, so it also meets texts a field would not
    // let through. In rows that are not accepted, valor is a filler and is not compared.
    void inteiros()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        QFETCH(int, valor);
        const auto lido = lerInteiro(texto.toStdString());
        QCOMPARE(lido.has_value(), aceito);
        if (aceito)
            QCOMPARE(*lido, valor);
    }

    void decimais_data()
    {
        QTest::addColumn<QString>("texto");
        // The exponent is how many places the point moves to the left: 0 leaves the number alone,
        // and 2 turns a percentage into a share, "1.2" into 0.012.
        QTest::addColumn<int>("expoente");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<double>("valor");
        QTest::newRow("2.25") << "2.25" << 0 << true << 2.25;
        QTest::newRow("espaços") << "  5.5 " << 0 << true << 5.5;
        QTest::newRow("sem ponto") << "100" << 0 << true << 100.0;
        QTest::newRow("ponto no fim") << "5." << 0 << true << 5.0;
        QTest::newRow("ponto no início") << ".5" << 0 << true << 0.5;
        QTest::newRow("percentual 1.2") << "1.2" << 2 << true << 0.012;
        QTest::newRow("percentual 100.0") << "100.0" << 2 << true << 1.0;
        QTest::newRow("percentual 0.1") << "0.1" << 2 << true << 0.001;
        // The result must be the double closest to 0.333. Reading 33.3 and then dividing by 100
        // rounds twice and can end on a neighbouring double.
        QTest::newRow("percentual 33.3") << "33.3" << 2 << true << 0.333;
        // This is what an emptied decimal field holds, as linhaQueFalha shows. A point needs at
        // least one digit beside it, before or after.
        QTest::newRow("só ponto") << "." << 0 << false << 0.0;
        QTest::newRow("ponto e espaços") << "  . " << 0 << false << 0.0;
        QTest::newRow("vazio") << "" << 0 << false << 0.0;
        QTest::newRow("dois pontos") << "1.2.3" << 0 << false << 0.0;
        QTest::newRow("vírgula") << "2,25" << 0 << true << 2.25;
        QTest::newRow("percentual com vírgula") << "1,2" << 2 << true << 0.012;
        QTest::newRow("duas vírgulas") << "1,2,3" << 0 << false << 0.0;
        // Comma and point are the same separator, and one is allowed. "1.000,5" therefore has two
        // and is refused, instead of being taken as a thousand with a grouping point.
        QTest::newRow("vírgula e ponto") << "1.000,5" << 0 << false << 0.0;
        // The C library's strtod takes an exponent, "inf", "nan" and a sign. Here they are all
        // refused: a number is digits with at most one separator.
        QTest::newRow("expoente") << "1e5" << 0 << false << 0.0;
        QTest::newRow("inf") << "inf" << 0 << false << 0.0;
        QTest::newRow("nan") << "nan" << 0 << false << 0.0;
        QTest::newRow("negativo") << "-1.5" << 0 << false << 0.0;
        QTest::newRow("espaço no meio") << "1 .5" << 0 << false << 0.0;
    }
    // As with the whole numbers, the value is looked at only when one was accepted, and then
    // exactly, because a tolerance would hide a double rounding.
    void decimais()
    {
        QFETCH(QString, texto);
        QFETCH(int, expoente);
        QFETCH(bool, aceito);
        QFETCH(double, valor);
        const auto lido = lerDecimal(texto.toStdString(), expoente);
        QCOMPARE(lido.has_value(), aceito);
        if (aceito)
            QVERIFY2(*lido == valor, qPrintable(QString::number(*lido, 'g', 17)));
    }
};

// The class is defined in this source file, so the caller gets it as a plain QObject through this
// function, along with its ownership. That is enough for Qt Test, which runs the slots through the
// meta-object.
std::unique_ptr<QObject> criarTestePainel()
{
    return std::make_unique<TestePainel>();
}

#include "test_painel.moc"
