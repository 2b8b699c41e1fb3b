#include "incerteza.h"

#include "leitura.h"
#include "ocupacao.h"
#include "parametrocenario.h"
#include "resumo.h"
#include "simulacao.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fmt/format.h>
#include <limits>
#include <new>
#include <numeric>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

using Tipo = ParametroCenario::Tipo;

// The standard distributions differ between standard libraries; these give the same draws
// everywhere.
double uniforme(std::mt19937_64& g)
{
    return static_cast<double>(g() >> 11) * 0x1.0p-53;
}

// Uniform in [0, limite], by rejection.
std::uint64_t inteiroAte(std::mt19937_64& g, std::uint64_t limite)
{
    const std::uint64_t faixa = limite + 1;
    if (faixa == 0)
        return g();
    const std::uint64_t rejeitar = (0 - faixa) % faixa; // 2^64 mod faixa
    std::uint64_t x = g();
    while (x < rejeitar)
        x = g();
    return x % faixa;
}

// A percentage as the panel reads it: the fraction of its shortest text.
std::optional<double> fracao(double percentual)
{
    return lerDecimal(textoDecimalCurto(percentual), 2);
}

struct Dimensao {
    std::size_t parametro;
    double minimo; // in the engine's unit for whole numbers and decimals, percent for shares
    double maximo;
    bool leitos = false; // a parameter of parametrosLeitos
};

// A range must hold the scenario's own value, `valor` as the panel writes it.
void verificarValorNaFaixa(const FaixaIncerteza& f, bool contem, const std::string& valor)
{
    if (!contem)
        throw ErroIncerteza(fmt::format("A faixa de incerteza de \"{}\" ({} a {}) não contém o "
                                        "valor do cenário ({}).",
            f.nome, textoDecimalCurto(f.minimo), textoDecimalCurto(f.maximo), valor));
}

bool ehDeLeitos(std::string_view nome)
{
    return std::find(parametrosIncertezaLeitos.begin(), parametrosIncertezaLeitos.end(), nome)
        != parametrosIncertezaLeitos.end();
}

// A hospital parameter's range: the part on, within the field's limits, holding its value.
Dimensao dimensaoLeitos(
    const PedidoIncerteza& pedido, const FaixaIncerteza& f, const std::vector<Dimensao>& lista)
{
    if (!pedido.leitos)
        throw ErroIncerteza(fmt::format(
            "A faixa de incerteza de \"{}\" só vale com o cálculo de leitos ligado.", f.nome));
    const std::size_t i = indiceParametroLeitos(f.nome);
    for (const Dimensao& d : lista)
        if (d.leitos && d.parametro == i)
            throw ErroIncerteza(
                fmt::format("A faixa de incerteza de \"{}\" foi dada mais de uma vez.", f.nome));
    const ParametroLeitos& p = parametrosLeitos[i];
    if (!std::isfinite(f.minimo) || !std::isfinite(f.maximo) || f.minimo > f.maximo)
        throw ErroIncerteza(fmt::format("A faixa de incerteza de \"{}\" precisa de um mínimo "
                                        "e um máximo finitos, o mínimo até o máximo.",
            f.nome));
    for (const double extremo : { f.minimo, f.maximo })
        if (!dentroDosLimites(p, extremo))
            throw ErroIncerteza(fmt::format("Na faixa de incerteza de \"{}\", {} não é aceito: {}",
                f.nome, textoDecimalCurto(extremo), mensagemLimites(p)));
    const double valor = pedido.leitos->valorPainel(i);
    verificarValorNaFaixa(f, f.minimo <= valor && valor <= f.maximo, pedido.leitos->textoPainel(i));
    return { i, f.minimo, f.maximo, true };
}

