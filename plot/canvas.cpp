#include "canvas.h"

#include "eixos.h"
#include "errofigura.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <cmath>
#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_renderer.h>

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

void Canvas::draw()
{
    _figura->replot();
}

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

namespace {

// Why a file could not be written, in the program's language (Qt's own reasons are English).
QString motivoDaFalha(const QString& arquivo, const QSaveFile& saida)
{
    const QFileInfo alvo(arquivo);
    if (alvo.isDir())
        return QStringLiteral("o nome é de uma pasta");
    if (!alvo.absoluteDir().exists())
        return QStringLiteral("a pasta não existe");
    switch (saida.error()) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return QStringLiteral("não foi possível criar o arquivo nessa pasta");
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        return QStringLiteral("erro de gravação (o disco pode estar cheio)");
    case QFileDevice::RenameError:
        return QStringLiteral("não foi possível substituir o arquivo existente");
    default:
        return QStringLiteral("erro de gravação");
    }
}

} // namespace

void Canvas::salvar(const QString& arquivo, FormatoFigura formato, int dpi) const
{
    if (dpi <= 0 || dpi > 2400)
        throw ErroFigura(arquivo, QStringLiteral("resolução de %1 dpi fora do intervalo").arg(dpi));

    // QSaveFile writes beside the target and renames only on commit, so a failure at any
    // point leaves the existing file untouched.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        throw ErroFigura(arquivo, motivoDaFalha(arquivo, saida));

    const QSize pixels = tamanhoEmPixels(dpi);
    const QRectF area(QPointF(0.0, 0.0), QSizeF(pixels));
    QwtPlotRenderer renderizador;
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
        feito = formato == FormatoFigura::Png ? imagem.save(&saida, "PNG")
                                              : imagem.save(&saida, "JPG", 95);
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

    if (!feito || saida.error() != QFileDevice::NoError) {
        const QString motivo = saida.error() != QFileDevice::NoError
            ? motivoDaFalha(arquivo, saida)
            : QStringLiteral("a figura não pôde ser desenhada nesse formato");
        saida.cancelWriting();
        throw ErroFigura(arquivo, motivo);
    }
    if (!saida.commit())
        throw ErroFigura(arquivo, motivoDaFalha(arquivo, saida));
}
