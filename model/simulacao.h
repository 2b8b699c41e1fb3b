#pragma once

#include "integrador.h"
#include "parametrosexecucao.h"
#include "transicao.h"

#include <Eigen/Core>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// N samples x (susceptible, infected, removed), row-major.
using MatrizEstado = Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>;

// The result series of one run. Every run makes new arrays; whoever holds these keeps
// seeing exactly that run's values.
struct Resultados {
    std::shared_ptr<const std::vector<double>> periodo; // sample times, days
    std::shared_ptr<const MatrizEstado> result; // S, I, R per sample
    std::shared_ptr<const std::vector<double>> casos; // I + R per sample
    std::shared_ptr<const std::vector<double>> circulacao; // circulation fraction per sample

    std::size_t amostras() const { return periodo ? periodo->size() : 0; }
};

// The cumulative cases of a run at time `dia`, by linear interpolation on its evenly spaced
// sample grid (clamped to the last interval; the one sample of a run shorter than a step).
double casosNoDia(const Resultados& resultados, double dia);

using ReceptorProgresso = std::function<void(int)>;

// A run's defaults: past day tLim, a run whose cases grew by less than vLim a day over the
// last tLim days, with fewer than iLim infected and an effective reproduction number near one,
// enters the adherence region; samples lie a little more than passoPadrao days apart.
inline constexpr double tLimPadrao = 35;
inline constexpr double vLimPadrao = 1.4;
inline constexpr double iLimPadrao = 10;
inline constexpr double passoPadrao = 0.25;

// What became of a later phase of the plan during a run, in days since day 0.
struct EventoFase {
    double controle = 0.0; // its target fraction
    std::optional<double> inicio; // sample at which its transition was built
    std::optional<double> fim; // its planned end
    std::optional<double> interrupcao; // the next phase's start, before this one's target
};

// What happened to the circulation during a run, in days since day 0.
struct EventosExecucao {
    std::optional<double> inicioControle; // sample at which the control transition was built
    std::optional<double> fimControle; // its planned end
    std::optional<double> aderencia; // first sample in the adherence region
    std::optional<double> interrupcaoControle; // phase 2's start, before phase 1's target
    std::vector<EventoFase> fases; // phases 2..m of the plan, in order (none without them)
};

// A set of parameters whose persons cannot exist together. The message names both
// quantities; `parametro` is the short name (parametrosCenario) of the first one it names.
class ConjuntoImpossivel : public std::invalid_argument {
public:
    ConjuntoImpossivel(const std::string& mensagem, std::string_view parametro)
        : std::invalid_argument(mensagem)
        , _parametro(parametro)
    { }
    std::string_view parametro() const { return _parametro; }

private:
    std::string_view _parametro;
};

// The simulation object: the nine checked parameters of one scenario and the result
// series of its last run. Rejected values raise std::invalid_argument with a fixed
// Portuguese message and leave the object as it was.
class Simulacao {
public:
    // The nine parameters of the record (its days go to execute()), unchecked like the
    // positional form.
    explicit Simulacao(const ParametrosExecucao& parametros = parametrosPadrao);
    // The parameters one by one, unchecked: verificarConjunto and the setters check.
    explicit Simulacao(int habitantes, int confirmados = parametrosPadrao.confirmados,
        int recuperados = parametrosPadrao.recuperados,
        double circulacao = parametrosPadrao.circulacao,
        double tInfeccao = parametrosPadrao.tInfeccao,
        double indiceReproducaoBasal = parametrosPadrao.indiceReproducaoBasal,
        double controle = parametrosPadrao.controle,
        int inicioControle = parametrosPadrao.inicioControle, int deltaT = parametrosPadrao.deltaT);

    int habitantes() const { return _habit; }
    void setHabitantes(int valor);
    int confirmados() const { return _confirmados; }
    void setConfirmados(int valor);
    int recuperados() const { return _recuperados; }
    void setRecuperados(int valor);
    int infectados() const { return _infectados; }
    double circulacao() const { return _circ; }
    void setCirculacao(double valor);
    double tInfeccao() const { return _tInfeccao; }
    void setTInfeccao(double valor);
    double indiceReproducaoBasal() const { return _irb; }
    void setIndiceReproducaoBasal(double valor);
    double controle() const { return _circControle; }
    void setControle(double valor);
    int inicioControle() const { return _inicioControle; }
    void setInicioControle(int valor);
    int deltaT() const { return _deltaT; }
    void setDeltaT(int valor);
    // Phases 2..m of the control plan; verificarConjunto checks them against phase 1.
    const std::vector<FaseControle>& fases() const { return _fases; }
    void setFases(std::vector<FaseControle> fases) { _fases = std::move(fases); }

    // Checks the parameters against each other once all are set: no more confirmed cases
    // than inhabitants, no more recovered than confirmed (raises ConjuntoImpossivel), and a plan
    // of phases that keeps its rules (raises FasesInvalidas, verificarFases). The setters do
    // not check this, so the fields can be set in any order.
    void verificarConjunto() const;

    // Result series of the last completed run (four empty series before any run).
    Resultados resultados() const { return { _periodo, _result, _casos, _circulacao }; }

    // Runs the simulation over `dias` days and returns the new result series, which also
    // stay in the object. Raises std::invalid_argument for an impossible set of parameters
    // (verificarConjunto) or a negative `dias`, and
    // std::runtime_error when the integration fails; on failure the previous series stay.
    Resultados execute(int dias = parametrosPadrao.dias, double tLim = tLimPadrao,
        double vLim = vLimPadrao, double iLim = iLimPadrao, double step = passoPadrao,
        const ReceptorProgresso& callback = {});
    // The samples of a run of `dias` days with that step: floor(dias / step) + 1 (none for
    // negative days).
    static std::size_t amostrasDe(int dias, double step = passoPadrao);
    // Raises std::invalid_argument, as execute does, for days a run cannot have (negative).
    static void verificarDias(int dias);

    // Builds the control transition from p at time t to pf at t + dt.
    void initTransf(double p, double pf, double t, double dt);
    const std::optional<TransicaoControle>& polyTransf() const { return _polyTransf; }

    // Tolerances of the integrator for later runs, and its counts from the last run.
    void setOpcoesIntegrador(const Integrador::Opcoes& opcoes) { _opcoesIntegrador = opcoes; }
    const Integrador::Opcoes& opcoesIntegrador() const { return _opcoesIntegrador; }
    const Integrador::Estatisticas& estatisticasIntegracao() const { return _estatisticas; }
    const EventosExecucao& eventos() const { return _eventos; }
    // Progress receiver used when the caller gives none.
    void dummy(int) { }

private:
    int _habit;
    int _confirmados;
    int _recuperados;
    int _infectados;
    double _circ;
    double _tInfeccao;
    double _irb;
    double _circControle;
    int _inicioControle;
    int _deltaT;
    std::vector<FaseControle> _fases;
    std::shared_ptr<const std::vector<double>> _periodo;
    std::shared_ptr<const MatrizEstado> _result;
    std::shared_ptr<const std::vector<double>> _casos;
    std::shared_ptr<const std::vector<double>> _circulacao;
    std::optional<TransicaoControle> _polyTransf;
    Integrador::Opcoes _opcoesIntegrador;
    Integrador::Estatisticas _estatisticas;
    EventosExecucao _eventos;
};
