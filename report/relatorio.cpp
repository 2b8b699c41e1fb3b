#include "relatorio.h"

#include "canvas.h"
#include "errogravacao.h"
#include "figuraresultados.h"
#include "gravacaoatomica.h"
#include "parametrocenario.h"
#include "renderizacao.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <fmt/format.h>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace {

const char* const nomePrograma = "Vastrel - Simulador da Epidemia Covid-19";
const char* const versaoPrograma = "versão 1.0 - maio/2020";
const char* const tituloRelatorio = "Relatório da simulação";

constexpr int dpi = 300;
constexpr double margemMm = 20.0;

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

QString unidade(const ParametroCenario& p)
{
    return QString::fromUtf8(p.unidade.data(), static_cast<int>(p.unidade.size()));
}

// One figure of the report: what it draws and its caption.
struct FiguraRelatorio {
    DescricaoFigura descricao;
    QString legenda;
};

std::vector<FiguraRelatorio> figurasDoRelatorio(const Resultados& r,
    const ParametrosExecucao& parametros, const std::vector<CenarioRelatorio>& comparacao)
{
    DescricaoFigura execucao;
    execucao.atual = r;
    execucao.parametros = parametros;
    // The pinned runs shown, drawn behind the run as the window's pages draw them.
    for (const CenarioRelatorio& c : comparacao)
        execucao.fixadas.push_back(curvaDescrita({ c.nome, c.cor, c.resultados, c.visivel }));
    std::vector<FiguraRelatorio> figuras;
    const auto figura = [&](PaginaFigura pagina, const QString& legenda) {
        figuras.push_back({ execucao, legenda });
        figuras.back().descricao.pagina = pagina;
    };
    figura(PaginaFigura::Casos,
        QStringLiteral("Casos: total de pessoas que já tiveram a doença (infectadas ou removidas) "
                       "a cada dia da simulação."));
    figura(PaginaFigura::Infectados,
        QStringLiteral("Infectados: pessoas com a doença a cada dia; o ponto mais alto da curva é "
                       "o pico da epidemia."));
    figura(PaginaFigura::Suscetiveis,
        QStringLiteral("Suscetíveis: pessoas que ainda podem ser infectadas, a cada dia."));
    figura(PaginaFigura::Circulacao,
        QStringLiteral("Circulação: percentual da população que circula, a cada dia; cai quando "
                       "o controle da circulação é aplicado."));

    const int pico = amostraDoPico(r);
    const double dia = r.amostras() > 0 ? (*r.periodo)[static_cast<std::size_t>(pico)] : 0.0;
    figura(PaginaFigura::Barras,
        q(fmt::format("Estado da população no dia do pico de infectados (dia {:.2f}): "
                      "suscetíveis, infectados e removidos, cada um como fração dos "
                      "habitantes.",
            dia)));
    figuras.back().descricao.amostra = pico;
    return figuras;
}

// Lays the report out page by page with a painter on the PDF: a cursor that moves down the
// text area and starts a new page when a block does not fit.
class Composicao {
public:
    Composicao(QPdfWriter& pdf, QPainter& pintor, int totalPaginas)
        : _pdf(pdf)
        , _pintor(pintor)
        , _total(totalPaginas)
    {
        const double margem = margemMm / 25.4 * dpi;
        _area = QRectF(margem, margem, pdf.width() - 2 * margem, pdf.height() - 2 * margem);
        _y = _area.top();
    }

    int paginas() const { return _pagina; }
    double largura() const { return _area.width(); }

