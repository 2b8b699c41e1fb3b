#pragma once

#include "relatorio.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QStringList>
#include <vector>

class QPainter;
class QPdfWriter;
struct DescricaoFigura;

// A table of text cells; the first row is the header, drawn again atop every page the table
// goes on to.
struct TabelaRelatorio {
    std::vector<QStringList> linhas;
    // Fractions of the text width; none for every column but the first as wide as its widest
    // cell (a header's longest word), the first taking the rest.
    std::vector<double> larguras;
    // Columns 1 to numericas - 1 hold numbers, right-aligned; the others text, left-aligned.
    int numericas = 1;
    // A colour swatch before the first cell of every row after the header (an invalid colour
    // leaves its room empty); no swatches when empty.
    std::vector<QColor> cores;
    // Lines the first column may take, the rest of a longer text elided; 0 for no limit.
    int linhasDoNome = 0;
    double pontos = 10.0;
};

// Lays the report out page by page with a painter on the PDF: a cursor that moves down the
// text area and starts a new page when a block does not fit, and the boxes it filled. The
// pass that only counts the pages (a total of 0) lays every block out but draws no figure.
class Composicao {
public:
    // Text width and the figures' size, in millimetres.
    static constexpr double larguraFigura = 120.0;
    static constexpr double alturaFigura = larguraFigura * 6.0 / 8.0;

    Composicao(QPdfWriter& pdf, QPainter& pintor, int totalPaginas);

    static QFont fonte(double pontos, bool negrito = false, bool italico = false);

    void espaco(double pontos);
    void paragrafo(const QString& texto, const QFont& f);
    // A sentence beside its bullet.
    void item(const QString& texto, const QFont& f);
    // A section title (14 pt) or a sub-section's (11 pt), kept on the page of the next
    // `reserva` millimetres of what follows it.
    void secao(const QString& titulo, double reserva = 30.0);
    void subsecao(const QString& titulo, double reserva = 25.0);
    void tabela(const TabelaRelatorio& tabela);
    // The millimetres a figure and its caption take, with the space after them.
    double alturaComLegenda(const QString& legenda) const;
    // A figure at its 8 x 6 inch proportions, centred, its caption below at its width.
    void figura(const DescricaoFigura& figura, const QString& legenda);
    void terminar();

    int paginas() const { return _pagina; }
    const std::vector<CaixaRelatorio>& caixas() const { return _caixas; }

private:
    double mm(double milimetros) const;
    double largura() const { return _area.width(); }
    double alturaTexto(const QString& texto, const QFont& f, double largura) const;
    // `texto` in at most `linhas` lines of `largura`, the rest elided.
    QString emLinhas(const QString& texto, const QFont& f, double largura, int linhas) const;
    void garantir(double altura);
    void novaPagina();
    void anotar(CaixaRelatorio::Tipo tipo, const QRectF& area);
    void titulo(const QString& texto, const QFont& f, double reserva);
    std::vector<double> largurasNaturais(const TabelaRelatorio& tabela) const;
    void linhaDaTabela(const TabelaRelatorio& tabela, const QStringList& celulas, const QColor* cor,
        bool cabecalho);
    void rodape();

    QPdfWriter& _pdf;
    QPainter& _pintor;
    int _total;
    QRectF _area;
    double _y;
    int _pagina = 1;
    std::vector<CaixaRelatorio> _caixas;
};
