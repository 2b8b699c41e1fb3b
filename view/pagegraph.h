#pragma once

#include "paginaresultados.h"
#include "serie.h"

#include <QColor>
#include <QString>
#include <vector>

class Canvas;
class Eixos;
class Faixa;
class Linha;
class NavBar;

// What the four line-plot pages share: one curve of one result series against time, in a
// canvas with a navigation bar below it. Each run shown replaces the curve's data and rescales.
class PageGraph : public PaginaResultados {
    Q_OBJECT

public:
    Canvas* canvas() const override { return _canvas; }
    NavBar* navbar() const { return _navbar; }
    Eixos* eixos() const { return _ax; }
    // The curve of the current run.
    Linha* linha() const { return _plot; }

    // Pinned runs drawn behind the current one, each in its colour (hidden ones not at all),
    // with a legend naming every curve while one is drawn; the view is reset to hold them all.
    void setCurvasFixadas(const std::vector<CurvaFixada>& curvas) override;
    // The curves of the shown pinned runs, in the order given.
    const std::vector<Linha*>& linhasFixadas() const { return _fixadas; }
    // Shows or hides the current run's curve (a comparison figure of scenarios alone).
    void setCurvaAtualVisivel(bool visivel);

    // The uncertainty bands of an ensemble over the page's series: the median as a line and
    // the 50 % (p25-p75) and 90 % (p5-p95) bands, translucent, under the current run's
    // curve, which stays as it is; a legend names them. Nothing takes them away. The view is
    // reset to hold them.
    void setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas) override;
    const std::shared_ptr<const ResultadoIncerteza>& faixas() const { return _faixas; }
    // The median and the two bands while bands are shown, else nullptr.
    Linha* linhaMediana() const { return _mediana; }
    Faixa* faixa50() const { return _faixa50; }
    Faixa* faixa90() const { return _faixa90; }

    static QString rotuloMediana() { return QStringLiteral("Mediana"); }
    static QString rotuloFaixa50() { return QStringLiteral("Faixa de 50 %"); }
    static QString rotuloFaixa90() { return QStringLiteral("Faixa de 90 %"); }

    // The current run's name in the legend.
    static QString rotuloAtual() { return QStringLiteral("Simulação atual"); }
    // Width in points of the pinned curves.
    static constexpr double larguraFixada = 1.5;

protected:
    struct Estilo {
        QColor cor;
        QString rotulo;
        QString rotuloY;
        QString titulo;
        Serie (*serie)(const Resultados&); // the series plotted against time
        // Its percentiles in an ensemble, and the factor that gives them the page's unit.
        const PercentisSerie& (*percentis)(const ResultadoIncerteza&);
        double escala = 1.0;
    };

    explicit PageGraph(Estilo estilo, QWidget* parent = nullptr);

    // Column `coluna` (0 S, 1 I, 2 R) of the state matrix as a series.
    static Serie colunaDoEstado(const Resultados& resultados, int coluna);

    // Legend, curve order and view after the set of curves or the page's own items changed.
    void arrumarCurvas();
    // Whether the page draws items of its own that the legend must name.
    virtual bool temItensProprios() const { return false; }

    void execucaoMostrada() override;

private:
    const Estilo _estilo;
    Canvas* _canvas;
    NavBar* _navbar;
    Eixos* _ax;
    Linha* _plot;
    std::vector<Linha*> _fixadas;
    bool _atualVisivel = true;
    std::shared_ptr<const ResultadoIncerteza> _faixas;
    Linha* _mediana = nullptr;
    Faixa* _faixa50 = nullptr;
    Faixa* _faixa90 = nullptr;
};