    static QFont fonte(double pontos, bool negrito = false, bool italico = false)
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(pontos);
        f.setBold(negrito);
        f.setItalic(italico);
        return f;
    }

    // Height of `texto` wrapped to `largura` in `f`.
    double alturaTexto(const QString& texto, const QFont& f, double largura) const
    {
        return QFontMetricsF(f, &_pdf)
            .boundingRect(QRectF(0, 0, largura, 1e6), Qt::TextWordWrap, texto)
            .height();
    }

    void espaco(double pontos) { _y += pontos / 72.0 * dpi; }

    void garantir(double altura)
    {
        if (_y + altura > _area.bottom() && _y > _area.top())
            novaPagina();
    }

    void novaPagina()
    {
        rodape();
        _pdf.newPage();
        ++_pagina;
        _y = _area.top();
    }

    void paragrafo(const QString& texto, const QFont& f, Qt::Alignment alinhamento = Qt::AlignLeft,
        double recuo = 0.0)
    {
        const double altura = alturaTexto(texto, f, largura() - recuo);
        garantir(altura);
        _pintor.setFont(f);
        _pintor.setPen(Qt::black);
        _pintor.drawText(QRectF(_area.left() + recuo, _y, largura() - recuo, altura),
            alinhamento | Qt::TextWordWrap, texto);
        _y += altura;
    }

    // A section title, kept on the page of the first `reserva` units of what follows it.
    void secao(const QString& titulo, double reserva = 0.0)
    {
        const QFont f = fonte(14, true);
        const double altura = alturaTexto(titulo, f, largura());
        garantir(altura * 2 + std::max(reserva, altura * 2));
        espaco(10);
        paragrafo(titulo, f);
        espaco(4);
    }

    // A table of text cells; column widths as fractions of the text width; the first row is
    // the header. `cores`, when given, puts a colour swatch before the first cell of a row.
    // Columns 1 to `numericas` - 1 hold numbers, right-aligned; the others text.
    void tabela(const std::vector<QStringList>& linhas, const std::vector<double>& larguras,
        int numericas, const std::vector<QColor>& cores = {})
    {
        const QFont normal = fonte(10);
        const QFont negrito = fonte(10, true);
        const double folga = 0.06 * dpi / 2.54 * 2; // 1.2 mm around the text
        const double amostra = cores.empty() ? 0.0 : QFontMetricsF(normal, &_pdf).height();
        for (std::size_t l = 0; l < linhas.size(); ++l) {
            const QFont& f = l == 0 ? negrito : normal;
            double altura = 0.0;
            for (int c = 0; c < linhas[l].size(); ++c) {
                const double recuo = c == 0 && l > 0 ? amostra * 1.4 : 0.0;
                altura = std::max(altura,
                    alturaTexto(linhas[l][c], f, larguras[c] * largura() - 2 * folga - recuo));
            }
            altura += 2 * folga;
            garantir(altura);
            if (l > 0 && l % 2 == 0)
                _pintor.fillRect(
                    QRectF(_area.left(), _y, largura(), altura), QColor(240, 240, 240));
            double x = _area.left();
            _pintor.setFont(f);
            _pintor.setPen(Qt::black);
            for (int c = 0; c < linhas[l].size(); ++c) {
                const double w = larguras[c] * largura();
                double recuo = 0.0;
                if (c == 0 && l > 0 && !cores.empty() && l - 1 < cores.size()
                    && cores[l - 1].isValid()) {
                    _pintor.fillRect(
                        QRectF(x + folga, _y + folga + amostra * 0.2, amostra, amostra * 0.6),
                        cores[l - 1]);
                    recuo = amostra * 1.4;
                } else if (c == 0 && l > 0 && !cores.empty()) {
                    recuo = amostra * 1.4;
                }
                const Qt::Alignment alinhamento = c == 0 || c >= numericas
                    ? Qt::AlignLeft
                    : (l == 0 ? Qt::AlignHCenter : Qt::AlignRight);
                _pintor.drawText(QRectF(x + folga + recuo, _y + folga, w - 2 * folga - recuo,
                                     altura - 2 * folga),
                    alinhamento | Qt::AlignTop | Qt::TextWordWrap, linhas[l][c]);
                x += w;
            }
            _y += altura;
            if (l == 0) {
                _pintor.setPen(QPen(Qt::black, 0.01 * dpi / 2.54 * 2));
                _pintor.drawLine(QPointF(_area.left(), _y), QPointF(_area.right(), _y));
            }
        }
        _pintor.setPen(QPen(Qt::black, 0.01 * dpi / 2.54 * 2));
        _pintor.drawLine(QPointF(_area.left(), _y), QPointF(_area.right(), _y));
    }

    // The height a figure and its caption take.
    double alturaFigura(const QString& legenda) const
    {
        return Canvas::alturaPolegadas * dpi * largura() / (Canvas::larguraPolegadas * dpi)
            + 6.0 / 72.0 * dpi + alturaTexto(legenda, fonte(10, false, true), largura());
    }

    // A figure laid out at the figure exports' 8 x 6 inches and scaled to the text width,
    // with its caption below.
    void figura(const DescricaoFigura& descricao, const QString& legenda)
    {
        const QRectF natural(0, 0, Canvas::larguraPolegadas * dpi, Canvas::alturaPolegadas * dpi);
        const double escala = largura() / natural.width();
        const QFont f = fonte(10, false, true);
        const double alturaLegenda = alturaTexto(legenda, f, largura());
        const double espacoLegenda = 6.0 / 72.0 * dpi;
        garantir(natural.height() * escala + espacoLegenda + alturaLegenda);
        // The pass that only counts the pages needs the figure's room, not its drawing.
        if (_total > 0) {
            _pintor.save();
            _pintor.translate(_area.left(), _y);
            _pintor.scale(escala, escala);
            desenharFigura(descricao, _pintor, natural);
            _pintor.restore();
        }
        _y += natural.height() * escala + espacoLegenda;
        paragrafo(legenda, f);
        espaco(14);
    }

    void terminar() { rodape(); }