// The index of the range's parameter, one that may get a range and has none yet.
std::size_t indiceDaFaixa(const FaixaIncerteza& f, const std::vector<Dimensao>& lista)
{
    const std::size_t i = indiceParametro(f.nome);
    if (i == parametrosCenario.size()
        || std::find(parametrosIncerteza.begin(), parametrosIncerteza.end(), f.nome)
            == parametrosIncerteza.end())
        throw ErroIncerteza(fmt::format("Parâmetro sem faixa de incerteza: \"{}\"; use r0, "
                                        "tempo-infeccao, circulacao, controle, "
                                        "inicio-controle ou efetivacao.",
            f.nome));
    for (const Dimensao& d : lista)
        if (d.parametro == i)
            throw ErroIncerteza(
                fmt::format("A faixa de incerteza de \"{}\" foi dada mais de uma vez.", f.nome));
    return i;
}

// Finite ends in order, whole numbers for a whole-number parameter.
void verificarFaixa(const FaixaIncerteza& f, const ParametroCenario& p)
{
    if (!std::isfinite(f.minimo) || !std::isfinite(f.maximo))
        throw ErroIncerteza(fmt::format(
            "A faixa de incerteza de \"{}\" precisa de um mínimo e um máximo finitos.", f.nome));
    if (f.minimo > f.maximo)
        throw ErroIncerteza(fmt::format("Na faixa de incerteza de \"{}\", o mínimo ({}) é maior "
                                        "que o máximo ({}).",
            f.nome, textoDecimalCurto(f.minimo), textoDecimalCurto(f.maximo)));
    if (p.tipo == Tipo::Inteiro
        && (std::floor(f.minimo) != f.minimo || std::floor(f.maximo) != f.maximo
            || f.minimo < std::numeric_limits<int>::min()
            || f.maximo > std::numeric_limits<int>::max()))
        throw ErroIncerteza(
            fmt::format("A faixa de incerteza de \"{}\" aceita só números inteiros.", f.nome));
}

// One end (k = 0 the minimum, 1 the maximum) in the engine's units, within the parameter's
// limits and through the simulation's own setters: both accept an interval, so every draw
// between the ends is accepted too.
double extremoAceito(const PedidoIncerteza& pedido, const FaixaIncerteza& f, std::size_t i, int k)
{
    const char* nomesExtremos[2] { "mínimo", "máximo" };
    const double lido = k == 0 ? f.minimo : f.maximo;
    const std::optional<double> v
        = parametrosCenario[i].percentual() ? fracao(lido) : std::optional<double>(lido);
    if (!v)
        throw ErroIncerteza(fmt::format("Na faixa de incerteza de \"{}\", o {} ({}) não "
                                        "é um percentual.",
            f.nome, nomesExtremos[k], textoDecimalCurto(lido)));
    const auto recusado = [&](const std::string& motivo) {
        return ErroIncerteza(fmt::format("Na faixa de incerteza de \"{}\", o {} ({}) não "
                                         "é aceito: {}",
            f.nome, nomesExtremos[k], textoDecimalCurto(lido), motivo));
    };
    try {
        verificarLimites(parametrosCenario[i], lido);
    } catch (const std::invalid_argument& e) {
        throw recusado(e.what());
    }
    ParametrosExecucao extremo = pedido.base;
    extremo.definirMotor(i, *v);
    try {
        Simulacao s;
        extremo.aplicar(s);
    } catch (const std::invalid_argument& e) {
        throw recusado(std::string(e.what()) + ".");
    }
    return *v;
}

// One range, checked against what is there already.
Dimensao dimensao(
    const PedidoIncerteza& pedido, const FaixaIncerteza& f, const std::vector<Dimensao>& lista)
{
    const std::size_t i = indiceDaFaixa(f, lista);
    verificarFaixa(f, parametrosCenario[i]);
    const double minimo = extremoAceito(pedido, f, i, 0);
    const double maximo = extremoAceito(pedido, f, i, 1);
    try {
        verificarFasesEntre(pedido.base, i, minimo, maximo);
    } catch (const FasesInvalidas& e) {
        throw ErroIncerteza(
            fmt::format("A faixa de incerteza de \"{}\" não é aceita: {}.", f.nome, e.what()));
    }
    const double valor = pedido.base.valorMotor(i);
    verificarValorNaFaixa(f, minimo <= valor && valor <= maximo, pedido.base.textoPainel(i));
    return { i, f.minimo, f.maximo };
}

