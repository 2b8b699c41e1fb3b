#include "ajuste.h"

#include "leitura.h"
#include "parametrocenario.h"
#include "simulacao.h"

#include <algorithm>
#include <atomic>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <exception>
#include <fmt/format.h>
#include <functional>
#include <limits>
#include <mutex>
#include <nlopt.hpp>
#include <stdexcept>
#include <utility>

namespace {

constexpr double infinito = std::numeric_limits<double>::infinity();

// The longest delay from contagion to report, in days (the dialog field's three digits).
constexpr int atrasoMaximo = 999;

// Cancelled by the caller: unwinds every evaluation in progress.
struct Cancelado { };

bool ehInicio(std::string_view nome)
{
    return nome == "inicio-controle";
}

std::string rotulo(std::string_view nome)
{
    const ParametroCenario* p = parametroCenario(nome);
    return p ? std::string(p->rotulo) : std::string(nome);
}

// The last observed day.
int ultimoDiaDe(const PedidoAjuste& pedido)
{
    return pedido.pontos.empty() ? 0 : pedido.pontos.back().first;
}

// The last day of contagion the data reach: the last observed day less the delay.
int ultimoDiaDoModelo(const PedidoAjuste& pedido)
{
    return ultimoDiaDe(pedido) - pedido.atrasoNotificacao;
}

// The observed points the fit compares, those from day δ on.
std::vector<std::pair<int, double>> pontosUsados(const PedidoAjuste& pedido)
{
    std::vector<std::pair<int, double>> usados;
    for (const auto& ponto : pedido.pontos)
        if (ponto.first >= pedido.atrasoNotificacao)
            usados.push_back(ponto);
    return usados;
}

// The runs of one fit: the model's reported cases s·C(d − δ) at the observed days d used,
// and the two measures of how far they are from the data.
class Modelo {
public:
    Modelo(const PedidoAjuste& pedido, const ControleTrabalho& controle)
        : _pedido(pedido)
        , _controle(controle)
        , _pontos(pontosUsados(pedido))
        , _ultimoDia(ultimoDiaDoModelo(pedido))
    {
        for (const auto& [dia, casos] : _pontos)
            _logObservado.push_back(std::log1p(std::max(casos, 0.0)));
        for (std::size_t i = 1; i < _pontos.size(); ++i)
            _novosObservados.push_back(std::max(_pontos[i].second - _pontos[i - 1].second, 0.0));
    }

    std::vector<double> casos(const ParametrosExecucao& parametros) const
    {
        if (_controle.cancelado && _controle.cancelado())
            throw Cancelado();
        ++_execucoes;
        Resultados r;
        try {
            Simulacao simulacao;
            parametros.aplicar(simulacao);
            r = simulacao.execute(_ultimoDia);
        } catch (const std::exception& e) {
            throw ErroAjuste(fmt::format(
                "A simulação falhou durante o ajuste ({}): {}", descrever(parametros), e.what()));
        }
        std::vector<double> modelo;
        modelo.reserve(_pontos.size());
        for (const auto& ponto : _pontos)
            modelo.push_back(
                _pedido.notificados * casosNoDia(r, ponto.first - _pedido.atrasoNotificacao));
        return modelo;
    }

    // Σ (log(1 + observed) − log(1 + model))² over the observed days.
    double somaQuadrados(const std::vector<double>& modelo) const
    {
        double soma = 0.0;
        for (std::size_t i = 0; i < modelo.size(); ++i) {
            const double r = _logObservado[i] - std::log1p(std::max(modelo[i], 0.0));
            soma += r * r;
        }
        return soma;
    }

    // Poisson deviance of the new cases between observed days: 2 Σ [y log(y/m) − (y − m)].
    double desvio(const std::vector<double>& modelo) const
    {
        double soma = 0.0;
        for (std::size_t i = 0; i < _novosObservados.size(); ++i) {
            const double y = _novosObservados[i];
            const double m = novos(modelo, i);
            soma += (y > 0.0 ? y * std::log(y / m) : 0.0) - (y - m);
        }
        return 2.0 * soma;
    }

    // Pearson's Σ (y − m)² / m over the same new cases.
    double pearson(const std::vector<double>& modelo) const
    {
        double soma = 0.0;
        for (std::size_t i = 0; i < _novosObservados.size(); ++i) {
            const double m = novos(modelo, i);
            soma += (_novosObservados[i] - m) * (_novosObservados[i] - m) / m;
        }
        return soma;
    }

    std::size_t intervalos() const { return _novosObservados.size(); }
    std::size_t pontos() const { return _pontos.size(); }
    long long execucoes() const { return _execucoes; }
    int ultimoDia() const { return _ultimoDia; }

private:
    static double novos(const std::vector<double>& modelo, std::size_t i)
    {
        return std::max(modelo[i + 1] - modelo[i], 1e-9);
    }

    std::string descrever(const ParametrosExecucao& p) const
    {
        std::string texto;
        for (const LimitesAjuste& l : _pedido.parametros) {
            const ParametroCenario* c = parametroCenario(l.nome);
            if (!texto.empty())
                texto += ", ";
            texto += fmt::format("{} {}", rotulo(l.nome),
                c ? textoPainel(*c, p.valorPainel(l.nome)) : std::string());
        }
        return texto;
    }

