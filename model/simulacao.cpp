#include "simulacao.h"

#include "fullmodel.h"
#include "integrador.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#define VASTREL_SSE 1
#endif

namespace {

// The setters call this before assigning, which is what leaves the object unchanged when a value
// is refused.
void exigir(bool condicao, const char* mensagem)
{
    if (!condicao)
        throw std::invalid_argument(mensagem);
}

// Long runs drive the infected count down through the subnormal range, where floating-
// point arithmetic is many times slower; flushing those values to zero changes nothing
// measurable in persons. The mode holds only for the engine's own arithmetic: the caller's
// mode is back while the progress receiver runs and when the run ends, by any path.
class SemSubnormais {
public:
    // The register belongs to the thread, so the object has to live and die on the thread that
    // does the arithmetic.
    SemSubnormais()
    {
#ifdef VASTREL_SSE
        _anterior = _mm_getcsr();
        _proprio = _anterior | 0x8040; // flush-to-zero and denormals-are-zero
        _mm_setcsr(_proprio);
#endif
    }
    ~SemSubnormais()
    {
        restaurar();
    }
    // A copy's destructor would bring back the caller's mode while the original still needed the
    // engine's.
    SemSubnormais(const SemSubnormais&) = delete;
    SemSubnormais& operator=(const SemSubnormais&) = delete;

    // The caller's mode for the lifetime of a Pausa, the engine's again after it.
    class Pausa {
    public:
        explicit Pausa(const SemSubnormais& modo)
            : _modo(modo)
        {
            _modo.restaurar();
        }
        ~Pausa()
        {
#ifdef VASTREL_SSE
            _mm_setcsr(_modo._proprio);
#endif
        }
        Pausa(const Pausa&) = delete;
        Pausa& operator=(const Pausa&) = delete;

    private:
        const SemSubnormais& _modo;
    };

private:
    void restaurar() const
    {
#ifdef VASTREL_SSE
        _mm_setcsr(_anterior);
#endif
    }
    unsigned int _anterior = 0;
    unsigned int _proprio = 0;
};

// Target fraction of the adherence transition, reached duracaoAderencia days after it starts.
constexpr double circulacaoAderencia = 0.012;
constexpr double duracaoAderencia = 5.0;
constexpr double limiteReproducao = 1.05001;

} // namespace

Simulacao::Simulacao(const ParametrosExecucao& p)
    : Simulacao(p.habitantes, p.confirmados, p.recuperados, p.circulacao, p.tInfeccao,
        p.indiceReproducaoBasal, p.controle, p.inicioControle, p.deltaT)
{
    _fases = p.fases;
}

// The series start as empty arrays rather than null pointers, so resultados() can be dereferenced
// before any run.
Simulacao::Simulacao(int habitantes, int confirmados, int recuperados, double circulacao,
    double tInfeccao, double indiceReproducaoBasal, double controle, int inicioControle, int deltaT)
    : _habit(habitantes)
    , _confirmados(confirmados)
    , _recuperados(recuperados)
    , _infectados(confirmados - recuperados)
    , _circ(circulacao)
    , _tInfeccao(tInfeccao)
    , _irb(indiceReproducaoBasal)
    , _circControle(controle)
    , _inicioControle(inicioControle)
    , _deltaT(deltaT)
    , _periodo(std::make_shared<const std::vector<double>>())
    , _result(std::make_shared<const MatrizEstado>(0, 3))
    , _casos(std::make_shared<const std::vector<double>>())
    , _circulacao(std::make_shared<const std::vector<double>>())
{ }

void Simulacao::setHabitantes(int valor)
{
    exigir(valor > 0, "O número de habitantes deve ser maior que zero");
    _habit = valor;
}

void Simulacao::setConfirmados(int valor)
{
    exigir(valor >= 0, "O número de casos confirmados deve maior ou igual a zero");
    _confirmados = valor;
    // Derived here and in setRecuperados: 20 confirmed and 12 recovered give 8 infected. It may be
    // negative between two setter calls; verificarConjunto refuses such a set before a run.
    _infectados = _confirmados - _recuperados;
}

void Simulacao::setRecuperados(int valor)
{
    exigir(valor >= 0, "O número de recuperados deve ser maior que zero");
    _recuperados = valor;
    _infectados = _confirmados - _recuperados;
}

void Simulacao::setCirculacao(double valor)
{
    // The default of 1.0 passes, and NaN is refused because it fails both comparisons.
    exigir(valor >= 0.0 && valor <= 1.00001,
        "O percentual de circulação deve estar no intervalo [0,1)");
    _circ = valor;
}

