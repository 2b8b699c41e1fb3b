// The report composed from the study: bands, observed data and the fit, pinned runs, numbers
// in Portuguese, the boxes of its pages, its bytes, and the runner's report of the same study.
#include "apoiorelatorio.h"
#include "grupos.h"
#include "parametrocenario.h"

#include <QFile>
#include <fmt/format.h>

using apoio::corrido;
using apoio::textoDoPdf;

namespace {

// Passed in as the date the report prints when no other date is fixed. Its year, 2026, differs
// from the 18/12/2025 given by SOURCE_DATE_EPOCH below while the hour is the same, so the year in
// the text shows which source was used.
const QDateTime momento(QDate(2026, 12, 18), QTime(14, 30));

// Strings of the report code are std::string in UTF-8; fromStdString decodes them as such, which
// keeps accents and dashes intact.
QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The text between two headings (or to the end).
QString trecho(const QString& texto, const QString& de, const QString& ate = QString())
{
    // A missing heading gives a null string, on which a `contains` check fails but a `!contains`
    // check passes. Tests that look for an absence therefore also check something present in the
    // same stretch.
    const int inicio = texto.indexOf(de);
    if (inicio < 0)
        return QString();
    // The end is searched from the start heading onward, so an earlier mention of it is ignored.
    // The start heading is kept and the end heading left out; when the end is not found, the
    // stretch runs to the end of the text.
    const int fim = ate.isEmpty() ? -1 : texto.indexOf(ate, inicio);
    return texto.mid(inicio, fim < 0 ? -1 : fim - inicio);
}

// An unreadable file gives an empty array, not a failure, so two missing files would compare
// equal. Callers first check that the file was made, or compare with bytes they know to be there.
QByteArray lerBytes(const std::string& arquivo)
{
    QFile f(QString::fromStdString(arquivo));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The full study: bands, the São Paulo data with R0 fitted, and eight pinned runs.
Estudo estudoCompleto()
{
    // Starts from an empty study: the helpers add the data and the fit, then the bands, then the
    // runs to compare. A test that needs each optional part of the report at once uses this one.
    Estudo estudo;
    apoio::comObservados(
        estudo, apoio::observadosDoExemplo("observados-painel.csv", "São Paulo/SP"), { "r0" });
    apoio::comFaixas(estudo);
    apoio::fixarVarias(estudo, 8);
    return estudo;
}

} // namespace

class TesteConteudo : public QObject {
    Q_OBJECT

    std::unique_ptr<apoio::PastaTemporaria> pasta;

    // Writes the report and reads it back through pdftotext, with `opcoes` handed on to it. The
    // file name is fixed, so a second call in the same test overwrites the first report.
    QString texto(const Estudo& estudo, const char* opcoes = "")
    {
        const std::string arquivo = *pasta / "relatorio.pdf";
        salvarRelatorio(estudo, momento, arquivo);
        return textoDoPdf(arquivo, opcoes);
    }

private slots:
    // Qt Test calls this before each data row, not just each function, so a row cannot read a
    // report left by the row before it.
    void init() { pasta = std::make_unique<apoio::PastaTemporaria>(); }
    void cleanup() { pasta.reset(); }

