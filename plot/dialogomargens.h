#pragma once

#include <QDialog>
#include <QMargins>

class Canvas;
class QSpinBox;

// "Subplots": the space between the figure's edges and its plot area, in pixels, applied to
// the canvas as the values change.
class DialogoMargens : public QDialog {
    Q_OBJECT

public:
    DialogoMargens(Canvas* canvas, QWidget* parent = nullptr);

    void setMargens(const QMargins& margens);
    QMargins margens() const;
    // Back to the margins the canvas had when the dialog opened.
    void restaurar();

private:
    void aplicar();

    Canvas* _canvas;
    QMargins _iniciais;
    QSpinBox* _esquerda;
    QSpinBox* _superior;
    QSpinBox* _direita;
    QSpinBox* _inferior;
};
