#include "paginaresultados.h"

PaginaResultados::PaginaResultados(QWidget* parent)
    : QWidget(parent)
{ }

void PaginaResultados::mostrarExecucao(
    const Resultados& resultados, const ParametrosExecucao& parametros)
{
    _resultados = resultados;
    _parametros = parametros;
    execucaoMostrada();
}

void PaginaResultados::setFaixas(std::shared_ptr<const ResultadoIncerteza>) { }

void PaginaResultados::setObservados(const std::vector<std::pair<int, double>>&) { }

void PaginaResultados::setCurvasFixadas(const std::vector<CurvaFixada>&) { }

void PaginaResultados::setDataInicial(const std::optional<DataCivil>&) { }