// The ranges in the panel's order, checked.
std::vector<Dimensao> dimensoes(const PedidoIncerteza& pedido)
{
    std::vector<Dimensao> lista;
    for (const FaixaIncerteza& f : pedido.faixas)
        lista.push_back(
            ehDeLeitos(f.nome) ? dimensaoLeitos(pedido, f, lista) : dimensao(pedido, f, lista));
    std::sort(lista.begin(), lista.end(), [](const Dimensao& a, const Dimensao& b) {
        return std::pair(a.leitos, a.parametro) < std::pair(b.leitos, b.parametro);
    });
    return lista;
}

} // namespace

std::size_t amostrasExecucao(int dias)
{
    return Simulacao::amostrasDe(dias);
}

namespace {

// The checked ranges of a request whose whole size is checked too.
std::vector<Dimensao> verificado(const PedidoIncerteza& pedido)
{
    std::vector<Dimensao> lista = dimensoes(pedido);
    if (pedido.sorteios < sorteiosMinimo || pedido.sorteios > sorteiosMaximo)
        throw ErroIncerteza(fmt::format("O número de sorteios deve estar entre {} e {}; foi {}.",
            sorteiosMinimo, sorteiosMaximo, pedido.sorteios));
    const std::size_t amostras = amostrasExecucao(pedido.base.dias);
    const double valores = static_cast<double>(pedido.sorteios) * static_cast<double>(amostras);
    if (valores > valoresMaximo)
        throw ErroIncerteza(fmt::format(
            "Sorteios demais para {} dias: {} sorteios de {} amostras passam de 3·10⁷ valores "
            "(cerca de 1 GB de séries); use no máximo {} sorteios.",
            pedido.base.dias, pedido.sorteios, amostras,
            static_cast<long long>(valoresMaximo / static_cast<double>(amostras))));
    return lista;
}

} // namespace

void verificarIncerteza(const PedidoIncerteza& pedido)
{
    verificado(pedido);
}

std::vector<double> hipercuboLatino(std::size_t dimensoes, std::size_t n, std::mt19937_64& gerador)
{
    std::vector<std::vector<std::size_t>> estratos(dimensoes, std::vector<std::size_t>(n));
    for (auto& permutacao : estratos) {
        std::iota(permutacao.begin(), permutacao.end(), std::size_t { 0 });
        for (std::size_t i = n; i-- > 1;)
            std::swap(permutacao[i], permutacao[inteiroAte(gerador, i)]);
    }
    std::vector<double> pontos(dimensoes * n);
    const double largura = 1.0 / static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t d = 0; d < dimensoes; ++d) {
            const auto estrato = static_cast<double>(estratos[d][i]);
            // u = (k + U) / n in stratum k; rounding may not carry it into the next one.
            const double u = (estrato + uniforme(gerador)) / static_cast<double>(n);
            const double teto = std::nextafter((estrato + 1.0) * largura, 0.0);
            pontos[i * dimensoes + d] = std::min(u, teto);
        }
    return pontos;
}

namespace {

struct Sorteios {
    std::vector<ParametrosExecucao> parametros;
    std::vector<ParametrosLeitos> leitos; // empty while the hospital part is off
};

double valorSorteado(ParametroCenario::Tipo tipo, const Dimensao& dim, double ud)
{
    switch (tipo) {
    case Tipo::Inteiro: {
        const double largura = dim.maximo - dim.minimo + 1.0;
        return std::min(std::floor(ud * largura), largura - 1.0) + dim.minimo;
    }
    case Tipo::Decimal:
        return dim.minimo + ud * (dim.maximo - dim.minimo);
    case Tipo::Percentual:
        break;
    }
    return *fracao(dim.minimo + ud * (dim.maximo - dim.minimo));
}

Sorteios sortear(const PedidoIncerteza& pedido)
{
    const std::vector<Dimensao> lista = verificado(pedido);
    const auto n = static_cast<std::size_t>(pedido.sorteios);
    std::mt19937_64 gerador(pedido.semente);
    const std::vector<double> u = hipercuboLatino(lista.size(), n, gerador);

    Sorteios sorteios { std::vector<ParametrosExecucao>(n, pedido.base), {} };
    if (pedido.leitos)
        sorteios.leitos.assign(n, *pedido.leitos);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t d = 0; d < lista.size(); ++d) {
            const Dimensao& dim = lista[d];
            const double ud = u[i * lista.size() + d];
            if (dim.leitos)
                sorteios.leitos[i].definirMotor(
                    dim.parametro, valorSorteado(parametrosLeitos[dim.parametro].tipo, dim, ud));
            else
                sorteios.parametros[i].definirMotor(
                    dim.parametro, valorSorteado(parametrosCenario[dim.parametro].tipo, dim, ud));
        }
    return sorteios;
}

} // namespace