private:
    void rodape()
    {
        const QFont f = fonte(9);
        _pintor.setFont(f);
        _pintor.setPen(QColor(80, 80, 80));
        const double altura = QFontMetricsF(f, &_pdf).height();
        const QRectF linha(_area.left(), _area.bottom() + altura, largura(), altura);
        _pintor.drawText(linha, Qt::AlignLeft, QString::fromUtf8(tituloRelatorio));
        _pintor.drawText(linha, Qt::AlignRight,
            _total > 0 ? QStringLiteral("Página %1 de %2").arg(_pagina).arg(_total)
                       : QStringLiteral("Página %1").arg(_pagina));
    }

    QPdfWriter& _pdf;
    QPainter& _pintor;
    int _total;
    QRectF _area;
    double _y;
    int _pagina = 1;
};

QString rotuloPainel(const ParametroCenario& p)
{
    return QString::fromUtf8(p.rotulo.data(), static_cast<int>(p.rotulo.size()));
}

// The report's pages; the number of pages it took.
int compor(QPdfWriter& pdf, const DadosRelatorio& dados, std::vector<FiguraRelatorio>& figuras,
    int totalPaginas)
{
    QPainter pintor;
    if (!pintor.begin(&pdf))
        throw std::runtime_error("O relatório não pôde ser desenhado.");
    Composicao doc(pdf, pintor, totalPaginas);

    doc.paragrafo(QString::fromUtf8(nomePrograma), Composicao::fonte(18, true));
    doc.espaco(4);
    doc.paragrafo(QString::fromUtf8(tituloRelatorio), Composicao::fonte(14));
    doc.espaco(2);
    doc.paragrafo(QString::fromUtf8(versaoPrograma), Composicao::fonte(10));
    doc.paragrafo(
        QStringLiteral("Gerado em ") + textoDataHora(dados.geracao), Composicao::fonte(10));

    doc.secao(QStringLiteral("Parâmetros da simulação"));
    doc.paragrafo(QStringLiteral("Os valores com que a simulação foi executada, como o painel de "
                                 "parâmetros os escreve."),
        Composicao::fonte(11));
    doc.espaco(6);
    std::vector<QStringList> linhas { { QStringLiteral("Parâmetro"), QStringLiteral("Valor"),
        QStringLiteral("Unidade") } };
    for (std::size_t i = 0; i < parametrosCenario.size(); ++i)
        linhas.push_back({ rotuloPainel(parametrosCenario[i]), q(dados.parametros.textoPainel(i)),
            unidade(parametrosCenario[i]) });
    doc.tabela(linhas, { 0.55, 0.2, 0.25 }, 2);

    doc.secao(QStringLiteral("Resumo da simulação"));
    const Resumo resumo = resumir(
        dados.execucao.resultados(), dados.execucao.eventos(), dados.parametros.habitantes);
    const double recuo = 0.4 / 2.54 * dpi;
    for (const std::string& frase : frasesResumo(resumo)) {
        doc.paragrafo(QStringLiteral("•"), Composicao::fonte(11));
        // The bullet's line is taken back: the sentence starts beside it.
        doc.espaco(-QFontMetricsF(Composicao::fonte(11), &pdf).height() * 72.0 / dpi);
        doc.paragrafo(q(frase), Composicao::fonte(11), Qt::AlignLeft, recuo);
        doc.espaco(3);
    }

    if (!dados.comparacao.empty()) {
        doc.secao(QStringLiteral("Comparação de cenários"));
        doc.paragrafo(QStringLiteral("A simulação atual e as simulações fixadas para comparação, "
                                     "com as cores das suas curvas nas figuras."),
            Composicao::fonte(11));
        doc.espaco(6);
        std::vector<QStringList> tabela { { QStringLiteral("Cenário"),
            QStringLiteral("Pico (pessoas)"), QStringLiteral("Dia do pico"),
            QStringLiteral("Casos no fim"), QStringLiteral("Suscetíveis no fim (%)"),
            QStringLiteral("Início do controle"), QStringLiteral("Fim do controle"),
            QStringLiteral("Aderência (dia)") } };
        std::vector<LinhaResumo> linhasResumo { { "Simulação atual", resumo } };
        std::vector<QColor> cores { QColor() };
        for (const CenarioRelatorio& c : dados.comparacao) {
            linhasResumo.push_back({ c.nome.toStdString(), c.resumo });
            cores.push_back(c.cor);
        }
        for (const LinhaResumo& linha : linhasResumo) {
            QStringList celulas;
            for (std::size_t c = 0; c < colunasResumo.size(); ++c)
                celulas << q(textoColunaResumo(linha, c));
            tabela.push_back(celulas);
        }
        doc.tabela(tabela, { 0.17, 0.12, 0.09, 0.11, 0.16, 0.11, 0.11, 0.13 },
            int(colunasResumo.size()), cores);
    }

    const auto legenda = [&figuras](std::size_t i) {
        return QStringLiteral("Figura %1 – %2").arg(i + 1).arg(figuras[i].legenda);
    };
    doc.secao(QStringLiteral("Figuras"), doc.alturaFigura(legenda(0)));
    for (std::size_t i = 0; i < figuras.size(); ++i)
        doc.figura(figuras[i].descricao, legenda(i));
    doc.terminar();
    if (!pintor.end())
        throw std::runtime_error("O relatório não pôde ser desenhado.");
    return doc.paginas();
}

