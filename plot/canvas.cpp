#include "canvas.h"

#include "codificadorpng.h"
#include "eixos.h"
#include "errofigura.h"
#include "errogravacao.h"
#include "gravacaoatomica.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <qwt_dyngrid_layout.h>
#include <qwt_legend.h>
#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <string_view>

Canvas::Canvas(QWidget* parent)
    : QWidget(parent)
    , _figura(new QwtPlot(this))
{
    _figura->setAutoReplot(false);
    // Lines and bars belong to the axes, which delete them.
    _figura->setAutoDelete(false);
    QPalette paleta = _figura->palette();
    paleta.setColor(QPalette::Window, Qt::white);
    paleta.setColor(QPalette::WindowText, Qt::black);
    paleta.setColor(QPalette::Text, Qt::black);
    _figura->setPalette(paleta);
    _figura->setAutoFillBackground(true);
    _figura->setCanvasBackground(Qt::white);
    _figura->plotLayout()->setAlignCanvasToScales(true);
    _figura->setContentsMargins(8, 8, 16, 8);

    // Qwt cuts polylines into short pieces by default; with antialiased curves the pieces
    // overlap at their joints and dot the curve with darker points. Whole polylines draw
    // clean (the setting is Qwt's own, the same for every figure).
    QwtPainter::setPolylineSplitting(false);
    // On screen Qwt rounds every point of a curve to a whole pixel, which makes antialiased
    // curves wobble like stairs; the curves keep their exact positions instead.
    QwtPainter::setRoundingAlignment(false);

    auto* area = new QwtPlotCanvas(_figura);
    area->setFrameStyle(QFrame::Box | QFrame::Plain);
    area->setLineWidth(1);
    area->setPaintAttribute(QwtPlotCanvas::ImmediatePaint, true);
    _figura->setCanvas(area);

    _eixos = new Eixos(_figura);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_figura);
}

Canvas::~Canvas() = default;

QMargins Canvas::margens() const
{
    return _figura->contentsMargins();
}

void Canvas::setMargens(const QMargins& margens)
{
    _figura->setContentsMargins(margens);
}

QSize Canvas::tamanhoEmPixels(int dpi)
{
    return { static_cast<int>(std::lround(larguraPolegadas * dpi)),
        static_cast<int>(std::lround(alturaPolegadas * dpi)) };
}

void Canvas::fixarDistanciasDasEscalas() const
{
    // Qwt lays out a saved figure with the border distances its scale widgets got in their last
    // layout on screen (stale on a page never shown, and changing with the window's size), but
    // draws the scales of the picture with distances hinted afresh: the curves and the ticks
    // then lie on scales of different lengths. Each end of an axis is given a fixed distance
    // instead, the farthest any of its tick labels reaches past the tick, so that the layout,
    // the canvas maps and the scales agree, on screen and in every saved picture.
    for (const int eixo : { QwtPlot::xBottom, QwtPlot::yLeft }) {
        QwtScaleWidget* escala = _figura->axisWidget(eixo);
        const QwtScaleDraw* desenho = escala->scaleDraw();
        const bool vertical = desenho->orientation() == Qt::Vertical;
        double alcance = 0.0;
        if (desenho->hasComponent(QwtAbstractScaleDraw::Labels))
            for (const double marca : _figura->axisScaleDiv(eixo).ticks(QwtScaleDiv::MajorTick)) {
                const QRectF rotulo = desenho->labelRect(escala->font(), marca);
                alcance = std::max(alcance,
                    vertical ? std::max(-rotulo.top(), rotulo.bottom())
                             : std::max(-rotulo.left(), rotulo.right()));
            }
        const int distancia = static_cast<int>(std::ceil(alcance));
        escala->setMinBorderDist(distancia, distancia);
        int inicio = 0;
        int fim = 0;
        escala->getBorderDistHint(inicio, fim);
        escala->setBorderDist(inicio, fim);
    }
}

void Canvas::draw()
{
    _figura->updateAxes();
    fixarDistanciasDasEscalas();
    // A hidden figure gets no layout request from Qt when its labels grow; lay it out here.
    _figura->updateLayout();
    _figura->replot();
}

