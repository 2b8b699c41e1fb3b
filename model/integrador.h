#pragma once

#include "fullmodel.h"

#include <cstddef>
#include <memory>

// Adaptive integrator of the LSODA kind for the three equations of FullModel: it starts
// with an explicit Dormand-Prince 5(4) method and moves to a Rosenbrock method of order 4
// while the problem is stiff (the explicit step is held at its stability limit), and back
// when it is not. Steps are cut to end exactly on the output times, so each output state
// is that of a step of the method, with its controlled error; nothing is interpolated.
class Integrador {
public:
    struct Opcoes {
        double tolAbsoluta = 1e-8; // persons
        double tolRelativa = 1e-10;
        std::size_t maxPassos = 200000; // per call
    };

    struct Estatisticas {
        std::size_t passosExplicitos = 0;
        std::size_t passosRigidos = 0;
        std::size_t trocas = 0; // switches between the two methods
    };

    Integrador();
    explicit Integrador(Opcoes opcoes);
    ~Integrador();
    Integrador(const Integrador&) = delete;
    Integrador& operator=(const Integrador&) = delete;

    // Integrates `modelo` from `estado` at tempos[0] through the n ascending times and
    // writes the state at each of them into saida[0..n-1] (saida[0] is the start state).
    // On return `estado` holds the state at tempos[n-1]. Raises std::runtime_error when
    // the solution stops being finite or the step size collapses.
    void integrar(const FullModel& modelo, FullModel::Estado& estado, const double* tempos,
        std::size_t n, FullModel::Estado* saida);

    const Estatisticas& estatisticas() const { return _estatisticas; }

private:
    struct Metodos;
    Opcoes _opcoes;
    Estatisticas _estatisticas;
    std::unique_ptr<Metodos> _metodos;
};
