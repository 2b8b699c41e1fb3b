/*
 * Turns paragraphs, bullets, titles, tables and figures into painter calls on a PDF, in device
 * units of the PDF's resolution. A block is measured with the font and width it will be drawn
 * with, its height goes through garantir, which may turn the page, and it is then drawn at _y,
 * which moves down by that height. A table pages itself row by row, since it may be longer than a
 * page. Filled areas are kept in _caixas, in millimetres, with their page. terminar must come
 * after the last block, because novaPagina writes a page's footer only when leaving it.
 */
#include "composicao.h"

#include "figurarelatorio.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>

namespace {

constexpr double margemMm = 20.0;
const char* const rodapeRelatorio = "Relatório da simulação";

// A percent sign never starts a line: the space before it does not break.
QString semQuebraNoPercentual(QString texto)
{
    // The swap also keeps "5 %" one word when largurasNaturais splits a header at its plain
    // spaces.
    texto.replace(QStringLiteral(" %"), QString(QChar(0x00A0)) + QLatin1Char('%'));
    return texto;
}

} // namespace

// The text area is computed once from the PDF's size in device units, so the resolution and the
// page layout must be set before this runs. On an A4 page, 210 mm wide, the two margins leave 170
// mm of text width.
Composicao::Composicao(QPdfWriter& pdf, QPainter& pintor, int totalPaginas)
    : _pdf(pdf)
    , _pintor(pintor)
    , _total(totalPaginas)
{
    const double margem = mm(margemMm);
    _area = QRectF(margem, margem, pdf.width() - 2 * margem, pdf.height() - 2 * margem);
    _y = _area.top();
}

QFont Composicao::fonte(double pontos, bool negrito, bool italico)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

double Composicao::mm(double milimetros) const
{
    // At 300 dpi, 20 mm is 20 / 25.4 * 300, about 236.2 units.
    return milimetros / 25.4 * _pdf.resolution();
}

double Composicao::alturaTexto(const QString& texto, const QFont& f, double largura) const
{
    // The metrics are taken on the PDF, not on the screen, and the huge height keeps the rectangle
    // from limiting the text. The wrap flag must stay the one used by drawText, or the measured
    // and drawn heights would part.
    return QFontMetricsF(f, &_pdf)
        .boundingRect(QRectF(0, 0, largura, 1e6), Qt::TextWordWrap, texto)
        .height();
}

// Lays the text out line by line to find where the last allowed line starts. With `linhas` 2 and a
// text of three lines, the first is kept whole, and what starts at the second is joined and elided
// to one line. A text that fits comes back unchanged.
QString Composicao::emLinhas(const QString& texto, const QFont& f, double largura, int linhas) const
{
    QTextLayout disposicao(texto, f, &_pdf);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    disposicao.setTextOption(opcao);
    disposicao.beginLayout();
    QStringList feitas;
    int inicio = 0;
    bool cabe = true;
    for (int n = 0;; ++n) {
        QTextLine linha = disposicao.createLine();
        if (!linha.isValid())
            break;
        linha.setLineWidth(largura);
        if (n == linhas - 1) {
            // The last line allowed: the rest of the text, elided when it does not fit.
            cabe = !disposicao.createLine().isValid();
            inicio = linha.textStart();
            break;
        }
        feitas << texto.mid(linha.textStart(), linha.textLength()).trimmed();
        inicio = linha.textStart() + linha.textLength();
    }
    disposicao.endLayout();
    if (cabe)
        return texto;
    feitas << QFontMetricsF(f, &_pdf).elidedText(
        texto.mid(inicio).trimmed(), Qt::ElideRight, largura);
    return feitas.join(QLatin1Char('\n'));
}

void Composicao::anotar(CaixaRelatorio::Tipo tipo, const QRectF& area)
{
    // Boxes are stored in millimetres from the page's corner, so they do not depend on the
    // resolution: 236.2 units at 300 dpi give back 20 mm.
    const double k = 25.4 / _pdf.resolution();
    _caixas.push_back({ tipo, _pagina,
        QRectF(area.left() * k, area.top() * k, area.width() * k, area.height() * k) });
}