    const PedidoAjuste& _pedido;
    const ControleTrabalho& _controle;
    std::vector<std::pair<int, double>> _pontos;
    int _ultimoDia;
    std::vector<double> _logObservado;
    std::vector<double> _novosObservados;
    mutable std::atomic<long long> _execucoes { 0 };
};

// The fitted parameters as a point of the unit cube (the continuous ones, each scaled to its
// bounds) and a whole day for "inicio-controle".
class Espaco {
public:
    explicit Espaco(const PedidoAjuste& pedido)
        : _pedido(pedido)
        , _base(baseDoAjuste(pedido))
    {
        for (std::size_t i = 0; i < pedido.parametros.size(); ++i) {
            if (ehInicio(pedido.parametros[i].nome))
                _inicio = i;
            else
                _continuos.push_back(i);
        }
    }

    std::size_t dimensao() const { return _continuos.size(); }
    const std::vector<std::size_t>& continuos() const { return _continuos; }
    std::optional<std::size_t> inicio() const { return _inicio; }

    // Days the start of the control can take, up to the last day of contagion the data reach;
    // the snapshot's own when it is not fitted.
    int primeiroDia() const
    {
        return _inicio ? static_cast<int>(std::ceil(_pedido.parametros[*_inicio].minimo))
                       : _base.inicioControle;
    }
    int ultimoDia() const
    {
        return _inicio ? std::min(static_cast<int>(std::floor(_pedido.parametros[*_inicio].maximo)),
                   ultimoDiaDoModelo(_pedido))
                       : _base.inicioControle;
    }

    double valor(std::size_t j, double u) const
    {
        const LimitesAjuste& l = _pedido.parametros[_continuos[j]];
        return l.minimo + u * (l.maximo - l.minimo);
    }
    double coordenada(std::size_t j, double valor) const
    {
        const LimitesAjuste& l = _pedido.parametros[_continuos[j]];
        return std::clamp((valor - l.minimo) / (l.maximo - l.minimo), 0.0, 1.0);
    }

    ParametrosExecucao parametros(const std::vector<double>& u, int dia) const
    {
        ParametrosExecucao p = _base;
        for (std::size_t j = 0; j < _continuos.size(); ++j) {
            const std::size_t i = indiceParametro(_pedido.parametros[_continuos[j]].nome);
            p.definirMotor(
                i, parametrosCenario[i].percentual() ? valor(j, u[j]) / 100.0 : valor(j, u[j]));
        }
        if (_inicio)
            p.inicioControle = dia;
        return p;
    }

private:
    const PedidoAjuste& _pedido;
    ParametrosExecucao _base;
    std::vector<std::size_t> _continuos;
    std::optional<std::size_t> _inicio;
};

struct Minimo {
    std::vector<double> u;
    double valor = infinito;
};

using Objetivo = std::function<double(const std::vector<double>&)>;

// What BOBYQA minimises: the objective at a point of the unit cube. It keeps the best point
// seen, whatever way the optimizer stops, and stops the optimizer on an exception of the
// objective (cancellation, a failed run), which it keeps for the caller.
class ObjetivoOtimizador {
public:
    ObjetivoOtimizador(const Objetivo& f, nlopt::opt& otimizador, std::vector<double> inicio)
        : _f(f)
        , _otimizador(otimizador)
        , _melhor { std::move(inicio), infinito }
    {
        _otimizador.set_min_objective(&ObjetivoOtimizador::chamar, this);
    }
    ObjetivoOtimizador(const ObjetivoOtimizador&) = delete;
    ObjetivoOtimizador& operator=(const ObjetivoOtimizador&) = delete;

    bool falhou() const { return static_cast<bool>(_erro); }

    // The best point, or the objective's exception.
    Minimo resultado() const
    {
        if (_erro)
            std::rethrow_exception(_erro);
        if (!std::isfinite(_melhor.valor))
            throw ErroAjuste("O otimizador não encontrou nenhum ponto em que o modelo se aproxime "
                             "dos dados; reveja os limites e os dias observados.");
        return _melhor;
    }

private:
    // What NLopt calls, with this object as its data.
    static double chamar(const std::vector<double>& u, std::vector<double>&, void* dados)
    {
        return static_cast<ObjetivoOtimizador*>(dados)->avaliar(u);
    }

    double avaliar(const std::vector<double>& u)
    {
        try {
            const double v = _f(u);
            if (v < _melhor.valor)
                _melhor = { u, v };
            return std::isfinite(v) ? v : std::numeric_limits<double>::max();
        } catch (...) {
            _erro = std::current_exception();
            _otimizador.force_stop();
            return std::numeric_limits<double>::max();
        }
    }

