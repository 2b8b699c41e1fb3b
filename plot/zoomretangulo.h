#pragma once

#include <QPointF>
#include <QRectF>
#include <functional>
#include <qwt_plot_zoomer.h>

// The rubber band of the "Zoom" tool. It leaves the view history to the navigation tool bar:
// a rectangle drawn with the left button, a click of the right button (zoom out around the
// pointer) and the history keys are handed to the bar's functions.
class ZoomRetangulo : public QwtPlotZoomer {
public:
    struct Acoes {
        std::function<void(const QRectF&)> aproximar; // to the rectangle, in data coordinates
        std::function<void(const QPointF&)> afastar; // around the point, in data coordinates
        std::function<void(int)> historico; // -1 back, +1 forward, 0 home
    };

    ZoomRetangulo(QWidget* areaDoGrafico, Acoes acoes);

    void zoom(const QRectF& retangulo) override;
    void zoom(int deslocamento) override;

protected:
    void widgetMouseReleaseEvent(QMouseEvent* evento) override;

private:
    Acoes _acoes;
};
