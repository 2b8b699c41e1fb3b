/*
 * Reduces a run's series to a few figures and gives them back as Portuguese sentences, as rounded
 * numbers and as a semicolon-separated table. resumir fills a Resumo but leaves leitos unset; the
 * other functions read it and test its optional days to choose a sentence or leave a cell empty.
 * Columns are known by number: the switches in valorResumo, valorLeitos and textoColunaResumo must
 * keep the order of colunasResumo followed by colunasLeitos, so a change to either array has to be
 * made in them too.
 */
#include "resumo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

Resumo resumir(const Resultados& r, const EventosExecucao& eventos, int habitantes)
{
    Resumo resumo;
    resumo.eventos = eventos;
    // Without samples the events are kept and the figures stay 0; maxCoeff and back() below need
    // at least one sample.
    if (r.amostras() == 0)
        return resumo;
    Eigen::Index pico = 0;
    // maxCoeff writes the row of the highest value of column 1 into pico. The same row then
    // indexes periodo, so the two must have one entry per sample.
    r.result->col(1).maxCoeff(&pico);
    resumo.picoInfectados = (*r.result)(pico, 1);
    resumo.diaPico = (*r.periodo)[static_cast<std::size_t>(pico)];
    resumo.casosFim = r.casos->back();
    resumo.diaFim = r.periodo->back();
    // Column 0 of the last row as a fraction: 1500000 left of 2000000 inhabitants gives 0.75. The
    // writers multiply it by 100.
    resumo.suscetiveisFim = (*r.result)(r.result->rows() - 1, 0) / habitantes;
    return resumo;
}

Resumo resumir(const Simulacao& simulacao)
{
    return resumir(simulacao.resultados(), simulacao.eventos(), simulacao.habitantes());
}

namespace {

// A day of the run as the summary writes it, with its date when the run has one: "12.00" or
// "12.00 (01/05/2020)".
std::string textoDia(double d, const std::optional<DataCivil>& dia0)
{
    return fmt::format("{:.2f}{}", d, sufixoData(dia0, d));
}

} // namespace

std::string textoFase(const EventosExecucao& e, std::size_t i, const std::optional<DataCivil>& dia0)
{
    const auto dia = [&dia0](double d) { return textoDia(d, dia0); };
    // at() throws std::out_of_range when i is not an index of fases.
    const EventoFase& fase = e.fases.at(i);
    // fases leaves out the plan's first phase, which textoResumo writes as the control transition,
    // so index 0 is phase 2.
    const std::size_t numero = i + 2;
    // A phase with no start day was never applied. The adherence region is given as the reason
    // when the run reached it, otherwise the end of the simulation.
    if (!fase.inicio)
        return e.aderencia
            ? fmt::format("Fase {}: não aplicada (região de aderência desde o dia {})", numero,
                dia(*e.aderencia))
            : fmt::format("Fase {}: não aplicada (depois do fim da simulação)", numero);
    // fim is read without a test, so a phase that has inicio must have fim as well. controle is a
    // fraction here: 0.6 is written as 60.0%.
    std::string texto = fmt::format("Fase {}: para {:.1f}% do dia {} ao dia {}", numero,
        100.0 * fase.controle, dia(*fase.inicio), dia(*fase.fim));
    // The phase's own interruption takes precedence. Failing that, adherence counts as one when it
    // came no later than the planned end: for a phase ending on day 97.06, adherence on day 92.10
    // is mentioned and on day 100 it is not.
    if (fase.interrupcao)
        texto += fmt::format(", interrompida no dia {}", dia(*fase.interrupcao));
    else if (e.aderencia && *e.aderencia <= *fase.fim)
        texto
            += fmt::format(", interrompida no dia {} pela região de aderência", dia(*e.aderencia));
    return texto;
}

std::size_t fasesResumo(const Resumo& resumo)
{
    // The 1 is the first phase, which is not in fases: an empty list gives 1 and two entries give
    // 3.
    return resumo.eventos.fases.size() + 1;
}

bool temFases(const std::vector<LinhaResumo>& linhas)
{
    return std::any_of(linhas.begin(), linhas.end(),
        [](const LinhaResumo& l) { return !l.resumo.eventos.fases.empty(); });
}

