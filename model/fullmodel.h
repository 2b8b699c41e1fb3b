#pragma once

#include <array>
#include <cstddef>
#include <optional>

// SIR model of one closed population whose contact rate depends on the circulation
// fraction p (the share of the population that circulates freely).
class FullModel {
public:
    using Estado = std::array<double, 3>; // S, I, R in persons

    explicit FullModel(int habitantes = 10000, double indiceReproducaoBasal = 2.0,
        double tInfeccao = 5.5, double p = 1.0);

    // Right-hand side for the integrator: writes dS/dt, dI/dt, dR/dt into derivada. Here so
    // that the integrator's stages inline it.
    void operator()(const Estado& y, Estado& derivada, double) const
    {
        const double beta = *_bet;
        // dS/dt = -beta S I / N,  dR/dt = I / Ti,  dI/dt = -dS/dt - dR/dt
        derivada[0] = ((-beta) * y[0]) * y[1] / _nHab;
        derivada[2] = y[1] / _tInf;
        derivada[1] = -derivada[0] - derivada[2];
    }
    // The same, filling the model's own buffer and returning it.
    const Estado& operator()(const Estado& y, double t);

    // Contact rate per day at fraction p; no value outside [0, 1.00001].
    std::optional<double> getBeta(std::optional<double> fracao = std::nullopt) const
    {
        const double p = fracao.value_or(_p);
        if (p >= _plim && p <= 1.00001)
            return avaliar(_pol8, p);
        if (p >= 0.0 && p < _plim)
            return _quadratica[0] * p * p + _quadratica[1] * p;
        return std::nullopt;
    }
    // Stores p unclamped and recomputes the contact rate; without a value nothing changes.
    void update(std::optional<double> p)
    {
        if (!p)
            return;
        _p = *p;
        _bet = getBeta(_p);
    }

    int habitantes() const { return _nHab; }
    double indiceReproducaoBasal() const { return _irb; }
    double tInfeccao() const { return _tInf; }
    double p() const { return _p; }
    // Current contact rate; empty after update() with a fraction outside the range.
    std::optional<double> beta() const { return _bet; }

    // Coefficients of the base polynomial f and of its derivative, highest power first.
    static const std::array<double, 8> coeficientesBase;
    static const std::array<double, 7> coeficientesDerivada;

    // Coefficients a, b of the quadratic a p^2 + b p that the contact rate follows below plim.
    const std::array<double, 2>& quadratica() const { return _quadratica; }

private:
    // Horner's rule; coefficients highest power first.
    template <std::size_t N>
    static double avaliar(const std::array<double, N>& coeficientes, double x)
    {
        double valor = 0.0;
        for (double c : coeficientes)
            valor = valor * x + c;
        return valor;
    }

    int _nHab;
    double _irb;
    double _tInf;
    double _p;
    double _plim;
    std::array<double, 8> _pol8;
    std::array<double, 7> _pol7;
    // They depend on R0 and Ti only, so they are solved once, when the model is built.
    std::array<double, 2> _quadratica;
    std::optional<double> _bet;
    Estado dy;
};
