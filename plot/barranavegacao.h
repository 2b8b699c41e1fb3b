#pragma once

#include <QPointF>
#include <QRectF>
#include <QToolBar>
#include <functional>
#include <vector>

class Canvas;
enum class FormatoFigura;
class QAction;
class QLabel;
class QwtPlotPanner;
class ZoomRetangulo;
class Lupa;

// Navigation tool bar of a canvas: the actions "Home", "Back", "Forward", "Pan", "Zoom",
// "Subplots", "Customize" and "Save", and beside it the data coordinates under the pointer.
// Zoom and pan enter a view history that Home, Back and Forward walk; a new view set by the
// program (new data) starts a new history.
class BarraNavegacao : public QToolBar {
    Q_OBJECT

public:
    enum class Modo { Nenhum, Pan, Zoom };

    explicit BarraNavegacao(Canvas* canvas, QWidget* parent = nullptr);
    ~BarraNavegacao() override;

    Canvas* canvas() const { return _canvas; }
    Modo modo() const { return _modo; }
    void setModo(Modo modo);
    // The text of the coordinates readout (empty while the pointer is off the plot area).
    QString coordenadas() const;
    // The readout as drawn now, elided to the room the page gives it.
    QString coordenadasVisiveis() const;
    // The readout's label. It is a child of the bar's parent, which lays it out beside the bar
    // (never inside it, so it cannot vanish into the overflow menu); hidden on a bar without
    // parent.
    QLabel* leitura() const;
    // The label of the shown line nearest to `ponto` (plot area pixels) within
    // raioDaCurvaSob pixels, when the axes show more than one line; empty otherwise. The
    // readout adds it after the coordinates.
    QString curvaSob(const QPoint& ponto) const;
    static constexpr double raioDaCurvaSob = 6.0;
    // The readout's text for a point of data on axes whose views span the given widths.
    static QString textoCoordenadas(double x, double y, double extensaoX, double extensaoY);
    // The same with the date of x ("dd/MM/yyyy") beside it: "x=34.50 (19/04/2020)  y=...";
    // an empty date leaves it out.
    static QString textoCoordenadas(
        double x, double y, double extensaoX, double extensaoY, const QString& data);

    // What the zoom tool does with a rectangle in data coordinates, and with a right click.
    void aproximar(const QRectF& retangulo);
    void afastar(const QPointF& centro);

    std::size_t vistasNoHistorico() const { return _historico.size(); }

    // The save dialog, replaceable so that a test can answer it: returns the name typed
    // (empty when the user gave up) and sets the chosen filter.
    using PedidoDeArquivo = std::function<QString(
        QWidget* parent, const QString& caption, const QString& filtros, QString* filtroEscolhido)>;
    void setPedidoDeArquivo(PedidoDeArquivo pedido) { _pedirArquivo = std::move(pedido); }
    // The message box for a figure that could not be saved, replaceable the same way.
    using Aviso = std::function<void(QWidget* parent, const QString& texto)>;
    void setAviso(Aviso aviso) { _avisar = std::move(aviso); }

    // The filters of the save dialog, and the file and format a name typed under one of
    // them is saved as: a known suffix (pdf, png, jpg, jpeg, svg, in any case) decides the
    // format; a name without suffix gets the filter's; any other suffix, or the name of a
    // folder, keeps the filter's format and the name as typed.
    static QStringList filtrosDeFigura();
    static std::pair<QString, FormatoFigura> destinoDaFigura(
        const QString& arquivo, const QString& filtroEscolhido);

public slots:
    void home();
    void back();
    void forward();
    void configureSubplots();
    void editParameters();
    void saveFigure();
    // Puts the current view into the history, after the current position.
    void pushCurrent();

signals:
    // Save wrote the figure to `arquivo`.
    void figuraSalva(const QString& arquivo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Vista {
        double x0, x1, y0, y1;
    };
    void criarAcoes();
    QAction* criarAcao(const QString& texto, const QIcon& icone, const QString& dica);
    Vista vistaAtual() const;
    void mostrar(const Vista& vista);
    void antesDeNavegar();
    void esquecerHistorico();

    Canvas* _canvas;
    const QObject* _area = nullptr; // the plot area whose pointer events this bar follows
    QAction* _pan = nullptr;
    QAction* _zoom = nullptr;
    QLabel* _coordenadas = nullptr;
    QwtPlotPanner* _arrasto;
    ZoomRetangulo* _retangulo;
    Lupa* _lupa;
    Modo _modo = Modo::Nenhum;
    std::vector<Vista> _historico;
    std::size_t _posicao = 0;
    PedidoDeArquivo _pedirArquivo;
    Aviso _avisar;
};