std::string textoResumo(const Resumo& resumo, const std::optional<DataCivil>& dia0)
{
    const EventosExecucao& e = resumo.eventos;
    const auto dia = [&dia0](double d) { return textoDia(d, dia0); };
    // The last day is in parentheses already: its date follows it after a comma.
    const std::string fim = dia0
        ? fmt::format("{:.2f}, {}", resumo.diaFim, textoDataDoDia(*dia0, resumo.diaFim))
        : fmt::format("{:.2f}", resumo.diaFim);
    std::string texto = fmt::format("Pico de infectados: {:.0f} pessoas no dia {}\n"
                                    "Casos no fim da simulação (dia {}): {:.0f}\n"
                                    "Suscetíveis no fim: {:.2f}% da população\n",
        resumo.picoInfectados, dia(resumo.diaPico), fim, resumo.casosFim,
        100.0 * resumo.suscetiveisFim);
    // The order of these tests matters: no start, then an interruption of its own, then adherence
    // up to the planned end, then a transition that ran in full. The later branches dereference
    // inicioControle on the strength of the first test, and fimControle must be set whenever
    // inicioControle is.
    if (!e.inicioControle)
        texto += "Transição de controle: não aplicada\n";
    else if (e.interrupcaoControle)
        texto += fmt::format("Transição de controle: do dia {} ao dia {}, interrompida no dia {}\n",
            dia(*e.inicioControle), dia(*e.fimControle), dia(*e.interrupcaoControle));
    else if (e.aderencia && *e.aderencia <= *e.fimControle)
        texto += fmt::format("Transição de controle: iniciada no dia {}, interrompida no dia {} "
                             "pela região de aderência\n",
            dia(*e.inicioControle), dia(*e.aderencia));
    else
        texto += fmt::format("Transição de controle: do dia {} ao dia {}\n", dia(*e.inicioControle),
            dia(*e.fimControle));
    for (std::size_t i = 0; i < e.fases.size(); ++i)
        texto += textoFase(e, i, dia0) + '\n';
    if (e.aderencia)
        texto += fmt::format("Região de aderência: alcançada no dia {}\n", dia(*e.aderencia));
    else
        texto += "Região de aderência: não alcançada\n";
    if (resumo.leitos)
        texto += textoResumoLeitos(*resumo.leitos, dia0);
    return texto;
}

namespace {

std::string linhaFalta(std::string_view tipo, int leitos, const std::optional<double>& falta,
    const std::optional<DataCivil>& dia0)
{
    // A capacity of 0 or less means that none was given, so there is nothing to compare and no
    // line. Otherwise an empty falta says the beds last. The text carries its own line break,
    // which lets the caller join the results directly.
    if (leitos <= 0)
        return {};
    if (falta)
        return fmt::format(
            "Leitos de {} esgotados a partir do dia {}\n", tipo, textoDia(*falta, dia0));
    return fmt::format("Os leitos de {} bastam durante toda a simulação\n", tipo);
}

} // namespace

std::string textoResumoLeitos(const ResumoLeitos& l, const std::optional<DataCivil>& dia0)
{
    return fmt::format("Pico de ocupação de enfermaria: {:.0f} leitos no dia {}\n"
                       "Pico de ocupação de UTI: {:.0f} leitos no dia {}\n",
               l.picoEnfermaria, textoDia(l.diaPicoEnfermaria, dia0), l.picoUti,
               textoDia(l.diaPicoUti, dia0))
        + linhaFalta("enfermaria", l.leitos, l.faltaEnfermaria, dia0)
        + linhaFalta("UTI", l.leitosUti, l.faltaUti, dia0);
}

std::vector<std::string_view> colunasTabelaResumo(const std::vector<LinhaResumo>& linhas)
{
    std::vector<std::string_view> colunas(colunasResumo.begin(), colunasResumo.end());
    // One row with the hospital part is enough to add its six columns to the whole table; rows
    // without it get empty cells there. Stopping at the first such row keeps the columns from
    // being added twice.
    for (const LinhaResumo& linha : linhas)
        if (linha.resumo.leitos) {
            colunas.insert(colunas.end(), colunasLeitos.begin(), colunasLeitos.end());
            break;
        }
    return colunas;
}

