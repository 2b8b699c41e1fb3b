/*
 * Builds the PDF report of a study that has a finished run, and the Portuguese sentences that sum
 * the run up. The public entry points go through relatorio, which prepares the figures once and
 * calls compor twice, first to count the pages and then to draw them. compor opens the PDF and
 * passes one Composicao through the section functions in reading order; they format texts and
 * tables, while Composicao keeps the position on the page. Both passes must lay out the same
 * blocks, since the page total of the second comes from the first.
 */
#include "relatorio.h"

#include "composicao.h"
#include "gravacaoatomica.h"
#include "parametrocenario.h"

#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <stdexcept>
#include <string_view>

namespace {

const char* const nomePrograma = "Vastrel - Simulador da Epidemia Covid-19";
const char* const versaoPrograma = "versão 1.0 - maio/2020";
const char* const tituloRelatorio = "Relatório da simulação";

constexpr int dpi = 300;
// A pinned run's name in a figure's legend, at most, in characters.
constexpr int nomeNaLegenda = 60;

// Takes the length from the view, so the UTF-8 text needs no terminating zero.
QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// A number the engine or a table wrote with a point, with the report's decimal comma.
QString virgula(std::string texto)
{
    // Replaces each point in the text, so it suits a bare number, as "12.50" to "12,50", and not a
    // sentence with a full stop.
    std::replace(texto.begin(), texto.end(), '.', ',');
    return q(texto);
}

QString unidade(const ParametroCenario& p)
{
    return QString::fromUtf8(p.unidade.data(), static_cast<int>(p.unidade.size()));
}

QString rotulo(const ParametroCenario& p)
{
    return q(p.rotulo);
}

// The parameters for which `mostrar` holds, as the panel writes them, with their units.
template <typename Mostrar>
void tabelaDeParametros(Composicao& doc, const ParametrosExecucao& parametros, Mostrar mostrar)
{
    TabelaRelatorio tabela;
    tabela.linhas
        = { { QStringLiteral("Parâmetro"), QStringLiteral("Valor"), QStringLiteral("Unidade") } };
    // The index i selects both the description in parametrosCenario and the value in textoPainel,
    // so the two must keep the same order.
    for (std::size_t i = 0; i < parametrosCenario.size(); ++i)
        if (mostrar(parametrosCenario[i]))
            tabela.linhas.push_back({ rotulo(parametrosCenario[i]), q(parametros.textoPainel(i)),
                unidade(parametrosCenario[i]) });
    // The three fractions add up to the whole text width.
    tabela.larguras = { 0.55, 0.2, 0.25 };
    // Right-aligns column 1, the value; the unit in column 2 stays left-aligned as text.
    tabela.numericas = 2;
    doc.tabela(tabela);
}

// A value of a parameter in the panel's places, with the report's comma.
QString valorComVirgula(std::string_view nome, double valor)
{
    // nome must name a scenario parameter, because the result of the lookup is dereferenced. The
    // same holds for intervaloDoParametro.
    return virgula(textoPainel(*parametroCenario(nome), valor));
}

// "de 2,00 a 2,50", "de 50,0 a 100,0 %", "do dia 20 ao dia 30".
QString intervaloDoParametro(std::string_view nome, double minimo, double maximo)
{
    const ParametroCenario& p = *parametroCenario(nome);
    const QString de = valorComVirgula(nome, minimo);
    const QString ate = valorComVirgula(nome, maximo);
    const QString u = unidade(p);
    // A parameter counted in days reads as a span of dates, so its unit moves in front of each
    // number instead of following the second.
    if (u == QLatin1String("dia"))
        return QStringLiteral("do dia %1 ao dia %2").arg(de, ate);
    // The unit is written once, after the upper value, with its space; a parameter without a unit
    // adds neither.
    return QStringLiteral("de %1 a %2%3").arg(de, ate, u.isEmpty() ? QString() : ' ' + u);
}

// "2020-03-17" as "17/03/2020".
QString dataBrasileira(const std::string& iso)
{
    // A text that is not an ISO date gives an invalid QDate and so an empty string.
    return QDate::fromString(q(iso), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
}

void cabecalho(Composicao& doc, const QDateTime& geracao, bool fixado)
{
    doc.paragrafo(QString::fromUtf8(nomePrograma), Composicao::fonte(18, true));
    doc.espaco(4);
    doc.paragrafo(QString::fromUtf8(tituloRelatorio), Composicao::fonte(14));
    doc.espaco(2);
    doc.paragrafo(QString::fromUtf8(versaoPrograma), Composicao::fonte(10));
    // A pinned moment is in UTC, as momentoFixado builds it, and is marked so; a moment from the
    // caller is printed without a zone.
    doc.paragrafo(QStringLiteral("Gerado em %1%2")
                      .arg(textoDataHora(geracao), fixado ? QStringLiteral(" (UTC)") : QString()),
        Composicao::fonte(10));
}

// The later phases of the plan, one row each: its circulation, from which day, over how long.
void tabelaDeFases(Composicao& doc, const std::vector<FaseControle>& fases)
{
    doc.espaco(4);
    TabelaRelatorio tabela;
    tabela.linhas = { { QStringLiteral("Fase do controle"), QStringLiteral("Circulação"),
        QStringLiteral("Início e efetivação") } };
    // The list starts at the second phase, so index 0 is named "Fase 2". The first phase is the
    // control that the parameter table already describes.
    for (std::size_t i = 0; i < fases.size(); ++i)
        tabela.linhas.push_back(
            { QStringLiteral("Fase %1").arg(i + 2), virgula(textoControleFase(fases[i]) + " %"),
                QStringLiteral("a partir do dia %1, em %2 dias")
                    .arg(fases[i].inicio)
                    .arg(fases[i].efetivacao) });
    tabela.larguras = { 0.3, 0.2, 0.5 };
    tabela.numericas = 2;
    doc.tabela(tabela);
}

void secaoParametros(
    Composicao& doc, const ParametrosExecucao& parametros, const std::optional<DataCivil>& dia0)
{
    doc.secao(QStringLiteral("Parâmetros da simulação"));
    doc.paragrafo(QStringLiteral("Os valores com que a simulação foi executada, como o painel de "
                                 "parâmetros os escreve."),
        Composicao::fonte(10));
    doc.espaco(4);
    tabelaDeParametros(doc, parametros, [](const ParametroCenario&) { return true; });
    if (!parametros.fases.empty())
        tabelaDeFases(doc, parametros.fases);
    // Without a date for day 0 the report speaks of day numbers alone, and this sentence about
    // dates would have nothing to refer to.
    if (dia0) {
        doc.espaco(4);
        doc.paragrafo(QStringLiteral("O dia 0 da simulação é %1; as datas deste relatório contam "
                                     "os dias a partir dele.")
                          .arg(QString::fromStdString(dia0->diaMesAno())),
            Composicao::fonte(10));
    }
}

// The hospital part's nine values, as the dialog "Leitos e datas" writes them.
void tabelaDeLeitos(Composicao& doc, const ParametrosLeitos& leitos)
{
    doc.subsecao(QStringLiteral("Ocupação de leitos"));
    TabelaRelatorio tabela;
    tabela.linhas = { { QStringLiteral("Parâmetro"), QStringLiteral("Valor") } };
    for (std::size_t i = 0; i < parametrosLeitos.size(); ++i) {
        const ParametroLeitos& p = parametrosLeitos[i];
        // For the two bed counts, zero or less means that no number was given; for the other
        // values a zero is printed as it is. frasesLeitos follows the same rule and says nothing
        // about a shortage of such beds.
        const bool naoDado
            = (p.nome == "leitos" || p.nome == "leitos-uti") && leitos.valorMotor(i) <= 0;
        tabela.linhas.push_back({ q(std::string(p.rotulo)),
            naoDado ? QStringLiteral("não informado") : virgula(leitos.textoPainel(i)) });
    }
    tabela.larguras = { 0.7, 0.3 };
    tabela.numericas = 2;
    doc.tabela(tabela);
}

// The bands' medians and 90 % intervals, as the window's "Incerteza" dock shows them, with the
// draws and the ranges they came from.
void secaoIncerteza(Composicao& doc, const ResultadoIncerteza& faixas,
    const std::optional<PedidoIncerteza>& pedido, const std::optional<DataCivil>& dia0)
{
    doc.subsecao(QStringLiteral("Faixas de incerteza"));
    QString texto = QStringLiteral("%1 sorteios por hipercubo latino").arg(faixas.sorteios);
    // Without the request, or with no ranges in it, the text gives the number of draws but neither
    // seed nor ranges.
    if (pedido && !pedido->faixas.empty()) {
        QStringList faixasTexto;
        for (const FaixaIncerteza& f : pedido->faixas) {
            // A range can belong to a hospital parameter or to a scenario parameter. The hospital
            // names are tried first, and the continue keeps such a name away from
            // parametroCenario, whose result is dereferenced below.
            if (const ParametroLeitos* l = parametroLeitos(f.nome)) {
                faixasTexto << QStringLiteral("%1 de %2 a %3")
                                   .arg(q(std::string(l->rotulo)),
                                       virgula(textoPainel(*l, f.minimo)),
                                       virgula(textoPainel(*l, f.maximo)));
                continue;
            }
            faixasTexto << QStringLiteral("%1 %2").arg(rotulo(*parametroCenario(f.nome)),
                intervaloDoParametro(f.nome, f.minimo, f.maximo));
        }
        // Both texts go in with a single arg call, so a "%" inside the ranges, as in "de 50,0 a
        // 100,0 %", is not read as a placeholder.
        texto += QStringLiteral(" (semente %1), com %2")
                     .arg(QString::number(pedido->semente), faixasTexto.join(QStringLiteral("; ")));
    }
    texto += QStringLiteral(". A mediana e o intervalo de 90 % (percentis 5 e 95) de cada "
                            "quantidade vêm do resumo de cada sorteio.");
    doc.paragrafo(texto, Composicao::fonte(10));
    doc.espaco(4);
    struct Quantidade {
        const char* nome;
        int casas; // as the summary table writes it
        // Pointer to the member of the result that holds this row's interval, so one loop can fill
        // the table for all the quantities.
        IntervaloIncerteza ResultadoIncerteza::*intervalo;
    };
    const Quantidade quantidades[] = {
        { "Pico de infectados (pessoas)", 0, &ResultadoIncerteza::pico },
        { "Dia do pico", 2, &ResultadoIncerteza::diaPico },
        { "Casos no fim (pessoas)", 0, &ResultadoIncerteza::casosFim },
    };
    TabelaRelatorio tabela;
    tabela.linhas = { { QString(), QStringLiteral("Mediana"), QStringLiteral("5 %"),
        QStringLiteral("95 %") } };
    for (const Quantidade& x : quantidades) {
        const IntervaloIncerteza& v = faixas.*(x.intervalo);
        // With a date of day 0, a day's date under it.
        const auto celula = [&](double valor) {
            std::string texto = comVirgula(valor, x.casas);
            // Comparing member pointers picks out the peak day, the one row whose values are days
            // and can carry a date.
            if (x.intervalo == &ResultadoIncerteza::diaPico && dia0)
                texto += sufixoData(dia0, valor);
            return q(texto);
        };
        tabela.linhas.push_back(
            { QString::fromUtf8(x.nome), celula(v.mediana), celula(v.p5), celula(v.p95) });
    }
    // Columns 1 to 3, the median and the two percentiles, are right-aligned.
    tabela.numericas = 4;
    doc.tabela(tabela);
    // The share is a fraction of the draws: 0.25 is written as "25 %". With no decimals there is
    // no point to turn into a comma. A bed type without a share gets no sentence.
    for (const auto& [tipo, parcela] : { std::pair { "enfermaria", faixas.faltaEnfermaria },
             std::pair { "UTI", faixas.faltaUti } })
        if (parcela) {
            doc.espaco(3);
            doc.paragrafo(q(fmt::format("Chance de faltar leitos de {}: {:.0f} % (dos {} sorteios)",
                              tipo, 100.0 * *parcela, faixas.sorteios)),
                Composicao::fonte(10));
        }
}

void secaoResumo(Composicao& doc, const Estudo& estudo, const Resumo& resumo)
{
    doc.secao(QStringLiteral("Resumo da simulação"));
    for (const std::string& frase : frasesResumo(resumo, estudo.dataInicial())) {
        doc.item(q(frase), Composicao::fonte(10));
        doc.espaco(3);
    }
    // The bands are optional; the sentences above stand without them.
    if (estudo.faixas())
        secaoIncerteza(doc, *estudo.faixas(), estudo.incerteza(), estudo.dataInicial());
}

// The observed series in a sentence: place, points, day 0 and the days it covers.
QString frasesDosObservados(const SerieObservada& serie)
{
    // Each piece is formatted on its own and then appended, so a "%" in the name of the place
    // cannot disturb the arguments that follow.
    QString texto = QStringLiteral("Casos confirmados acumulados observados");
    if (!serie.local.empty())
        texto += QStringLiteral(" em %1").arg(q(serie.local));
    // Needs at least one point, and takes the last one as the end of the period, so the points
    // must come in increasing day.
    const int ultimo = serie.pontos.back().first;
    texto += QStringLiteral(": %1 pontos, do dia 0").arg(serie.pontos.size());
    if (serie.dia0)
        texto += QStringLiteral(" (%1)").arg(dataBrasileira(*serie.dia0));
    texto += QStringLiteral(" ao dia %1.").arg(ultimo);
    if (serie.correcoes > 0)
        texto += serie.correcoes == 1
            ? QStringLiteral(" Uma queda foi aceita como correção de notificação.")
            : QStringLiteral(" %1 quedas foram aceitas como correções de notificação.")
                  .arg(serie.correcoes);
    return texto;
}

void tabelaDoAjuste(Composicao& doc, const AjusteEstudo& ajuste)
{
    TabelaRelatorio tabela;
    tabela.linhas = { { QStringLiteral("Parâmetro"), QStringLiteral("Valor ajustado"),
        QStringLiteral("Intervalo de 95 %"), QStringLiteral("Limites da busca"),
        QStringLiteral("Unidade") } };
    // Collected while the rows are filled and printed after the table, since the table goes to the
    // document as one block.
    QStringList avisos;
    for (std::size_t i = 0; i < ajuste.resultado.valores.size(); ++i) {
        const ValorAjustado& v = ajuste.resultado.valores[i];
        const ParametroCenario& p = *parametroCenario(v.nome);
        // An end that is missing becomes a dash, which secaoAjuste explains to the reader as an
        // end that reaches the limit of the search.
        const auto ponta = [&v](const std::optional<double>& e) {
            return e ? valorComVirgula(v.nome, *e) : QStringLiteral("—");
        };
        // Limits are matched to fitted values by position, so both lists must keep the same order.
        // A value beyond the end of the request's list leaves its limits cell empty.
        const LimitesAjuste* limites
            = i < ajuste.pedido.parametros.size() ? &ajuste.pedido.parametros[i] : nullptr;
        tabela.linhas.push_back({ rotulo(p), valorComVirgula(v.nome, v.valor),
            v.identificavel ? QStringLiteral("%1 a %2").arg(ponta(v.inferior), ponta(v.superior))
                            : QStringLiteral("não identificável"),
            limites ? QStringLiteral("%1 a %2").arg(
                valorComVirgula(v.nome, limites->minimo), valorComVirgula(v.nome, limites->maximo))
                    : QString(),
            unidade(p) });
        // The row still shows the value, so the notice has to tell the reader not to take it for
        // an estimate.
        if (!v.identificavel)
            avisos << QStringLiteral("“%1” não é identificável com estes dados: o ajuste fica "
                                     "igualmente bom em toda a faixa dos limites, e o valor "
                                     "mostrado não é uma estimativa.")
                          .arg(rotulo(p));
    }
    tabela.numericas = 4;
    doc.tabela(tabela);
    doc.espaco(4);
    doc.paragrafo(QStringLiteral("Erro (RMSE) na escala logarítmica: %1, em %2 pontos.")
                      .arg(q(comVirgula(ajuste.resultado.rmseLog, 4)))
                      .arg(ajuste.resultado.pontos),
        Composicao::fonte(10));
    for (const QString& aviso : avisos)
        doc.paragrafo(aviso, Composicao::fonte(10));
}

// The parameters the fit did not change, as the panel writes them; the simulated days are not
// among them, since every evaluation runs to the last observed day.
void tabelaDosFixos(Composicao& doc, const AjusteEstudo& ajuste)
{
    doc.subsecao(QStringLiteral("Mantidos fixos no ajuste"));
    doc.paragrafo(QStringLiteral("Os demais parâmetros ficaram com estes valores, como o painel "
                                 "os escreve; cada avaliação simula até o último dia observado."),
        Composicao::fonte(10));
    doc.espaco(4);
    // The filter below leaves these out, so a fitted parameter appears in the table of the fit and
    // not again among the fixed ones.
    const auto& ajustados = ajuste.pedido.parametros;
    // As the fit's runs held them: with a report delay or share, from O(δ)/s confirmed cases.
    tabelaDeParametros(doc, baseDoAjuste(ajuste.pedido), [&ajustados](const ParametroCenario& p) {
        return p.nome != "dias"
            && std::none_of(ajustados.begin(), ajustados.end(),
                [&p](const LimitesAjuste& l) { return l.nome == p.nome; });
    });
}

void secaoAjuste(Composicao& doc, const Estudo& estudo)
{
    doc.secao(QStringLiteral("Ajuste aos dados"));
    // The observed series must be present here; compor checks it before calling.
    doc.paragrafo(frasesDosObservados(estudo.observados()->serie), Composicao::fonte(10));
    const std::optional<AjusteEstudo>& ajuste = estudo.ajuste();
    // Observed data without a fit still get their section, with their description and this
    // sentence in place of the tables.
    if (!ajuste) {
        doc.espaco(3);
        doc.paragrafo(
            QStringLiteral("Nenhum ajuste foi feito a estes dados."), Composicao::fonte(10));
        return;
    }
    doc.espaco(3);
    doc.paragrafo(QStringLiteral("Os parâmetros abaixo foram ajustados aos casos observados por "
                                 "mínimos quadrados de log(1 + casos), cada um com o seu "
                                 "intervalo de confiança de 95 %; “—” marca um extremo do "
                                 "intervalo que chega ao limite da busca."),
        Composicao::fonte(10));
    doc.espaco(4);
    tabelaDoAjuste(doc, *ajuste);
    tabelaDosFixos(doc, *ajuste);
}

void secaoComparacao(Composicao& doc, const Estudo& estudo)
{
    doc.secao(QStringLiteral("Comparação de cenários"));
    doc.paragrafo(QStringLiteral("A simulação atual e as simulações fixadas para comparação, "
                                 "com as cores das suas curvas nas figuras."),
        Composicao::fonte(10));
    doc.espaco(4);
    TabelaRelatorio tabela;
    tabela.linhas = { { QStringLiteral("Cenário"), QStringLiteral("Pico (pessoas)"),
        QStringLiteral("Dia do pico"), QStringLiteral("Casos no fim"),
        QStringLiteral("Suscetíveis no fim (%)"), QStringLiteral("Início do controle"),
        QStringLiteral("Fim do controle"), QStringLiteral("Aderência (dia)") } };
    const std::vector<LinhaResumo> linhas = estudo.linhasComparacao();
    // Counted over all the lines together, so one run with hospital columns widens the table for
    // the rest. The six headings added below must match, in number and order, the extra columns
    // that textoColunaResumo writes.
    const std::size_t colunas = colunasTabelaResumo(linhas).size();
    if (colunas > colunasResumo.size())
        tabela.linhas.front() << QStringLiteral("Pico de enfermaria")
                              << QStringLiteral("Dia do pico") << QStringLiteral("Pico de UTI")
                              << QStringLiteral("Dia do pico")
                              << QStringLiteral("Falta de enfermaria (dia)")
                              << QStringLiteral("Falta de UTI (dia)");
    const bool fases = temFases(linhas);
    // The phases column is no part of the count in colunas; heading and cells add it last, under
    // the same condition, so the rows keep the length of the header.
    if (fases)
        tabela.linhas.front() << QStringLiteral("Fases");
    for (const LinhaResumo& linha : linhas) {
        QStringList celulas { q(linha.nome) };
        // Starts at 1 because column 0 is the name, put in above without virgula so that a point
        // in a name stays a point.
        for (std::size_t c = 1; c < colunas; ++c)
            celulas << virgula(textoColunaResumo(linha, c));
        if (fases)
            celulas << QString::number(fasesResumo(linha.resumo));
        tabela.linhas.push_back(celulas);
    }
    // The first row is the current run, which gets an empty swatch. The pinned runs follow, so
    // linhasComparacao must list them in the order of fixadas() for the colours to fall on the
    // right rows.
    tabela.cores.push_back(QColor());
    for (const ExecucaoFixada& f : estudo.fixadas())
        tabela.cores.push_back(QColor(QRgb(f.cor)));
    // Right-aligns all the columns after the name: 8 columns plus the one for phases give 9, which
    // covers columns 1 to 8.
    tabela.numericas = int(colunas) + (fases ? 1 : 0);
    tabela.linhasDoNome = 2;
    tabela.pontos = 8;
    doc.tabela(tabela);
}

// The figures the window shows, each with the sentences that say what it draws.
struct FiguraRelatorio {
    DescricaoFigura descricao;
    QString legenda;
};

std::vector<FiguraRelatorio> figurasDoRelatorio(const Estudo& estudo)
{
    // Needs a finished run; relatorio refuses a study without one before it comes here.
    const Resultados& r = estudo.execucao()->resultados;
    // A pinned run that is hidden does not count, so the captions mention coloured curves just
    // when at least one is visible. The comparison table lists hidden ones too.
    const bool fixadas = std::any_of(estudo.fixadas().begin(), estudo.fixadas().end(),
        [](const ExecucaoFixada& f) { return f.visivel; });
    const bool faixas = estudo.faixas() != nullptr;
    const QString comparacao = fixadas
        ? QStringLiteral(" As curvas coloridas são as simulações fixadas para comparação.")
        : QString();
    const QString bandas = faixas ? QStringLiteral(" A linha tracejada é a mediana dos "
                                                   "sorteios; as faixas, os intervalos de 50 % e "
                                                   "90 %.")
                                  : QString();
    const QString observados = estudo.observados()
        ? QStringLiteral(" Os pontos são os casos confirmados acumulados observados.")
        : QString();
    const int pico = amostraDoPico(r);
    // amostraDoPico gives 0 for a run without samples as well, so the size is checked before the
    // period is read at that index.
    const double dia = r.amostras() > 0 ? (*r.periodo)[static_cast<std::size_t>(pico)] : 0.0;
    std::vector<FiguraRelatorio> figuras {
        { estudo.figura(PaginaFigura::Casos),
            QStringLiteral("Casos: total de pessoas que já tiveram a doença (infectadas ou "
                           "removidas) a cada dia da simulação.")
                + observados + bandas + comparacao },
        { estudo.figura(PaginaFigura::Infectados),
            QStringLiteral("Infectados: pessoas com a doença a cada dia; o ponto mais alto da "
                           "curva é o pico da epidemia.")
                + bandas + comparacao },
        { estudo.figura(PaginaFigura::Suscetiveis),
            QStringLiteral("Suscetíveis: pessoas que ainda podem ser infectadas, a cada dia.")
                + bandas + comparacao },
        { estudo.figura(PaginaFigura::Circulacao),
            QStringLiteral("Circulação: percentual da população que circula, a cada dia; cai "
                           "quando o controle da circulação é aplicado.")
                + bandas + comparacao },
        { estudo.figura(PaginaFigura::Barras, pico),
            QStringLiteral("Estado da população no dia do pico de infectados (dia %1): "
                           "suscetíveis, infectados e removidos, cada um como fração dos "
                           "habitantes.%2")
                .arg(q(comVirgula(dia, 2)),
                    faixas ? QStringLiteral(" Nos sorteios, o traço fino vai do percentil 5 ao "
                                            "95, o grosso do 25 ao 75, e a marca é a mediana.")
                           : QString()) },
    };
    // The beds figure exists for runs with the hospital part and comes last, which leaves the
    // numbers of the five others unchanged.
    if (estudo.execucao()->leitos)
        figuras.push_back({ estudo.figura(PaginaFigura::Leitos),
            QStringLiteral("Leitos: pacientes internados em enfermaria (azul) e em UTI "
                           "(vermelho) a cada dia; as linhas tracejadas são os leitos "
                           "disponíveis e o círculo marca o primeiro momento em que faltam.")
                + bandas + comparacao });
    // A legend line for every curve: a long name is cut short.
    for (FiguraRelatorio& f : figuras)
        for (CurvaDescrita& c : f.descricao.fixadas) {
            const QString nome = q(c.nome);
            // A name of 75 characters keeps its first 59, loses any space left at the end and
            // gains the ellipsis, so the result stays within 60. Cutting the QString and not the
            // UTF-8 bytes keeps accented letters whole. The change touches the description held
            // here and not the name in the study.
            if (nome.size() > nomeNaLegenda)
                c.nome
                    = (nome.left(nomeNaLegenda - 1).trimmed() + QStringLiteral("…")).toStdString();
        }
    return figuras;
}

void secaoFiguras(Composicao& doc, const std::vector<FiguraRelatorio>& figuras)
{
    // The number goes in first and the caption last, because captions contain "%" signs that a
    // later arg call would have to read past.
    const auto legenda = [&figuras](std::size_t i) {
        return QStringLiteral("Figura %1 – %2").arg(i + 1).arg(figuras[i].legenda);
    };
    // Reserves the height of the first figure with its caption, so the section title is not left
    // alone at the foot of a page. figurasDoRelatorio returns at least five figures, so index 0
    // exists.
    doc.secao(QStringLiteral("Figuras"), doc.alturaComLegenda(legenda(0)));
    for (std::size_t i = 0; i < figuras.size(); ++i)
        doc.figura(figuras[i].descricao, legenda(i));
}

struct Documento {
    QByteArray pdf;
    std::vector<CaixaRelatorio> caixas;
    // What the counting pass is run for; its bytes and boxes are dropped.
    int paginas = 0;
};

// One pass over the report's pages; `totalPaginas` 0 only counts them.
Documento compor(const Estudo& estudo, const std::vector<FiguraRelatorio>& figuras,
    const QDateTime& geracao, bool fixado, int totalPaginas)
{
    Documento documento;
    // The buffer writes straight into documento.pdf, which must therefore outlive the writer and
    // the painter.
    QBuffer saida(&documento.pdf);
    saida.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&saida);
    pdf.setCreator(QStringLiteral("Vastrel"));
    pdf.setTitle(QString::fromUtf8(tituloRelatorio));
    pdf.setResolution(dpi);
    // With zero margins the painter's origin is the corner of the sheet, and positions are
    // measured from there.
    pdf.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter pintor;
    if (!pintor.begin(&pdf))
        throw std::runtime_error("O relatório não pôde ser desenhado.");
    Composicao doc(pdf, pintor, totalPaginas);

    const ExecucaoEstudo& execucao = *estudo.execucao();
    cabecalho(doc, geracao, fixado);
    secaoParametros(doc, execucao.parametros, estudo.dataInicial());
    // The hospital part, the observed data and the pinned runs are optional, and their sections
    // appear just when the study has them. The order of these calls is the order of the sections
    // in the report.
    if (execucao.leitos)
        tabelaDeLeitos(doc, *execucao.leitos);
    secaoResumo(doc, estudo, resumir(execucao));
    if (estudo.observados())
        secaoAjuste(doc, estudo);
    if (!estudo.fixadas().empty())
        secaoComparacao(doc, estudo);
    secaoFiguras(doc, figuras);
    doc.terminar();
    // Ending the painter writes the closing part of the PDF, so the bytes are complete only from
    // here on, and a failure has to stop the report.
    if (!pintor.end())
        throw std::runtime_error("O relatório não pôde ser desenhado.");
    saida.close();
    documento.caixas = doc.caixas();
    documento.paginas = doc.paginas();
    return documento;
}

// QPdfWriter dates the document when it writes it: the date is put right in the bytes,
// "D:AAAAMMDDHHmmSS" then "Z" or an offset "+HH'mm'", which becomes "+00'00'" at the same
// length, so that nothing else in the file moves.
void datarPdf(QByteArray& pdf, const QDateTime& momento)
{
    const QByteArray chave = "/CreationDate (D:";
    const int inicio = pdf.indexOf(chave);
    // Without the date entry the bytes are left as they are.
    if (inicio < 0)
        return;
    const int digitos = inicio + chave.size();
    const QByteArray data = momento.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    // Asks for room for the 14 digits and an offset of 7 bytes, plus one more byte, so the
    // replacements below stay inside the array. A moment whose text does not have 14 digits
    // changes nothing.
    if (data.size() != 14 || pdf.size() < digitos + 14 + 8)
        return;
    // Makes sure that a timestamp of the expected form stands here before anything is overwritten.
    for (int i = 0; i < 14; ++i)
        if (!std::isdigit(static_cast<unsigned char>(pdf[digitos + i])))
            return;
    // Replaces 14 bytes by 14. A PDF's cross-reference table stores byte positions, so a change of
    // length would make it point to the wrong places.
    pdf.replace(digitos, 14, data);
    const int zona = digitos + 14;
    // The digits are now in UTC, so a local offset must become zero; a "Z" already says so and
    // stays.
    if (pdf[zona] == '+' || pdf[zona] == '-')
        pdf.replace(zona, 7, "+00'00'");
}

Documento relatorio(const Estudo& estudo, const QDateTime& geracao)
{
    if (!estudo.execucao())
        throw std::invalid_argument("O relatório precisa de uma simulação concluída.");
    const std::optional<QDateTime> fixado = momentoFixado();
    // A moment set through the environment takes the place of the caller's, both in the printed
    // header and in the document's own date.
    const QDateTime momento = fixado ? *fixado : geracao;
    // Described once for both passes, so they lay out the same captions and the page count of the
    // first holds for the second.
    const std::vector<FiguraRelatorio> figuras = figurasDoRelatorio(estudo);
    // The first pass counts the pages that "Página N de M" needs.
    const int paginas = compor(estudo, figuras, momento, fixado.has_value(), 0).paginas;
    Documento documento = compor(estudo, figuras, momento, fixado.has_value(), paginas);
    // With a moment from the caller the writer's own date is kept.
    if (fixado)
        datarPdf(documento.pdf, *fixado);
    return documento;
}

} // namespace

