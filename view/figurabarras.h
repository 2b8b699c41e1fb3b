#pragma once

#include "figuraresultados.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>

class Barras;
class Eixos;
class Faixa;

// The state of the population at one sample as three bars (susceptible, infected, removed,
// each a fraction of the run's inhabitants), coloured and titled by the phase of the run's
// circulation control, with the bands of an ensemble as whiskers. Each run shown draws its
// sample 0; the value axis is scaled to the first run shown and kept.
class FiguraBarras : public FiguraResultados {
public:
    explicit FiguraBarras(Canvas& canvas);
    ~FiguraBarras() override;

    // The first run draws red bars of sample 0 under the title of day 0; a later one draws
    // sample 0 as mostrarAmostra does.
    void mostrarExecucao(
        const Resultados& resultados, const ParametrosExecucao& parametros) override;
    // Draws sample `amostra` in the colour and title of its control phase; a sample the run
    // does not have changes nothing.
    void mostrarAmostra(int amostra) override;
    // The sample shown.
    int dia() const { return _dia; }
    Barras* barras() const { return _plot; }

    struct Fase {
        QColor cor;
        QString titulo;
    };
    // The colour and title for a sample at time t, with control level c (fraction), control
    // start t0 and duration d (days).
    static Fase faseDoControle(double t, double c, int t0, int d);
    // The same for a plan: without later phases faseDoControle of the panel's control; with
    // them, the last phase whose start day t has reached names the title ("Fase 2 em
    // implantação" while t is within its ramp, "Fase 2 estabelecida" after it).
    static Fase faseDoPlano(double t, const ParametrosExecucao& parametros);

    // The uncertainty bands of an ensemble at the sample shown, as whiskers on the susceptible
    // and infected bars (shares of the inhabitants): a thin one from p5 to p95 with caps, a
    // thick one from p25 to p75 and a cross stroke at the median; the bars stay the current
    // run's. The ensemble keeps no percentiles of the removed, whose bar has none.
    void setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas) override;
    const std::shared_ptr<const ResultadoIncerteza>& faixas() const { return _faixas; }
    // The whiskers while bands are shown, else nullptr.
    Faixa* bigode90() const { return _bigode90; }
    Faixa* bigode50() const { return _bigode50; }
    Faixa* marcaMediana() const { return _mediana; }

private:
    // The sample `_dia` in the colour and title of its phase.
    void desenharAmostra();
    // The whiskers' intervals at the sample `_dia`.
    void atualizarBigodes();

    Canvas& _canvas;
    Eixos* _ax;
    Barras* _plot;
    Resultados _resultados;
    ParametrosExecucao _parametros;
    int _dia = 0;
    bool _escalada = false; // the value axis holds the first run shown
    std::shared_ptr<const ResultadoIncerteza> _faixas;
    Faixa* _bigode90 = nullptr;
    Faixa* _bigode50 = nullptr;
    Faixa* _mediana = nullptr;
};