namespace {

// Rounds as "{:.Nf}" writes it, read back whatever the locale.
double arredondado(double valor, int casas)
{
    // Going through the text makes the number agree with the table's digits: 34.567 with 2 places
    // becomes "34.57" and is read back as 34.57. If reading failed, from_chars would leave lido
    // alone and valor would come back unrounded.
    const std::string texto = fmt::format("{:.{}f}", valor, casas);
    double lido = valor;
    std::from_chars(texto.data(), texto.data() + texto.size(), lido);
    return lido;
}

// The hospital columns (8..13): nothing without the hospital part, or where the beds never
// run out or no capacity is given.
std::optional<double> valorLeitos(const std::optional<ResumoLeitos>& l, std::size_t coluna)
{
    if (!l)
        return std::nullopt;
    const auto dia = [](const std::optional<double>& v) {
        return v ? std::optional(arredondado(*v, 2)) : std::nullopt;
    };
    switch (coluna) {
    case 8:
        return arredondado(l->picoEnfermaria, 0);
    case 9:
        return arredondado(l->diaPicoEnfermaria, 2);
    case 10:
        return arredondado(l->picoUti, 0);
    case 11:
        return arredondado(l->diaPicoUti, 2);
    case 12:
        return dia(l->faltaEnfermaria);
    case 13:
        return dia(l->faltaUti);
    // Column 0, the name, and numbers above 13 end up here through valorResumo's default, so they
    // have no numeric value.
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<double> valorResumo(const Resumo& r, std::size_t coluna)
{
    switch (coluna) {
    case 1:
        return arredondado(r.picoInfectados, 0);
    case 2:
        return arredondado(r.diaPico, 2);
    case 3:
        return arredondado(r.casosFim, 0);
    case 4:
        // Turned into percent before rounding, which keeps two decimals of the percentage: 0.75316
        // gives 75.32, while rounding the share first would give 75.
        return arredondado(100.0 * r.suscetiveisFim, 2);
    case 5:
        return r.eventos.inicioControle ? std::optional(arredondado(*r.eventos.inicioControle, 2))
                                        : std::nullopt;
    case 6:
        return r.eventos.fimControle ? std::optional(arredondado(*r.eventos.fimControle, 2))
                                     : std::nullopt;
    case 7:
        return r.eventos.aderencia ? std::optional(arredondado(*r.eventos.aderencia, 2))
                                   : std::nullopt;
    default:
        return valorLeitos(r.leitos, coluna);
    }
}

std::string textoColunaResumo(const LinhaResumo& linha, std::size_t coluna)
{
    if (coluna == 0)
        return linha.nome;
    const Resumo& r = linha.resumo;
    const auto comCasas = [](const std::optional<double>& v, int casas) {
        return v ? fmt::format("{:.{}f}", *v, casas) : std::string();
    };
    switch (coluna) {
    case 1:
        return fmt::format("{:.0f}", r.picoInfectados);
    case 2:
        return fmt::format("{:.2f}", r.diaPico);
    case 3:
        return fmt::format("{:.0f}", r.casosFim);
    case 4:
        return fmt::format("{:.2f}", 100.0 * r.suscetiveisFim);
    case 5:
        return comCasas(r.eventos.inicioControle, 2);
    case 6:
        return comCasas(r.eventos.fimControle, 2);
    case 7:
        return comCasas(r.eventos.aderencia, 2);
    // Occupancy peaks are whole beds; the remaining hospital columns are days and take two
    // decimals below. valorResumo has already rounded the value, and writing it with the same
    // number of places does not change it.
    case 8:
    case 10:
        return comCasas(valorResumo(r, coluna), 0);
    default:
        return comCasas(valorResumo(r, coluna), 2);
    }
}

std::string textoTabelaResumo(const std::vector<LinhaResumo>& linhas)
{
    const std::vector<std::string_view> colunas = colunasTabelaResumo(linhas);
    // Decided once for all rows, so the header and every line have the same number of fields.
    const bool fases = temFases(linhas);
    std::string texto;
    for (std::size_t c = 0; c < colunas.size(); ++c) {
        texto += c ? ";" : "";
        texto += colunas[c];
    }
    if (fases)
        texto += ";" + std::string(colunaFases);
    texto += '\n';
    for (const LinhaResumo& linha : linhas) {
        for (std::size_t c = 0; c < colunas.size(); ++c) {
            // A copy, so cleaning it leaves the row's name as it was. A separator or line break
            // left inside would shift the later fields or split the row: "A;B" is written as "A
            // B".
            std::string campo = textoColunaResumo(linha, c);
            for (char& ch : campo)
                if (ch == ';' || ch == '\n' || ch == '\r')
                    ch = ' ';
            texto += c ? ";" : "";
            texto += campo;
        }
        // A row whose plan has one phase still writes its 1 when another row brought the column
        // in.
        if (fases)
            texto += ";" + std::to_string(fasesResumo(linha.resumo));
        texto += '\n';
    }
    return texto;
}
