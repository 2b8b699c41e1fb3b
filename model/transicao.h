#pragma once

// Smooth change of the circulation fraction from p at time t to pf at time t + dt:
// the cubic with P(t) = p, P(t + dt) = pf and zero slope at both ends.
class TransicaoControle {
public:
    TransicaoControle(double p, double pf, double t, double dt);

    // Value at absolute time tau (days since day 0). Evaluated in the local form
    // p + (pf - p)(3s^2 - 2s^3), s = (tau - t)/dt, which stays between p and pf.
    // With dt = 0 it is a step: p up to t, pf after it.
    double operator()(double tau) const;

    double inicio() const { return _t; }
    double fim() const { return _t + _dt; }
    double de() const { return _p; }
    double para() const { return _pf; }

private:
    double _p;
    double _pf;
    double _t;
    double _dt;
};
