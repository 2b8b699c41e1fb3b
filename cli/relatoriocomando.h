#pragma once

#include "cenario.h"
#include "estudo.h"
#include "serieobservada.h"

#include <optional>
#include <string>

// The report of what the command line ran, as a study: the window's study of the same run,
// observed data, fit, bands and pinned runs gives the same report.

// A scenario's completed run (its simulation after execute), to show or to pin.
ExecucaoEstudo execucaoDoCenario(const Cenario& executado);

// The study of a completed run, with the series of --dados when given.
Estudo estudoDoCenario(const Cenario& executado, const std::optional<SerieObservada>& serie = {});

// The bytes of the study's report, dated now (or by SOURCE_DATE_EPOCH).
std::string bytesDoRelatorio(const Estudo& estudo);