    const Objetivo& _f;
    nlopt::opt& _otimizador;
    Minimo _melhor;
    std::exception_ptr _erro;
};

// Bounds of the unit cube, tolerances, evaluations and first steps for BOBYQA from `inicio`.
void configurar(nlopt::opt& otimizador, const std::vector<double>& inicio, double toleranciaValor)
{
    const std::size_t n = inicio.size();
    otimizador.set_lower_bounds(std::vector<double>(n, 0.0));
    otimizador.set_upper_bounds(std::vector<double>(n, 1.0));
    otimizador.set_xtol_abs(1e-6);
    otimizador.set_ftol_abs(toleranciaValor);
    otimizador.set_maxeval(static_cast<int>(60 + 40 * n));
    std::vector<double> passo(n);
    for (std::size_t j = 0; j < n; ++j)
        passo[j] = std::clamp(std::max(inicio[j], 1.0 - inicio[j]) / 2.0, 1e-3, 0.1);
    otimizador.set_initial_step(passo);
}

// BOBYQA within the unit cube from `inicio`; the best point seen is kept whatever way the
// optimizer stops. Exceptions of the objective (cancellation, a failed run) come through.
Minimo minimizar(const Objetivo& f, const std::vector<double>& inicio, double toleranciaValor)
{
    const std::size_t n = inicio.size();
    if (n == 0)
        return { {}, f({}) };
    nlopt::opt otimizador(nlopt::LN_BOBYQA, static_cast<unsigned>(n));
    const ObjetivoOtimizador objetivo(f, otimizador, inicio);
    configurar(otimizador, inicio, toleranciaValor);
    std::vector<double> x = inicio;
    for (double& v : x)
        v = std::clamp(v, 0.0, 1.0);
    double valor = 0.0;
    try {
        otimizador.optimize(x, valor);
    } catch (const nlopt::roundoff_limited&) {
    } catch (const nlopt::forced_stop&) {
    } catch (const std::invalid_argument& e) {
        if (!objetivo.falhou())
            throw ErroAjuste(fmt::format("O otimizador recusou o problema: {}.", e.what()));
    } catch (const std::runtime_error&) {
        // A general failure: the best point seen stands if there is one.
    }
    return objetivo.resultado();
}

// A coarse grid over the cube, then BOBYQA from its best points, so that a poor start does
// not end in a local minimum.
Minimo minimizarGlobal(
    const Objetivo& f, std::size_t n, int pontosPorEixo, int partidas, double toleranciaValor)
{
    if (n == 0)
        return { {}, f({}) };
    std::vector<Minimo> grade;
    std::vector<int> indice(n, 0);
    for (;;) {
        std::vector<double> u(n);
        for (std::size_t j = 0; j < n; ++j)
            u[j] = (indice[j] + 0.5) / pontosPorEixo;
        grade.push_back({ u, f(u) });
        std::size_t j = 0;
        while (j < n && ++indice[j] == pontosPorEixo)
            indice[j++] = 0;
        if (j == n)
            break;
    }
    std::stable_sort(grade.begin(), grade.end(),
        [](const Minimo& a, const Minimo& b) { return a.valor < b.valor; });
    Minimo melhor;
    for (int k = 0; k < partidas && k < static_cast<int>(grade.size()); ++k) {
        Minimo m = minimizar(f, grade[static_cast<std::size_t>(k)].u, toleranciaValor);
        if (m.valor < melhor.valor)
            melhor = std::move(m);
    }
    return melhor;
}

// Runs tarefa(0..n-1), on the pool when there is one; the tasks write only their own slots.
void emParalelo(const PoolTrabalho* pool, std::size_t n,
    const std::function<void(std::size_t)>& tarefa, const ControleTrabalho& controle)
{
    if (!pool) {
        for (std::size_t i = 0; i < n; ++i)
            tarefa(i);
        return;
    }
    ControleTrabalho soCancelar;
    soCancelar.cancelado = controle.cancelado;
    if (!pool->executar(n, tarefa, soCancelar))
        throw Cancelado();
}

// Counts finished steps for the caller, one call at a time.
class Progresso {
public:
    explicit Progresso(const ControleTrabalho& controle)
        : _controle(controle)
    { }
    void avancar()
    {
        const std::lock_guard<std::mutex> trava(_guarda);
        ++_feitas;
        if (_controle.progresso)
            _controle.progresso(_feitas);
    }

private:
    const ControleTrabalho& _controle;
    std::mutex _guarda;
    std::size_t _feitas = 0;
};

// 95 % profile-likelihood limit for one parameter: (D_perfil − D_min) / φ ≤ F(0.95; 1, n − k).
double limiarPerfil(std::size_t intervalos, std::size_t parametros)
{
    const double graus = static_cast<double>(intervalos - parametros);
    return boost::math::quantile(boost::math::fisher_f_distribution<double>(1.0, graus), 0.95);
}

// The least deviance over the continuous parameters at one start of the control.
struct DiaPerfil {
    int dia;
    Minimo minimo;
};

// The start of the control as its profile over days places it.
struct InicioAjustado {
    std::optional<int> inferior;
    std::optional<int> superior;
    bool identificavel = true;
};

// The continuous parameter j's profile on one side of one start's optimum, t along the cube
// from it: g(t) = D_perfil(u0 + sentido t) − D_min − φ·limiar, the other continuous parameters
// optimised at every point, each optimisation warm-started from the last.
class PerfilContinuo {
public:
    PerfilContinuo(const Objetivo& desvio, const DiaPerfil& dia, std::size_t j, double sentido,
        double desvioMinimo, double margem)
        : _desvio(desvio)
        , _u(dia.minimo.u)
        , _j(j)
        , _sentido(sentido)
        , _desvioMinimo(desvioMinimo)
        , _margem(margem)
    {
        for (std::size_t i = 0; i < _u.size(); ++i)
            if (i != j)
                _partida.push_back(_u[i]);
    }