    // While bands are on, every figure names the median and the two bands (the bars'
    // whiskers too), and the summary gives the medians and 90 % intervals of the draws.
    void faixasNasFigurasENoResumo_data()
    {
        QTest::addColumn<bool>("faixas");
        QTest::newRow("sem faixas") << false;
        QTest::newRow("com faixas") << true;
    }
    void faixasNasFigurasENoResumo()
    {
        QFETCH(bool, faixas);
        Estudo estudo = apoio::estudoExecutado();
        if (faixas)
            apoio::comFaixas(estudo, 40);
        // A table's row is one line of the laid out text.
        const QString lido = corrido(texto(estudo, "-layout"));
        // Five legends, one per figure, name each band. The count is exact, so a figure that lost
        // its band or listed it twice fails as well.
        QCOMPARE(lido.count("Faixa de 90 %"), faixas ? 5 : 0);
        QCOMPARE(lido.count("Faixa de 50 %"), faixas ? 5 : 0);
        // The five legends and the summary table's header.
        QCOMPARE(lido.count("Mediana"), faixas ? 6 : 0);
        // The section's title follows the switch too: a report without bands must not show an
        // empty section.
        QCOMPARE(lido.contains("Faixas de incerteza"), faixas);
        // The rest reads the results of the draws, which exist only when bands were computed.
        if (!faixas)
            return;
        // The 40 is the number of draws asked of comFaixas above; the range from 2,00 to 2,50 is
        // the one it sets for R0.
        QVERIFY(lido.contains("40 sorteios por hipercubo latino (semente 1), com Índice de "
                              "reprodução basal de 2,00 a 2,50."));
        const ResultadoIncerteza& r = *estudo.faixas();
        // The last item of each tuple is the number of decimals: people are written whole and days
        // with two places. The same comVirgula that formats the report builds the expected text.
        for (const auto& [nome, v, casas] : {
                 std::tuple { "Pico de infectados (pessoas)", r.pico, 0 },
                 std::tuple { "Dia do pico", r.diaPico, 2 },
                 std::tuple { "Casos no fim (pessoas)", r.casosFim, 0 },
             }) {
            // The columns come as median, 5th percentile and 95th percentile, the last two being
            // the ends of the 90 % interval. Passing the four strings to one arg call replaces
            // them in a single pass, so a percent sign inside a value would not be taken for a
            // marker.
            const QString linha = QString("%1 %2 %3 %4")
                                      .arg(nome, q(comVirgula(v.mediana, casas)),
                                          q(comVirgula(v.p5, casas)), q(comVirgula(v.p95, casas)));
            QVERIFY2(lido.contains(linha), qPrintable(linha));
        }
    }

