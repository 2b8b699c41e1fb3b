#include "resumo.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

Resumo resumir(const Resultados& r, const EventosExecucao& eventos, int habitantes)
{
    Resumo resumo;
    resumo.eventos = eventos;
    if (r.amostras() == 0)
        return resumo;
    Eigen::Index pico = 0;
    r.result->col(1).maxCoeff(&pico);
    resumo.picoInfectados = (*r.result)(pico, 1);
    resumo.diaPico = (*r.periodo)[static_cast<std::size_t>(pico)];
    resumo.casosFim = r.casos->back();
    resumo.diaFim = r.periodo->back();
    resumo.suscetiveisFim = (*r.result)(r.result->rows() - 1, 0) / habitantes;
    return resumo;
}

Resumo resumir(const Simulacao& simulacao)
{
    return resumir(simulacao.resultados(), simulacao.eventos(), simulacao.habitantes());
}

std::string textoResumo(const Resumo& resumo)
{
    const EventosExecucao& e = resumo.eventos;
    std::string texto = fmt::format("Pico de infectados: {:.0f} pessoas no dia {:.2f}\n"
                                    "Casos no fim da simulação (dia {:.2f}): {:.0f}\n"
                                    "Suscetíveis no fim: {:.2f}% da população\n",
        resumo.picoInfectados, resumo.diaPico, resumo.diaFim, resumo.casosFim,
        100.0 * resumo.suscetiveisFim);
    if (!e.inicioControle)
        texto += "Transição de controle: não aplicada\n";
    else if (e.aderencia && *e.aderencia <= *e.fimControle)
        texto += fmt::format(
            "Transição de controle: iniciada no dia {:.2f}, interrompida no dia {:.2f} "
            "pela região de aderência\n",
            *e.inicioControle, *e.aderencia);
    else
        texto += fmt::format("Transição de controle: do dia {:.2f} ao dia {:.2f}\n",
            *e.inicioControle, *e.fimControle);
    if (e.aderencia)
        texto += fmt::format("Região de aderência: alcançada no dia {:.2f}\n", *e.aderencia);
    else
        texto += "Região de aderência: não alcançada\n";
    if (resumo.leitos)
        texto += textoResumoLeitos(*resumo.leitos);
    return texto;
}

namespace {

std::string linhaFalta(std::string_view tipo, int leitos, const std::optional<double>& falta)
{
    if (leitos <= 0)
        return {};
    if (falta)
        return fmt::format("Leitos de {} esgotados a partir do dia {:.2f}\n", tipo, *falta);
    return fmt::format("Os leitos de {} bastam durante toda a simulação\n", tipo);
}

} // namespace

std::string textoResumoLeitos(const ResumoLeitos& l)
{
    return fmt::format("Pico de ocupação de enfermaria: {:.0f} leitos no dia {:.2f}\n"
                       "Pico de ocupação de UTI: {:.0f} leitos no dia {:.2f}\n",
               l.picoEnfermaria, l.diaPicoEnfermaria, l.picoUti, l.diaPicoUti)
        + linhaFalta("enfermaria", l.leitos, l.faltaEnfermaria)
        + linhaFalta("UTI", l.leitosUti, l.faltaUti);
}

std::vector<std::string_view> colunasTabelaResumo(const std::vector<LinhaResumo>& linhas)
{
    std::vector<std::string_view> colunas(colunasResumo.begin(), colunasResumo.end());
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
    std::string texto;
    for (std::size_t c = 0; c < colunas.size(); ++c) {
        texto += c ? ";" : "";
        texto += colunas[c];
    }
    texto += '\n';
    for (const LinhaResumo& linha : linhas) {
        for (std::size_t c = 0; c < colunas.size(); ++c) {
            std::string campo = textoColunaResumo(linha, c);
            for (char& ch : campo)
                if (ch == ';' || ch == '\n' || ch == '\r')
                    ch = ' ';
            texto += c ? ";" : "";
            texto += campo;
        }
        texto += '\n';
    }
    return texto;
}
