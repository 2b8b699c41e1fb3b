/*
 * Binds the shared graph page to the figure PaginaFigura::Suscetiveis.
 */
#include "pagegraphsuscetiveis.h"

PageGraphSuscetiveis::PageGraphSuscetiveis(QWidget* parent)
    : PageGraph(PaginaFigura::Suscetiveis, parent)
{ }