    // With observed data, the cases figure shows the points and a section tells the data and
    // the fit: each value with its interval and bounds, the error, the parameters held fixed.
    void dadosEAjuste_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("ajustado");
        QTest::addColumn<QString>("dados"); // the sentence of the data, up to its points
        // The panel file needs a place and has calendar dates, so its sentence gives the date of
        // day 0. The file by days has neither: an empty `local` becomes nullopt, and the sentence
        // has no place and no date. Its 8 points between days 0 and 9 show that the count is not
        // taken from the span.
        QTest::newRow("painel, ajustado")
            << "observados-painel.csv"
            << "São Paulo/SP" << true
            << "Casos confirmados acumulados observados em São Paulo/SP: 5 pontos, do dia 0 "
               "(16/03/2020) ao dia 4.";
        QTest::newRow("dias, ajustado")
            << "observados-dias.csv" << QString() << true
            << "Casos confirmados acumulados observados: 8 pontos, do dia 0 ao dia 9.";
        QTest::newRow("dias, sem ajuste")
            << "observados-dias.csv" << QString() << false
            << "Casos confirmados acumulados observados: 8 pontos, do dia 0 ao dia 9.";
    }
    void dadosEAjuste()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, local);
        QFETCH(bool, ajustado);
        QFETCH(QString, dados);
        Estudo estudo;
        // The study is empty before this call. As a report can only be made of a completed run,
        // the helper also has to leave one behind, with or without a fit.
        apoio::comObservados(estudo,
            apoio::observadosDoExemplo(arquivo.toStdString(),
                local.isEmpty() ? std::nullopt : std::optional(local.toStdString())),
            ajustado ? std::vector<std::string> { "r0" } : std::vector<std::string> {});
        const QString lido = corrido(texto(estudo, "-layout"));
        // Counted over the whole document: the legend entry belongs to the cases figure alone, so
        // a second one means that points were drawn elsewhere.
        QCOMPARE(lido.count("Casos observados"), 1);
        const QString secao = trecho(lido, "Ajuste aos dados", "Figuras");
        QVERIFY2(secao.contains(dados), qPrintable(secao));
        // The note that no fit was made and the lines of a fit exclude each other, so the same
        // flag is compared with opposite signs.
        QCOMPARE(secao.contains("Nenhum ajuste foi feito a estes dados."), !ajustado);
        QCOMPARE(secao.contains("Erro (RMSE) na escala logarítmica"), ajustado);
        QCOMPARE(secao.contains("Mantidos fixos no ajuste"), ajustado);
        if (!ajustado)
            return;
        const ResultadoAjuste& r = estudo.ajuste()->resultado;
        // Only R0 was fitted, so the first value is the only one.
        const ValorAjustado& v = r.valores.front();
        // The row has the value, the interval found and then the bounds of the search, 0,50 to
        // 10,00. These data limit R0 on both sides, so both optionals can be dereferenced; an open
        // end is covered by extremosDoIntervalo.
        const QString valor = QString("Índice de reprodução basal %1 %2 a %3 0,50 a 10,00")
                                  .arg(q(comVirgula(v.valor, 2)), q(comVirgula(*v.inferior, 2)),
                                      q(comVirgula(*v.superior, 2)));
        QVERIFY2(secao.contains(valor), qPrintable(valor + " | " + secao));
        QVERIFY(secao.contains(QString("Erro (RMSE) na escala logarítmica: %1, em %2 pontos.")
                                   .arg(q(comVirgula(r.rmseLog, 4)))
                                   .arg(r.pontos)));
        // Held fixed as the panel writes them: neither the fitted value nor the days.
        const QString fixos = trecho(secao, "Mantidos fixos no ajuste");
        // The fixed parameters are read from the fit's own request, not from the study's current
        // run, because they describe what the fit held still. The index given to textoPainel is
        // the parameter's place in the panel: 0 is the number of inhabitants, 3 the infection
        // time.
        const ParametrosExecucao& base = estudo.ajuste()->pedido.base;
        QVERIFY(fixos.contains(QString("Tempo de infecção %1 dias").arg(q(base.textoPainel(3)))));
        QVERIFY(fixos.contains(QString("Nº de habitantes %1 pessoas").arg(q(base.textoPainel(0)))));
        // R0 is left out because it was fitted. The two checks above already found text in this
        // stretch, so these absences are not those of an empty string.
        QVERIFY(!fixos.contains("Índice de reprodução basal"));
        QVERIFY(!fixos.contains("Tempo de simulação"));
    }

    // An end the data cannot bound and a parameter they do not determine, as the fit dialog
    // writes them.
    void extremosDoIntervalo_data()
    {
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("maximo");
        QTest::addColumn<bool>("identificavel");
        QTest::addColumn<QString>("limites");
        // With the search limited to 0,50 to 1,50 the interval has a lower end but no upper one,
        // and is written with a dash in its place. With the narrow 1,25 to 1,40 the data do not
        // determine R0, and words replace the whole interval. The limits are printed in both rows.
        QTest::newRow("extremo superior no limite") << 0.5 << 1.5 << true << "0,50 a 1,50";
        QTest::newRow("não identificável") << 1.25 << 1.4 << false << "1,25 a 1,40";
    }
    void extremosDoIntervalo()
    {
        QFETCH(double, minimo);
        QFETCH(double, maximo);
        QFETCH(bool, identificavel);
        QFETCH(QString, limites);
        Estudo estudo;
        // The data come first because pedidoAjuste builds its request from the study and ajustar
        // fits to them.
        estudo.definirObservados(
            apoio::observadosDoExemplo("observados-painel.csv", "São Paulo/SP"));
        QVERIFY(estudo.ajustar(estudo.pedidoAjuste({ { "r0", minimo, maximo } })));
        // The fit alone is not enough for a report, which needs a completed run.
        QVERIFY(estudo.executar());
        const ValorAjustado& v = estudo.ajuste()->resultado.valores[0];
        QCOMPARE(v.identificavel, identificavel);
        // Text for the unidentifiable row; the other row replaces it below with its lower end and
        // a dash.
        QString intervalo = QStringLiteral("não identificável");
        if (identificavel) {
            // Checks that the upper end is really absent before the dash is expected, and that the
            // lower one can be dereferenced.
            QVERIFY(v.inferior && !v.superior);
            intervalo = q(comVirgula(*v.inferior, 2)) + " a —";
        }
        const QString secao
            = trecho(corrido(texto(estudo, "-layout")), "Ajuste aos dados", "Figuras");
        const QString linha = QString("Índice de reprodução basal %1 %2 %3")
                                  .arg(q(comVirgula(v.valor, 2)), intervalo, limites);
        QVERIFY2(secao.contains(linha), qPrintable(linha + " | " + secao));
    }

    // The comparison table: every run by name, a name too long for two lines cut short, the
    // numbers with a decimal comma.
    void comparacaoComNomes()
    {
        Estudo estudo = apoio::estudoExecutado();
        // Seven runs here and the long-named one below make eight pinned runs, beside the current
        // one.
        apoio::fixarVarias(estudo, 7);
        // The last word serves as a marker: it can reach the text only if the whole name was
        // written, so its absence proves the cut.
        const std::string longo = "Cenário com um nome muito longo, que nenhuma tabela deveria "
                                  "escrever inteiro em duas linhas estreitas, e termina aqui "
                                  "FIMDONOME";
        QVERIFY(estudo.fixar(longo, Estudo::executarCenario(ParametrosExecucao())));
        // Read without -layout, since that mode keeps rows as they lie on the page and would put
        // the other columns between the two lines of a wrapped name.
        const QString lido = corrido(texto(estudo));
        const QString tabela = trecho(lido, "Comparação de cenários", "Figuras");
        QVERIFY(tabela.contains("Simulação atual"));
        for (int k = 0; k < 7; ++k)
            QVERIFY2(tabela.contains(q(apoio::nomeFixada(k))), apoio::nomeFixada(k).c_str());
        QVERIFY(tabela.contains("Cenário com um nome muito longo"));
        QVERIFY(tabela.contains("…"));
        // Looked for in the whole document, not just the table, because the legends of the figures
        // carry the names of pinned runs too.
        QVERIFY(!lido.contains("FIMDONOME"));
        // The rows come from the study itself, so each summary it compares must have its peak day
        // in the table, with two decimals and a comma.
        for (const LinhaResumo& linha : estudo.linhasComparacao()) {
            const QString dia = q(comVirgula(linha.resumo.diaPico, 2));
            QVERIFY2(tabela.contains(dia), qPrintable(dia));
        }
    }

    // A plan in phases: its table beside the parameters ("60,0 %"), a sentence per phase in the
    // summary (the one that never started named), and the comparison's last column.
    void planoEmFases()
    {
        ParametrosExecucao p;
        // The plain control is phase 1, so the first item of `fases` is phase 2. Each item has its
        // start day, its control as a fraction and the days it takes to settle: { 90, 0.6, 7 }
        // prints as 60,0 % from day 90, in 7 days.
        p.controle = 0.3;
        p.dias = 200;
        // The third item starts on day 250 of a run of 200 days, so phase 4 is in the plan but
        // does not take effect.
        p.fases = { { 90, 0.6, 7 }, { 150, 0.105, 5 }, { 250, 0.5, 5 } };
        Estudo estudo = apoio::estudoExecutado(p);
        // The comparison is written only when there is a pinned run. It is also the heading that
        // ends the summary's stretch below.
        QVERIFY(estudo.fixar("Uma fase", Estudo::executarCenario(ParametrosExecucao())));
        const QString lido = corrido(texto(estudo));
        const QString parametros = trecho(lido, "Parâmetros da simulação", "Resumo da simulação");
        QVERIFY2(parametros.contains("Fase 2 60,0 % a partir do dia 90, em 7 dias"),
            qPrintable(parametros));
        QVERIFY(parametros.contains("Fase 3 10,5 % a partir do dia 150, em 5 dias"));
        const QString resumo = trecho(lido, "Resumo da simulação", "Comparação de cenários");
        // The parameters give the planned day, 90, while the summary gives the days of the run:
        // the change starts at 90,11 and ends seven days later, at 97,11.
        QVERIFY2(
            resumo.contains("Fase 2: para 60,0 % do dia 90,11 ao dia 97,11."), qPrintable(resumo));
        QVERIFY(resumo.contains("Fase 4: não aplicada (depois do fim da simulação)."));
        const QString tabela = trecho(lido, "Comparação de cenários", "Figuras");
        QVERIFY2(tabela.contains("Fases"), qPrintable(tabela));
    }

    // The sentences, the summary, the fit and the comparison write numbers with a comma; the
    // parameter table keeps the panel's own text, and the figures' ticks keep their point.
    void virgulaNaProsa()
    {
        Estudo estudo;
        apoio::comObservados(
            estudo, apoio::observadosDoExemplo("observados-painel.csv", "São Paulo/SP"), { "r0" });
        apoio::comFaixas(estudo);
        apoio::fixarVarias(estudo, 2);
        // The layout mode keeps each label on the same line as its value, which the parameter
        // check at the end relies on.
        const QString lido = corrido(texto(estudo, "-layout"));
        // Up to the parameters held fixed in the fit, which keep the panel's text; then the
        // comparison.
        const QString prosa = trecho(lido, "Resumo da simulação", "Mantidos fixos no ajuste")
            + trecho(lido, "Comparação de cenários", "Figuras");
        // Proves that both stretches were found and hold the bands, the fit and the comparison.
        // Otherwise an empty `prosa` would pass the search for points.
        QVERIFY(prosa.contains("Faixas de incerteza") && prosa.contains("Erro (RMSE)")
            && prosa.contains("Simulação atual"));
        // A point between two digits is a decimal point. The full stop of a sentence has no digit
        // right after it, and dates are written with slashes, so neither matches.
        const QRegularExpression ponto("\\d\\.\\d");
        QVERIFY2(!ponto.match(prosa).hasMatch(), qPrintable(ponto.match(prosa).captured()));
        const ExecucaoEstudo& e = *estudo.execucao();
        const Resumo resumo = resumir(e.resultados, e.eventos, e.parametros.habitantes);
        QVERIFY(prosa.contains(QString("no dia %1, com").arg(q(comVirgula(resumo.diaPico, 2)))));
        // The summary keeps the susceptible people as a fraction of the population; the sentence
        // shows it as a percentage, hence the factor of 100.
        QVERIFY(prosa.contains(QString("No fim, %1 % da população")
                                   .arg(q(comVirgula(100 * resumo.suscetiveisFim, 2)))));
        QVERIFY(corrido(trecho(lido, "Figura 5"))
                    .contains(QString("(dia %1)").arg(q(comVirgula(resumo.diaPico, 2)))));
        // The counterpart of the prose: index 2 is R0, and the table repeats the panel's text
        // unchanged, decimal point included.
        QVERIFY(
            trecho(lido, "Parâmetros da simulação", "Resumo da simulação")
                .contains(
                    QString("Índice de reprodução basal %1").arg(q(e.parametros.textoPainel(2)))));
        // A point must still be found here, since the ticks on the axes keep theirs.
        QVERIFY(ponto.match(trecho(lido, "Figuras")).hasMatch());
    }

    void numerosComVirgula_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("casas");
        QTest::addColumn<QString>("texto");
        // The rows cover rounding down (31.8512 to 31,85) and up (92.2051 to 92,21), no comma and
        // no thousands separator when no decimals are asked for, and the sign kept on a negative
        // number.
        QTest::newRow("dia") << 31.8512 << 2 << "31,85";
        QTest::newRow("percentual") << 92.2051 << 2 << "92,21";
        QTest::newRow("inteiro") << 16440.4 << 0 << "16440";
        QTest::newRow("negativo") << -0.125 << 1 << "-0,1";
        QTest::newRow("erro") << 0.08512 << 4 << "0,0851";
    }
    void numerosComVirgula()
    {
        QFETCH(double, valor);
        QFETCH(int, casas);
        QFETCH(QString, texto);
        QCOMPARE(q(comVirgula(valor, casas)), texto);
    }
};

