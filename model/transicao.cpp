/*
 * Evaluates a smooth ramp between two circulation fractions.
 */
#include "transicao.h"

#include <algorithm>

TransicaoControle::TransicaoControle(double p, double pf, double t, double dt)
    : _p(p)
    , _pf(pf)
    , _t(t)
    , _dt(dt)
{ }

double TransicaoControle::operator()(double tau) const
{
    if (_dt <= 0.0)
        return tau <= _t ? _p : _pf;
    // Clamping holds p before the start and pf after the end; s = 0.5 gives half the change.
    const double s = std::clamp((tau - _t) / _dt, 0.0, 1.0);
    // p + (pf - p)(3s^2 - 2s^3)
    return _p + (_pf - _p) * (s * s * (3.0 - 2.0 * s));
}
