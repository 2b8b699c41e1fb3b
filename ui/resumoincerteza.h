#pragma once

#include "datacivil.h"
#include "incerteza.h"

#include <QDockWidget>
#include <optional>

class QLabel;
class QTableWidget;

// The dock "Incerteza": the median and the 90 % interval over the draws of the peak of
// infected, its day and the cases at the end, each from the draw's own summary, and with the
// hospital part the chance of running out of beds.
class ResumoIncerteza : public QDockWidget {
    Q_OBJECT

public:
    explicit ResumoIncerteza(QWidget* parent = nullptr);

    // With a date of day 0, the days of the peak have their dates under them.
    void mostrar(const ResultadoIncerteza& resultado, const std::optional<DataCivil>& dia0 = {});
    QTableWidget* tabela() const { return _tabela; }
    // With the hospital part, the chance of running out of each kind of bed given, one a line
    // ("Chance de faltar leitos de UTI: 37 % (dos 500 sorteios)"); hidden otherwise.
    QLabel* chanceFalta() const { return _falta; }

private:
    QLabel* _sorteios;
    QLabel* _falta;
    QTableWidget* _tabela;
};
