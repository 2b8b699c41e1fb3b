// How often the fit's 95 % intervals hold the truth: 300 seeded synthetic series of each
// scenario, each fitted as the user would, coverage per parameter on standard output, with how
// often the estimate lies inside its own interval and the median scale φ of the fits.
//   vastrel-cobertura [series] [primeira-semente] [trecho do nome do cenário]
#include "ajuste.h"
#include "seriesintetica.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The true parameters generate the series, and `parametros` lists which of them the fit must find
// again, with their limits. `dispersao` is the variance of the synthetic counts over their mean,
// so the default 1.0 means variance equal to the mean.
struct Cenario {
    const char* nome;
    ParametrosExecucao verdade;
    int dias;
    std::vector<LimitesAjuste> parametros;
    double dispersao = 1.0;
};

std::vector<Cenario> cenarios()
{
    // The base of the other parameter sets: each is a copy that changes only what differs, so a
    // value edited here reaches all of them unless they override it. A copy must be taken after
    // its source is filled in.
    ParametrosExecucao semControle;
    semControle.habitantes = 2000000;
    semControle.confirmados = 30;
    semControle.recuperados = 0;
    semControle.indiceReproducaoBasal = 2.4;
    semControle.controle = 0.0;
    ParametrosExecucao comControle = semControle;
    comControle.indiceReproducaoBasal = 2.6;
    comControle.controle = 0.30;
    comControle.inicioControle = 22;
    ParametrosExecucao cidadePequena = semControle;
    cidadePequena.habitantes = 50000;
    cidadePequena.confirmados = 3;
    cidadePequena.indiceReproducaoBasal = 1.8;
    ParametrosExecucao circulacao = comControle;
    circulacao.circulacao = 0.7;
    // The number of days is repeated in each limitesPadrao call and must match the length of its
    // scenario. A series runs from day 0 to `dias`, so 7 days give 8 points.
    return {
        { "r0, 35 dias sem controle", semControle, 35, { limitesPadrao("r0", 35) } },
        { "r0, cidade de 50 mil, 40 dias", cidadePequena, 40, { limitesPadrao("r0", 40) } },
        { "r0 e controle, início conhecido, 90 dias", comControle, 90,
            { limitesPadrao("r0", 90), limitesPadrao("controle", 90) } },
        { "r0, controle e início, 70 dias", comControle, 70,
            { limitesPadrao("r0", 70), limitesPadrao("controle", 70),
                limitesPadrao("inicio-controle", 70) } },
        { "circulação, controle e início, 70 dias", circulacao, 70,
            { limitesPadrao("circulacao", 70), limitesPadrao("controle", 70),
                limitesPadrao("inicio-controle", 70) } },
        { "r0, controle e início, 70 dias, variância 5 vezes a média", comControle, 70,
            { limitesPadrao("r0", 70), limitesPadrao("controle", 70),
                limitesPadrao("inicio-controle", 70) },
            5.0 },
        // Short series: an early-phase fit over one or two weeks of bulletins.
        { "r0, 8 pontos sem controle", semControle, 7, { limitesPadrao("r0", 7) } },
        { "r0, 15 pontos sem controle", semControle, 14, { limitesPadrao("r0", 14) } },
        { "r0, 15 pontos, variância 30 vezes a média", semControle, 14, { limitesPadrao("r0", 14) },
            30.0 },
        // Overdispersed series, as bulletins that report in batches are (4 to 120 times the
        // mean measured on real ones).
        { "r0, 35 dias, variância 30 vezes a média", semControle, 35, { limitesPadrao("r0", 35) },
            30.0 },
        { "r0, 35 dias, variância 100 vezes a média", semControle, 35, { limitesPadrao("r0", 35) },
            100.0 },
        { "r0, controle e início, 70 dias, variância 30 vezes a média", comControle, 70,
            { limitesPadrao("r0", 70), limitesPadrao("controle", 70),
                limitesPadrao("inicio-controle", 70) },
            30.0 },
        { "r0, controle e início, 70 dias, variância 100 vezes a média", comControle, 70,
            { limitesPadrao("r0", 70), limitesPadrao("controle", 70),
                limitesPadrao("inicio-controle", 70) },
            100.0 },
    };
}