void Composicao::espaco(double pontos)
{
    // Space at the top of a page would only push the page's first block down.
    if (_y > _area.top())
        _y = std::min(_y + pontos / 72.0 * _pdf.resolution(), _area.bottom());
}

void Composicao::garantir(double altura)
{
    // A block taller than the page is drawn from the top rather than leaving a blank page before
    // it, hence the second condition.
    if (_y + altura > _area.bottom() && _y > _area.top())
        novaPagina();
}

void Composicao::novaPagina()
{
    // The footer prints _pagina and records its box under it, so it must be written before the
    // counter moves and while the painter is still on the old page.
    rodape();
    _pdf.newPage();
    ++_pagina;
    _y = _area.top();
}

void Composicao::paragrafo(const QString& pedido, const QFont& f)
{
    const QString texto = semQuebraNoPercentual(pedido);
    const double altura = alturaTexto(texto, f, largura());
    garantir(altura);
    const QRectF caixa(_area.left(), _y, largura(), altura);
    _pintor.setFont(f);
    _pintor.setPen(Qt::black);
    _pintor.drawText(caixa, Qt::AlignLeft | Qt::TextWordWrap, texto);
    anotar(CaixaRelatorio::Tipo::Texto, caixa);
    _y += altura;
}

void Composicao::item(const QString& pedido, const QFont& f)
{
    const QString texto = semQuebraNoPercentual(pedido);
    const double recuo = mm(4);
    // The sentence wraps in the width left beside the bullet, 166 of the 170 mm on A4, so the
    // height must be measured at that width.
    const double altura = alturaTexto(texto, f, largura() - recuo);
    garantir(altura);
    _pintor.setFont(f);
    _pintor.setPen(Qt::black);
    _pintor.drawText(QRectF(_area.left(), _y, recuo, altura), Qt::AlignLeft, QStringLiteral("•"));
    const QRectF caixa(_area.left() + recuo, _y, largura() - recuo, altura);
    _pintor.drawText(caixa, Qt::AlignLeft | Qt::TextWordWrap, texto);
    anotar(CaixaRelatorio::Tipo::Texto, QRectF(_area.left(), _y, largura(), altura));
    _y += altura;
}

void Composicao::titulo(const QString& texto, const QFont& f, double reserva)
{
    const double altura = alturaTexto(texto, f, largura());
    // Reserves the title together with the start of what follows. The garantir inside paragrafo
    // then finds room already made and does not part the two; the 3 mm cover the 2 mm gap added
    // below.
    garantir(altura + mm(3) + mm(reserva));
    paragrafo(texto, f);
    _y += mm(2);
}

void Composicao::secao(const QString& texto, double reserva)
{
    espaco(14);
    titulo(texto, fonte(14, true), reserva);
}

void Composicao::subsecao(const QString& texto, double reserva)
{
    espaco(8);
    titulo(texto, fonte(11, true), reserva);
}

// Draws one row at _y and moves past it without checking for room; tabela does that beforehand.
// The height worked out here must match the one in tabela, which places page breaks and shading by
// it.
void Composicao::linhaDaTabela(
    const TabelaRelatorio& t, const QStringList& celulas, const QColor* cor, bool cabecalho)
{
    const QFont f = fonte(t.pontos, cabecalho);
    const double folga = mm(1.2);
    const double amostra = t.cores.empty() ? 0.0 : QFontMetricsF(f, &_pdf).height();
    // The first cell of a body row gives way to the swatch and a gap of 0.4 of its width; the
    // header has no swatch and keeps its full width.
    const auto recuo = [&](int c) { return c == 0 && !cabecalho ? amostra * 1.4 : 0.0; };
    double altura = 0.0;
    for (int c = 0; c < celulas.size(); ++c)
        altura = std::max(
            altura, alturaTexto(celulas[c], f, t.larguras[c] * largura() - 2 * folga - recuo(c)));
    altura += 2 * folga;
    _pintor.setFont(f);
    _pintor.setPen(Qt::black);
    double x = _area.left();
    for (int c = 0; c < celulas.size(); ++c) {
        const double w = t.larguras[c] * largura();
        if (c == 0 && cor && cor->isValid())
            _pintor.fillRect(
                QRectF(x + folga, _y + folga + amostra * 0.2, amostra, amostra * 0.6), *cor);
        // With `numericas` 4, columns 1 to 3 are numbers, centred in the header and right-aligned
        // below; column 0 and those from 4 on stay left-aligned.
        const Qt::Alignment alinhamento = c == 0 || c >= t.numericas
            ? Qt::AlignLeft
            : (cabecalho ? Qt::AlignHCenter : Qt::AlignRight);
        _pintor.drawText(
            QRectF(x + folga + recuo(c), _y + folga, w - 2 * folga - recuo(c), altura - 2 * folga),
            alinhamento | Qt::AlignTop | Qt::TextWordWrap, celulas[c]);
        x += w;
    }
    _y += altura;
    if (cabecalho) {
        _pintor.setPen(QPen(Qt::black, mm(0.2)));
        _pintor.drawLine(QPointF(_area.left(), _y), QPointF(_area.right(), _y));
    }
}