void Simulacao::setTInfeccao(double valor)
{
    exigir(valor > 0.0 && std::isfinite(valor), "O tempo de infecção deve ser maior que zero");
    _tInfeccao = valor;
}

void Simulacao::setIndiceReproducaoBasal(double valor)
{
    // NaN already fails the first comparison; isfinite is there for infinity.
    exigir(valor > 0.0 && std::isfinite(valor),
        "O índice de reprodução basal deve ser maior que zero");
    _irb = valor;
}

void Simulacao::setControle(double valor)
{
    // 0.0 is accepted and has a meaning of its own: execute then builds no control transition.
    exigir(
        valor >= 0.0 && valor < 1.00001, "O percental de circulação deve estar no intervalo [0,1)");
    _circControle = valor;
}

void Simulacao::setInicioControle(int valor)
{
    exigir(valor >= 0, "O dia inicial das novas medidas de circulação deve ser maior que zero");
    _inicioControle = valor;
}

void Simulacao::setDeltaT(int valor)
{
    exigir(valor >= 0, "O tempo de efetivação das mudanças deve ser maior que zero");
    _deltaT = valor;
}

void Simulacao::verificarConjunto() const
{
    if (_confirmados > _habit)
        throw ConjuntoImpossivel(fmt::format("O número de casos confirmados ({}) não pode ser "
                                             "maior que o número de habitantes ({}).",
                                     _confirmados, _habit),
            "confirmados");
    if (_recuperados > _confirmados)
        throw ConjuntoImpossivel(fmt::format("O número de recuperados ({}) não pode ser maior "
                                             "que o número de casos confirmados ({}).",
                                     _recuperados, _confirmados),
            "recuperados");
    verificarFases(_circControle, _inicioControle, _fases);
}

void Simulacao::initTransf(double p, double pf, double t, double dt)
{
    // Only one transition exists at a time: the adherence one replaces a control one still under
    // way, starting from the p reached so far.
    _polyTransf.emplace(p, pf, t, dt);
}

double casosNoDia(const Resultados& resultados, double dia)
{
    const std::vector<double>& periodo = *resultados.periodo;
    const std::vector<double>& casos = *resultados.casos;
    const std::size_t n = periodo.size();
    if (n < 2)
        return casos.front();
    const double passo = periodo[1] - periodo[0];
    // Capped at n - 2 so that k + 1 exists. With the default step and 80 days the grid has 321
    // samples, 0.25078125 apart; day 80.25 gives 320, capped to 319, and a weight of 1 selects the
    // last sample.
    const auto k = std::min(static_cast<std::size_t>(dia / passo), n - 2);
    const double peso = (dia - periodo[k]) / (periodo[k + 1] - periodo[k]);
    return casos[k] + peso * (casos[k + 1] - casos[k]);
}

std::size_t Simulacao::amostrasDe(int dias, double step)
{
    return dias < 0 ? 0 : static_cast<std::size_t>(std::floor(dias / step)) + 1;
}

void Simulacao::verificarDias(int dias)
{
    if (dias < 0)
        throw std::invalid_argument("O número de dias da simulação deve ser maior ou igual a zero");
}

