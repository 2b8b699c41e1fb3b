#pragma once

#include "incerteza.h"
#include "simulacao.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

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
// 250 ms.
class PageGraphBars : public QWidget {
    Q_OBJECT

public:
    explicit PageGraphBars(Simulacao& simulacao);

    Simulacao& simulacao() const { return _simulacao; }
    // Reloads the result series and shows sample 0; the scroll bar keeps its value unless it
    // lies beyond the new last sample.
    void updateData();
    // Draws the sample `_dia` in the colour and title of its control phase.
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
    void setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas);
    const std::shared_ptr<const ResultadoIncerteza>& faixas() const { return _faixas; }
    // The whiskers while bands are shown, else nullptr.
    Faixa* bigode90() const { return _bigode90; }
    Faixa* bigode50() const { return _bigode50; }
    Faixa* marcaMediana() const { return _mediana; }

    Canvas* canvas() const { return _canvas; }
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

private:
    // The whiskers' intervals at the sample `_dia`.
    void updateBigodes();

    Simulacao& _simulacao;
    std::shared_ptr<const std::vector<double>> _periodo;
    std::shared_ptr<const MatrizEstado> _result;
    std::shared_ptr<const std::vector<double>> _casos;
    std::shared_ptr<const std::vector<double>> _circulacao;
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
    // The inhabitants and control parameters of the run loaded last. The simulation may
    // already hold new values (a panel reading that failed half-way) while the page still
    // shows that run; its bars and phases must stay those of the run.
    double _habitantes = 1.0;
    double _controle = 0.0;
    int _inicioControle = 0;
    int _deltaT = 0;
};
