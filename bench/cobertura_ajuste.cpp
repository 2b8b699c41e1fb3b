// How often the fit's 95 % intervals hold the truth: 100 seeded synthetic series of each
// scenario, each fitted as the user would, coverage per parameter on standard output.
//   vastrel-cobertura [series] [primeira-semente]
#include "ajuste.h"
#include "seriesintetica.h"

#include <cstdlib>
#include <fmt/format.h>
#include <map>
#include <mutex>

namespace {

// One coverage case: `verdade` generates the synthetic series and is also the base of each fit, so
// a parameter missing from `parametros` enters the request at its true value.
struct Cenario {
    const char* nome;
    ParametrosExecucao verdade;
    int dias;
    std::vector<LimitesAjuste> parametros;
    double dispersao = 1.0;
};

// The snapshots are built by copying, so their order matters: `circulacao` copies `comControle`,
// which copies `semControle`, and so keeps r0 2.6, control 0.30 and start 22. A change to
// `semControle` reaches the others unless they override that field.
std::vector<Cenario> cenarios()
{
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
    // The day passed to limitesPadrao repeats the scenario's `dias`, so change the two together.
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
    };
}

} // namespace

int main(int argc, char** argv)
{
    const int series = argc > 1 ? std::atoi(argv[1]) : 100;
    const unsigned long primeira = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
    const PoolTrabalho pool;
    for (const Cenario& c : cenarios()) {
        // Declared inside the loop so that each scenario counts from zero; the mutex guards the
        // three maps, which the pool's tasks share.
        std::mutex guarda;
        std::map<std::string, int> cobertos;
        std::map<std::string, double> larguras;
        std::map<std::string, int> abertos;
        // The seed depends on the index and not on the thread: with the defaults the seeds are 1
        // to 100 in every scenario, whatever order the tasks end in. The fit runs before the lock
        // is taken, so only the counting is serialised.
        pool.executar(static_cast<std::size_t>(series), [&](std::size_t i) {
            PedidoAjuste pedido;
            pedido.base = c.verdade;
            pedido.pontos = serieSintetica(c.verdade, c.dias, primeira + i, c.dispersao);
            pedido.parametros = c.parametros;
            const ResultadoAjuste r = *ajustar(pedido);
            const std::lock_guard<std::mutex> trava(guarda);
            for (const ValorAjustado& v : r.valores) {
                const double verdade = c.verdade.valorPainel(v.nome);
                // A missing limit becomes an extreme value, so an open side counts as covering: an
                // interval with only a lower limit of 2.1 holds a truth of 2.4.
                const double inferior = v.inferior.value_or(-1e300);
                const double superior = v.superior.value_or(1e300);
                cobertos[v.nome] += inferior <= verdade && verdade <= superior;
                // Only intervals closed on both sides have a width to add.
                if (v.inferior && v.superior)
                    larguras[v.nome] += *v.superior - *v.inferior;
                else
                    ++abertos[v.nome];
            }
        });
        fmt::print("{} ({} séries):\n", c.nome, series);
        for (const LimitesAjuste& l : c.parametros) {
            // The mean width is over closed intervals alone: 100 series with 4 open divide by 96,
            // and with none closed 0 is printed instead of dividing by zero.
            const int fechados = series - abertos[l.nome];
            fmt::print("  {:16} cobertura {:3}/{}  largura média {:.4g}  intervalos abertos {}\n",
                l.nome, cobertos[l.nome], series, fechados > 0 ? larguras[l.nome] / fechados : 0.0,
                abertos[l.nome]);
        }
    }
    return 0;
}