std::vector<ParametrosExecucao> sortearParametros(const PedidoIncerteza& pedido)
{
    return sortear(pedido).parametros;
}

std::vector<ParametrosLeitos> sortearLeitos(const PedidoIncerteza& pedido)
{
    return sortear(pedido).leitos;
}

void percentis(double* valores, std::size_t n, const double* p, std::size_t k, double* saida)
{
    // Order statistics are asked for in increasing order; each selection works only on what
    // lies above the last one found.
    std::size_t inicio = 0;
    std::size_t conhecida = n;
    const auto estatistica = [&](std::size_t j) {
        if (j != conhecida) {
            std::nth_element(valores + inicio, valores + j, valores + n);
            conhecida = j;
            inicio = j + 1;
        }
        return valores[j];
    };
    for (std::size_t q = 0; q < k; ++q) {
        // x(h) with h = (n - 1) p: x[lo] + (h - lo) (x[lo + 1] - x[lo]).
        const double h = static_cast<double>(n - 1) * p[q];
        const auto lo = static_cast<std::size_t>(std::floor(h));
        const double baixo = estatistica(lo);
        const double fracaoH = h - static_cast<double>(lo);
        saida[q] = (fracaoH > 0.0 && lo + 1 < n) ? baixo + fracaoH * (estatistica(lo + 1) - baixo)
                                                 : baixo;
    }
}

namespace {

// Room for the draws' series that nobody fills beforehand: every value is written by a run
// before it is read, so the pages are first touched, and cleared by the system, on the worker
// threads instead of all on the caller's. On Linux the room asks for huge pages, which cuts
// the page faults and the unmapping at the end by a factor of 512.
class SeriesSorteios {
public:
    explicit SeriesSorteios(std::size_t valores)
    {
        constexpr std::size_t paginaGrande = std::size_t { 2 } << 20;
        const std::size_t bytes
            = (std::max<std::size_t>(valores, 1) * sizeof(double) + paginaGrande - 1) / paginaGrande
            * paginaGrande;
        _dados.reset(static_cast<double*>(std::aligned_alloc(paginaGrande, bytes)));
        if (!_dados)
            throw std::bad_alloc();
#ifdef __linux__
        ::madvise(_dados.get(), bytes, MADV_HUGEPAGE); // advice only: a refusal changes nothing
#endif
    }

    double* dados() const
    {
        return _dados.get();
    }

private:
    struct Liberar {
        void operator()(double* p) const { std::free(p); }
    };
    std::unique_ptr<double, Liberar> _dados;
};

// The draws' four series (casos, infectados, suscetiveis, circulacao) cut into blocks of
// samples, each block of each series keeping the draws together, draw after draw: what one
// percentile task reads is one contiguous run of memory, which every draw wrote a piece of.
// Nothing lies between the pieces.
class BlocosSorteios {
public:
    static constexpr std::size_t seriesModelo = 4;
    static constexpr std::size_t seriesLeitos = 2; // enfermaria, uti after the four

