/*
 * Binds the shared graph page to the figure PaginaFigura::Casos.
 */
#include "pagegraphcasos.h"

PageGraphCasos::PageGraphCasos(QWidget* parent)
    : PageGraph(PaginaFigura::Casos, parent)
{ }
