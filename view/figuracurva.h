#pragma once

#include "figuraresultados.h"
#include "serie.h"

#include <QColor>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Eixos;
class Faixa;
class Linha;
class Marcadores;

// One curve of one result series against time, for the four line-plot pages: the pinned runs
// behind it, the uncertainty bands under it and, on the cases figure, the observed points over
// it. Each run shown replaces the curve's data and rescales.
class FiguraCurva : public FiguraResultados {
public:
    FiguraCurva(Canvas& canvas, PaginaFigura pagina);
    ~FiguraCurva() override;

    void mostrarExecucao(
        const Resultados& resultados, const ParametrosExecucao& parametros) override;

    // The curve of the current run.
    Linha* linha() const { return _plot; }
    void setEventos(const EventosExecucao& eventos) override { _eventos = eventos; }
    // On the circulation figure of a plan in phases: the plan, each phase's target from its
    // start day on, as a dashed line named in the legend with the phases that never started;
    // nullptr for a plan of one phase and on the other figures.
    Linha* linhaPlano() const { return _plano; }
    // The plan's name in the legend: "Plano de controle", with the phases never begun.
    static QString rotuloPlano(const EventosExecucao& eventos);

    // Shows or hides the current run's curve (a comparison figure of scenarios alone).
    void setCurvaAtualVisivel(bool visivel) override;

    // Pinned runs drawn behind the current one, each in its colour (hidden ones not at all),
    // with a legend naming every curve while one is drawn; the view is reset to hold them all.
    void setCurvasFixadas(const std::vector<CurvaFixada>& curvas) override;
    // The curves of the shown pinned runs, in the order given.
    const std::vector<Linha*>& linhasFixadas() const { return _fixadas; }

    // The uncertainty bands of an ensemble over the figure's series: the median as a line and
    // the 50 % (p25-p75) and 90 % (p5-p95) bands, translucent, under the current run's
    // curve, which stays as it is; a legend names them. The view is reset to hold them.
    void setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas) override;
    const std::shared_ptr<const ResultadoIncerteza>& faixas() const { return _faixas; }
    // The median and the two bands while bands are shown, else nullptr.
    Linha* linhaMediana() const { return _mediana; }
    Faixa* faixa50() const { return _faixa50; }
    Faixa* faixa90() const { return _faixa90; }

    // On the cases figure: the observed points (day, cumulative cases) as markers named in the
    // legend, the view reset to hold them and the curves; no points removes them. The other
    // figures ignore them.
    void setObservados(const std::vector<std::pair<int, double>>& pontos) override;
    // The time axis as the dates from `dia0` on, titled rotuloDatas(); none: days again.
    void setDataInicial(const std::optional<DataCivil>& dia0) override;

    // The markers of the observed points, while shown.
    Marcadores* marcadoresObservados() const { return _observados; }

    static QString rotuloMediana() { return QStringLiteral("Mediana"); }
    static QString rotuloFaixa50() { return QStringLiteral("Faixa de 50 %"); }
    static QString rotuloFaixa90() { return QStringLiteral("Faixa de 90 %"); }
    static QString rotuloObservados() { return QStringLiteral("Casos observados"); }
    // The time axis's title, in days and in dates.
    static QString rotuloDias() { return QStringLiteral("Período (Dias)"); }
    static QString rotuloDatas() { return QStringLiteral("Data"); }
    // The time axis of `ax` as the dates from `dia0` on, titled rotuloDatas(); none: days,
    // titled rotuloDias(). False when the axis showed them already.
    static bool mostrarDatas(Eixos& ax, const std::optional<DataCivil>& dia0);
    // The bands of one series on `ax` in `cor`, each under its name: the 90 % (p5-p95) and
    // 50 % (p25-p75) bands, translucent, and the median as a darker dashed line, the
    // percentiles scaled by `escala`. Their order is the caller's.
    struct Faixas {
        Faixa* faixa90;
        Faixa* faixa50;
        Linha* mediana;
    };
    static Faixas desenharFaixas(
        Eixos& ax, const Serie& x, const PercentisSerie& p, const QColor& cor, double escala = 1.0);
    // The current run's name in the legend.
    static QString rotuloAtual() { return QStringLiteral("Simulação atual"); }
    // Width in points of the pinned curves.
    static constexpr double larguraFixada = 1.5;

    // How a page draws its series.
    struct Estilo {
        QColor cor;
        QString rotulo;
        QString rotuloY;
        QString titulo;
        Serie (*serie)(const Resultados&); // the series plotted against time
        // Its percentiles in an ensemble, and the factor that gives them the page's unit.
        const PercentisSerie& (*percentis)(const ResultadoIncerteza&);
        double escala = 1.0;
        bool observados = false; // whether observed cases are drawn over it
    };
    // The style of a line-plot page (not Barras).
    static const Estilo& estilo(PaginaFigura pagina);

private:
    // Legend, curve order and view after the set of curves or the figure's items changed.
    void arrumarCurvas();
    // The plan's line for the run just shown (circulation figure only).
    void desenharPlano(const Resultados& resultados, const ParametrosExecucao& parametros);

    Canvas& _canvas;
    Eixos* _ax;
    const Estilo& _estilo;
    Linha* _plot;
    std::vector<Linha*> _fixadas;
    bool _atualVisivel = true;
    std::shared_ptr<const ResultadoIncerteza> _faixas;
    Linha* _mediana = nullptr;
    Faixa* _faixa50 = nullptr;
    Faixa* _faixa90 = nullptr;
    Marcadores* _observados = nullptr;
    Linha* _plano = nullptr;
    EventosExecucao _eventos;
    bool _circulacao;
};
