/*
 * Turns the zoomer's gestures into calls of the functions in Acoes. Neither zoom() calls the base
 * class, so the axes change only if those functions change them.
 */
#include "zoomretangulo.h"

#include <QMouseEvent>

ZoomRetangulo::ZoomRetangulo(QWidget* areaDoGrafico, Acoes acoes)
    : QwtPlotZoomer(areaDoGrafico, false)
    , _acoes(std::move(acoes))
{
    setTrackerMode(QwtPicker::AlwaysOff);
    setRubberBand(QwtPicker::RectRubberBand);
    setRubberBandPen(QPen(Qt::black, 1, Qt::DashLine));
}

void ZoomRetangulo::zoom(const QRectF& retangulo)
{
    if (_acoes.aproximar)
        _acoes.aproximar(retangulo);
}

void ZoomRetangulo::zoom(int deslocamento)
{
    if (_acoes.historico)
        _acoes.historico(deslocamento);
}

void ZoomRetangulo::widgetMouseReleaseEvent(QMouseEvent* evento)
{
    // Kept from the base class, which by default answers a right release with zoom(0), the home
    // view.
    if (evento->button() == Qt::RightButton) {
        if (_acoes.afastar)
            _acoes.afastar(invTransform(evento->pos()));
        return;
    }
    QwtPlotZoomer::widgetMouseReleaseEvent(evento);
}
