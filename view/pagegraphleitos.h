#pragma once

#include "figuraleitos.h"
#include "paginaresultados.h"

#include <memory>
#include <optional>

class NavBar;

// The "Leitos" page: ward and ICU occupancy against their capacities (FiguraLeitos), in a
// canvas with a navigation bar below it.
class PageGraphLeitos : public PaginaResultados {
    Q_OBJECT

public:
    explicit PageGraphLeitos(QWidget* parent = nullptr);
    ~PageGraphLeitos() override;

    Canvas* canvas() const override { return _canvas; }
    NavBar* navbar() const { return _navbar; }
    const FiguraLeitos& figura() const { return *_figura; }

    // The hospital part of the run shown next; none: the page stays empty.
    void setLeitos(const std::optional<ParametrosLeitos>& leitos) override;
    void setCurvasFixadas(const std::vector<CurvaFixada>& curvas) override;
    void setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas) override;
    // The time axis as dates (FiguraLeitos::setDataInicial).
    void setDataInicial(const std::optional<DataCivil>& dia0) override;
    void setCurvaAtualVisivel(bool visivel);

protected:
    void execucaoMostrada() override;

private:
    Canvas* _canvas;
    NavBar* _navbar;
    std::unique_ptr<FiguraLeitos> _figura;
};