// What the fits of one scenario gave, per parameter.
struct Contagem {
    // Keyed by parameter name; a name not seen yet starts from zero through operator[]. `larguras`
    // is a sum, turned into a mean only when printed.
    std::map<std::string, int> cobertos;
    std::map<std::string, int> estimativaDentro;
    std::map<std::string, double> larguras;
    std::map<std::string, int> abertos;
    std::vector<double> dispersoes;
};

// Adds one fit to the counts. It takes no lock itself: the caller must hold the scenario's mutex,
// since fits finish on several threads.
void contar(const Cenario& c, const ResultadoAjuste& r, Contagem& contagem)
{
    for (const ValorAjustado& v : r.valores) {
        const double verdade = c.verdade.valorPainel(v.nome);
        // A missing bound stands for an interval open on that side, so it becomes a number beyond
        // any parameter. An interval from 2.1 with no upper bound then covers a truth of 2.4.
        const double inferior = v.inferior.value_or(-1e300);
        const double superior = v.superior.value_or(1e300);
        contagem.cobertos[v.nome] += inferior <= verdade && verdade <= superior;
        contagem.estimativaDentro[v.nome] += inferior <= v.valor && v.valor <= superior;
        // An interval missing either bound has no width, so it goes to `abertos` and stays out of
        // the mean.
        if (v.inferior && v.superior)
            contagem.larguras[v.nome] += *v.superior - *v.inferior;
        else
            ++contagem.abertos[v.nome];
    }
    contagem.dispersoes.push_back(r.dispersao);
}

void mostrar(const Cenario& c, int series, Contagem& contagem)
{
    // The median needs sorted values, hence the non-const parameter. For 300 fits it is element
    // 150, the upper of the two middle ones. At least one fit must have been counted.
    std::sort(contagem.dispersoes.begin(), contagem.dispersoes.end());
    fmt::print("{} ({} séries, φ mediano {:.3g}):\n", c.nome, series,
        contagem.dispersoes[contagem.dispersoes.size() / 2]);
    for (const LimitesAjuste& l : c.parametros) {
        // The mean width divides by the closed intervals only: with 12 open ones in 300 series, by
        // 288. When all are open, 0 is printed instead of dividing by zero.
        const int fechados = series - contagem.abertos[l.nome];
        fmt::print("  {:16} cobertura {:3}/{}  estimativa no intervalo {:3}/{}  largura média "
                   "{:.4g}  intervalos abertos {}\n",
            l.nome, contagem.cobertos[l.nome], series, contagem.estimativaDentro[l.nome], series,
            fechados > 0 ? contagem.larguras[l.nome] / fechados : 0.0, contagem.abertos[l.nome]);
    }
    // Shows each scenario as soon as it is done, even when the output goes to a file or a pipe,
    // which would otherwise be buffered.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const int series = argc > 1 ? std::atoi(argv[1]) : 300;
    const unsigned long primeira = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
    const std::string trecho = argc > 3 ? argv[3] : "";
    const PoolTrabalho pool;
    for (const Cenario& c : cenarios()) {
        // A plain byte search, so case and accents must match the scenario's name.
        if (std::string(c.nome).find(trecho) == std::string::npos)
            continue;
        // The mutex and the counts are new for each scenario, so nothing carries over to the next
        // one.
        std::mutex guarda;
        Contagem contagem;
        // The tasks hold references to these locals, and mostrar reads the counts without the
        // lock. Both rely on executar returning only after every index is done.
        pool.executar(static_cast<std::size_t>(series), [&](std::size_t i) {
            PedidoAjuste pedido;
            pedido.base = c.verdade;
            // The seed depends on the index and not on the thread, so a run can be repeated
            // exactly. By default the seeds are 1 to 300, the same in every scenario; starting at
            // 301 gives new series.
            pedido.pontos = serieSintetica(c.verdade, c.dias, primeira + i, c.dispersao);
            pedido.parametros = c.parametros;
            const ResultadoAjuste r = *ajustar(pedido);
            // Taken only after the fit, so the slow part runs in parallel and just the counting is
            // serialized.
            const std::lock_guard<std::mutex> trava(guarda);
            contar(c, r, contagem);
        });
        mostrar(c, series, contagem);
    }
    return 0;
}
