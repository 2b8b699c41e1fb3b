/*
 * Binds the shared graph page to the figure PaginaFigura::Infectados.
 */
#include "pagegraphinfectados.h"

PageGraphInfectados::PageGraphInfectados(QWidget* parent)
    : PageGraph(PaginaFigura::Infectados, parent)
{ }
