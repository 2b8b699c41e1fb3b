#pragma once

#include "serie.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QwtPlot;
class Linha;
class Barras;
class Marcadores;
class Faixa;

// The one set of axes of a figure: its lines and markers or its bars, the title, the axis labels,
// the data limits and the view limits. Changes are drawn by the canvas's next redraw.
class Eixos : public QObject {
    Q_OBJECT

public:
    using Intervalo = std::pair<double, double>;

    explicit Eixos(QwtPlot* figura);
    ~Eixos() override;

    // Adds a line and scales the view to the data; the axes own it. See Linha for `reduzida`.
    Linha* plot(Serie x, Serie y, const QColor& cor, double largura, const QString& rotulo,
        bool reduzida = false);
    const std::vector<std::unique_ptr<Linha>>& linhas() const { return _linhas; }
    // Takes a line off the axes and deletes it; the limits stay until relim().
    void removerLinha(Linha* linha);

    // Adds points drawn as markers (see Marcadores) and scales the view; the axes own them.
    Marcadores* scatter(
        Serie x, Serie y, const QColor& cor, double diametro, const QString& rotulo);
    const std::vector<std::unique_ptr<Marcadores>>& marcadores() const { return _marcadores; }
    // Takes markers off the axes and deletes them; the limits stay until relim().
    void removerMarcadores(Marcadores* marcadores);
    // Adds an interval from `baixo` to `alto` at every x (see Faixa); the axes own it, and its
    // edges count in the data limits. The view is left as it is until autoscaleView().
    Faixa* faixa(Serie x, Serie baixo, Serie alto, const QColor& cor, const QString& rotulo,
        bool bigodes = false);
    const std::vector<std::unique_ptr<Faixa>>& faixas() const { return _faixas; }
    // Takes an interval off the axes and deletes it; the limits stay until relim().
    void removerFaixa(Faixa* faixa);

    // A legend under the axes naming every shown line, in the order they are drawn.
    bool legenda() const { return _legenda; }
    void setLegenda(bool legenda);

    // Adds bars over the named categories (the axes hold one bar chart) and scales the view.
    Barras* bar(
        const QStringList& categorias, const std::vector<double>& alturas, const QColor& cor);
    Barras* barras() const { return _barras.get(); }

    void setTitle(const QString& titulo, double tamanhoFonte = 12.0);
    QString title() const;
    double titleFontSize() const;
    void setXLabel(const QString& rotulo);
    QString xLabel() const;
    void setYLabel(const QString& rotulo);
    QString yLabel() const;

    // Recomputes the data limits from the lines, intervals and bars as they are now.
    void relim();
    Intervalo dataXLim() const { return { _dados.left(), _dados.right() }; }
    Intervalo dataYLim() const { return { _dados.top(), _dados.bottom() }; }
    // Sets the view to the data limits plus a margin of 5 % on each side (none below bars
    // that stand on zero) and announces it with vistaRedefinida().
    void autoscaleView();
    static constexpr double margem = 0.05;

    // The view: the ranges of the axes shown now.
    Intervalo xLim() const;
    Intervalo yLim() const;
    void setXLim(double de, double ate);
    void setYLim(double de, double ate);

    // The time axis as dates (EscalaDatas), day t falling on `dia0` plus floor(t) days, its
    // ticks on whole days; none puts the numbers back.
    void setDatasX(const std::optional<QDate>& dia0);
    const std::optional<QDate>& datasX() const { return _dia0X; }
    // The labels of the x axis's ticks as the axis draws them now.
    QStringList rotulosX() const;

    bool escalaLogX() const { return _logX; }
    void setEscalaLogX(bool log);
    bool escalaLogY() const { return _logY; }
    void setEscalaLogY(bool log);

signals:
    // The program (not the user) has set a new view, such as after new data.
    void vistaRedefinida();

private:
    void aplicar(int eixo, double de, double ate);
    // The step of the ticks (0: the scale engine's own) of a view of that axis.
    double passo(int eixo, double de, double ate) const;
    Intervalo comMargem(double de, double ate, bool log, bool fixarZero) const;

    QwtPlot* _figura;
    std::vector<std::unique_ptr<Linha>> _linhas;
    std::vector<std::unique_ptr<Marcadores>> _marcadores;
    std::unique_ptr<Barras> _barras;
    std::vector<std::unique_ptr<Faixa>> _faixas;
    QRectF _dados;
    double _tamanhoTitulo = 12.0;
    bool _logX = false;
    bool _logY = false;
    bool _legenda = false;
    std::optional<QDate> _dia0X;
};