QString textoDataHora(const QDateTime& momento)
{
    // The C locale keeps the digits and the format the same on machines with other language
    // settings.
    return QLocale::c().toString(momento, QStringLiteral("dd/MM/yyyy HH:mm"));
}

std::string comVirgula(double valor, int casas)
{
    // Writes exactly casas decimals, rounded: 3.14159 with 4 gives "3,1416". There is no grouping
    // of thousands, so the point replaced is the decimal one.
    std::string texto = fmt::format("{:.{}f}", valor, casas);
    std::replace(texto.begin(), texto.end(), '.', ',');
    return texto;
}

std::optional<QDateTime> momentoFixado()
{
    const QByteArray valor = qgetenv("SOURCE_DATE_EPOCH");
    long long segundos = 0;
    const char* fim = valor.constData() + valor.size();
    const auto lido = std::from_chars(valor.constData(), fim, segundos);
    // The whole text must be one number of seconds, zero or more. An unset or empty variable,
    // trailing characters as in "123x", a negative number and one too large for the type all count
    // as no pinned moment.
    if (valor.isEmpty() || lido.ec != std::errc() || lido.ptr != fim || segundos < 0)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(segundos, Qt::UTC);
}

int amostraDoPico(const Resultados& r)
{
    // Eigen's maxCoeff needs at least one element, so an empty run returns 0. Callers must check
    // the number of samples before they use the index.
    if (r.amostras() == 0)
        return 0;
    Eigen::Index pico = 0;
    // Column 1 is the one searched for the peak; the row of its maximum is the index of the
    // sample.
    r.result->col(1).maxCoeff(&pico);
    return static_cast<int>(pico);
}

