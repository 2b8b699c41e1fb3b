#pragma once

#include <array>
#include <optional>

// SIR model of one closed population whose contact rate depends on the circulation
// fraction p (the share of the population that circulates freely).
class FullModel {
public:
    using Estado = std::array<double, 3>; // S, I, R in persons

    explicit FullModel(int habitantes = 10000, double indiceReproducaoBasal = 2.0,
        double tInfeccao = 5.5, double p = 1.0);

    // Right-hand side for the integrator: writes dS/dt, dI/dt, dR/dt into dy.
    void operator()(const Estado& y, Estado& dy, double t) const;
    // The same, filling the model's own buffer and returning it.
    const Estado& operator()(const Estado& y, double t);

    // Contact rate per day at fraction p; no value outside [0, 1.00001].
    std::optional<double> getBeta(std::optional<double> p = std::nullopt) const;
    // Stores p unclamped and recomputes the contact rate; without a value nothing changes.
    void update(std::optional<double> p);

    int habitantes() const { return _nHab; }
    double indiceReproducaoBasal() const { return _irb; }
    double tInfeccao() const { return _tInf; }
    double p() const { return _p; }
    // Current contact rate; empty after update() with a fraction outside the range.
    std::optional<double> beta() const { return _bet; }

    // Coefficients of the base polynomial f and of its derivative, highest power first.
    static const std::array<double, 8> coeficientesBase;
    static const std::array<double, 7> coeficientesDerivada;

private:
    int _nHab;
    double _irb;
    double _tInf;
    double _p;
    double _plim;
    std::array<double, 8> _pol8;
    std::array<double, 7> _pol7;
    std::optional<double> _bet;
    Estado dy;
};