// The boxes of the report's pages: nothing drawn over anything else, a legend always inside
// its figure, two figures to a page at most.
class TesteDisposicao : public QObject {
    Q_OBJECT

    static bool sobrepostas(const QRectF& a, const QRectF& b)
    {
        // Both sides of the common area must exceed 0.01 mm. Two boxes that share an edge have a
        // common width but no height, so touching is not overlapping, and rounding errors in the
        // layout are forgiven.
        const QRectF comum = a.intersected(b);
        return comum.width() > 0.01 && comum.height() > 0.01;
    }
    static bool dentro(const QRectF& fora, const QRectF& caixa)
    {
        // The outer box grows by 0.01 mm on each side, so an inner box lying exactly on its border
        // counts as inside despite rounding.
        return fora.adjusted(-0.01, -0.01, 0.01, 0.01).contains(caixa);
    }
    // Used only in failure messages, to find the box on the printed page: the page, the type as
    // its number, the top left corner and the size.
    static QString descrever(const CaixaRelatorio& c)
    {
        return QString("página %1, tipo %2, (%3, %4) %5 x %6 mm")
            .arg(c.pagina)
            .arg(int(c.tipo))
            .arg(c.area.left(), 0, 'f', 1)
            .arg(c.area.top(), 0, 'f', 1)
            .arg(c.area.width(), 0, 'f', 1)
            .arg(c.area.height(), 0, 'f', 1);
    }

private slots:
    void semSobreposicao_data()
    {
        QTest::addColumn<int>("fixadas");
        QTest::addColumn<bool>("completo"); // bands, observed data and a fit
        QTest::addColumn<int>("quadros"); // figures with a legend
        QTest::addColumn<int>("maximoPaginas");
        // Without pinned runs or bands no figure has a legend box. Pinned runs give one to four
        // figures, and the full study gives one to all five. The page limit grows with the table
        // and the extra sections.
        QTest::newRow("padrão") << 0 << false << 0 << 4;
        QTest::newRow("uma fixada") << 1 << false << 4 << 4;
        QTest::newRow("oito fixadas") << 8 << false << 4 << 5;
        QTest::newRow("oito fixadas, faixas, dados e ajuste") << 8 << true << 5 << 6;
    }
    void semSobreposicao()
    {
        QFETCH(int, fixadas);
        QFETCH(bool, completo);
        QFETCH(int, quadros);
        QFETCH(int, maximoPaginas);
        // The full study already pins its eight runs. The others pin the number asked for, which
        // is none in the first row.
        Estudo estudo = completo ? estudoCompleto() : apoio::estudoExecutado();
        if (!completo)
            apoio::fixarVarias(estudo, fixadas);
        // Asks the layout for its boxes, in millimetres, instead of reading them back from a PDF.
        const std::vector<CaixaRelatorio> caixas = caixasDoRelatorio(estudo, momento);
        QVERIFY(!caixas.empty());
        // Taking the last box's page as the number of pages supposes that the boxes come in page
        // order. The loop confirms it, since a box on a later page would fail the range check.
        const int paginas = caixas.back().pagina;
        QVERIFY2(paginas <= maximoPaginas, qPrintable(QString::number(paginas)));

        using Tipo = CaixaRelatorio::Tipo;
        std::map<Tipo, int> contagem;
        std::map<int, int> figurasNaPagina;
        for (std::size_t i = 0; i < caixas.size(); ++i) {
            const CaixaRelatorio& a = caixas[i];
            ++contagem[a.tipo];
            QVERIFY2(a.pagina >= 1 && a.pagina <= paginas, qPrintable(descrever(a)));
            // The page is A4, 210 by 297 mm.
            QVERIFY2(dentro(QRectF(0, 0, 210, 297), a.area), qPrintable(descrever(a)));
            if (a.tipo == Tipo::Figura) {
                ++figurasNaPagina[a.pagina];
                // Each figure is 120 by 90 mm. The sizes are compared in whole hundredths of a
                // millimetre to avoid exact comparison of floating-point numbers.
                QCOMPARE(qRound(a.area.width() * 100), 12000);
                QCOMPARE(qRound(a.area.height() * 100), 9000);
                // Its caption right below it, never over it.
                QVERIFY(i + 1 < caixas.size());
                // The order of the list is part of what is tested: a figure, then its legend box
                // if it has one, then its caption. The caption is therefore one or two places
                // further on.
                const CaixaRelatorio& seguinte
                    = caixas[i + 1].tipo == Tipo::Quadro ? caixas[i + 2] : caixas[i + 1];
                QCOMPARE(int(seguinte.tipo), int(Tipo::Legenda));
                QVERIFY(seguinte.area.top() >= a.area.bottom());
            }
            if (a.tipo == Tipo::Quadro) {
                // A legend box belongs to the figure just before it in the list, and has to lie
                // within that figure.
                QVERIFY(i > 0 && caixas[i - 1].tipo == Tipo::Figura);
                QVERIFY2(dentro(caixas[i - 1].area, a.area), qPrintable(descrever(a)));
            }
            for (std::size_t j = i + 1; j < caixas.size(); ++j) {
                const CaixaRelatorio& b = caixas[j];
                // Boxes on different pages cannot collide, and a legend box is meant to lie over
                // its figure. Only that order is skipped, so a legend box reaching into a later
                // figure is still caught.
                if (a.pagina != b.pagina || (a.tipo == Tipo::Figura && b.tipo == Tipo::Quadro))
                    continue;
                QVERIFY2(!sobrepostas(a.area, b.area),
                    qPrintable(descrever(a) + " sobre " + descrever(b)));
            }
        }
        QCOMPARE(contagem[Tipo::Figura], 5);
        QCOMPARE(contagem[Tipo::Legenda], 5);
        // When no legend box was seen, the map's operator creates the entry with zero, which is
        // what the first row expects.
        QCOMPARE(contagem[Tipo::Quadro], quadros);
        for (const auto& [pagina, n] : figurasNaPagina)
            QVERIFY2(n <= 2, qPrintable(QString::number(pagina)));
    }
};

