#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// A read-only view of one series of numbers held by someone else: every `passo`-th double
// from `dados`, `tamanho` values, each multiplied by `escala`. `dono` keeps the storage
// alive as long as the series is in use, so a curve can show a run's arrays without copying.
struct Serie {
    std::shared_ptr<const void> dono;
    const double* dados = nullptr;
    std::size_t tamanho = 0;
    std::size_t passo = 1;
    double escala = 1.0;

    double operator[](std::size_t i) const { return dados[i * passo] * escala; }

    static Serie de(const std::shared_ptr<const std::vector<double>>& valores, double escala = 1.0)
    {
        if (!valores)
            return {};
        return { valores, valores->data(), valores->size(), 1, escala };
    }
};
