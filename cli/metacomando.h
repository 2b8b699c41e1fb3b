#pragma once

#include "comando.h"
#include "metaleitos.h"

#include <string>

// --meta-leitos and --meta-ajustar over the study's scenario and hospital part. Raises ErroUso
// without the hospital part's capacity for the target.
PedidoMetaLeitos lerPedidoMeta(
    const OpcoesDadas& opcoes, const ParametrosExecucao& base, const ParametrosLeitos& leitos);

// The search's one JSON line, LF-terminated: {"meta", "ajustar", "resultado", "valor" (null
// unless found; whole days for the start), "pico" (one decimal), "leitos"}.
std::string linhaJsonMeta(const PedidoMetaLeitos& pedido, const ResultadoMetaLeitos& resultado);