// The same study gives the same bytes: the date comes from SOURCE_DATE_EPOCH, in UTC.
class TesteReproducao : public QObject {
    Q_OBJECT

private slots:
    void momentoFixado_data()
    {
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("data"); // dd/MM/yyyy HH:mm in UTC
        QTest::newRow("início") << QByteArray("0") << true << "01/01/1970 00:00";
        QTest::newRow("dezembro") << QByteArray("1766068200") << true << "18/12/2025 14:30";
        // Only a whole number of seconds, zero or more, is accepted. Empty text, words, a minus
        // sign or trailing letters count as no fixed date at all, and "12x" is not read as 12.
        QTest::newRow("vazio") << QByteArray("") << false << QString();
        QTest::newRow("texto") << QByteArray("ontem") << false << QString();
        QTest::newRow("negativo") << QByteArray("-5") << false << QString();
        QTest::newRow("com sufixo") << QByteArray("12x") << false << QString();
    }
    void momentoFixado()
    {
        QFETCH(QByteArray, valor);
        QFETCH(bool, valido);
        QFETCH(QString, data);
        const apoio::DataFixada fixada(valor);
        // The leading :: is needed: inside this class the plain name is the test method, which
        // hides the function of the report.
        const std::optional<QDateTime> lido = ::momentoFixado();
        QCOMPARE(lido.has_value(), valido);
        if (valido) {
            QCOMPARE(lido->timeSpec(), Qt::UTC);
            QCOMPARE(textoDataHora(*lido), data);
        }
    }

