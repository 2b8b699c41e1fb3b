#pragma once

#include "curvafixada.h"
#include "descricaofigura.h"
#include "incerteza.h"
#include "parametrosexecucao.h"
#include "simulacao.h"

#include <QDate>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Canvas;

// What a result figure draws on the axes of a canvas, whether or not a page holds it: the run,
// the pinned runs, the bands, the observed points and the sample of the bars. A page draws its
// canvas through one on screen; renderizarFigura draws a description through one to a file.
// What a figure does not show it ignores.
class FiguraResultados {
public:
    virtual ~FiguraResultados() = default;

    // The run's series and the parameters it used.
    virtual void mostrarExecucao(const Resultados& resultados, const ParametrosExecucao& parametros)
        = 0;
    // What happened during the run shown next (mostrarExecucao comes after it): the circulation
    // figure names the phases of its plan that never started.
    virtual void setEventos(const EventosExecucao&) { }
    // Shows or hides the current run (a figure of pinned runs alone).
    virtual void setCurvaAtualVisivel(bool) { }
    virtual void setCurvasFixadas(const std::vector<CurvaFixada>&) { }
    // The uncertainty bands of an ensemble; nullptr takes them away.
    virtual void setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas) = 0;
    // Observed cumulative cases (day, cases); no points takes them away.
    virtual void setObservados(const std::vector<std::pair<int, double>>&) { }
    virtual void mostrarAmostra(int) { }
    // The current run's hospital part, before its run is shown; the beds page alone draws it.
    virtual void setLeitos(const std::optional<ParametrosLeitos>&) { }
    // The date of day 0, which the line figures' time axis then shows; none shows days.
    virtual void setDataInicial(const std::optional<DataCivil>&) { }
};

// A date of day 0 as Qt's date.
QDate dataQt(DataCivil data);

// A pinned run of a description as the figures draw it, and back.
CurvaFixada curvaFixada(const CurvaDescrita& curva);
CurvaDescrita curvaDescrita(const CurvaFixada& curva);

// A new figure of that page on `canvas`, whose axes own what it draws.
std::unique_ptr<FiguraResultados> criarFigura(PaginaFigura pagina, Canvas& canvas);

// Draws a description with a figure of its page: the run (none: its curve hidden), then the
// pinned runs, the bands, the observed points and the sample.
void aplicarDescricao(FiguraResultados& figura, const DescricaoFigura& descricao);