    double operator()(double t)
    {
        const double u0 = _u[_j];
        const Minimo m = minimizar(
            [&](const std::vector<double>& v) {
                std::vector<double> u(_u.size());
                for (std::size_t i = 0, o = 0; i < u.size(); ++i)
                    u[i] = i == _j ? u0 + _sentido * t : v[o++];
                return _desvio(u);
            },
            _partida, 1e-6);
        _partida = m.u;
        return m.valor - _desvioMinimo - _margem;
    }

private:
    const Objetivo& _desvio;
    const std::vector<double>& _u;
    std::size_t _j;
    double _sentido;
    double _desvioMinimo;
    double _margem; // φ·limiar
    std::vector<double> _partida;
};

// One fit, step by step: the estimate, the profile of the start of the control, the profiles
// of the continuous parameters, the values with their intervals.
class Ajuste {
public:
    Ajuste(const PedidoAjuste& pedido, const ControleTrabalho& controle, const PoolTrabalho* pool)
        : _pedido(pedido)
        , _controle(controle)
        , _pool(pool)
        , _modelo(pedido, controle)
        , _espaco(pedido)
        , _progresso(controle)
        , _n(_espaco.dimensao())
        , _primeiroDia(_espaco.primeiroDia())
        , _dias(static_cast<std::size_t>(_espaco.ultimoDia() - _primeiroDia + 1))
    { }

    ResultadoAjuste executar()
    {
        // Least squares on log(1 + cases) at every start of the control: the starting points.
        estimar();
        // The estimate and the intervals: the quasi-Poisson likelihood of the new cases between
        // observed days, maximised from the best starting point (and, with the start of the
        // control fitted, over the days walked from it), its profile giving the intervals with
        // a scale φ from Pearson's statistic.
        _limiar = limiarPerfil(_modelo.intervalos(), _pedido.parametros.size());
        _perfilDias
            = { { diaDe(_melhorDia), minimoDesvio(_porDia[_melhorDia].u, diaDe(_melhorDia)) } };
        _desvioMinimo = atualizarEscala();
        const InicioAjustado inicio = _espaco.inicio() ? perfilDoInicio() : InicioAjustado {};
        const DiaPerfil estimativa = *menorDesvio(_perfilDias);

        ResultadoAjuste resultado;
        resultado.ajustados = _espaco.parametros(estimativa.minimo.u, estimativa.dia);
        resultado.pontos = static_cast<int>(_modelo.pontos());
        resultado.rmseLog = std::sqrt(_modelo.somaQuadrados(_modelo.casos(resultado.ajustados))
            / static_cast<double>(_modelo.pontos()));
        resultado.dispersao = _escala;
        const std::vector<std::optional<double>> extremos = extremosContinuos();
        resultado.valores = valores(resultado.ajustados, inicio, extremos);
        resultado.execucoes = _modelo.execucoes();
        return resultado;
    }

private:
    int diaDe(std::size_t i) const { return _primeiroDia + static_cast<int>(i); }

    // The starting points: least squares on log(1 + cases), the continuous parameters
    // optimised for every day the control can start.
    void estimar()
    {
        _porDia.assign(_dias, Minimo {});
        emParalelo(
            _pool, _dias,
            [&](std::size_t i) {
                const Objetivo f = [&, dia = diaDe(i)](const std::vector<double>& u) {
                    return _modelo.somaQuadrados(_modelo.casos(_espaco.parametros(u, dia)));
                };
                // A finer grid and two starts when there is one day: its start matters more
                // than in a scan of many.
                const int grade = _dias > 1 ? 3 : _n == 1 ? 9 : 5;
                _porDia[i] = minimizarGlobal(f, _n, grade, _dias > 1 ? 1 : 2, 1e-10);
                _progresso.avancar();
            },
            _controle);
        _melhorDia = 0;
        for (std::size_t i = 1; i < _dias; ++i)
            if (_porDia[i].valor < _porDia[_melhorDia].valor)
                _melhorDia = i;
    }

    double desvioEm(const std::vector<double>& u, int dia) const
    {
        return _modelo.desvio(_modelo.casos(_espaco.parametros(u, dia)));
    }

    Minimo minimoDesvio(const std::vector<double>& inicio, int dia) const
    {
        return minimizar(
            [&](const std::vector<double>& u) { return desvioEm(u, dia); }, inicio, 1e-6);
    }

    static std::vector<DiaPerfil>::const_iterator menorDesvio(const std::vector<DiaPerfil>& dias)
    {
        return std::min_element(dias.begin(), dias.end(),
            [](const DiaPerfil& a, const DiaPerfil& b) { return a.minimo.valor < b.minimo.valor; });
    }

    // φ from the day of least deviance: Pearson's statistic over its degrees of freedom (the
    // intervals less the parameters), never below 1, the Poisson's own, so that a series that
    // happens to scatter less than a Poisson's does not get intervals narrower than it allows.
    // That deviance.
    double atualizarEscala()
    {
        const auto menor = menorDesvio(_perfilDias);
        const double chi2
            = _modelo.pearson(_modelo.casos(_espaco.parametros(menor->minimo.u, menor->dia)));
        const std::size_t livres = _modelo.intervalos() - _pedido.parametros.size();
        _escala = std::max(chi2 / static_cast<double>(livres), 1.0);
        return menor->minimo.valor;
    }