namespace {

void verificarPasso(double step)
{
    if (!(step > 0.0) || !std::isfinite(step))
        throw std::invalid_argument("O passo de amostragem deve ser maior que zero");
}

[[noreturn]] void circulacaoForaDoIntervalo()
{
    throw std::runtime_error("A circulação saiu do intervalo [0, 1] durante a simulação.");
}

// floor(dias / step) + 1 sample times spread evenly over [0, dias + step], both ends
// included, so they lie a little more than `step` apart; with fewer days than one step the
// only sample is day 0.
std::shared_ptr<std::vector<double>> gradeDeAmostras(int dias, double step)
{
    const std::size_t n = Simulacao::amostrasDe(dias, step);
    auto periodo = std::make_shared<std::vector<double>>(n, 0.0);
    if (n > 1) {
        const double fim = dias + step;
        const double espaco = fim / static_cast<double>(n - 1);
        for (std::size_t k = 0; k < n; ++k)
            (*periodo)[k] = static_cast<double>(k) * espaco;
        periodo->back() = fim;
    }
    return periodo;
}

// What the adherence test compares with (see tLimPadrao).
struct LimitesAderencia {
    double tLim;
    double vLim;
    double iLim;
};

// One run in progress: the model and its state, the circulation fraction and the transitions
// it follows, and the series, filled sample after sample.
class Corrida {
public:
    Corrida(Simulacao& simulacao, std::shared_ptr<std::vector<double>> periodo,
        LimitesAderencia limites, double step)
        : _simulacao(simulacao)
        , _limites(limites)
        , _janela(static_cast<long>(std::floor(limites.tLim / step)) - 1)
        , _modelo(simulacao.habitantes(), simulacao.indiceReproducaoBasal(), simulacao.tInfeccao())
        , _estado { static_cast<double>(simulacao.habitantes()) - simulacao.confirmados(),
            static_cast<double>(simulacao.infectados()),
            static_cast<double>(simulacao.recuperados()) }
        , _periodo(std::move(periodo))
        , _result(std::make_shared<MatrizEstado>(static_cast<Eigen::Index>(amostras()), 3))
        , _casos(std::make_shared<std::vector<double>>(amostras(), 0.0))
        , _circulacao(std::make_shared<std::vector<double>>(amostras(), 0.0))
        , _p(simulacao.circulacao())
        , _integrador(simulacao.opcoesIntegrador())
    {
        for (const FaseControle& fase : simulacao.fases())
            _eventos.fases.push_back({ fase.controle, {}, {}, {} });
    }

    std::size_t amostras() const { return _periodo->size(); }

    // Sample k: the circulation at its time, and the state integrated up to it.
    void amostrar(std::size_t k)
    {
        const double t = (*_periodo)[k];
        if (k == 0) {
            _t0 = t;
            (*_circulacao)[0] = _p;
            return;
        }
        testarAderencia(k, t);
        (*_circulacao)[k] = _p;
        transicaoDeControle(t);
        integrarAte(t);
    }

    void guardar(std::size_t k)
    {
        const auto linha = static_cast<Eigen::Index>(k);
        (*_result)(linha, 0) = _estado[0];
        (*_result)(linha, 1) = _estado[1];
        (*_result)(linha, 2) = _estado[2];
        (*_casos)[k] = _estado[1] + _estado[2];
    }

    const EventosExecucao& eventos() const { return _eventos; }
    const Integrador::Estatisticas& estatisticas() const { return _integrador.estatisticas(); }
    // The series, handed over once the run is complete.
    Resultados entregar()
    {
        return { std::move(_periodo), std::move(_result), std::move(_casos),
            std::move(_circulacao) };
    }

private:
    // In the adherence region the circulation goes to 1.2 % over 5 days from the first sample
    // in it, and the control no longer acts.
    void testarAderencia(std::size_t k, double t)
    {
        if (!(t > _limites.tLim) || !naRegiaoDeAderencia(k))
            return;
        if (_primAderencia) {
            _simulacao.initTransf(_p, circulacaoAderencia, t, duracaoAderencia);
            _tf = t + duracaoAderencia;
            _primAderencia = false;
        }
        _p = t > _tf ? circulacaoAderencia : (*_simulacao.polyTransf())(t);
        if (_decide)
            _eventos.aderencia = t;
        _decide = false;
    }

    // Few infected, cases hardly growing over the window, effective reproduction number near
    // one: all as of the previous sample.
    bool naRegiaoDeAderencia(std::size_t k) const
    {
        const double c = _estado[1] + _estado[2];
        const long inicioJanela
            = std::clamp(static_cast<long>(k) - _janela, 0L, static_cast<long>(k) - 1);
        const double vel = (c - (*_casos)[static_cast<std::size_t>(inicioJanela)]) / _limites.tLim;
        const auto beta = _modelo.getBeta(_p);
        if (!beta)
            circulacaoForaDoIntervalo();
        const double irbN = *beta * _simulacao.tInfeccao();
        return vel < _limites.vLim && irbN < limiteReproducao && _estado[1] < _limites.iLim;
    }

    // Unless the run reached the adherence region, and with a control, the circulation follows
    // the last phase of the plan that has started: towards its target over its ramp, from the
    // first sample after its start day and from the fraction of that sample.
    void transicaoDeControle(double t)
    {
        const double controle = _simulacao.controle();
        if (!_decide || controle == 0.0)
            return;
        const std::size_t iniciadas = fasesIniciadas(t);
        if (iniciadas == 0)
            return;
        if (iniciadas == 1) {
            seguirFase(t, 1, controle, _simulacao.deltaT());
            return;
        }
        const FaseControle& fase = _simulacao.fases()[iniciadas - 2];
        seguirFase(t, iniciadas, fase.controle, fase.efetivacao);
    }

