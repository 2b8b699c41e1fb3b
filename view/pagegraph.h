#pragma once

#include "serie.h"
#include "simulacao.h"

#include <QColor>
#include <QString>
#include <QWidget>

class Canvas;
class Eixos;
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
    // The page's one curve.
    Linha* linha() const { return _plot; }

protected:
    struct Estilo {
        QColor cor;
        QString rotulo;
        QString rotuloY;
        QString titulo;
        Serie (*serie)(const Resultados&); // the series plotted against time
    };

    PageGraph(Simulacao& simulacao, Estilo estilo);

    // Column `coluna` (0 S, 1 I, 2 R) of the state matrix as a series.
    static Serie colunaDoEstado(const Resultados& resultados, int coluna);

private:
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
};