    // The start's profile, walked out from the estimate each way until it leaves the 95 %
    // region or reaches a bound; the contiguous days within the region around the best one
    // give its interval and become the plausible starts.
    InicioAjustado perfilDoInicio()
    {
        const std::array<bool, 2> noLimite = caminharDias();
        _desvioMinimo = atualizarEscala();
        const auto dentro = [&](const DiaPerfil& d) {
            return d.minimo.valor - _desvioMinimo <= _escala * _limiar;
        };
        const auto melhor = menorDesvio(_perfilDias);
        auto primeiro = melhor;
        while (primeiro != _perfilDias.begin() && dentro(*(primeiro - 1)))
            --primeiro;
        auto ultimo = melhor;
        while (ultimo + 1 != _perfilDias.end() && dentro(*(ultimo + 1)))
            ++ultimo;
        const bool atingeInicio = primeiro == _perfilDias.begin() && noLimite[0];
        const bool atingeFim = ultimo + 1 == _perfilDias.end() && noLimite[1];
        InicioAjustado inicio;
        inicio.identificavel = !(atingeInicio && atingeFim);
        if (inicio.identificavel) {
            if (!atingeInicio)
                inicio.inferior = primeiro->dia;
            if (!atingeFim)
                inicio.superior = ultimo->dia;
        }
        manterPlausiveis(primeiro, ultimo + 1, melhor->dia);
        _progresso.avancar();
        return inicio;
    }

    // Both walks, the days they reached added in order; whether each reached its bound.
    std::array<bool, 2> caminharDias()
    {
        std::array<std::vector<DiaPerfil>, 2> lados;
        std::array<bool, 2> noLimite { false, false };
        emParalelo(
            _pool, 2,
            [&](std::size_t lado) { noLimite[lado] = caminhar(lado == 0 ? -1 : 1, lados[lado]); },
            _controle);
        for (auto& lado : lados)
            for (auto& d : lado)
                _perfilDias.push_back(std::move(d));
        std::sort(_perfilDias.begin(), _perfilDias.end(),
            [](const DiaPerfil& a, const DiaPerfil& b) { return a.dia < b.dia; });
        return noLimite;
    }

    // One walk from the best day; true when it reached the last day on its side.
    bool caminhar(int sentido, std::vector<DiaPerfil>& lado) const
    {
        double menor = _perfilDias.front().minimo.valor;
        for (std::size_t i = _melhorDia;;) {
            if ((sentido < 0 && i == 0) || (sentido > 0 && i + 1 == _dias))
                return true;
            i = sentido < 0 ? i - 1 : i + 1;
            Minimo m = minimoDesvio(_porDia[i].u, diaDe(i));
            menor = std::min(menor, m.valor);
            const double v = m.valor;
            lado.push_back({ diaDe(i), std::move(m) });
            if (v - menor > _escala * _limiar * 1.5)
                return false;
        }
    }

    // The continuous profiles let the start move over the plausible days (the seven nearest
    // the best at most).
    void manterPlausiveis(std::vector<DiaPerfil>::const_iterator primeiro,
        std::vector<DiaPerfil>::const_iterator fim, int melhorDia)
    {
        std::vector<DiaPerfil> plausiveis(primeiro, fim);
        std::stable_sort(
            plausiveis.begin(), plausiveis.end(), [&](const DiaPerfil& a, const DiaPerfil& b) {
                return std::abs(a.dia - melhorDia) < std::abs(b.dia - melhorDia);
            });
        if (plausiveis.size() > 7)
            plausiveis.resize(7);
        _perfilDias = std::move(plausiveis);
    }

    // Each continuous parameter's profile, one task per parameter and side, the lower end of
    // parameter j at 2j and the upper at 2j + 1.
    std::vector<std::optional<double>> extremosContinuos()
    {
        std::vector<std::optional<double>> extremos(2 * _n);
        emParalelo(
            _pool, 2 * _n,
            [&](std::size_t tarefa) {
                extremos[tarefa] = extremo(tarefa / 2, tarefa % 2 == 0 ? -1.0 : 1.0);
                _progresso.avancar();
            },
            _controle);
        return extremos;
    }

    // The profile is the least deviance over the plausible starts, so its 95 % region is the
    // union of each start's own region: every start is profiled from its own optimum and the
    // end is the outermost. An end on the bound for one plausible start is an end on the bound.
    std::optional<double> extremo(std::size_t j, double sentido) const
    {
        std::optional<double> maisLonge;
        for (const DiaPerfil& dia : _perfilDias) {
            const std::optional<double> fim = fimDoPerfil(dia, j, sentido);
            if (!fim)
                return std::nullopt;
            const double valor = _espaco.valor(j, dia.minimo.u[j] + sentido * *fim);
            if (!maisLonge || (sentido < 0 ? valor < *maisLonge : valor > *maisLonge))
                maisLonge = valor;
        }
        return maisLonge;
    }

