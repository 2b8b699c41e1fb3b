/*
 * Binds the shared graph page to the figure PaginaFigura::Circulacao.
 */
#include "pagegraphcirculacao.h"

PageGraphCirculacao::PageGraphCirculacao(QWidget* parent)
    : PageGraph(PaginaFigura::Circulacao, parent)
{ }
