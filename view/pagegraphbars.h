#pragma once

#include "figurabarras.h"
#include "paginaresultados.h"

#include <memory>

class Barras;
class Eixos;
class Faixa;
class NavBar;
class QPushButton;
class QScrollBar;
class QTimer;

// The bars of the population's state at one sample (FiguraBarras), in a canvas with a
// navigation bar below it. A scroll bar picks the sample; play and pause run an animation of
// one sample every 250 ms. Each run shown draws its sample 0; the scroll bar keeps its value
// unless it lies beyond the new last sample.
class PageGraphBars : public PaginaResultados {
    Q_OBJECT

public:
    explicit PageGraphBars(QWidget* parent = nullptr);
    ~PageGraphBars() override;

    // Draws sample `amostra` of the run shown in the colour and title of its control phase,
    // the scroll bar moved there; a sample the run does not have changes nothing.
    void mostrarAmostra(int amostra);

    using Fase = FiguraBarras::Fase;
    static Fase faseDoControle(double t, double c, int t0, int d)
    {
        return FiguraBarras::faseDoControle(t, c, t0, d);
    }

    // The whiskers of an ensemble's bands at the sample shown (FiguraBarras::setFaixas).
    void setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas) override;
    const std::shared_ptr<const ResultadoIncerteza>& faixas() const { return _figura->faixas(); }
    // The whiskers while bands are shown, else nullptr.
    Faixa* bigode90() const { return _figura->bigode90(); }
    Faixa* bigode50() const { return _figura->bigode50(); }
    Faixa* marcaMediana() const { return _figura->marcaMediana(); }

    Canvas* canvas() const override { return _canvas; }
    NavBar* navbar() const { return _navbar; }
    Eixos* eixos() const;
    Barras* barras() const { return _figura->barras(); }
    int dia() const { return _figura->dia(); }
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
    Canvas* _canvas;
    NavBar* _navbar;
    std::unique_ptr<FiguraBarras> _figura;
    QPushButton* _btPlay;
    QPushButton* _btPause;
    QTimer* _timer;
    QScrollBar* _sbDias;
};
