#pragma once

#include "pagegraph.h"

// The circulation percentage over time, a green curve.
class PageGraphCirculacao : public PageGraph {
    Q_OBJECT

public:
    explicit PageGraphCirculacao(QWidget* parent = nullptr);

    // The plan of a run in phases (FiguraCurva::linhaPlano), else nullptr.
    Linha* linhaPlano() const { return figura().linhaPlano(); }
};
