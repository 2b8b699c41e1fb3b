#pragma once

#include "parametrocenario.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The hospital part of a scenario, in the engine's units (the shares as fractions): who of the
// cases is admitted, when, for how long, who is in beds on day 0 and how many beds there are.
// The table parametrosLeitos describes every member.
struct ParametrosLeitos {
    double internacao = 0.025; // share of the cases admitted
    double uti = 0.30; // share of the admitted who go to intensive care
    double atrasoInternacao = 7.0; // days from infection to admission
    double permanencia = 7.0; // days in a ward bed
    double permanenciaUti = 9.0; // days in an ICU bed
    int internadosInicio = 0; // in ward beds on day 0
    int utiInicio = 0; // in ICU beds on day 0
    int leitos = 0; // ward beds; 0 = not given
    int leitosUti = 0; // ICU beds; 0 = not given

    // Parameter i of parametrosLeitos in the engine's units, and its member set to such a value
    // (whole numbers truncated). An i that is none of the nine raises std::out_of_range.
    double valorMotor(std::size_t i) const;
    void definirMotor(std::size_t i, double valor);
    // Parameter i as the panel shows and writes it (percent for the shares).
    double valorPainel(std::size_t i) const;
    std::string textoPainel(std::size_t i) const;

    bool operator==(const ParametrosLeitos& outro) const;
    bool operator!=(const ParametrosLeitos& outro) const { return !(*this == outro); }
};

inline constexpr ParametrosLeitos parametrosLeitosPadrao {};

// One of the nine numbers of the hospital part: its short name (the runner's option without
// the dashes and the JSON key), its field (label, tool tip, width, places) and its limits, in
// the field's units, as ParametroCenario describes the ten.
struct ParametroLeitos {
    using Tipo = ParametroCenario::Tipo;
    using Limite = ParametroCenario::Limite;

    std::string_view nome;
    Tipo tipo;
    std::string_view descricao; // the field's tool tip
    std::string_view rotulo; // the label of the field
    std::string_view sujeito; // the label as the subject of the refusal
    int largura;
    int casas; // decimals the field takes and writes
    Limite minimo;
    Limite maximo;
    double (*lerRegistro)(const ParametrosLeitos& parametros);
    void (*gravarRegistro)(ParametrosLeitos& parametros, double valor);

    bool percentual() const { return tipo == Tipo::Percentual; }
    double painel(double motor) const { return percentual() ? motor * 100.0 : motor; }
    // `texto` as the panel reads it ("." or ","), in the engine's units; nothing when the text
    // is not a number of this kind.
    std::optional<double> lerTexto(std::string_view texto) const;
};

// The nine, in the order of the dialog's fields.
extern const std::array<ParametroLeitos, 9> parametrosLeitos;

std::string textoPainel(const ParametroLeitos& parametro, double valorPainel);
bool dentroDosLimites(const ParametroLeitos& parametro, double valorPainel);
// "O número de dias de internação em UTI deve estar entre 1 e 120."
std::string mensagemLimites(const ParametroLeitos& parametro);
// Raises std::invalid_argument with mensagemLimites when `valorPainel` lies outside the limits.
void verificarLimites(const ParametroLeitos& parametro, double valorPainel);

// The parameter of that short name, or nullptr.
const ParametroLeitos* parametroLeitos(std::string_view nome);
// Its index in parametrosLeitos, or parametrosLeitos.size() for a name that is none of the nine.
std::size_t indiceParametroLeitos(std::string_view nome);
