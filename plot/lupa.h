#pragma once

#include <functional>
#include <qwt_plot_magnifier.h>

// The right-button and wheel zoom of the "Pan" tool; tells the navigation tool bar when a
// zoom gesture is over, so that the new view enters the history once.
class Lupa : public QwtPlotMagnifier {
public:
    Lupa(QWidget* areaDoGrafico, std::function<void()> aoTerminar);

protected:
    void widgetMouseReleaseEvent(QMouseEvent* evento) override;
    void widgetWheelEvent(QWheelEvent* evento) override;

private:
    std::function<void()> _aoTerminar;
};
