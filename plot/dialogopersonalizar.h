#pragma once

#include <QColor>
#include <QDialog>
#include <vector>

class Canvas;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

// "Customize": the title, the axis labels, limits and scales, and each line's label, colour,
// width and style. OK and Apply write the values to the figure.
class DialogoPersonalizar : public QDialog {
    Q_OBJECT

public:
    DialogoPersonalizar(Canvas* canvas, QWidget* parent = nullptr);

    // Writes every field to the figure and redraws it. Limits that do not read as numbers,
    // or a minimum not below its maximum, leave that axis's limits as they were.
    void aplicar();

private:
    struct Curva {
        QString rotulo;
        QColor cor;
        double largura;
        Qt::PenStyle estilo;
    };
    QWidget* criarAbaEixos();
    QWidget* criarAbaCurvas();
    void mostrarCurva(int indice);
    void guardarCurva();
    void escolherCor();
    void pintarBotaoCor();

    Canvas* _canvas;
    QLineEdit* _titulo;
    QLineEdit* _rotuloX;
    QLineEdit* _minX;
    QLineEdit* _maxX;
    QComboBox* _escalaX;
    QLineEdit* _rotuloY;
    QLineEdit* _minY;
    QLineEdit* _maxY;
    QComboBox* _escalaY;
    QComboBox* _curva = nullptr;
    QLineEdit* _rotuloCurva = nullptr;
    QPushButton* _cor = nullptr;
    QDoubleSpinBox* _largura = nullptr;
    QComboBox* _estilo = nullptr;
    std::vector<Curva> _curvas;
    int _atual = -1;
};
