#include "integrador.h"

#include <algorithm>
#include <boost/numeric/odeint.hpp>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace odeint = boost::numeric::odeint;
namespace ublas = boost::numeric::ublas;

namespace {

using Estado = FullModel::Estado;
using VetorRigido = ublas::vector<double>;
using MatrizRigida = ublas::matrix<double>;

using Explicito = odeint::runge_kutta_dopri5<Estado>;
using ExplicitoControlado = odeint::controlled_runge_kutta<Explicito>;
using Rigido = odeint::rosenbrock4<double>;
using RigidoControlado = odeint::rosenbrock4_controller<Rigido>;

// An explicit step of Dormand-Prince is stable for |h lambda| up to about 3.3 on the
// negative real axis; a step held above this share of it is limited by stability.
constexpr double limiteEstabilidade = 2.0;
constexpr int passosParaRigido = 3;
// The stiff method hands back when an explicit step of its size would be comfortably stable.
constexpr double limiteRetorno = 1.0;
constexpr int passosParaExplicito = 5;

struct Jacobiana {
    double a, b, c, d; // the S-I block; the R row and column add a zero eigenvalue
};

Jacobiana jacobiana(const FullModel& modelo, const Estado& y)
{
    const double beta = *modelo.beta();
    const double n = modelo.habitantes();
    const double ti = modelo.tInfeccao();
    return { -beta * y[1] / n, -beta * y[0] / n, beta * y[1] / n, beta * y[0] / n - 1.0 / ti };
}

// Largest magnitude among the eigenvalues with a negative real part: the decay rates
// that bound an explicit step.
double raioRigidez(const FullModel& modelo, const Estado& y)
{
    const Jacobiana j = jacobiana(modelo, y);
    const double meioTraco = 0.5 * (j.a + j.d);
    const double det = j.a * j.d - j.b * j.c;
    const double disc = meioTraco * meioTraco - det;
    if (disc < 0.0) // complex pair with real part meioTraco
        return meioTraco < 0.0 ? std::sqrt(det) : 0.0;
    const double raiz = std::sqrt(disc);
    double raio = 0.0;
    for (double lambda : { meioTraco - raiz, meioTraco + raiz })
        if (lambda < 0.0)
            raio = std::max(raio, -lambda);
    return raio;
}

bool finito(const Estado& y)
{
    return std::isfinite(y[0]) && std::isfinite(y[1]) && std::isfinite(y[2]);
}

struct SistemaExplicito {
    const FullModel* modelo;
    void operator()(const Estado& y, Estado& dy, double t) const { (*modelo)(y, dy, t); }
};

struct SistemaRigido {
    const FullModel* modelo;
    void operator()(const VetorRigido& y, VetorRigido& dy, double t) const
    {
        Estado e { y[0], y[1], y[2] };
        Estado d;
        (*modelo)(e, d, t);
        dy[0] = d[0];
        dy[1] = d[1];
        dy[2] = d[2];
    }
};

struct JacobianaRigida {
    const FullModel* modelo;
    void operator()(const VetorRigido& y, MatrizRigida& m, double, VetorRigido& dfdt) const
    {
        const Jacobiana j = jacobiana(*modelo, { y[0], y[1], y[2] });
        const double inv = 1.0 / modelo->tInfeccao();
        m(0, 0) = j.a, m(0, 1) = j.b, m(0, 2) = 0.0;
        m(1, 0) = j.c, m(1, 1) = j.d, m(1, 2) = 0.0;
        m(2, 0) = 0.0, m(2, 1) = inv, m(2, 2) = 0.0;
        dfdt[0] = dfdt[1] = dfdt[2] = 0.0;
    }
};

} // namespace

struct Integrador::Metodos {
    ExplicitoControlado explicito;
    RigidoControlado rigido;
    VetorRigido estadoRigido { 3 };
    bool modoRigido = false;
    int contagem = 0; // consecutive steps that argue for the other method
    double passoSugerido = 0.0; // the step the last call ended with

    Metodos(double tolAbs, double tolRel)
        : explicito(odeint::make_controlled(tolAbs, tolRel, Explicito()))
        , rigido(odeint::make_controlled(tolAbs, tolRel, Rigido()))
    { }

    // One try of the current method from y at t: on success y and t move on and `passo` is
    // the step the method suggests next; on failure `passo` is a smaller one to try.
    odeint::controlled_step_result tentar(
        const FullModel& modelo, Estado& y, Estado& dydt, double& t, double& passo)
    {
        if (!modoRigido)
            return explicito.try_step(SistemaExplicito { &modelo }, y, dydt, t, passo);
        const auto sistema = std::make_pair(SistemaRigido { &modelo }, JacobianaRigida { &modelo });
        for (int i = 0; i < 3; ++i)
            estadoRigido[i] = y[i];
        const auto resultado = rigido.try_step(sistema, estadoRigido, t, passo);
        if (resultado == odeint::success)
            y = { estadoRigido[0], estadoRigido[1], estadoRigido[2] };
        return resultado;
    }

