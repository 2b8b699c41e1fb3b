#pragma once

#include "canvas.h"
#include "descricaofigura.h"
#include "estudo.h"
#include "saidas.h"

#include <QDateTime>
#include <optional>
#include <string>
#include <variant>

// Every output of a study, named by what it is and its format, as the bytes its file gets: the
// window's menus, the runner's options and the report ask here, so no output is wired twice.
// The callers write the bytes through io/.

// The study's data (the bands' series while it has them), the comparison table or the fit's
// JSON line, in a data format.
struct SaidaDados {
    enum class Oque { Dados, Comparacao, Ajuste };
    Oque oque = Oque::Dados;
    FormatoDados formato = FormatoDados::Csv;
};

// A page's figure at 300 dpi; the bar page at `amostra` (none: its first look).
struct SaidaFigura {
    PaginaFigura pagina = PaginaFigura::Casos;
    std::optional<int> amostra;
    FormatoFigura formato = FormatoFigura::Png;
};

// The PDF report, dated `geracao` (or by SOURCE_DATE_EPOCH when set).
struct SaidaRelatorio {
    QDateTime geracao;
};

using PedidoSaida = std::variant<SaidaDados, SaidaFigura, SaidaRelatorio>;

// The bytes of the output. Raises SaidaIndisponivel for what the study does not have yet (no
// run, no fit), ErroFigura for a figure that cannot be drawn, std::runtime_error for a report
// that cannot, and what the data exports raise (saidas.h).
std::string bytesSaida(const Estudo& estudo, const PedidoSaida& pedido);
