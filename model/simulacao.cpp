/*
 * Validates and stores the parameters of a scenario and steps the epidemic model through time with
 * them. The setters check single values, and verificarConjunto checks the persons against each
 * other before execute starts. execute walks an evenly spaced sample grid: at each sample after
 * the first it picks the circulation p, passes it to the FullModel, has the Integrador advance the
 * state from the previous sample, and records the row. The new series replace the stored ones only
 * after the loop ends, so a run that throws leaves the previous results in place.
 */
#include "simulacao.h"

#include "fullmodel.h"
#include "integrador.h"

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

// Equal numbers pass both checks. The short names are string literals because the exception keeps
// only a view of them.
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

Resultados Simulacao::execute(
    int dias, double tLim, double vLim, double iLim, double step, const ReceptorProgresso& callback)
{
    verificarConjunto();
    if (dias < 0)
        throw std::invalid_argument("O número de dias da simulação deve ser maior ou igual a zero");
    if (!(step > 0.0) || !std::isfinite(step))
        throw std::invalid_argument("O passo de amostragem deve ser maior que zero");

    // Declared after the checks and before the first arithmetic of the model; its destructor runs
    // on return and on a throw alike.
    SemSubnormais semSubnormais;
    FullModel modelo(_habit, _irb, _tInfeccao);
    // Despite its name this is the running state (S, I, R): each integration moves it on to the
    // next sample. The defaults start it at 210980, 8 and 12.
    FullModel::Estado inicial { static_cast<double>(_habit) - _confirmados,
        static_cast<double>(_infectados), static_cast<double>(_recuperados) };

    // floor(dias / step) + 1 samples spread evenly over [0, dias + step], both ends included,
    // so they lie a little more than `step` apart; with fewer days than one step the only
    // sample is day 0.
    const std::size_t n = amostrasDe(dias, step);
    auto periodo = std::make_shared<std::vector<double>>(n, 0.0);
    if (n > 1) {
        const double fim = dias + step;
        const double espaco = fim / static_cast<double>(n - 1);
        for (std::size_t k = 0; k < n; ++k)
            (*periodo)[k] = static_cast<double>(k) * espaco;
        // Set directly so that rounding in the product cannot move the end.
        periodo->back() = fim;
    }
    auto result = std::make_shared<MatrizEstado>(static_cast<Eigen::Index>(n), 3);
    auto casos = std::make_shared<std::vector<double>>(n, 0.0);
    auto circulacao = std::make_shared<std::vector<double>>(n, 0.0);

    const auto progresso = [&](int valor) {
        // Its destructor puts the engine's mode back even when the receiver throws.
        const SemSubnormais::Pausa pausa(semSubnormais);
        if (callback)
            callback(valor);
        else
            dummy(valor);
    };

    // Length of the growth window in samples.
    const long rec = static_cast<long>(std::floor(tLim / step)) - 1;
    bool primAderencia = true;
    bool primControle = true;
    // True until the run enters the adherence region; from then on the control measures are
    // ignored.
    bool decide = true;
    double p = _circ;
    double t0 = 0.0;
    double tf = 0.0;
    EventosExecucao eventos;

    Integrador integrador(_opcoesIntegrador);
    std::array<FullModel::Estado, 2> saida;

    for (std::size_t k = 0; k < n; ++k) {
        const double t = (*periodo)[k];
        if (k == 0) {
            t0 = t;
            (*circulacao)[0] = p;
        } else {
            // Adherence region: few infected, cases hardly growing, effective
            // reproduction number near one.
            if (t > tLim) {
                // The state has not been advanced to t yet, so these are the cases of sample k -
                // 1.
                const double c = inicial[1] + inicial[2];
                const long inicioJanela
                    = std::clamp(static_cast<long>(k) - rec, 0L, static_cast<long>(k) - 1);
                // With the defaults rec is 139, so sample 140 compares with sample 1, and growth
                // must stay below 1.4 * 35 = 49 cases. The clamp keeps the start between sample 0
                // and k - 1.
                const double vel = (c - (*casos)[static_cast<std::size_t>(inicioJanela)]) / tLim;
                const auto beta = modelo.getBeta(p);
                if (!beta)
                    throw std::runtime_error(
                        "A circulação saiu do intervalo [0, 1] durante a simulação.");
                const double irbN = *beta * _tInfeccao;
                if (vel < vLim && irbN < limiteReproducao && inicial[1] < iLim) {
                    // The transition is built once, from the current p. If the conditions later
                    // fail, p keeps its last value, since the control branch is closed too.
                    if (primAderencia) {
                        initTransf(p, circulacaoAderencia, t, duracaoAderencia);
                        tf = t + duracaoAderencia;
                        primAderencia = false;
                    }
                    p = t > tf ? circulacaoAderencia : (*_polyTransf)(t);
                    // Must precede the clearing of decide, so that only the first sample in the
                    // region is recorded.
                    if (decide)
                        eventos.aderencia = t;
                    decide = false;
                }
            }
            (*circulacao)[k] = p;

            // The comparison is strict: with day 28 and the default grid of 80 days, the first
            // sample to qualify is 112, at day 28.0875.
            if (decide && _circControle != 0.0 && t > _inicioControle) {
                if (primControle) {
                    initTransf(p, _circControle, t, _deltaT);
                    tf = t + _deltaT;
                    primControle = false;
                    eventos.inicioControle = t;
                    eventos.fimControle = tf;
                }
                // At the sample that builds the transition this still returns the starting p; the
                // change begins with the next sample.
                p = t > tf ? _circControle : (*_polyTransf)(t);
            }

            // Has to come before the integration: the p chosen at t governs the whole stretch from
            // t0 to t.
            modelo.update(p);
            if (!modelo.beta())
                throw std::runtime_error(
                    "A circulação saiu do intervalo [0, 1] durante a simulação.");

            // Integrate from the previous sample to this one. The integrator ends a step on
            // every time it is given, so times in between would change its steps and the
            // state at t: it gets only the two ends.
            const std::array<double, 2> tempos { t0, t };
            integrador.integrar(modelo, inicial, tempos.data(), tempos.size(), saida.data());
            t0 = t;
        }

        // Whole percent, reaching 100 exactly at the last sample.
        progresso(static_cast<int>((k + 1) * 100 / n));
        (*result)(static_cast<Eigen::Index>(k), 0) = inicial[0];
        (*result)(static_cast<Eigen::Index>(k), 1) = inicial[1];
        (*result)(static_cast<Eigen::Index>(k), 2) = inicial[2];
        (*casos)[k] = inicial[1] + inicial[2];
    }

    // Nothing before this point touches the stored series. The members get new arrays, so a
    // Resultados handed out earlier keeps its own.
    _estatisticas = integrador.estatisticas();
    _eventos = eventos;
    _periodo = std::move(periodo);
    _result = std::move(result);
    _casos = std::move(casos);
    _circulacao = std::move(circulacao);
    return resultados();
}

// Shares the given arrays without copying them; the parameters, the integrator's counts and the
// transition stay as they were.
void Simulacao::adotarResultados(const Resultados& resultados, const EventosExecucao& eventos)
{
    _periodo = resultados.periodo;
    _result = resultados.result;
    _casos = resultados.casos;
    _circulacao = resultados.circulacao;
    _eventos = eventos;
}
