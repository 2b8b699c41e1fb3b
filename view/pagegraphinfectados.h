#pragma once

#include "pagegraph.h"

// Infected persons over time, a blue curve.
class PageGraphInfectados : public PageGraph {
    Q_OBJECT

public:
    explicit PageGraphInfectados(QWidget* parent = nullptr);
};
