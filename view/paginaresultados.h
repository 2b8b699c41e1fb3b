#pragma once

#include "curvafixada.h"
#include "datacivil.h"
#include "incerteza.h"
#include "parametrosexecucao.h"
#include "parametrosleitos.h"
#include "simulacao.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Canvas;

// What every result page shares: the run it shows, with the parameters that run used, and the
// items only some pages draw beside it, which the other pages ignore.
class PaginaResultados : public QWidget {
    Q_OBJECT

public:
    // Shows a completed run: its series (shared, never copied) and the parameters it used,
    // which the page keeps whatever the panel or a later run hold.
    void mostrarExecucao(const Resultados& resultados, const ParametrosExecucao& parametros,
        const EventosExecucao& eventos = {});
    // The run shown (empty series before the first).
    const Resultados& resultados() const { return _resultados; }
    const ParametrosExecucao& parametros() const { return _parametros; }
    const EventosExecucao& eventos() const { return _eventos; }

    // The uncertainty bands of an ensemble over the page's series; nullptr takes them away.
    virtual void setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas);
    // Observed cumulative cases (day, cases); no points takes them away.
    virtual void setObservados(const std::vector<std::pair<int, double>>& pontos);
    // Pinned runs shown beside the current one, each in its colour.
    virtual void setCurvasFixadas(const std::vector<CurvaFixada>& curvas);
    // The hospital part of the run shown next, which only the beds page draws.
    virtual void setLeitos(const std::optional<ParametrosLeitos>&) { }
    // The date of day 0, which the pages show beside (or instead of) the days; none: days.
    virtual void setDataInicial(const std::optional<DataCivil>& dia0);
    // The figure the page shows, which its exports save; nullptr for a page without one.
    virtual const Canvas* canvas() const { return nullptr; }

protected:
    explicit PaginaResultados(QWidget* parent = nullptr);

    // Draws the run just stored.
    virtual void execucaoMostrada() = 0;

private:
    Resultados _resultados;
    ParametrosExecucao _parametros;
    EventosExecucao _eventos;
};
