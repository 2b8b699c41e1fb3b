#pragma once

#include "incerteza.h"

#include <QString>
#include <memory>

class QWidget;

// How an ensemble run from the window ended: the bands, or nothing with the reason (empty when
// the user cancelled).
struct DesfechoIncerteza {
    std::shared_ptr<const ResultadoIncerteza> faixas;
    QString erro;
};

// Runs the ensemble on the worker pool (one thread per core), off the GUI thread, behind a
// window-modal progress dialog that counts the draws done and has "Cancelar"; the window's
// event loop keeps running meanwhile. Returns when the ensemble has ended or stopped.
DesfechoIncerteza executarIncertezaComProgresso(const PedidoIncerteza& pedido, QWidget* janela);
