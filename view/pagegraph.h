#pragma once

#include "curvafixada.h"
#include "incerteza.h"
#include "serie.h"
#include "simulacao.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

class Canvas;
class Eixos;
class Faixa;
class Linha;
class NavBar;

// What the four line-plot pages share: one curve of one result series against time, in a
// canvas with a navigation bar below it. The page draws the curve when it is built and, after
// every later run, replaces the curve's data and rescales.
class PageGraph : public QWidget {
    Q_OBJECT

public:
    Simulacao& simulacao() const { return _simulacao; }
    // Reads the simulation's result series again and shows them.
    void updateData();

    Canvas* canvas() const { return _canvas; }
    NavBar* navbar() const { return _navbar; }
    Eixos* eixos() const { return _ax; }
    // The curve of the current run.
    Linha* linha() const { return _plot; }

    // Pinned runs drawn behind the current one, each in its colour (hidden ones not at all),
    // with a legend naming every curve while one is drawn; the view is reset to hold them all.
    void setCurvasFixadas(const std::vector<CurvaFixada>& curvas);
    // The curves of the shown pinned runs, in the order given.
    const std::vector<Linha*>& linhasFixadas() const { return _fixadas; }
    // Shows or hides the current run's curve (a comparison figure of scenarios alone).
    void setCurvaAtualVisivel(bool visivel);

    // The uncertainty bands of an ensemble over the page's series: the median as a line and
    // the 50 % (p25-p75) and 90 % (p5-p95) bands, translucent, under the current run's
    // curve, which stays as it is; a legend names them. Nothing takes them away. The view is
    // reset to hold them.
    void setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas);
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

    PageGraph(Simulacao& simulacao, Estilo estilo);

    // Column `coluna` (0 S, 1 I, 2 R) of the state matrix as a series.
    static Serie colunaDoEstado(const Resultados& resultados, int coluna);

private:
    // Legend, curve order and view after the set of curves changed.
    void arrumarCurvas();

    Simulacao& _simulacao;
    const Estilo _estilo;
    std::shared_ptr<const std::vector<double>> _periodo;
    std::shared_ptr<const MatrizEstado> _result;
    std::shared_ptr<const std::vector<double>> _casos;
    std::shared_ptr<const std::vector<double>> _circulacao;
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
