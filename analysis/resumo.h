#pragma once

#include "datacivil.h"
#include "ocupacao.h"
#include "simulacao.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The figures that sum up one run: what --resumo prints, one row of the comparison table,
// the batch mode's "resumo" and the report's sentences all come from here.
struct Resumo {
    double picoInfectados = 0.0;
    double diaPico = 0.0;
    double casosFim = 0.0;
    double diaFim = 0.0;
    double suscetiveisFim = 0.0; // share of the inhabitants, 0..1
    EventosExecucao eventos;
    // With the hospital part on.
    std::optional<ResumoLeitos> leitos;
};

// The summary of a run from its result series and events; `habitantes` gives the shares.
Resumo resumir(const Resultados& resultados, const EventosExecucao& eventos, int habitantes);
// The summary of the simulation's last run.
Resumo resumir(const Simulacao& simulacao);

// The summary's line of phase i + 2 of the plan (i indexes EventosExecucao::fases), without
// its line break: "Fase 2: para 60.0% do dia 90.06 ao dia 97.06", "..., interrompida no dia
// 92.10", "Fase 3: não aplicada (depois do fim da simulação)"; with the date of day 0, each day
// is followed by its date.
std::string textoFase(
    const EventosExecucao& eventos, std::size_t i, const std::optional<DataCivil>& dia0 = {});
// A short report in Portuguese, one fact a line; with the date of day 0, each day is followed
// by its date ("no dia 34.50 (19/04/2020)"); with the hospital part, its lines after the
// others (textoResumoLeitos).
std::string textoResumo(const Resumo& resumo, const std::optional<DataCivil>& dia0 = {});
// The peaks of ward and ICU occupancy and, per capacity given, the first day over it or that
// the beds last the whole run, one a line; with the date of day 0, each day is followed by its
// date.
std::string textoResumoLeitos(
    const ResumoLeitos& leitos, const std::optional<DataCivil>& dia0 = {});

// The summary table: one row per named run, these columns in this order.
struct LinhaResumo {
    std::string nome;
    Resumo resumo;
};
inline constexpr std::array<std::string_view, 8> colunasResumo { "nome", "pico", "dia_pico",
    "casos_fim", "suscetiveis_fim", "inicio_controle", "fim_controle", "aderencia" };

// The hospital columns, after colunasResumo while a row has the hospital part.
inline constexpr std::array<std::string_view, 6> colunasLeitos { "pico_enfermaria",
    "dia_pico_enfermaria", "pico_uti", "dia_pico_uti", "falta_enfermaria", "falta_uti" };
// The columns of the table of these rows: colunasResumo, then colunasLeitos when any row has
// the hospital part (colunaFases, when temFases, comes after them all).
std::vector<std::string_view> colunasTabelaResumo(const std::vector<LinhaResumo>& linhas);

// The last column of the table and the batch's "resumo" key, the number of phases of the plan
// (the panel's included): only when some row's plan has a second phase, so that a table of
// one-phase plans stays as it was.
inline constexpr std::string_view colunaFases = "fases";
// The phases of the run's plan, the panel's included.
std::size_t fasesResumo(const Resumo& resumo);
// Whether some row's plan has a second phase (the table gets colunaFases).
bool temFases(const std::vector<LinhaResumo>& linhas);

// Column c (1..7, then 8..13 for colunasLeitos) of a row as a number in its unit (persons, days,
// percent of the population), rounded as the table writes it (whole persons, two decimals), or
// nothing where the quantity does not exist (no control, adherence not reached).
std::optional<double> valorResumo(const Resumo& resumo, std::size_t coluna);
// Column c of a row as the table's text writes it: "" where the quantity does not exist.
std::string textoColunaResumo(const LinhaResumo& linha, std::size_t coluna);

// The table as semicolon-separated text: a header line with colunasResumo (and colunaFases when
// temFases), then one line per
// row, every line ended by LF; a name is written as it is, with any ";" or line break in it
// replaced by a space.
std::string textoTabelaResumo(const std::vector<LinhaResumo>& linhas);
