#pragma once

#include "estudo.h"
#include "figura.h"

#include <QByteArray>
#include <vector>

// The runner's two pictures of a study, each drawn by one call: the figures (cli/figura) and
// the report (report/).

// The requests' figures as the study shows them: its current run with the bands and, on the
// cases page, the observed points; without a current run, its pinned runs compared. Raises
// ErroUso as renderizarFigura and renderizarComparacao do.
std::vector<QByteArray> figurasDoEstudo(
    const Estudo& estudo, const std::vector<PedidoFigura>& pedidos);

// The report of the study's current run, with its pinned runs beside it, dated now. The study
// must have a current run.
QByteArray relatorioDoEstudo(const Estudo& estudo);