QByteArray pdfDoRelatorio(const DadosRelatorio& dados, std::vector<FiguraRelatorio>& figuras,
    int totalPaginas, int* paginas)
{
    QByteArray bytes;
    QBuffer saida(&bytes);
    saida.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&saida);
    pdf.setCreator(QStringLiteral("Vastrel"));
    pdf.setTitle(QString::fromUtf8(tituloRelatorio));
    pdf.setResolution(dpi);
    pdf.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    *paginas = compor(pdf, dados, figuras, totalPaginas);
    saida.close();
    return bytes;
}

} // namespace

DadosRelatorio DadosRelatorio::daExecucao(
    const Simulacao& simulacao, int dias, const QDateTime& geracao)
{
    return { simulacao, ParametrosExecucao::de(simulacao, dias), geracao, {} };
}

QString textoDataHora(const QDateTime& momento)
{
    return QLocale::c().toString(momento, QStringLiteral("dd/MM/yyyy HH:mm"));
}

int amostraDoPico(const Resultados& r)
{
    if (r.amostras() == 0)
        return 0;
    Eigen::Index pico = 0;
    r.result->col(1).maxCoeff(&pico);
    return static_cast<int>(pico);
}

std::vector<std::string> frasesResumo(const Resumo& r)
{
    const EventosExecucao& e = r.eventos;
    std::vector<std::string> frases;
    frases.push_back(fmt::format(
        "O número de pessoas infectadas ao mesmo tempo chega ao máximo (o pico) no dia {:.2f}, "
        "com {:.0f} pessoas infectadas.",
        r.diaPico, r.picoInfectados));
    frases.push_back(fmt::format(
        "Até o fim da simulação, no dia {:.2f}, {:.0f} pessoas terão tido a doença (casos).",
        r.diaFim, r.casosFim));
    frases.push_back(fmt::format("No fim, {:.2f}% da população ainda não teve a doença e pode "
                                 "ser infectada (suscetíveis).",
        100.0 * r.suscetiveisFim));
    if (!e.inicioControle)
        frases.push_back("Não houve redução da circulação: o controle não foi aplicado.");
    else if (e.aderencia && *e.aderencia <= *e.fimControle)
        frases.push_back(fmt::format(
            "A redução da circulação (controle) começou no dia {:.2f} e foi interrompida no dia "
            "{:.2f}, quando a epidemia entrou na região de aderência.",
            *e.inicioControle, *e.aderencia));
    else if (*e.fimControle <= r.diaFim)
        frases.push_back(fmt::format("A redução da circulação (controle) começou no dia {:.2f} "
                                     "e se completou no dia {:.2f}.",
            *e.inicioControle, *e.fimControle));
    else
        frases.push_back(fmt::format("A redução da circulação (controle) começou no dia {:.2f}, "
                                     "com término previsto para o dia {:.2f}, depois do fim da "
                                     "simulação.",
            *e.inicioControle, *e.fimControle));
    if (e.aderencia)
        frases.push_back(
            fmt::format("A região de aderência foi alcançada no dia {:.2f}.", *e.aderencia));
    else
        frases.push_back("A região de aderência não foi alcançada durante a simulação.");
    return frases;
}

QByteArray gerarRelatorio(const DadosRelatorio& dados)
{
    // The pages draw the run with the parameters it used, whatever the simulation holds now.
    std::vector<FiguraRelatorio> figuras
        = figurasDoRelatorio(dados.execucao.resultados(), dados.parametros, dados.comparacao);
    // The first pass counts the pages that "Página N de M" needs.
    int paginas = 0;
    pdfDoRelatorio(dados, figuras, 0, &paginas);
    int total = 0;
    return pdfDoRelatorio(dados, figuras, paginas, &total);
}

void salvarRelatorio(const DadosRelatorio& dados, const std::string& arquivo)
{
    const QByteArray bytes = gerarRelatorio(dados);
    gravarArquivo(
        arquivo, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}
