#include "transicao.h"

#include <Eigen/Dense>
#include <algorithm>
#include <limits>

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
    const double s = std::clamp((tau - _t) / _dt, 0.0, 1.0);
    // p + (pf - p)(3s^2 - 2s^3)
    return _p + (_pf - _p) * (s * s * (3.0 - 2.0 * s));
}

std::array<double, 4> TransicaoControle::coeficientes() const
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (_dt <= 0.0)
        return { nan, nan, nan, nan };
    const double t = _t;
    const double x = _t + _dt;
    Eigen::Matrix4d a;
    a << t * t * t, t * t, t, 1.0, //
        x * x * x, x * x, x, 1.0, //
        3.0 * t * t, 2.0 * t, 1.0, 0.0, //
        3.0 * x * x, 2.0 * x, 1.0, 0.0;
    const Eigen::Vector4d c = a.fullPivLu().solve(Eigen::Vector4d(_p, _pf, 0.0, 0.0));
    return { c[0], c[1], c[2], c[3] };
}
