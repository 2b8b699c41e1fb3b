/*
 * Keeps the run a page shows and leaves the drawing to the derived page.
 */
#include "paginaresultados.h"

PaginaResultados::PaginaResultados(QWidget* parent)
    : QWidget(parent)
{ }

void PaginaResultados::mostrarExecucao(const Resultados& resultados,
    const ParametrosExecucao& parametros, const EventosExecucao& eventos)
{
    _resultados = resultados;
    _parametros = parametros;
    _eventos = eventos;
    // Comes last because the derived pages read the run back through resultados(), parametros()
    // and eventos().
    execucaoMostrada();
}

void PaginaResultados::setFaixas(std::shared_ptr<const ResultadoIncerteza>) { }

void PaginaResultados::setObservados(const std::vector<std::pair<int, double>>&) { }

void PaginaResultados::setCurvasFixadas(const std::vector<CurvaFixada>&) { }

void PaginaResultados::setDataInicial(const std::optional<DataCivil>&) { }
