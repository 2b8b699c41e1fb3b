#pragma once

#include "pagegraph.h"

// Susceptible persons over time, a blue curve.
class PageGraphSuscetiveis : public PageGraph {
    Q_OBJECT

public:
    explicit PageGraphSuscetiveis(QWidget* parent = nullptr);
};