    // Where one start's profile of parameter j leaves the region on one side, as a distance
    // in the cube; nothing when it reaches the bound first.
    std::optional<double> fimDoPerfil(const DiaPerfil& dia, std::size_t j, double sentido) const
    {
        const double u0 = dia.minimo.u[j];
        const double distanciaLimite = sentido < 0 ? u0 : 1.0 - u0;
        if (distanciaLimite <= 1e-9)
            return std::nullopt;
        const Objetivo desvio = [&](const std::vector<double>& u) { return desvioEm(u, dia.dia); };
        PerfilContinuo perfil(desvio, dia, j, sentido, _desvioMinimo, _escala * _limiar);
        const auto g = [&perfil](double t) { return perfil(t); };
        double passo = primeiroPasso(dia, j, sentido, distanciaLimite);
        double dentro = 0.0;
        double gDentro = dia.minimo.valor - _desvioMinimo - _escala * _limiar;
        for (;;) {
            const double gPasso = g(passo);
            if (gPasso > 0.0) {
                std::uintmax_t iteracoes = 30;
                const auto raiz = boost::math::tools::toms748_solve(
                    g, dentro, passo, gDentro, gPasso,
                    [](double a, double b) { return std::abs(b - a) < 1e-5; }, iteracoes);
                return (raiz.first + raiz.second) / 2.0;
            }
            if (passo >= distanciaLimite)
                return std::nullopt;
            dentro = passo;
            gDentro = gPasso;
            passo = std::min(2.0 * passo, distanciaLimite);
        }
    }

    // A first step from the curvature along the parameter alone.
    double primeiroPasso(
        const DiaPerfil& dia, std::size_t j, double sentido, double distanciaLimite) const
    {
        const double h = std::min(1e-3, distanciaLimite);
        std::vector<double> u = dia.minimo.u;
        u[j] = dia.minimo.u[j] + sentido * h;
        const double curvatura
            = std::max(2.0 * (desvioEm(u, dia.dia) - dia.minimo.valor) / (h * h), 1e-12);
        return std::clamp(std::sqrt(2.0 * _escala * _limiar / curvatura), 1e-5, distanciaLimite);
    }

    std::vector<ValorAjustado> valores(const ParametrosExecucao& ajustados,
        const InicioAjustado& inicio, const std::vector<std::optional<double>>& extremos) const
    {
        std::vector<ValorAjustado> lista;
        for (std::size_t i = 0; i < _pedido.parametros.size(); ++i) {
            const LimitesAjuste& l = _pedido.parametros[i];
            ValorAjustado v;
            v.nome = l.nome;
            v.valor = ajustados.valorPainel(l.nome);
            if (ehInicio(l.nome)) {
                v.identificavel = inicio.identificavel;
                v.inferior = inicio.inferior;
                v.superior = inicio.superior;
            } else {
                const auto& continuos = _espaco.continuos();
                const auto j = static_cast<std::size_t>(
                    std::find(continuos.begin(), continuos.end(), i) - continuos.begin());
                v.inferior = extremos[2 * j];
                v.superior = extremos[2 * j + 1];
                v.identificavel = v.inferior || v.superior;
            }
            lista.push_back(std::move(v));
        }
        return lista;
    }

    const PedidoAjuste& _pedido;
    const ControleTrabalho& _controle;
    const PoolTrabalho* _pool;
    const Modelo _modelo;
    const Espaco _espaco;
    Progresso _progresso;
    std::size_t _n; // continuous parameters
    int _primeiroDia;
    std::size_t _dias; // days the start of the control can take
    std::vector<Minimo> _porDia; // the estimate at each of them
    std::size_t _melhorDia = 0;
    double _limiar = 0.0;
    double _escala = 1.0; // φ
    double _desvioMinimo = 0.0;
    // The deviance of every day the walk reached, then of the plausible starts.
    std::vector<DiaPerfil> _perfilDias;
};

} // namespace

LimitesAjuste limitesPadrao(std::string_view nome, int ultimoDia)
{
    if (nome == "r0")
        return { std::string(nome), 0.5, 10.0 };
    if (nome == "circulacao")
        return { std::string(nome), 1.0, 100.0 };
    if (nome == "controle")
        return { std::string(nome), 0.1, 100.0 };
    return { std::string(nome), 0.0, static_cast<double>(std::max(ultimoDia, 0)) };
}

int lerAtrasoNotificacao(std::string_view texto, std::string_view quem)
{
    const std::optional<int> dias = lerInteiro(texto);
    if (!dias || *dias > atrasoMaximo)
        throw ErroAjuste(
            fmt::format("{} precisa ser um número inteiro de dias de 0 a {}, não \"{}\".", quem,
                atrasoMaximo, texto));
    return *dias;
}

double lerNotificados(std::string_view texto, std::string_view quem)
{
    const std::optional<double> fracao = lerDecimal(texto, 2);
    if (!fracao || !(*fracao > 0.0 && *fracao <= 1.0))
        throw ErroAjuste(fmt::format(
            "{} precisa ser um percentual acima de 0 e no máximo 100, não \"{}\".", quem, texto));
    return *fracao;
}