    // Blocks of at most 256 samples, and of fewer in a short run, so that each of `threads`
    // gets a percentile task of every series; whatever the block, a sample's draws lie in
    // draw order, and so its percentiles are the same.
    BlocosSorteios(std::size_t sorteios, std::size_t amostras, unsigned threads, bool leitos)
        : _series(seriesModelo + (leitos ? seriesLeitos : 0))
        , _sorteios(sorteios)
        , _amostras(amostras)
        , _porBloco(
              std::clamp<std::size_t>((amostras + threads - 1) / std::max(1u, threads), 16, 256))
        , _blocos((amostras + _porBloco - 1) / _porBloco)
        , _valores(_series * sorteios * amostras)
    { }

    std::size_t series() const { return _series; }
    // Tasks of the percentiles: one per block of one series, block after block, so that the
    // blocks are complete mostly in the order of their samples.
    std::size_t tarefas() const { return _series * _blocos; }
    std::size_t blocoDaTarefa(std::size_t tarefa) const { return tarefa / _series; }
    // The samples [primeira, fim) of a block.
    std::size_t primeiraDo(std::size_t bloco) const { return bloco * _porBloco; }
    std::size_t fimDo(std::size_t bloco) const { return primeiraDo(bloco) + noBloco(bloco); }

    // Draw i's run (and its occupancy, with the hospital part) written into its pieces.
    void guardar(std::size_t i, const Resultados& r, const OcupacaoLeitos& o) const
    {
        const double* origem[seriesModelo + seriesLeitos] { r.casos->data(), r.result->data() + 1,
            r.result->data(), r.circulacao->data(), o.enfermaria ? o.enfermaria->data() : nullptr,
            o.uti ? o.uti->data() : nullptr };
        // The state matrix is row-major.
        const std::size_t passo[seriesModelo + seriesLeitos] { 1, 3, 3, 1, 1, 1 };
        for (std::size_t serie = 0; serie < _series; ++serie)
            for (std::size_t b = 0; b < _blocos; ++b) {
                const std::size_t s0 = b * _porBloco;
                const std::size_t m = noBloco(b);
                double* destino = inicio(serie, b) + i * m;
                for (std::size_t j = 0; j < m; ++j)
                    destino[j] = origem[serie][(s0 + j) * passo[serie]];
            }
    }

    // The percentiles per sample of one task's block, into saidas[serie * k + q]: the block's
    // values are gathered sample-major so each sample's draws lie together.
    void percentisDaTarefa(std::size_t tarefa, const std::vector<double*>& saidas) const
    {
        constexpr std::size_t k = percentisBanda.size();
        const std::size_t serie = tarefa % _series;
        const std::size_t b = blocoDaTarefa(tarefa);
        const std::size_t s0 = b * _porBloco;
        const std::size_t m = noBloco(b);
        const std::size_t n = _sorteios;
        const double* origem = inicio(serie, b);
        // Every value is written below before it is read.
        const std::unique_ptr<double[]> juntos(new double[m * n]);
        for (std::size_t d = 0; d < n; ++d)
            for (std::size_t j = 0; j < m; ++j)
                juntos[j * n + d] = origem[d * m + j];
        double resultado[k];
        for (std::size_t j = 0; j < m; ++j) {
            percentis(juntos.get() + j * n, n, percentisBanda.data(), k, resultado);
            for (std::size_t q = 0; q < k; ++q)
                saidas[serie * k + q][s0 + j] = resultado[q];
        }
    }

private:
    std::size_t noBloco(std::size_t bloco) const
    {
        return std::min(_porBloco, _amostras - bloco * _porBloco);
    }
    double* inicio(std::size_t serie, std::size_t bloco) const
    {
        return _valores.dados() + (serie * _amostras + bloco * _porBloco) * _sorteios;
    }