    void mesmosBytes()
    {
        const Estudo estudo = estudoCompleto();
        QByteArray primeiro;
        {
            // The fixed date holds while this object lives, so the braces set how long it rules.
            const apoio::DataFixada fixada("1766068200");
            primeiro = gerarRelatorio(estudo, momento);
            // A moment one hour later changes nothing, because the fixed date replaces the one
            // passed in.
            QCOMPARE(gerarRelatorio(estudo, momento.addSecs(3600)), primeiro);
            QVERIFY(primeiro.contains("/CreationDate (D:20251218143000"));
            apoio::PastaTemporaria pasta;
            salvarRelatorio(estudo, QDateTime::currentDateTime(), pasta / "r.pdf");
            // Writing to a file and generating in memory must give the same document, here even
            // with the current time as the date.
            QCOMPARE(lerBytes(pasta / "r.pdf"), primeiro);
            QVERIFY(
                corrido(textoDoPdf(pasta / "r.pdf")).contains("Gerado em 18/12/2025 14:30 (UTC)"));
        }
        // Without it, the date given, and the document's own.
        apoio::PastaTemporaria pasta;
        {
            // An empty value counts as no fixed date, as the "vazio" row above shows, so the
            // moment passed in is used, without the UTC mark.
            const apoio::DataFixada vazia("");
            salvarRelatorio(estudo, momento, pasta / "r.pdf");
        }
        const QString lido = corrido(textoDoPdf(pasta / "r.pdf"));
        QVERIFY(lido.contains("Gerado em 18/12/2026 14:30"));
        QVERIFY(!lido.contains("(UTC)"));
    }