    // The phases started by time t, the panel's included: the sample times only grow, so the
    // count moves on from the previous sample's.
    std::size_t fasesIniciadas(double t)
    {
        const std::vector<FaseControle>& fases = _simulacao.fases();
        if (_iniciadas == 0 && t > _simulacao.inicioControle())
            _iniciadas = 1;
        while (_iniciadas > 0 && _iniciadas <= fases.size() && t > fases[_iniciadas - 1].inicio)
            ++_iniciadas;
        return _iniciadas;
    }

    // Phase `numero` (1 for the panel's) towards `alvo` over `rampa` days: its transition built
    // at the first sample of it, then followed.
    void seguirFase(double t, std::size_t numero, double alvo, int rampa)
    {
        if (numero != _faseConstruida) {
            construirFase(t, numero, alvo, rampa);
        } else if (t > _tf) {
            _p = alvo;
            _alvoAlcancado = true;
            return;
        }
        _p = (*_simulacao.polyTransf())(t);
    }

    void construirFase(double t, std::size_t numero, double alvo, int rampa)
    {
        if (_faseConstruida != 0 && !_alvoAlcancado)
            interrupcao(_faseConstruida) = t;
        _simulacao.initTransf(_p, alvo, t, rampa);
        _tf = t + rampa;
        _faseConstruida = numero;
        _alvoAlcancado = false;
        if (numero == 1) {
            _eventos.inicioControle = t;
            _eventos.fimControle = _tf;
            return;
        }
        EventoFase& evento = eventoFase(numero);
        evento.inicio = t;
        evento.fim = _tf;
    }

    EventoFase& eventoFase(std::size_t numero) { return _eventos.fases[numero - 2]; }

    std::optional<double>& interrupcao(std::size_t numero)
    {
        return numero == 1 ? _eventos.interrupcaoControle : eventoFase(numero).interrupcao;
    }

    // The integrator ends a step on every time it is given, so times in between would change
    // its steps and the state at t: it gets only the previous sample and this one.
    void integrarAte(double t)
    {
        _modelo.update(_p);
        if (!_modelo.beta())
            circulacaoForaDoIntervalo();
        const std::array<double, 2> tempos { _t0, t };
        _integrador.integrar(_modelo, _estado, tempos.data(), tempos.size(), _saida.data());
        _t0 = t;
    }

    Simulacao& _simulacao;
    LimitesAderencia _limites;
    long _janela; // length of the growth window in samples
    FullModel _modelo;
    FullModel::Estado _estado;
    std::shared_ptr<std::vector<double>> _periodo;
    std::shared_ptr<MatrizEstado> _result;
    std::shared_ptr<std::vector<double>> _casos;
    std::shared_ptr<std::vector<double>> _circulacao;
    double _p; // circulation fraction
    double _t0 = 0.0; // previous sample
    double _tf = 0.0; // end of the transition last built
    bool _primAderencia = true;
    std::size_t _iniciadas = 0; // phases started by the last sample, the panel's included
    std::size_t _faseConstruida = 0; // phase whose transition was built last (0: none yet)
    bool _alvoAlcancado = false; // that phase has taken its target
    bool _decide = true; // not yet in the adherence region
    EventosExecucao _eventos;
    Integrador _integrador;
    std::array<FullModel::Estado, 2> _saida;
};

} // namespace

Resultados Simulacao::execute(
    int dias, double tLim, double vLim, double iLim, double step, const ReceptorProgresso& callback)
{
    verificarConjunto();
    verificarDias(dias);
    verificarPasso(step);

    SemSubnormais semSubnormais;
    const auto progresso = [&](int valor) {
        const SemSubnormais::Pausa pausa(semSubnormais);
        if (callback)
            callback(valor);
        else
            dummy(valor);
    };
    Corrida corrida(*this, gradeDeAmostras(dias, step), { tLim, vLim, iLim }, step);
    const std::size_t n = corrida.amostras();
    for (std::size_t k = 0; k < n; ++k) {
        corrida.amostrar(k);
        progresso(static_cast<int>((k + 1) * 100 / n));
        corrida.guardar(k);
    }

    _estatisticas = corrida.estatisticas();
    _eventos = corrida.eventos();
    Resultados novos = corrida.entregar();
    _periodo = std::move(novos.periodo);
    _result = std::move(novos.result);
    _casos = std::move(novos.casos);
    _circulacao = std::move(novos.circulacao);
    return resultados();
}