    std::size_t _series;
    std::size_t _sorteios;
    std::size_t _amostras;
    std::size_t _porBloco;
    std::size_t _blocos;
    SeriesSorteios _valores;
};

// Each draw's own summary, unrounded.
struct ResumosSorteios {
    explicit ResumosSorteios(std::size_t n)
        : pico(n)
        , diaPico(n)
        , casosFim(n)
        , faltaEnfermaria(n)
        , faltaUti(n)
    { }
    std::vector<double> pico;
    std::vector<double> diaPico;
    std::vector<double> casosFim;
    // Whether each draw runs out of ward and ICU beds (1) or not (0).
    std::vector<char> faltaEnfermaria;
    std::vector<char> faltaUti;
};

// Runs draw i, writes its series into the blocks and its summary into slot i.
Resultados executarSorteio(const Sorteios& sorteios, std::size_t i, std::size_t amostras,
    const BlocosSorteios& blocos, ResumosSorteios& resumos)
{
    Simulacao simulacao;
    const int dias = sorteios.parametros[i].aplicar(simulacao);
    Resultados r = simulacao.execute(dias);
    if (r.amostras() != amostras)
        throw std::logic_error("amostras inesperadas numa execução do conjunto");
    OcupacaoLeitos ocupacao;
    if (!sorteios.leitos.empty()) {
        const ParametrosLeitos& leitos = sorteios.leitos[i];
        ocupacao = calcularOcupacao(r, leitos);
        resumos.faltaEnfermaria[i]
            = primeiraFalta(*r.periodo, *ocupacao.enfermaria, leitos.leitos).has_value();
        resumos.faltaUti[i]
            = primeiraFalta(*r.periodo, *ocupacao.uti, leitos.leitosUti).has_value();
    }
    blocos.guardar(i, r, ocupacao);
    const Resumo resumo = resumir(r, simulacao.eventos(), simulacao.habitantes());
    resumos.pico[i] = resumo.picoInfectados;
    resumos.diaPico[i] = resumo.diaPico;
    resumos.casosFim[i] = resumo.casosFim;
    return r;
}

// The percentile series, written by the percentile tasks and then shared read-only.
struct SaidasPercentis {
    explicit SaidasPercentis(std::vector<std::vector<double>>& saidas)
        : series(saidas.size())
        , destinos(saidas.size())
    {
        for (std::size_t c = 0; c < saidas.size(); ++c) {
            series[c] = std::make_shared<std::vector<double>>(std::move(saidas[c]));
            destinos[c] = series[c]->data();
        }
    }
    // The five percentile series of series `serie`.
    PercentisSerie compartilhar(std::size_t serie) const
    {
        constexpr std::size_t k = percentisBanda.size();
        const auto s = [&](std::size_t q) { return series[serie * k + q]; };
        return PercentisSerie { s(0), s(1), s(2), s(3), s(4) };
    }
    std::vector<std::shared_ptr<std::vector<double>>> series;
    std::vector<double*> destinos;
};

IntervaloIncerteza intervalo(std::vector<double>& v)
{
    const double p[3] { 0.05, 0.5, 0.95 };
    double r[3];
    percentis(v.data(), v.size(), p, 3, r);
    return IntervaloIncerteza { r[0], r[1], r[2] };
}

// The draws' progress from the pool's count of finished tasks, some of which are not draws:
// a count told only when it grows, so never one beyond the draws done. The pool makes one
// call at a time.
class ProgressoSorteios {
public:
    explicit ProgressoSorteios(const ControleTrabalho& controle)
        : _controle(controle)
    { }
    // A task that is not a draw has finished.
    void outraFeita() { ++_outras; }
    ControleTrabalho controle()
    {
        if (!_controle.progresso)
            return { _controle.cancelado, {} };
        return { _controle.cancelado, [this](std::size_t feitas) {
                    const std::size_t sorteios = feitas - std::min(feitas, _outras.load());
                    if (sorteios > _ultimo)
                        _controle.progresso(_ultimo = sorteios);
                } };
    }

private:
    const ControleTrabalho& _controle;
    std::atomic<std::size_t> _outras { 0 };
    std::size_t _ultimo = 0;
};

// The occupancy's bands and, per capacity given, the share of draws that ran out.
void leitosDasFaixas(const ParametrosLeitos& leitos, const SaidasPercentis& saidas,
    const ResumosSorteios& resumos, ResultadoIncerteza& resultado)
{
    resultado.enfermaria = saidas.compartilhar(4);
    resultado.uti = saidas.compartilhar(5);
    const auto parcela = [&](const std::vector<char>& faltas) {
        const auto vezes = std::count(faltas.begin(), faltas.end(), 1);
        return static_cast<double>(vezes) / static_cast<double>(faltas.size());
    };
    if (leitos.leitos > 0)
        resultado.faltaEnfermaria = parcela(resumos.faltaEnfermaria);
    if (leitos.leitosUti > 0)
        resultado.faltaUti = parcela(resumos.faltaUti);
}

} // namespace

