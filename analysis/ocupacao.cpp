/*
 * Turns the case series of a run into ward and intensive care occupancy per sample, and summarises
 * it as peaks, their days and the first shortage. Beds taken are the cases admitted up to now
 * minus those admitted more than one stay ago, plus the patients of day 0 who have not left yet.
 * Reading the cases at delayed times needs interpolation, done by cursors that advance together
 * with the sample loop.
 */
#include "ocupacao.h"

#include <algorithm>
#include <cmath>

namespace {

// The cases at increasing times τ, linear between samples, C(0) before the first sample: the
// interval moves forward only, so a whole series costs one pass over the samples.
class CasosInterpolados {
public:
    CasosInterpolados(const std::vector<double>& periodo, const std::vector<double>& casos)
        : _periodo(periodo)
        , _casos(casos)
    { }

    // Calls must come with tau never decreasing, since _k does not go back. With times 0, 1, 2 and
    // cases 10, 20, 40, tau = 1.5 moves _k to 1 and gives 20 + 0.5 * 20 = 30.
    double operator()(double tau)
    {
        const std::size_t n = _periodo.size();
        if (n < 2 || tau <= _periodo.front())
            return _casos.front();
        // Stops at the last interval, so that _k + 1 remains a valid index.
        while (_k + 2 < n && tau >= _periodo[_k + 1])
            ++_k;
        const double peso = (tau - _periodo[_k]) / (_periodo[_k + 1] - _periodo[_k]);
        return _casos[_k] + peso * (_casos[_k + 1] - _casos[_k]);
    }

private:
    const std::vector<double>& _periodo;
    const std::vector<double>& _casos;
    std::size_t _k = 0;
};

// Patients admitted since t − L who are still in beds, and those of day 0 still there.
void ocupar(const Resultados& resultados, const ParametrosLeitos& leitos,
    std::vector<double>& enfermaria, std::vector<double>& uti)
{
    const std::vector<double>& periodo = *resultados.periodo;
    const std::vector<double>& casos = *resultados.casos;
    // One cursor per lag: sharing one would mix later and earlier times and break the forward-only
    // order.
    CasosInterpolados entrada(periodo, casos), saidaEnfermaria(periodo, casos),
        saidaUti(periodo, casos);
    const double parcelaEnfermaria = leitos.internacao * (1.0 - leitos.uti);
    const double parcelaUti = leitos.internacao * leitos.uti;
    const double atraso = leitos.atrasoInternacao;
    const double le = leitos.permanencia, lu = leitos.permanenciaUti;
    const double e0 = leitos.internadosInicio, u0 = leitos.utiInicio;
    for (std::size_t k = 0; k < periodo.size(); ++k) {
        const double t = periodo[k];
        const double admitidos = entrada(t - atraso);
        // Until t passes the delay both readings are C(0) and cancel out, leaving only the
        // patients of day 0. These leave linearly: 100 with a stay of 10 days are 60 at t = 4 and
        // 0 from t = 10, where std::max stops the term from going negative. The stay is a divisor,
        // so it must be above zero.
        enfermaria[k] = parcelaEnfermaria * (admitidos - saidaEnfermaria(t - atraso - le))
            + e0 * std::max(0.0, 1.0 - t / le);
        uti[k] = parcelaUti * (admitidos - saidaUti(t - atraso - lu))
            + u0 * std::max(0.0, 1.0 - t / lu);
    }
}

// The largest value and the first sample that reaches it.
std::pair<double, double> pico(const std::vector<double>& periodo, const std::vector<double>& v)
{
    if (v.empty())
        return { 0.0, 0.0 };
    // std::max_element returns the first of equal maxima, hence the earliest day of a flat peak.
    const auto maior = std::max_element(v.begin(), v.end());
    return { *maior, periodo[static_cast<std::size_t>(maior - v.begin())] };
}

} // namespace

OcupacaoLeitos calcularOcupacao(const Resultados& resultados, const ParametrosLeitos& leitos)
{
    const std::size_t n = resultados.amostras();
    auto enfermaria = std::make_shared<std::vector<double>>(n);
    auto uti = std::make_shared<std::vector<double>>(n);
    ocupar(resultados, leitos, *enfermaria, *uti);
    return { std::move(enfermaria), std::move(uti) };
}

std::optional<double> primeiraFalta(
    const std::vector<double>& periodo, const std::vector<double>& ocupacao, int capacidade)
{
    // An empty result therefore means either "never exceeded" or "no capacity given"; a caller
    // that needs to tell them apart has to look at the capacity itself.
    if (capacidade <= 0)
        return std::nullopt;
    for (std::size_t k = 0; k < ocupacao.size(); ++k)
        if (ocupacao[k] > capacidade)
            return periodo[k];
    return std::nullopt;
}

ResumoLeitos resumirLeitos(const std::vector<double>& periodo, const OcupacaoLeitos& ocupacao,
    const ParametrosLeitos& leitos)
{
    ResumoLeitos r;
    std::tie(r.picoEnfermaria, r.diaPicoEnfermaria) = pico(periodo, *ocupacao.enfermaria);
    std::tie(r.picoUti, r.diaPicoUti) = pico(periodo, *ocupacao.uti);
    r.leitos = leitos.leitos;
    r.leitosUti = leitos.leitosUti;
    r.faltaEnfermaria = primeiraFalta(periodo, *ocupacao.enfermaria, leitos.leitos);
    r.faltaUti = primeiraFalta(periodo, *ocupacao.uti, leitos.leitosUti);
    return r;
}