    // Two runs of the runner make the same bytes, whatever the hash order of their process
    // would have been; in a time zone other than UTC the document's date is the same moment.
    void executorDuasVezes_data()
    {
        QTest::addColumn<QString>("zona");
        QTest::newRow("UTC") << "UTC";
        QTest::newRow("São Paulo") << "America/Sao_Paulo";
    }
    void executorDuasVezes()
    {
        QFETCH(QString, zona);
        apoio::PastaTemporaria pasta;
        // The variables are set only for the child process. The offscreen platform lets it draw
        // without a display, and the single quotes protect paths from the shell. The string ends
        // with the option that takes the file name, added in the loop.
        const std::string comando = "TZ=" + zona.toStdString()
            + " QT_QPA_PLATFORM=offscreen SOURCE_DATE_EPOCH=1766068200 '" + VASTREL_SIM
            + "' --cenario '" VASTREL_EXEMPLOS "/comparacao.vastrel' --relatorio ";
        for (const char* nome : { "a.pdf", "b.pdf" }) {
            // Starting from -1, a command that set no status is not taken for a success.
            int status = -1;
            apoio::saidaDoComando(comando + "'" + pasta / nome + "'", &status);
            QCOMPARE(status, 0);
        }
        const QByteArray a = lerBytes(pasta / "a.pdf");
        // Checked before the comparison, because two unreadable files would both be empty and so
        // equal.
        QVERIFY(!a.isEmpty());
        QCOMPARE(lerBytes(pasta / "b.pdf"), a);
        // Both give 14:30 in UTC, although it is 11:30 in São Paulo. Only the way the zone is
        // written differs: Z in one case, a zero offset in the other.
        QVERIFY(a.contains(zona == "UTC" ? "/CreationDate (D:20251218143000Z)"
                                         : "/CreationDate (D:20251218143000+00'00')"));
        QVERIFY(corrido(textoDoPdf(pasta / "a.pdf")).contains("Gerado em 18/12/2025 14:30 (UTC)"));
    }
};

