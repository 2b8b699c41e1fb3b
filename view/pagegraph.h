#pragma once

#include "figuracurva.h"
#include "paginaresultados.h"

#include <QString>
#include <memory>
#include <vector>

class Eixos;
class Faixa;
class Linha;
class NavBar;

// What the four line-plot pages share: the figure of one result series against time
// (FiguraCurva), in a canvas with a navigation bar below it.
class PageGraph : public PaginaResultados {
    Q_OBJECT

public:
    ~PageGraph() override;

    Canvas* canvas() const override { return _canvas; }
    NavBar* navbar() const { return _navbar; }
    Eixos* eixos() const;
    // The curve of the current run.
    Linha* linha() const { return _figura->linha(); }

    // Pinned runs drawn behind the current one (FiguraCurva::setCurvasFixadas).
    void setCurvasFixadas(const std::vector<CurvaFixada>& curvas) override;
    // The curves of the shown pinned runs, in the order given.
    const std::vector<Linha*>& linhasFixadas() const { return _figura->linhasFixadas(); }
    // Shows or hides the current run's curve (a comparison figure of scenarios alone).
    void setCurvaAtualVisivel(bool visivel);

    // The median and the 50 % and 90 % bands of an ensemble (FiguraCurva::setFaixas).
    void setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas) override;
    const std::shared_ptr<const ResultadoIncerteza>& faixas() const { return _figura->faixas(); }
    // The median and the two bands while bands are shown, else nullptr.
    Linha* linhaMediana() const { return _figura->linhaMediana(); }
    Faixa* faixa50() const { return _figura->faixa50(); }
    Faixa* faixa90() const { return _figura->faixa90(); }

    // Observed cases, which the cases page alone draws (FiguraCurva::setObservados).
    void setObservados(const std::vector<std::pair<int, double>>& pontos) override;

    // The time axis as dates (FiguraCurva::setDataInicial).
    void setDataInicial(const std::optional<DataCivil>& dia0) override;

    static QString rotuloMediana() { return FiguraCurva::rotuloMediana(); }
    static QString rotuloFaixa50() { return FiguraCurva::rotuloFaixa50(); }
    static QString rotuloFaixa90() { return FiguraCurva::rotuloFaixa90(); }
    // The current run's name in the legend.
    static QString rotuloAtual() { return FiguraCurva::rotuloAtual(); }
    // Width in points of the pinned curves.
    static constexpr double larguraFixada = FiguraCurva::larguraFixada;

protected:
    explicit PageGraph(PaginaFigura pagina, QWidget* parent = nullptr);

    void execucaoMostrada() override;
    const FiguraCurva& figura() const { return *_figura; }

private:
    Canvas* _canvas;
    NavBar* _navbar;
    std::unique_ptr<FiguraCurva> _figura;
};