    // Stiffness test after a step of `tomado` days, `dt` the next: an explicit step held at
    // its stability limit moves to the stiff method; a stiff step small enough for the
    // explicit one moves back. True when the method changed.
    bool testarRigidez(const FullModel& modelo, const Estado& y, double tomado, double dt)
    {
        const double raio = raioRigidez(modelo, y);
        if (!modoRigido) {
            contagem = (tomado * raio > limiteEstabilidade) ? contagem + 1 : 0;
            if (contagem < passosParaRigido)
                return false;
        } else {
            contagem = (dt * raio < limiteRetorno) ? contagem + 1 : 0;
            if (contagem < passosParaExplicito)
                return false;
        }
        modoRigido = !modoRigido;
        contagem = 0;
        return true;
    }
};

Integrador::Integrador()
    : Integrador(Opcoes {})
{ }

Integrador::Integrador(Opcoes opcoes)
    : _opcoes(opcoes)
    , _metodos(std::make_unique<Metodos>(opcoes.tolAbsoluta, opcoes.tolRelativa))
{ }

Integrador::~Integrador() = default;

namespace {

// First step size from the size of the solution and of its derivatives (Hairer, Norsett
// and Wanner, II.4), for a method of order 5.
double passoInicial(const FullModel& modelo, const Estado& y0, double t0, double intervalo,
    double tolAbs, double tolRel)
{
    Estado f0, f1, y1;
    modelo(y0, f0, t0);
    auto norma = [&](const Estado& v, const Estado& escala) {
        double soma = 0.0;
        for (int i = 0; i < 3; ++i) {
            const double s = tolAbs + tolRel * std::abs(escala[i]);
            soma += (v[i] / s) * (v[i] / s);
        }
        return std::sqrt(soma / 3.0);
    };
    const double d0 = norma(y0, y0);
    const double d1 = norma(f0, y0);
    // A solution that hardly moves gives no scale; the second derivative decides alone.
    const bool parada = d0 < 1e-5 || d1 < 1e-5;
    double h0 = parada ? std::min(1e-6, intervalo) : std::min(0.01 * d0 / d1, intervalo);
    for (int i = 0; i < 3; ++i)
        y1[i] = y0[i] + h0 * f0[i];
    modelo(y1, f1, t0 + h0);
    Estado df;
    for (int i = 0; i < 3; ++i)
        df[i] = (f1[i] - f0[i]) / h0;
    const double d2 = norma(df, y0);
    const double maior = std::max(d1, d2);
    const double h1
        = maior <= 1e-15 ? std::max(1e-6, h0 * 1e-3) : std::pow(0.01 / maior, 1.0 / 5.0);
    return parada ? std::min(h1, intervalo) : std::min({ 100.0 * h0, h1, intervalo });
}

[[noreturn]] void falhar(double t, const char* motivo)
{
    throw std::runtime_error(fmt::format("A integração numérica falhou perto do dia {:.1f}: {}. "
                                         "Verifique os parâmetros da simulação.",
        t, motivo));
}

} // namespace

void Integrador::integrar(
    const FullModel& modelo, Estado& estado, const double* tempos, std::size_t n, Estado* saida)
{
    if (n == 0)
        return;
    if (!modelo.beta())
        falhar(tempos[0], "o modelo não tem taxa de contato para a circulação atual");
    saida[0] = estado;
    if (n == 1)
        return;

    const double t0 = tempos[0];
    const double t1 = tempos[n - 1];
    Metodos& m = *_metodos;

    // The step the previous call ended with is the best guess for this one.
    double dt = m.passoSugerido > 0.0
        ? m.passoSugerido
        : passoInicial(modelo, estado, t0, t1 - t0, _opcoes.tolAbsoluta, _opcoes.tolRelativa);
    if (!(dt > 0.0))
        falhar(t0, "o passo inicial não é positivo");

    Estado y = estado;
    Estado dydt;
    modelo(y, dydt, t0);
    double t = t0;
    std::size_t passos = 0;

    for (std::size_t proxima = 1; proxima < n; ++proxima) {
        const double alvo = tempos[proxima];
        while (t < alvo) {
            if (++passos > _opcoes.maxPassos)
                falhar(t, "número máximo de passos excedido");
            // Steps end exactly on the output times, so every output carries the
            // method's controlled error and nothing is interpolated.
            const bool ultimo = dt >= alvo - t;
            double passo = ultimo ? alvo - t : dt;
            const double tAntes = t;
            if (m.tentar(modelo, y, dydt, t, passo) != odeint::success) {
                dt = passo;
                if (!(dt > 1e-13 * std::max(1.0, std::abs(t))))
                    falhar(t, "o passo de integração ficou pequeno demais");
                continue;
            }
            if (!finito(y))
                falhar(t, "o estado deixou de ser finito");
            if (ultimo)
                t = alvo; // no rounding drift past the output time
            const double tomado = t - tAntes;
            // A truncated last step says nothing about the step the method would take.
            if (!ultimo || passo > dt)
                dt = passo;
            ++(m.modoRigido ? _estatisticas.passosRigidos : _estatisticas.passosExplicitos);
            if (m.testarRigidez(modelo, y, tomado, dt)) {
                ++_estatisticas.trocas;
                // The explicit method carries the derivative from step to step.
                if (!m.modoRigido)
                    modelo(y, dydt, t);
            }
        }
        saida[proxima] = y;
    }
    m.passoSugerido = dt;
    estado = y;
}