// The runner's report of a study is the report of the same study made here.
class TesteRelatorioDoExecutor : public QObject {
    Q_OBJECT

private slots:
    void mesmoEstudo_data()
    {
        QTest::addColumn<QString>("opcoes");
        QTest::addColumn<QString>("arquivo"); // observed data, none for none
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("ajuste");
        QTest::addColumn<bool>("faixas");
        // Each row describes one study twice: as options for the runner and as columns for the
        // helpers used here. The two must change together: `--amostras 40`, for instance, matches
        // the 40 passed to comFaixas.
        QTest::newRow("incerteza")
            << "--incerteza r0=2:2.5 --amostras 40" << QString() << QString() << false << true;
        QTest::newRow("dados por dia, ajuste de r0")
            << "--dados '" VASTREL_EXEMPLOS "/observados-dias.csv' --ajustar r0"
            << "observados-dias.csv" << QString() << true << false;
        QTest::newRow("painel de São Paulo, ajuste de r0")
            << "--dados '" VASTREL_EXEMPLOS "/observados-painel.csv' --local 'São Paulo/SP' "
               "--ajustar r0"
            << "observados-painel.csv"
            << "São Paulo/SP" << true << false;
        QTest::newRow("dados e incerteza")
            << "--dados '" VASTREL_EXEMPLOS "/observados-dias.csv' --incerteza r0=2:2.5 "
               "--amostras 40"
            << "observados-dias.csv" << QString() << false << true;
    }
    void mesmoEstudo()
    {
        QFETCH(QString, opcoes);
        QFETCH(QString, arquivo);
        QFETCH(QString, local);
        QFETCH(bool, ajuste);
        QFETCH(bool, faixas);
        // Has to live until both reports are written. The runner inherits the date through the
        // environment, as the command does not set it, and the report made here reads the same
        // one.
        const apoio::DataFixada fixada("1766068200");
        apoio::PastaTemporaria pasta;
        int status = -1;
        apoio::saidaDoComando(std::string("QT_QPA_PLATFORM=offscreen '") + VASTREL_SIM + "' "
                + opcoes.toStdString() + " --relatorio '" + pasta / "executor.pdf" + "'",
            &status);
        QCOMPARE(status, 0);

        // Built after the runner ended and in the same order for each row: the default run, then
        // the data and perhaps a fit, then the bands.
        Estudo estudo = apoio::estudoExecutado();
        if (!arquivo.isEmpty())
            apoio::comObservados(estudo,
                apoio::observadosDoExemplo(arquivo.toStdString(),
                    local.isEmpty() ? std::nullopt : std::optional(local.toStdString())),
                ajuste ? std::vector<std::string> { "r0" } : std::vector<std::string> {});
        if (faixas)
            apoio::comFaixas(estudo, 40);
        salvarRelatorio(estudo, momento, pasta / "aqui.pdf");
        const QString doExecutor = corrido(textoDoPdf(pasta / "executor.pdf"));
        // The text is compared before the bytes, so a difference in content is reported in
        // readable form first.
        QCOMPARE(doExecutor, corrido(textoDoPdf(pasta / "aqui.pdf")));
        // Two reports lacking the same section would still be equal, so the sections that the
        // options ask for are checked too.
        QCOMPARE(doExecutor.contains("Faixas de incerteza"), faixas);
        QCOMPARE(doExecutor.contains("Valor ajustado"), ajuste);
        QCOMPARE(doExecutor.contains("Casos observados"), !arquivo.isEmpty());
        QCOMPARE(lerBytes(pasta / "executor.pdf"), lerBytes(pasta / "aqui.pdf"));
    }
};

// The test classes exist only in this file; these functions hand them out as plain QObject
// pointers, and the caller owns the result. A new class needs a function of its own here to be
// reached from outside.
std::unique_ptr<QObject> criarTesteConteudo()
{
    return std::make_unique<TesteConteudo>();
}
std::unique_ptr<QObject> criarTesteDisposicao()
{
    return std::make_unique<TesteDisposicao>();
}
std::unique_ptr<QObject> criarTesteReproducao()
{
    return std::make_unique<TesteReproducao>();
}
std::unique_ptr<QObject> criarTesteRelatorioDoExecutor()
{
    return std::make_unique<TesteRelatorioDoExecutor>();
}

#include "test_conteudo.moc"
