#pragma once

#include "incerteza.h"

#include <QDockWidget>

class QLabel;
class QTableWidget;

// The dock "Incerteza": the median and the 90 % interval over the draws of the peak of
// infected, its day and the cases at the end, each from the draw's own summary.
class ResumoIncerteza : public QDockWidget {
    Q_OBJECT

public:
    explicit ResumoIncerteza(QWidget* parent = nullptr);

    void mostrar(const ResultadoIncerteza& resultado);
    QTableWidget* tabela() const { return _tabela; }

private:
    QLabel* _sorteios;
    QTableWidget* _tabela;
};
