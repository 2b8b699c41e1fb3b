#pragma once

#include "pagegraph.h"

// Total cases (infected plus removed) over time, a red curve.
class PageGraphCasos : public PageGraph {
    Q_OBJECT

public:
    explicit PageGraphCasos(Simulacao& simulacao);
};
