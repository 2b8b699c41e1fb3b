#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <qwt_scale_draw.h>

// Tick labels of a time axis in days as the dates they fall on, day t being the date of day 0
// plus floor(t) days: "dd/MM", and "dd/MM/yyyy" on the first tick and wherever the year is not
// the previous tick's.
class EscalaDatas : public QwtScaleDraw {
public:
    explicit EscalaDatas(const QDate& dia0)
        : _dia0(dia0)
    { }

    // The date of time t.
    QDate data(double t) const;
    // "dd/MM/yyyy" of time t.
    QString textoData(double t) const;

    QwtText label(double valor) const override;

    // The label of tick `valor` among the ticks `marcas` of a scale of the given span.
    QString texto(double valor, const QList<double>& marcas, double extensao) const;

private:
    QDate _dia0;
};
