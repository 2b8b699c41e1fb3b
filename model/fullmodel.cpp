#include "fullmodel.h"

#include <Eigen/Dense>
#include <algorithm>

const std::array<double, 8> FullModel::coeficientesBase = {
    1.158691507401782,
    -2.549213999390317,
    2.456796087454067,
    -1.210025093913545,
    0.47270546672122,
    0.028390723648239,
    0.197973812100163,
    0.444681495978392,
};

const std::array<double, 7> FullModel::coeficientesDerivada = {
    8.110840551812474,
    -15.295283996341903,
    12.283980437270333,
    -4.84010037565418,
    1.41811640016366,
    0.056781447296478,
    0.197973812100163,
};

FullModel::FullModel(int habitantes, double indiceReproducaoBasal, double tInfeccao, double p)
    : _nHab(habitantes)
    , _irb(indiceReproducaoBasal)
    , _tInf(tInfeccao)
    , _p(std::min(p, 1.0))
    , _plim(0.08)
    , dy { 0.0, 0.0, 0.0 }
{
    // beta(p) = f(p) R0 / Ti: each coefficient times R0, then divided by Ti.
    for (std::size_t i = 0; i < _pol8.size(); ++i)
        _pol8[i] = coeficientesBase[i] * _irb / _tInf;
    for (std::size_t i = 0; i < _pol7.size(); ++i)
        _pol7[i] = coeficientesDerivada[i] * _irb / _tInf;
    // Below plim a quadratic a p^2 + b p through zero meets the polynomial at plim with the
    // same value and slope: [plim^2 plim; 2 plim 1] (a, b) = (f(plim), f'(plim)).
    const double yf = avaliar(_pol8, _plim);
    const double a1 = avaliar(_pol7, _plim);
    Eigen::Matrix2d sistema;
    sistema << _plim * _plim, _plim, 2.0 * _plim, 1.0;
    const Eigen::Vector2d ab = sistema.partialPivLu().solve(Eigen::Vector2d(yf, a1));
    _quadratica = { ab[0], ab[1] };
    _bet = getBeta(_p);
}

const FullModel::Estado& FullModel::operator()(const Estado& y, double t)
{
    (*this)(y, dy, t);
    return dy;
}
