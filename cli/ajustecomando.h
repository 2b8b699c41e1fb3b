#pragma once

#include "ajuste.h"
#include "estudo.h"
#include "opcoes.h"
#include "serieobservada.h"

#include <optional>
#include <string>
#include <vector>

// The observed cases of --dados, its place, its day 0 and its last day, as the study keeps
// them. Raises ErroUso with the reader's message for a file that cannot be used, a minimum that
// is not a whole number.
ObservadosEstudo lerDadosDoComando(const std::string& arquivo,
    const std::optional<std::string>& local, const std::optional<std::string>& inicio,
    const std::optional<std::string>& minimo, const std::optional<std::string>& fim);

// --atraso-notificacao and --notificados into the request. Raises ErroUso for a value that is
// not a whole number of days from 0, or a percentage above 0 and at most 100.
void lerNotificacao(const OpcoesDadas& opcoes, PedidoAjuste& pedido);

// --ajustar's list ("r0,controle,inicio-controle") as the parameters to fit, each with its
// default bounds. Raises ErroUso for an empty list, an unknown or repeated name.
std::vector<LimitesAjuste> lerListaAjuste(const std::string& lista, int ultimoDia);