QByteArray Canvas::renderizar(FormatoFigura formato, int dpi) const
{
    if (dpi <= 0 || dpi > 2400)
        throw ErroFigura(
            QString(), QStringLiteral("resolução de %1 dpi fora do intervalo").arg(dpi));
    _figura->updateAxes();
    fixarDistanciasDasEscalas();

    const QSize pixels = tamanhoEmPixels(dpi);
    const QRectF area(QPointF(0.0, 0.0), QSizeF(pixels));
    QwtPlotRenderer renderizador;
    QByteArray dados;
    QBuffer saida(&dados);
    saida.open(QIODevice::WriteOnly);
    bool feito = false;

    switch (formato) {
    case FormatoFigura::Png:
    case FormatoFigura::Jpg: {
        QImage imagem(pixels, QImage::Format_RGB32);
        if (imagem.isNull())
            break;
        const int pontosPorMetro = static_cast<int>(std::lround(dpi / 0.0254));
        imagem.setDotsPerMeterX(pontosPorMetro);
        imagem.setDotsPerMeterY(pontosPorMetro);
        imagem.fill(Qt::white);
        QPainter pintor(&imagem);
        renderizador.render(_figura, &pintor, area);
        pintor.end();
        if (formato == FormatoFigura::Png) {
            dados = codificarPng(imagem, dpi);
            feito = !dados.isEmpty();
        } else {
            QImageWriter escritor(&saida, "jpeg");
            escritor.setQuality(95);
            feito = escritor.write(imagem);
        }
        break;
    }
    case FormatoFigura::Pdf: {
        QPdfWriter pdf(&saida);
        pdf.setCreator(QStringLiteral("Vastrel"));
        pdf.setTitle(_figura->title().text());
        pdf.setResolution(dpi);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(larguraPolegadas, alturaPolegadas),
                                          QPageSize::Inch, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter pintor;
        if (!pintor.begin(&pdf))
            break;
        renderizador.render(_figura, &pintor, area);
        feito = pintor.end();
        break;
    }
    case FormatoFigura::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&saida);
        svg.setTitle(_figura->title().text());
        svg.setResolution(dpi);
        svg.setSize(pixels);
        svg.setViewBox(area);
        QPainter pintor;
        if (!pintor.begin(&svg))
            break;
        renderizador.render(_figura, &pintor, area);
        feito = pintor.end();
        break;
    }
    }
    if (!feito || dados.isEmpty())
        throw ErroFigura(
            QString(), QStringLiteral("a figura não pôde ser desenhada nesse formato"));
    return dados;
}

namespace {

// A renderer that keeps where the legend's entries were drawn, as QwtLegend lays them out in
// the legend's box.
class RenderizadorComLegenda : public QwtPlotRenderer {
public:
    mutable QRectF legenda; // in device coordinates

protected:
    void renderLegend(const QwtPlot* figura, QPainter* pintor, const QRectF& area) const override
    {
        QwtPlotRenderer::renderLegend(figura, pintor, area);
        QRectF entradas = area;
        const auto* quadro = qobject_cast<const QwtLegend*>(figura->legend());
        const auto* grade = quadro
            ? qobject_cast<const QwtDynGridLayout*>(quadro->contentsWidget()->layout())
            : nullptr;
        if (grade) {
            const QMargins margens = quadro->contentsMargins();
            QRect dentro;
            dentro.setLeft(static_cast<int>(std::ceil(area.left())) + margens.left());
            dentro.setTop(static_cast<int>(std::ceil(area.top())) + margens.top());
            dentro.setRight(static_cast<int>(std::floor(area.right())) - margens.right());
            dentro.setBottom(static_cast<int>(std::floor(area.bottom())) - margens.bottom());
            QRect uniao;
            for (const QRect& item :
                grade->layoutItems(dentro, grade->columnsForWidth(dentro.width())))
                uniao |= item;
            entradas = uniao;
        }
        legenda = pintor->worldTransform().mapRect(entradas);
    }
};

} // namespace

QRectF Canvas::desenhar(QPainter& pintor, const QRectF& area) const
{
    _figura->updateAxes();
    fixarDistanciasDasEscalas();
    QwtPlotLayout* disposicao = _figura->plotLayout();
    const double proporcao = disposicao->legendRatio();
    disposicao->setLegendPosition(disposicao->legendPosition(), 1.0);
    RenderizadorComLegenda renderizador;
    const QTransform base = pintor.worldTransform();
    renderizador.render(_figura, &pintor, area);
    disposicao->setLegendPosition(disposicao->legendPosition(), proporcao);
    return renderizador.legenda.isNull() ? QRectF() : base.inverted().mapRect(renderizador.legenda);
}

void Canvas::salvar(const QString& arquivo, FormatoFigura formato, int dpi) const
{
    QByteArray dados;
    try {
        dados = renderizar(formato, dpi);
    } catch (const ErroFigura& erro) {
        throw ErroFigura(arquivo, erro.motivo());
    }
    try {
        gravarArquivo(QFile::encodeName(arquivo).toStdString(),
            std::string_view(dados.constData(), static_cast<std::size_t>(dados.size())));
    } catch (const ErroGravacao& erro) {
        throw ErroFigura(arquivo, QString::fromStdString(erro.motivo()));
    }
}