namespace {

// The summary's line of a later phase with the report's decimal comma: "Fase 2: para 60,0 % do
// dia 90,06 ao dia 97,06."
std::string fraseFase(const EventosExecucao& e, std::size_t i, const std::optional<DataCivil>& dia0)
{
    std::string frase;
    // Works byte by byte on UTF-8, which is sound because "." and "%" are ASCII and do not occur
    // inside a longer character. The closing full stop is added after the loop, otherwise it would
    // become a comma.
    for (const char c : textoFase(e, i, dia0)) {
        if (c == '.')
            frase += ',';
        else if (c == '%')
            frase += " %";
        else
            frase += c;
    }
    return frase + '.';
}

} // namespace

std::vector<std::string> frasesResumo(const Resumo& r, const std::optional<DataCivil>& dia0)
{
    const EventosExecucao& e = r.eventos;
    // A day with two decimals, followed by what sufixoData makes of it with the date of day 0.
    const auto dia = [&dia0](double d) { return comVirgula(d, 2) + sufixoData(dia0, d); };
    std::vector<std::string> frases;
    frases.push_back(fmt::format(
        "O número de pessoas infectadas ao mesmo tempo chega ao máximo (o pico) no dia {}, "
        "com {:.0f} pessoas infectadas.",
        dia(r.diaPico), r.picoInfectados));
    frases.push_back(fmt::format(
        "Até o fim da simulação, no dia {}, {:.0f} pessoas terão tido a doença (casos).",
        dia(r.diaFim), r.casosFim));
    // suscetiveisFim is a fraction: 0.25 is written as "25,00 %".
    frases.push_back(fmt::format("No fim, {} % da população ainda não teve a doença e pode "
                                 "ser infectada (suscetíveis).",
        comVirgula(100.0 * r.suscetiveisFim, 2)));
    // The order of the cases matters. An interruption by phase 2 comes before the others; then,
    // for a control from day 20 to day 30, an adherence on day 25 reads as interrupted, while one
    // on day 40 reads as completed on day 30. If the run ends on day 28 without adherence, the end
    // is announced as planned. Whenever a start is set and phase 2 did not interrupt, fimControle
    // must be set too, since it is dereferenced.
    if (!e.inicioControle)
        frases.push_back("Não houve redução da circulação: o controle não foi aplicado.");
    else if (e.interrupcaoControle)
        frases.push_back(fmt::format("A redução da circulação (controle) começou no dia {} e foi "
                                     "interrompida no dia {} pela fase 2.",
            dia(*e.inicioControle), dia(*e.interrupcaoControle)));
    else if (e.aderencia && *e.aderencia <= *e.fimControle)
        frases.push_back(fmt::format(
            "A redução da circulação (controle) começou no dia {} e foi interrompida no dia {}, "
            "quando a epidemia entrou na região de aderência.",
            dia(*e.inicioControle), dia(*e.aderencia)));
    else if (*e.fimControle <= r.diaFim)
        frases.push_back(fmt::format("A redução da circulação (controle) começou no dia {} e se "
                                     "completou no dia {}.",
            dia(*e.inicioControle), dia(*e.fimControle)));
    else
        frases.push_back(fmt::format("A redução da circulação (controle) começou no dia {}, com "
                                     "término previsto para o dia {}, depois do fim da "
                                     "simulação.",
            dia(*e.inicioControle), dia(*e.fimControle)));
    for (std::size_t i = 0; i < e.fases.size(); ++i)
        frases.push_back(fraseFase(e, i, dia0));
    // Stated in either case, even when the adherence was already named above as what interrupted
    // the control.
    if (e.aderencia)
        frases.push_back(
            fmt::format("A região de aderência foi alcançada no dia {}.", dia(*e.aderencia)));
    else
        frases.push_back("A região de aderência não foi alcançada durante a simulação.");
    // The bed sentences close the list; each is moved out of the temporary vector, which is not
    // used again.
    if (r.leitos)
        for (std::string& frase : frasesLeitos(*r.leitos, dia0))
            frases.push_back(std::move(frase));
    return frases;
}