// Needs at least a header, and as many cells in the other rows as it has. Body cells are measured
// whole so they stay on one line, while a header may wrap between words.
std::vector<double> Composicao::largurasNaturais(const TabelaRelatorio& t) const
{
    const QFontMetricsF normal(fonte(t.pontos), &_pdf);
    const QFontMetricsF negrito(fonte(t.pontos, true), &_pdf);
    std::vector<double> larguras(t.linhas.front().size(), 0.0);
    double resto = 1.0;
    for (std::size_t c = 1; c < larguras.size(); ++c) {
        double w = 0.0;
        for (const QString& palavra : t.linhas.front()[int(c)].split(QLatin1Char(' ')))
            w = std::max(w, negrito.horizontalAdvance(palavra));
        for (std::size_t l = 1; l < t.linhas.size(); ++l)
            w = std::max(w, normal.horizontalAdvance(t.linhas[l][int(c)]));
        // The 2.8 mm hold the 1.2 mm padding of both sides and 0.4 mm to spare, so that rounding
        // does not wrap the widest cell.
        larguras[c] = (w + mm(2.8)) / largura();
        resto -= larguras[c];
    }
    larguras[0] = resto;
    return larguras;
}

void Composicao::tabela(const TabelaRelatorio& pedida)
{
    // Works on a copy, since cells are rewritten here: percent signs first, because the natural
    // widths depend on them, then long names cut to their lines.
    TabelaRelatorio t = pedida;
    for (QStringList& linha : t.linhas)
        for (QString& celula : linha)
            celula = semQuebraNoPercentual(celula);
    if (t.larguras.empty())
        t.larguras = largurasNaturais(t);
    const double folga = mm(1.2);
    const double amostra
        = t.cores.empty() ? 0.0 : QFontMetricsF(fonte(t.pontos), &_pdf).height() * 1.4;
    // The rows as drawn, a long name cut to its lines, and their heights.
    std::vector<double> alturas;
    for (std::size_t l = 0; l < t.linhas.size(); ++l) {
        const QFont f = fonte(t.pontos, l == 0);
        double altura = 0.0;
        for (int c = 0; c < t.linhas[l].size(); ++c) {
            // The same inner width as in linhaDaTabela: the column less its padding and, in the
            // first cell of a body row, the swatch's room.
            const double w
                = t.larguras[c] * largura() - 2 * folga - (c == 0 && l > 0 ? amostra : 0);
            if (c == 0 && l > 0 && t.linhasDoNome > 0)
                t.linhas[l][c] = emLinhas(t.linhas[l][c], f, w, t.linhasDoNome);
            altura = std::max(altura, alturaTexto(t.linhas[l][c], f, w));
        }
        alturas.push_back(altura + 2 * folga);
    }
    // Keeps the header with its first row, so it does not stand alone at the foot of a page.
    garantir(alturas[0] + (alturas.size() > 1 ? alturas[1] : 0.0));
    double inicio = _y;
    // Rules off the part of the table on this page and records its box. It reads `inicio` by
    // reference and must run before novaPagina, or the box would get the next page's number.
    const auto fecharTrecho = [&] {
        _pintor.setPen(QPen(Qt::black, mm(0.2)));
        _pintor.drawLine(QPointF(_area.left(), _y), QPointF(_area.right(), _y));
        anotar(CaixaRelatorio::Tipo::Tabela, QRectF(_area.left(), inicio, largura(), _y - inicio));
    };
    linhaDaTabela(t, t.linhas[0], nullptr, true);
    for (std::size_t l = 1; l < t.linhas.size(); ++l) {
        if (_y + alturas[l] > _area.bottom()) {
            fecharTrecho();
            novaPagina();
            inicio = _y;
            linhaDaTabela(t, t.linhas[0], nullptr, true);
        }
        // Shades every second body row, before its text is drawn, or the fill would cover it.
        if (l % 2 == 0)
            _pintor.fillRect(
                QRectF(_area.left(), _y, largura(), alturas[l]), QColor(240, 240, 240));
        // Colours start at the first body row, so row l takes colour l - 1; a row past the end of
        // the list has no swatch but keeps the indent.
        const QColor* cor = l - 1 < t.cores.size() ? &t.cores[l - 1] : nullptr;
        linhaDaTabela(t, t.linhas[l], cor, false);
    }
    fecharTrecho();
}

