#pragma once

#include "paginaresultados.h"

#include <QColor>
#include <QStringList>

class Barras;
class Canvas;
class Eixos;
class Faixa;
class NavBar;
class QPushButton;
class QScrollBar;
class QTimer;

// The state of the population at one sample as three bars (susceptible, infected, removed,
// each a fraction of the inhabitants), coloured and titled by the phase of the circulation
// control. A scroll bar picks the sample; play and pause run an animation of one sample every
// 250 ms. Each run shown draws its sample 0; the scroll bar keeps its value unless it lies
// beyond the new last sample. The value axis is scaled to the first run shown and kept.
class PageGraphBars : public PaginaResultados {
    Q_OBJECT

public:
    explicit PageGraphBars(QWidget* parent = nullptr);

    // Draws sample `amostra` of the run shown in the colour and title of its control phase,
    // the scroll bar moved there; a sample the run does not have draws nothing.
    void mostrarAmostra(int amostra);
    // Draws the sample `dia()` again.
    void updateBars();

    struct Fase {
        QColor cor;
        QString titulo;
    };
    // The colour and title for a sample at time t, with control level c (fraction), control
    // start t0 and duration d (days).
    static Fase faseDoControle(double t, double c, int t0, int d);

    // The uncertainty bands of an ensemble at the sample shown, as whiskers on the susceptible
    // and infected bars (shares of the inhabitants): a thin one from p5 to p95 with caps, a
    // thick one from p25 to p75 and a cross stroke at the median; the bars stay the current
    // run's. The ensemble keeps no percentiles of the removed, whose bar has none. Nothing
    // takes them away.
    void setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas) override;
    const std::shared_ptr<const ResultadoIncerteza>& faixas() const { return _faixas; }
    // The whiskers while bands are shown, else nullptr.
    Faixa* bigode90() const { return _bigode90; }
    Faixa* bigode50() const { return _bigode50; }
    Faixa* marcaMediana() const { return _mediana; }

    Canvas* canvas() const override { return _canvas; }
    NavBar* navbar() const { return _navbar; }
    Eixos* eixos() const { return _ax; }
    Barras* barras() const { return _plot; }
    int dia() const { return _dia; }
    QScrollBar* scrollBar() const { return _sbDias; }
    QTimer* timer() const { return _timer; }
    QPushButton* btPlay() const { return _btPlay; }
    QPushButton* btPause() const { return _btPause; }

public slots:
    void on_sbDias_valueChanged(int value);
    void on_btPlay_clicked();
    void on_btPause_clicked();
    void on_timeout();

protected:
    void execucaoMostrada() override;

private:
    // The whiskers' intervals at the sample `_dia`.
    void updateBigodes();

    Canvas* _canvas;
    NavBar* _navbar;
    Eixos* _ax;
    Barras* _plot;
    QStringList _labels;
    int _dia;
    QPushButton* _btPlay;
    QPushButton* _btPause;
    QTimer* _timer;
    QScrollBar* _sbDias;
    std::shared_ptr<const ResultadoIncerteza> _faixas;
    Faixa* _bigode90 = nullptr;
    Faixa* _bigode50 = nullptr;
    Faixa* _mediana = nullptr;
    bool _escalada = false; // the value axis holds the first run shown
};
