#pragma once

#include "pagegraph.h"

#include <memory>
#include <utility>
#include <vector>

class Marcadores;

// Total cases (infected plus removed) over time, a red curve; a place's observed cumulative
// cases, while loaded, as markers over it.
class PageGraphCasos : public PageGraph {
    Q_OBJECT

public:
    explicit PageGraphCasos(QWidget* parent = nullptr);

    // Draws the observed points (day, cumulative cases) as markers named in the legend, the
    // view reset to hold them and the curves; no points removes them.
    void setObservados(const std::vector<std::pair<int, double>>& pontos) override;
    // The markers of the observed points, while shown.
    Marcadores* marcadoresObservados() const { return _observados; }

    static QString rotuloObservados() { return QStringLiteral("Casos observados"); }

protected:
    bool temItensProprios() const override { return _observados != nullptr; }

private:
    Marcadores* _observados = nullptr;
};