std::vector<std::string> frasesLeitos(const ResumoLeitos& l, const std::optional<DataCivil>& dia0)
{
    const auto dia = [&dia0](double d) { return comVirgula(d, 2) + sufixoData(dia0, d); };
    std::vector<std::string> frases {
        fmt::format("A ocupação de leitos de enfermaria chega ao máximo no dia {}, com {:.0f} "
                    "leitos ocupados.",
            dia(l.diaPicoEnfermaria), l.picoEnfermaria),
        fmt::format("A ocupação de leitos de UTI chega ao máximo no dia {}, com {:.0f} leitos "
                    "ocupados.",
            dia(l.diaPicoUti), l.picoUti),
    };
    // Adds one sentence or none: none when the number of beds was not given, the day they run out
    // when quando is set, and otherwise that they suffice.
    const auto falta = [&](const char* tipo, int leitos, const std::optional<double>& quando) {
        if (leitos <= 0)
            return;
        frases.push_back(quando
                ? fmt::format("Leitos de {} esgotados a partir do dia {}.", tipo, dia(*quando))
                : fmt::format("Os leitos de {} bastam durante toda a simulação.", tipo));
    };
    falta("enfermaria", l.leitos, l.faltaEnfermaria);
    falta("UTI", l.leitosUti, l.faltaUti);
    return frases;
}

QByteArray gerarRelatorio(const Estudo& estudo, const QDateTime& geracao)
{
    return relatorio(estudo, geracao).pdf;
}

std::vector<CaixaRelatorio> caixasDoRelatorio(const Estudo& estudo, const QDateTime& geracao)
{
    // Composes the complete report, both passes included, to get the boxes, so it costs as much as
    // generating the PDF and raises the same errors.
    return relatorio(estudo, geracao).caixas;
}

void salvarRelatorio(const Estudo& estudo, const QDateTime& geracao, const std::string& arquivo)
{
    // The bytes are complete before the file is written, so an error while composing is raised
    // before gravarArquivo is called.
    const QByteArray bytes = gerarRelatorio(estudo, geracao);
    // The size is passed explicitly because a PDF can contain zero bytes. The view points into
    // bytes, which lives until the call returns.
    gravarArquivo(
        arquivo, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}