ParametrosExecucao baseDoAjuste(const PedidoAjuste& pedido)
{
    ParametrosExecucao base = pedido.base;
    if ((pedido.atrasoNotificacao == 0 && pedido.notificados == 1.0) || pedido.pontos.empty())
        return base;
    // O(δ), linear between the observed days around it.
    const auto depois = std::lower_bound(pedido.pontos.begin(), pedido.pontos.end(),
        pedido.atrasoNotificacao, [](const auto& ponto, int dia) { return ponto.first < dia; });
    double observado = pedido.pontos.back().second;
    if (depois != pedido.pontos.end()) {
        observado = depois->second;
        if (depois->first > pedido.atrasoNotificacao && depois != pedido.pontos.begin()) {
            const auto antes = depois - 1;
            const double peso = static_cast<double>(pedido.atrasoNotificacao - antes->first)
                / static_cast<double>(depois->first - antes->first);
            observado = antes->second + peso * (depois->second - antes->second);
        }
    }
    base.confirmados = static_cast<int>(std::llround(
        std::min(observado / pedido.notificados, static_cast<double>(base.habitantes))));
    return base;
}

namespace {

bool pedidoTem(const PedidoAjuste& pedido, std::string_view nome)
{
    return std::any_of(pedido.parametros.begin(), pedido.parametros.end(),
        [&](const LimitesAjuste& l) { return l.nome == nome; });
}

// Bounds of the start of the control: observed days, at least one whole day.
void verificarInicio(const LimitesAjuste& l, int ultimoDia)
{
    const auto texto = [&](double v) { return textoPainel(*parametroCenario(l.nome), v); };
    if (l.minimo < 0.0 || l.maximo > ultimoDia)
        throw ErroAjuste(fmt::format("O início do controle só pode ser ajustado entre o "
                                     "dia 0 e o último dia observado ({}); pediu-se de "
                                     "{} a {}.",
            ultimoDia, texto(l.minimo), texto(l.maximo)));
    if (std::ceil(l.minimo) > std::floor(l.maximo))
        throw ErroAjuste("Os limites do início do controle não contêm nenhum dia inteiro.");
}

// Both bounds within the parameter's limits.
void verificarLimitesDoAjuste(const LimitesAjuste& l)
{
    const ParametroCenario& p = *parametroCenario(l.nome);
    for (const auto& [extremo, valor] :
        { std::pair { "mínimo", l.minimo }, { "máximo", l.maximo } })
        try {
            verificarLimites(p, valor);
        } catch (const std::invalid_argument& e) {
            throw ErroAjuste(fmt::format("O limite {} de {} ({}) não é aceito: {}", extremo,
                rotulo(l.nome), textoDecimalCurto(valor), e.what()));
        }
}

// The plan in phases, held, with the parameter anywhere between its bounds.
void verificarFasesDoAjuste(const PedidoAjuste& pedido, const LimitesAjuste& l)
{
    const ParametroCenario& p = *parametroCenario(l.nome);
    const auto motor = [&](double v) { return p.percentual() ? v / 100.0 : v; };
    try {
        verificarFasesEntre(pedido.base, indiceParametro(l.nome), motor(l.minimo), motor(l.maximo));
    } catch (const FasesInvalidas& e) {
        throw ErroAjuste(
            fmt::format("Os limites de {} não são aceitos: {}.", rotulo(l.nome), e.what()));
    }
}

// Parameter i of the request and its bounds, given the ones before it.
void verificarParametro(const PedidoAjuste& pedido, std::size_t i, int ultimoDia)
{
    const LimitesAjuste& l = pedido.parametros[i];
    if (std::find(parametrosAjuste.begin(), parametrosAjuste.end(), l.nome)
        == parametrosAjuste.end())
        throw ErroAjuste(fmt::format("O parâmetro \"{}\" não pode ser ajustado; podem ser "
                                     "ajustados r0, circulacao, controle e inicio-controle.",
            l.nome));
    for (std::size_t j = 0; j < i; ++j)
        if (pedido.parametros[j].nome == l.nome)
            throw ErroAjuste(
                fmt::format("{} foi escolhido mais de uma vez para o ajuste.", rotulo(l.nome)));
    if (!std::isfinite(l.minimo) || !std::isfinite(l.maximo) || !(l.minimo < l.maximo))
        throw ErroAjuste(fmt::format(
            "Os limites de {} precisam ter o mínimo menor que o máximo.", rotulo(l.nome)));
    verificarLimitesDoAjuste(l);
    if ((l.nome == "circulacao" || l.nome == "controle") && l.minimo <= 0.0)
        throw ErroAjuste(fmt::format("Os limites de {} precisam ficar acima de 0 e até 100 %"
                                     "{}.",
            rotulo(l.nome), l.nome == "controle" ? " (0 quer dizer sem controle)" : ""));
    if (ehInicio(l.nome))
        verificarInicio(l, ultimoDia);
    verificarFasesDoAjuste(pedido, l);
}

// Parameters the data cannot tell apart, or one that changes nothing.
void verificarCombinacao(const PedidoAjuste& pedido)
{
    if (pedidoTem(pedido, "r0") && pedidoTem(pedido, "circulacao"))
        throw ErroAjuste("Os dados não distinguem o índice de reprodução basal do percentual de "
                         "circulação: antes do controle os dois agem só pelo produto que formam na "
                         "taxa de contato. Ajuste um deles com o outro fixo.");
    if (pedidoTem(pedido, "inicio-controle") && !pedidoTem(pedido, "controle")
        && pedido.base.controle == 0.0)
        throw ErroAjuste("Com a circulação de controle em 0 (sem controle), o início do controle "
                         "não muda a simulação: dê uma circulação de controle ou ajuste-a também.");
}

// The observed points: increasing days, valid cases, enough of them from day δ on, and some
// growth there.
void verificarPontos(const PedidoAjuste& pedido)
{
    for (std::size_t i = 0; i < pedido.pontos.size(); ++i) {
        const auto& [dia, casos] = pedido.pontos[i];
        if (dia < 0 || (i > 0 && dia <= pedido.pontos[i - 1].first))
            throw ErroAjuste("Os dias observados precisam começar no dia 0 ou depois e estar em "
                             "ordem crescente, sem repetição.");
        if (!std::isfinite(casos) || casos < 0.0)
            throw ErroAjuste(fmt::format(
                "Os casos observados no dia {} não são um número de casos válido.", dia));
    }
    const std::vector<std::pair<int, double>> usados = pontosUsados(pedido);
    const std::size_t minimo = pedido.parametros.size() + 2;
    if (usados.size() < minimo) {
        const std::string desde = pedido.atrasoNotificacao > 0
            ? fmt::format(" do dia {} em diante ({} do contágio à notificação)",
                pedido.atrasoNotificacao,
                pedido.atrasoNotificacao == 1 ? "1 dia"
                                              : fmt::format("{} dias", pedido.atrasoNotificacao))
            : std::string();
        throw ErroAjuste(fmt::format("Para ajustar {} parâmetro{} são precisos pelo menos {} dias "
                                     "observados{}; há {}.",
            pedido.parametros.size(), pedido.parametros.size() > 1 ? "s" : "", minimo, desde,
            usados.size()));
    }
    const double primeiro = usados.front().second;
    if (std::all_of(usados.begin(), usados.end(),
            [&](const auto& ponto) { return ponto.second == primeiro; }))
        throw ErroAjuste("Os casos observados são os mesmos em todos os dias: não há "
                         "crescimento a que ajustar o modelo.");
}

// The delay and the share within their ranges, and a start of the control that can fall on a
// day of contagion the data reach.
void verificarNotificacao(const PedidoAjuste& pedido)
{
    if (pedido.atrasoNotificacao < 0 || pedido.atrasoNotificacao > atrasoMaximo)
        throw ErroAjuste(fmt::format(
            "\"{}\" precisa ser um número inteiro de dias de 0 a {}.", rotuloAtraso, atrasoMaximo));
    if (!(pedido.notificados > 0.0 && pedido.notificados <= 1.0))
        throw ErroAjuste(
            fmt::format("\"{}\" precisa ficar acima de 0 e ser no máximo 100.", rotuloNotificados));
    for (const LimitesAjuste& l : pedido.parametros)
        if (ehInicio(l.nome) && pedido.atrasoNotificacao > 0
            && std::ceil(l.minimo) > ultimoDiaDoModelo(pedido))
            throw ErroAjuste(fmt::format("Com {} dias do contágio à notificação, os dados só "
                                         "alcançam os contágios até o dia {}; o início do "
                                         "controle precisa poder cair até esse dia.",
                pedido.atrasoNotificacao, ultimoDiaDoModelo(pedido)));
}

} // namespace

