#pragma once

#include <QMargins>
#include <QSize>
#include <QWidget>

class QwtPlot;
class Eixos;

enum class FormatoFigura { Pdf, Png, Jpg, Svg };

// A widget that shows one figure with one set of axes. The canvas owns the figure and its axes
// for its whole life. Changes to the axes appear with draw(), or when the canvas is next
// painted.
class Canvas : public QWidget {
    Q_OBJECT

public:
    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    Eixos* eixos() const { return _eixos; }
    // The figure itself, for the navigation tool bar of this component.
    QwtPlot* figura() const { return _figura; }

    // Redraws the figure at once.
    void draw();

    // Space between the figure's edge and its title, axes and labels, in pixels.
    QMargins margens() const;
    void setMargens(const QMargins& margens);

    // Physical size of a saved figure: 8 x 6 inches, so 2400 x 1800 pixels at 300 dpi; wide
    // enough for a title of 16 points and 60 characters.
    static constexpr double larguraPolegadas = 8.0;
    static constexpr double alturaPolegadas = 6.0;
    static QSize tamanhoEmPixels(int dpi);

    // Saves the figure as it is shown now (current view limits, current data) in `formato`,
    // whatever the suffix of `arquivo`, at `dpi` dots per inch. The file is written in full or
    // not at all: an existing file is replaced only by a complete new one. Throws ErroFigura,
    // with a message naming the file, when the file cannot be written or the picture cannot
    // be made; an existing file is then left as it was.
    void salvar(const QString& arquivo, FormatoFigura formato, int dpi = 300) const;

    QSize sizeHint() const override { return { 640, 480 }; }

private:
    QwtPlot* _figura;
    Eixos* _eixos;
};
