/*
 * Adds a callback to Qwt's magnifier, run after each release of the right button and each wheel
 * event.
 */
#include "lupa.h"

#include <QMouseEvent>

Lupa::Lupa(QWidget* areaDoGrafico, std::function<void()> aoTerminar)
    : QwtPlotMagnifier(areaDoGrafico)
    , _aoTerminar(std::move(aoTerminar))
{
    setMouseButton(Qt::RightButton);
}

void Lupa::widgetMouseReleaseEvent(QMouseEvent* evento)
{
    QwtPlotMagnifier::widgetMouseReleaseEvent(evento);
    if (evento->button() == Qt::RightButton && _aoTerminar)
        _aoTerminar();
}

void Lupa::widgetWheelEvent(QWheelEvent* evento)
{
    // The base class goes first, so the callback finds the zoom already applied.
    QwtPlotMagnifier::widgetWheelEvent(evento);
    if (_aoTerminar)
        _aoTerminar();
}