namespace {

// The percentiles of every block of the draws' series into `saidas`; with `prontas`, each
// block's samples are told once all of its series are done. False when cancelled.
bool percentisDosBlocos(const BlocosSorteios& blocos, const SaidasPercentis& saidas,
    const ResultadoIncerteza& parciais, const PoolTrabalho& pool, const ControleTrabalho& controle,
    const AmostrasProntas& prontas)
{
    std::vector<std::atomic<unsigned>> seriesFeitas(blocos.tarefas() / blocos.series());
    return pool.executar(blocos.tarefas(),
        [&](std::size_t tarefa) {
            blocos.percentisDaTarefa(tarefa, saidas.destinos);
            const std::size_t b = blocos.blocoDaTarefa(tarefa);
            if (prontas && seriesFeitas[b].fetch_add(1) + 1 == blocos.series())
                prontas(parciais, blocos.primeiraDo(b), blocos.fimDo(b));
        },
        { controle.cancelado, {} });
}

} // namespace

std::optional<ResultadoIncerteza> executarIncerteza(const PedidoIncerteza& pedido,
    const PoolTrabalho& pool, const ControleTrabalho& controle, const std::function<void()>& junto,
    const AmostrasProntas& prontas)
{
    const Sorteios sorteios = sortear(pedido);
    const std::size_t n = sorteios.parametros.size();
    const std::size_t amostras = amostrasExecucao(pedido.base.dias);
    const BlocosSorteios blocos(n, amostras, pool.threads(), pedido.leitos.has_value());
    ResumosSorteios resumos(n);
    std::shared_ptr<const std::vector<double>> periodo;
    std::vector<std::vector<double>> saidas(blocos.series() * percentisBanda.size());
    const std::size_t extra = junto ? 1 : 0;
    std::exception_ptr erroJunto;
    ProgressoSorteios progresso(controle);
    // `junto` first, then the draws, then the percentiles' output series, made by whichever
    // thread is free at the draws' tail.
    const bool completo = pool.executar(
        extra + n + saidas.size(),
        [&](std::size_t tarefa) {
            if (tarefa < extra) {
                try {
                    junto();
                } catch (...) {
                    erroJunto = std::current_exception();
                }
                progresso.outraFeita();
            } else if (tarefa < extra + n) {
                const std::size_t i = tarefa - extra;
                const Resultados r = executarSorteio(sorteios, i, amostras, blocos, resumos);
                if (i == 0)
                    periodo = r.periodo;
            } else {
                saidas[tarefa - extra - n] = std::vector<double>(amostras);
                progresso.outraFeita();
            }
        },
        progresso.controle());
    if (!completo)
        return std::nullopt;
    if (erroJunto && prontas)
        std::rethrow_exception(erroJunto);

    const SaidasPercentis percentisSeries(saidas);
    ResultadoIncerteza resultado;
    resultado.periodo = periodo;
    resultado.casos = percentisSeries.compartilhar(0);
    resultado.infectados = percentisSeries.compartilhar(1);
    resultado.suscetiveis = percentisSeries.compartilhar(2);
    resultado.circulacao = percentisSeries.compartilhar(3);
    if (pedido.leitos)
        leitosDasFaixas(*pedido.leitos, percentisSeries, resumos, resultado);
    if (!percentisDosBlocos(blocos, percentisSeries, resultado, pool, controle, prontas))
        return std::nullopt;

    resultado.pico = intervalo(resumos.pico);
    resultado.diaPico = intervalo(resumos.diaPico);
    resultado.casosFim = intervalo(resumos.casosFim);
    resultado.sorteios = static_cast<int>(n);
    if (erroJunto)
        std::rethrow_exception(erroJunto);
    return resultado;
}
