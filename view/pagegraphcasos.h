#pragma once

#include "pagegraph.h"

class Marcadores;

// Total cases (infected plus removed) over time, a red curve; a place's observed cumulative
// cases, while loaded, as markers over it.
class PageGraphCasos : public PageGraph {
    Q_OBJECT

public:
    explicit PageGraphCasos(QWidget* parent = nullptr);

    // The markers of the observed points, while shown.
    Marcadores* marcadoresObservados() const { return figura().marcadoresObservados(); }

    static QString rotuloObservados() { return FiguraCurva::rotuloObservados(); }
};
