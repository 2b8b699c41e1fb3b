#pragma once

#include <QByteArray>
#include <QMargins>
#include <QRectF>
#include <QSize>
#include <QWidget>

class QPainter;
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

    // Lays the figure out again for its current axes and data, and redraws it at once. Hidden
    // figures are laid out too, so that they are right when next shown.
    void draw();

    // Space between the figure's edge and its title, axes and labels, in pixels.
    QMargins margens() const;
    void setMargens(const QMargins& margens);

    // Physical size of a saved figure: 8 x 6 inches, so 2400 x 1800 pixels at 300 dpi; wide
    // enough for a title of 16 points and 60 characters.
    static constexpr double larguraPolegadas = 8.0;
    static constexpr double alturaPolegadas = 6.0;
    static QSize tamanhoEmPixels(int dpi);

    // The bytes of the figure's file in `formato`, as it is shown now (current view limits,
    // current data), at its physical size and `dpi` dots per inch. The picture depends on
    // nothing else: not on the size of the window that shows it, nor on whether it is shown.
    // Throws ErroFigura (with no file name) when the picture cannot be made.
    QByteArray renderizar(FormatoFigura formato, int dpi = 300) const;

    // Draws the figure as it is shown now into `area` of `pintor`, for a document that lays it
    // out at its physical size and scales it; on a vector device text stays text. A drawn
    // legend cannot scroll: it gets all the height its entries need. Returns the box the
    // legend's entries take, in the painter's coordinates (empty without a legend).
    QRectF desenhar(QPainter& pintor, const QRectF& area) const;

    // Saves renderizar(formato, dpi) in `arquivo`, whatever its suffix, through the program's
    // one file write: the file is written in full or not at all. Throws ErroFigura, with a
    // message naming the file, when the file cannot be written or the picture cannot be
    // made; an existing file is then left as it was.
    void salvar(const QString& arquivo, FormatoFigura formato, int dpi = 300) const;

    QSize sizeHint() const override { return { 640, 480 }; }

private:
    void fixarDistanciasDasEscalas() const;

    QwtPlot* _figura;
    Eixos* _eixos;
};