void verificarAjuste(const PedidoAjuste& pedido)
{
    if (pedido.parametros.empty())
        throw ErroAjuste("Escolha pelo menos um parâmetro para ajustar.");
    const int ultimoDia = ultimoDiaDe(pedido);
    for (std::size_t i = 0; i < pedido.parametros.size(); ++i)
        verificarParametro(pedido, i, ultimoDia);
    verificarCombinacao(pedido);
    verificarNotificacao(pedido);
    verificarPontos(pedido);
    try {
        Simulacao simulacao;
        baseDoAjuste(pedido).aplicar(simulacao);
    } catch (const std::invalid_argument& e) {
        throw ErroAjuste(
            fmt::format("Os parâmetros do painel não servem para o ajuste: {}", e.what()));
    }
}

std::size_t etapasAjuste(const PedidoAjuste& pedido)
{
    const Espaco espaco(pedido);
    const std::size_t dias = espaco.inicio()
        ? static_cast<std::size_t>(std::max(espaco.ultimoDia() - espaco.primeiroDia() + 1, 1))
        : 1;
    return dias + (espaco.inicio() ? 1 : 0) + 2 * espaco.dimensao();
}

std::optional<ResultadoAjuste> ajustar(
    const PedidoAjuste& pedido, const ControleTrabalho& controle, const PoolTrabalho* pool)
{
    verificarAjuste(pedido);
    try {
        Ajuste ajuste(pedido, controle, pool);
        return ajuste.executar();
    } catch (const Cancelado&) {
        return std::nullopt;
    }
}

ParametrosExecucao aplicarAjuste(const ResultadoAjuste& resultado, const PedidoAjuste& pedido)
{
    ParametrosExecucao p = resultado.ajustados;
    for (const LimitesAjuste& l : pedido.parametros) {
        const ParametroCenario* campo = parametroCenario(l.nome);
        const double v = resultado.ajustados.valorPainel(l.nome);
        // As the panel writes it and reads it back.
        const std::optional<double> lido = campo->lerTexto(textoPainel(*campo, v));
        if (!lido)
            continue;
        p.definirMotor(indiceParametro(l.nome), *lido);
    }
    p.dias = std::max(p.dias, ultimoDiaDe(pedido));
    return p;
}