// Adds up what figura uses: 90 mm of figure, a 2 mm gap, the caption and 8 mm after it. The two
// must change together, since the reserve of the figures' section title rests on this sum.
double Composicao::alturaComLegenda(const QString& legenda) const
{
    const double k = 25.4 / _pdf.resolution();
    return alturaFigura + 2.0
        + alturaTexto(semQuebraNoPercentual(legenda), fonte(9, false, true), mm(larguraFigura)) * k
        + 8.0;
}

void Composicao::figura(const DescricaoFigura& descricao, const QString& pedida)
{
    const QString legenda = semQuebraNoPercentual(pedida);
    const QFont f = fonte(9, false, true);
    const double w = mm(larguraFigura);
    const double h = mm(alturaFigura);
    const double alturaLegenda = alturaTexto(legenda, f, w);
    // The 8 mm after the caption are not asked for here, so a figure that just fits stays on the
    // page and the gap is cut at its foot.
    garantir(h + mm(2) + alturaLegenda);
    const QRectF area(_area.left() + (largura() - w) / 2, _y, w, h);
    anotar(CaixaRelatorio::Tipo::Figura, area);
    // The pass that only counts the pages needs the figure's room, not its drawing.
    if (_total > 0) {
        _pintor.save();
        const QRectF quadro = desenharFiguraNoRelatorio(descricao, _pintor, area);
        _pintor.restore();
        if (!quadro.isEmpty())
            anotar(CaixaRelatorio::Tipo::Quadro, quadro);
    }
    _y += h + mm(2);
    const QRectF caixa(area.left(), _y, w, alturaLegenda);
    _pintor.setFont(f);
    _pintor.setPen(Qt::black);
    _pintor.drawText(caixa, Qt::AlignLeft | Qt::TextWordWrap, legenda);
    anotar(CaixaRelatorio::Tipo::Legenda, caixa);
    _y = std::min(_y + alturaLegenda + mm(8), _area.bottom());
}

void Composicao::terminar()
{
    rodape();
}

void Composicao::rodape()
{
    const QFont f = fonte(9);
    _pintor.setFont(f);
    _pintor.setPen(QColor(80, 80, 80));
    const double altura = QFontMetricsF(f, &_pdf).height();
    // The footer starts one line below the text area, inside the bottom margin, so it takes no
    // room from the blocks and its wording cannot change the page breaks.
    const QRectF linha(_area.left(), _area.bottom() + altura, largura(), altura);
    _pintor.drawText(linha, Qt::AlignLeft, QString::fromUtf8(rodapeRelatorio));
    _pintor.drawText(linha, Qt::AlignRight,
        _total > 0 ? QStringLiteral("Página %1 de %2").arg(_pagina).arg(_total)
                   : QStringLiteral("Página %1").arg(_pagina));
    anotar(CaixaRelatorio::Tipo::Texto, linha);
}
