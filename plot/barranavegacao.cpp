#include "barranavegacao.h"

#include "barras.h"
#include "canvas.h"
#include "dialogoarquivo.h"
#include "dialogomargens.h"
#include "dialogopersonalizar.h"
#include "eixos.h"
#include "errofigura.h"
#include "escaladatas.h"
#include "linha.h"
#include "lupa.h"
#include "zoomretangulo.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <qwt_plot.h>
#include <qwt_plot_panner.h>
#include <qwt_scale_map.h>

namespace {
// Line colour of the tool icons: light grey, like the program's other tool bar glyphs,
// legible on the dark tool bars of the program's theme.
const QColor corTraco(208, 208, 208);

// Small line drawings for the tools that have no standard icon.
QIcon desenhar(const std::function<void(QPainter&)>& traco)
{
    QPixmap imagem(24, 24);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(corTraco, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    traco(p);
    return QIcon(imagem);
}

QIcon iconeHome()
{
    return desenhar([](QPainter& p) {
        p.drawPolyline(QPolygonF({ QPointF(3, 12), QPointF(12, 4), QPointF(21, 12) }));
        p.drawPolyline(
            QPolygonF({ QPointF(6, 10), QPointF(6, 20), QPointF(18, 20), QPointF(18, 10) }));
        p.drawRect(QRectF(10, 14, 4, 6));
    });
}

// The overflow menu's button: "»", in the tools' colour (the style's own arrow is dark, lost
// on the dark bar).
QIcon iconeMais()
{
    return desenhar([](QPainter& p) {
        p.drawPolyline(QPolygonF({ QPointF(6, 7), QPointF(11, 12), QPointF(6, 17) }));
        p.drawPolyline(QPolygonF({ QPointF(13, 7), QPointF(18, 12), QPointF(13, 17) }));
    });
}

QIcon iconePan()
{
    return desenhar([](QPainter& p) {
        p.drawLine(12, 3, 12, 21);
        p.drawLine(3, 12, 21, 12);
        for (const auto& [a, b, c] : { std::tuple { QPointF(9, 6), QPointF(12, 3), QPointF(15, 6) },
                 { QPointF(9, 18), QPointF(12, 21), QPointF(15, 18) },
                 { QPointF(6, 9), QPointF(3, 12), QPointF(6, 15) },
                 { QPointF(18, 9), QPointF(21, 12), QPointF(18, 15) } }) {
            p.drawLine(a, b);
            p.drawLine(b, c);
        }
    });
}

QIcon iconeZoom()
{
    return desenhar([](QPainter& p) {
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.setPen(QPen(corTraco, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
    });
}

QIcon iconeSubplots()
{
    return desenhar([](QPainter& p) {
        p.drawRect(QRectF(3, 3, 18, 18));
        p.setPen(QPen(corTraco, 1.2, Qt::DashLine));
        p.drawRect(QRectF(7, 7, 10, 10));
    });
}

QIcon iconeCustomize()
{
    return desenhar([](QPainter& p) {
        p.drawLine(4, 21, 4, 3);
        p.drawLine(4, 21, 21, 21);
        QPainterPath curva(QPointF(5, 19));
        curva.cubicTo(QPointF(10, 17), QPointF(12, 6), QPointF(20, 5));
        p.drawPath(curva);
    });
}
// The coordinates readout. It asks for room for a long readout, but makes do with the width of
// a few characters, eliding what does not fit.
class LeituraCoordenadas : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        const int largura
            = std::max(fontMetrics().horizontalAdvance(QStringLiteral("x=00000.00  y=0000000000")),
                fontMetrics().horizontalAdvance(text()));
        return { largura + 2 * margin() + contentsMargins().left() + contentsMargins().right(),
            QLabel::sizeHint().height() };
    }
    QSize minimumSizeHint() const override
    {
        return { fontMetrics().horizontalAdvance(QStringLiteral("x=0…")) + 2 * margin()
                + contentsMargins().left() + contentsMargins().right(),
            QLabel::minimumSizeHint().height() };
    }
    // The text as it is drawn now, elided to the label's width.
    QString textoVisivel() const
    {
        return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
    }

protected:
    // Its few characters stay its minimum whatever the style sheet makes of its font and
    // padding: the layout gives it only the room the bar leaves (see its size policy).
    bool event(QEvent* evento) override
    {
        const bool tratado = QLabel::event(evento);
        if (evento->type() == QEvent::Polish || evento->type() == QEvent::StyleChange
            || evento->type() == QEvent::FontChange)
            setMinimumWidth(minimumSizeHint().width());
        return tratado;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        pintor.setPen(palette().color(foregroundRole()));
        pintor.drawText(contentsRect(), static_cast<int>(alignment()), textoVisivel());
    }
};
} // namespace

BarraNavegacao::BarraNavegacao(Canvas* canvas, QWidget* parent)
    : QToolBar(parent)
    , _canvas(canvas)
{
    QwtPlot* figura = _canvas->figura();
    QWidget* area = figura->canvas();

    _arrasto = new QwtPlotPanner(area);
    _arrasto->setMouseButton(Qt::LeftButton);
    connect(_arrasto, &QwtPanner::panned, this, [this](int, int) { pushCurrent(); });
    _lupa = new Lupa(area, [this] { pushCurrent(); });
    _retangulo = new ZoomRetangulo(area,
        { [this](const QRectF& r) { aproximar(r); }, [this](const QPointF& c) { afastar(c); },
            [this](int passo) { passo<0 ? back() : passo> 0 ? forward() : home(); } });

    criarAcoes();
    setModo(Modo::Nenhum);
    // The buttons that do not fit go into the bar's overflow menu, behind a "»" button.
    if (auto* mais = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        mais->setIcon(iconeMais());
        mais->setToolTip(QStringLiteral("Mais ferramentas"));
    }

    _area = area;
    area->setMouseTracking(true);
    area->installEventFilter(this);
    connect(_canvas->eixos(), &Eixos::vistaRedefinida, this, &BarraNavegacao::esquecerHistorico);
}

BarraNavegacao::~BarraNavegacao() = default;

QAction* BarraNavegacao::criarAcao(const QString& texto, const QIcon& icone, const QString& dica)
{
    QAction* acao = addAction(icone, texto);
    acao->setToolTip(dica);
    return acao;
}

void BarraNavegacao::criarAcoes()
{
    QStyle* estilo = style();
    connect(criarAcao(QStringLiteral("Home"), iconeHome(), QStringLiteral("Reset original view")),
        &QAction::triggered, this, &BarraNavegacao::home);
    QAction* back = criarAcao(QStringLiteral("Back"), estilo->standardIcon(QStyle::SP_ArrowBack),
        QStringLiteral("Back to previous view"));
    connect(back, &QAction::triggered, this, &BarraNavegacao::back);
    QAction* forward = criarAcao(QStringLiteral("Forward"),
        estilo->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Forward to next view"));
    connect(forward, &QAction::triggered, this, &BarraNavegacao::forward);
    addSeparator();
    _pan = criarAcao(
        QStringLiteral("Pan"), iconePan(), QStringLiteral("Left button pans, Right button zooms"));
    _pan->setCheckable(true);
    connect(_pan, &QAction::triggered, this,
        [this](bool ligado) { setModo(ligado ? Modo::Pan : Modo::Nenhum); });
    _zoom = criarAcao(QStringLiteral("Zoom"), iconeZoom(), QStringLiteral("Zoom to rectangle"));
    _zoom->setCheckable(true);
    connect(_zoom, &QAction::triggered, this,
        [this](bool ligado) { setModo(ligado ? Modo::Zoom : Modo::Nenhum); });
    connect(criarAcao(
                QStringLiteral("Subplots"), iconeSubplots(), QStringLiteral("Configure subplots")),
        &QAction::triggered, this, &BarraNavegacao::configureSubplots);
    connect(criarAcao(QStringLiteral("Customize"), iconeCustomize(),
                QStringLiteral("Edit axis, curve and image parameters")),
        &QAction::triggered, this, &BarraNavegacao::editParameters);
    addSeparator();
    connect(criarAcao(QStringLiteral("Save"), estilo->standardIcon(QStyle::SP_DialogSaveButton),
                QStringLiteral("Save the figure")),
        &QAction::triggered, this, &BarraNavegacao::saveFigure);

    // The readout stays out of the bar's own layout, which moves whatever does not fit into
    // its overflow menu: the page lays it out beside the bar, where it shrinks and elides.
    QWidget* pagina = parentWidget();
    _coordenadas = new LeituraCoordenadas(pagina ? pagina : this);
    _coordenadas->setObjectName(QStringLiteral("coordenadas"));
    _coordenadas->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The bar's buttons come first: the readout takes only the room they leave, down to its
    // few characters.
    _coordenadas->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _coordenadas->setMinimumWidth(_coordenadas->minimumSizeHint().width());
    if (!pagina)
        _coordenadas->hide();
}

QLabel* BarraNavegacao::leitura() const
{
    return _coordenadas;
}

void BarraNavegacao::setModo(Modo modo)
{
    _modo = modo;
    _pan->setChecked(modo == Modo::Pan);
    _zoom->setChecked(modo == Modo::Zoom);
    _arrasto->setEnabled(modo == Modo::Pan);
    _lupa->setEnabled(modo == Modo::Pan);
    _retangulo->setEnabled(modo == Modo::Zoom);
    _canvas->figura()->canvas()->setCursor(modo == Modo::Pan ? Qt::OpenHandCursor
            : modo == Modo::Zoom                             ? Qt::CrossCursor
                                                             : Qt::ArrowCursor);
}

QString BarraNavegacao::coordenadas() const
{
    return _coordenadas->text();
}

QString BarraNavegacao::coordenadasVisiveis() const
{
    return static_cast<const LeituraCoordenadas*>(_coordenadas)->textoVisivel();
}

QString BarraNavegacao::textoCoordenadas(
    double x, double y, double extensaoX, double extensaoY, const QString& data)
{
    if (!data.isEmpty()) {
        const QString texto = textoCoordenadas(x, y, extensaoX, extensaoY);
        const int separacao = texto.indexOf(QStringLiteral("  "));
        return texto.left(separacao) + QStringLiteral(" (") + data + QLatin1Char(')')
            + texto.mid(separacao);
    }
    return textoCoordenadas(x, y, extensaoX, extensaoY);
}

QString BarraNavegacao::textoCoordenadas(double x, double y, double extensaoX, double extensaoY)
{
    // As many decimals as make a pixel-sized step visible on a view of that span.
    auto casas = [](double extensao) {
        if (!(extensao > 0) || !std::isfinite(extensao))
            return 2;
        return std::clamp(3 - static_cast<int>(std::floor(std::log10(extensao))), 0, 8);
    };
    return QString::fromStdString(
        fmt::format("x={:.{}f}  y={:.{}f}", x, casas(extensaoX), y, casas(extensaoY)));
}

QString BarraNavegacao::curvaSob(const QPoint& ponto) const
{
    // With one line there is nothing to tell apart.
    const auto& linhas = _canvas->eixos()->linhas();
    if (std::count_if(linhas.begin(), linhas.end(), [](const auto& l) { return l->visivel(); }) < 2)
        return {};
    const Linha* maisProxima = nullptr;
    double menor = raioDaCurvaSob;
    for (const auto& linha : linhas) {
        const double d = linha->distancia(ponto);
        // On a tie the line drawn on top wins, as the eye sees it.
        if (d <= menor) {
            menor = d;
            maisProxima = linha.get();
        }
    }
    return maisProxima ? maisProxima->rotulo() : QString();
}

BarraNavegacao::Vista BarraNavegacao::vistaAtual() const
{
    const auto [x0, x1] = _canvas->eixos()->xLim();
    const auto [y0, y1] = _canvas->eixos()->yLim();
    return { x0, x1, y0, y1 };
}

void BarraNavegacao::mostrar(const Vista& vista)
{
    _canvas->eixos()->setXLim(vista.x0, vista.x1);
    _canvas->eixos()->setYLim(vista.y0, vista.y1);
    _canvas->draw();
}

void BarraNavegacao::antesDeNavegar()
{
    if (_historico.empty()) {
        _historico.push_back(vistaAtual());
        _posicao = 0;
    }
}

void BarraNavegacao::pushCurrent()
{
    if (_historico.empty()) {
        // The view before the first move was not recorded (no press was seen): keep at least
        // the new one, so that Back and Forward stay consistent.
        _historico.push_back(vistaAtual());
        _posicao = 0;
    } else {
        _historico.resize(_posicao + 1);
        _historico.push_back(vistaAtual());
        _posicao = _historico.size() - 1;
    }
}

void BarraNavegacao::esquecerHistorico()
{
    _historico.clear();
    _posicao = 0;
}

void BarraNavegacao::home()
{
    if (_historico.empty())
        return;
    _posicao = 0;
    mostrar(_historico.front());
}

void BarraNavegacao::back()
{
    if (_historico.empty() || _posicao == 0)
        return;
    --_posicao;
    mostrar(_historico[_posicao]);
}

void BarraNavegacao::forward()
{
    if (_posicao + 1 >= _historico.size())
        return;
    ++_posicao;
    mostrar(_historico[_posicao]);
}

void BarraNavegacao::aproximar(const QRectF& retangulo)
{
    const QRectF r = retangulo.normalized();
    if (!(r.width() > 0) || !(r.height() > 0))
        return;
    antesDeNavegar();
    _canvas->eixos()->setXLim(r.left(), r.right());
    _canvas->eixos()->setYLim(r.top(), r.bottom());
    _canvas->draw();
    pushCurrent();
}

void BarraNavegacao::afastar(const QPointF& centro)
{
    antesDeNavegar();
    const Vista v = vistaAtual();
    // Twice the span, the point under the pointer staying where it is.
    _canvas->eixos()->setXLim(2 * v.x0 - centro.x(), 2 * v.x1 - centro.x());
    _canvas->eixos()->setYLim(2 * v.y0 - centro.y(), 2 * v.y1 - centro.y());
    _canvas->draw();
    pushCurrent();
}

void BarraNavegacao::configureSubplots()
{
    DialogoMargens dialogo(_canvas, this);
    dialogo.exec();
}

void BarraNavegacao::editParameters()
{
    DialogoPersonalizar dialogo(_canvas, this);
    if (dialogo.exec() == QDialog::Accepted)
        pushCurrent();
}

namespace {
struct OpcaoDeFigura {
    const char* filtro;
    const char* sufixo;
    FormatoFigura formato;
};
const OpcaoDeFigura opcoesDeFigura[] = {
    { "Documento PDF (*.pdf)", "pdf", FormatoFigura::Pdf },
    { "Imagem PNG (*.png)", "png", FormatoFigura::Png },
    { "Imagem JPG (*.jpg *.jpeg)", "jpg", FormatoFigura::Jpg },
    { "Gráfico SVG (*.svg)", "svg", FormatoFigura::Svg },
};
constexpr int opcaoPadrao = 1; // PNG
} // namespace

QStringList BarraNavegacao::filtrosDeFigura()
{
    QStringList filtros;
    for (const OpcaoDeFigura& o : opcoesDeFigura)
        filtros << QString::fromUtf8(o.filtro);
    return filtros;
}

std::pair<QString, FormatoFigura> BarraNavegacao::destinoDaFigura(
    const QString& arquivo, const QString& filtroEscolhido)
{
    const OpcaoDeFigura* opcao = &opcoesDeFigura[opcaoPadrao];
    for (const OpcaoDeFigura& o : opcoesDeFigura)
        if (filtroEscolhido == QString::fromUtf8(o.filtro))
            opcao = &o;
    const QFileInfo nome(arquivo);
    const QString sufixo = nome.suffix().toLower();
    // The name of a folder stays as typed, to be refused as such.
    if (nome.fileName().isEmpty() || nome.isDir())
        return { arquivo, opcao->formato };
    if (sufixo.isEmpty())
        return { arquivo + QLatin1Char('.') + QLatin1String(opcao->sufixo), opcao->formato };
    if (sufixo == QLatin1String("jpeg"))
        return { arquivo, FormatoFigura::Jpg };
    for (const OpcaoDeFigura& o : opcoesDeFigura)
        if (sufixo == QLatin1String(o.sufixo))
            return { arquivo, o.formato };
    return { arquivo, opcao->formato };
}

void BarraNavegacao::saveFigure()
{
    const QStringList filtros = filtrosDeFigura();
    QString escolhido = filtros[opcaoPadrao];
    const QString arquivo = _pedirArquivo
        ? _pedirArquivo(
            this, QStringLiteral("Salvar a figura"), filtros.join(QStringLiteral(";;")), &escolhido)
        : pedirArquivo(this, QStringLiteral("Salvar a figura"), QStringLiteral("."),
            filtros.join(QStringLiteral(";;")), QFileDialog::AcceptSave, &escolhido);
    if (arquivo.isEmpty())
        return;
    const auto [destino, formato] = destinoDaFigura(arquivo, escolhido);
    try {
        _canvas->salvar(destino, formato);
        emit figuraSalva(destino);
    } catch (const ErroFigura& erro) {
        const QString texto = QString::fromStdString(erro.what());
        if (_avisar)
            _avisar(this, texto);
        else
            QMessageBox::warning(this, QStringLiteral("Erro"), texto);
    }
}

bool BarraNavegacao::eventFilter(QObject* objeto, QEvent* evento)
{
    // The plot area also sends events while the page that holds it is being destroyed, when
    // the canvas is no longer whole: compare pointers first and touch the figure only for
    // pointer events.
    if (objeto == _area) {
        if (evento->type() == QEvent::MouseMove) {
            QwtPlot* figura = _canvas->figura();
            const QPoint posicao = static_cast<QMouseEvent*>(evento)->pos();
            const QwtScaleMap mx = figura->canvasMap(QwtPlot::xBottom);
            const QwtScaleMap my = figura->canvasMap(QwtPlot::yLeft);
            const double x = mx.invTransform(posicao.x());
            const double y = my.invTransform(posicao.y());
            const Barras* barras = _canvas->eixos()->barras();
            const int barra = barras ? barras->barraEm(x, y) : -1;
            // Over a bar, its name and height; elsewhere the point's coordinates and the name
            // of the curve under the pointer, if any.
            if (barra >= 0) {
                _coordenadas->setText(QString::fromStdString(fmt::format("{}: {:.3f}",
                    barras->categorias().at(barra).toStdString(), barras->altura(barra))));
            } else {
                // On a date axis, the date of the day beside it.
                const auto* datas
                    = dynamic_cast<const EscalaDatas*>(figura->axisScaleDraw(QwtPlot::xBottom));
                QString texto = textoCoordenadas(x, y, std::abs(mx.s2() - mx.s1()),
                    std::abs(my.s2() - my.s1()), datas ? datas->textoData(x) : QString());
                const QString curva = curvaSob(posicao);
                if (!curva.isEmpty())
                    texto += QStringLiteral("  ") + curva;
                _coordenadas->setText(texto);
            }
        } else if (evento->type() == QEvent::Leave) {
            _coordenadas->clear();
        } else if ((evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::Wheel)
            && _modo != Modo::Nenhum) {
            // Before a pan or zoom begins, the view shown now enters the history.
            antesDeNavegar();
        }
    }
    return QToolBar::eventFilter(objeto, evento);
}
