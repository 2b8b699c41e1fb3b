/*
 * Edits a figure through a form that changes it only in aplicar(). The constructor fills the axis
 * fields from Eixos and copies each line's look into _curvas. The curve tab has one set of fields
 * for all the lines: _atual tells which copy they show, and guardarCurva() stores them before
 * mostrarCurva() loads another. aplicar() stores the pending curve, writes the values to the axes
 * and lines, and redraws the canvas once. Copies and lines are matched by position, so both must
 * keep the same order.
 */
#include "dialogopersonalizar.h"

#include "canvas.h"
#include "eixos.h"
#include "linha.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <qwt_plot.h>
#include <qwt_scale_div.h>

namespace {
// An axis limit with the digits that matter at the scale's step: two decimals finer than its
// ticks (on a logarithmic scale, four significant digits), trailing zeros dropped.
QString limite(double valor, double passo, bool log)
{
    // The decimal order of magnitude: 250 gives 2 and 0.2 gives -1. It needs a positive argument,
    // which the conditions below ensure.
    const auto ordem = [](double x) { return static_cast<int>(std::floor(std::log10(x))); };
    int casas = 6;
    // On a logarithmic scale 0.01234 has order -2 and gets 3 + 2 = 5 decimals, while 1200 has
    // order 3 and gets none. On a linear scale a step of 0.2 gives 1 + 2 = 3 decimals and a step
    // of 20 gives 2. Without a usable step the six decimals above stay.
    if (log && valor > 0 && std::isfinite(valor))
        casas = std::max(0, 3 - ordem(valor));
    else if (!log && passo > 0 && std::isfinite(passo))
        casas = std::max(0, -ordem(passo)) + 2;
    std::string texto = fmt::format("{:.{}f}", valor, std::min(casas, 15));
    // Zeros are dropped only after a decimal point; otherwise "1200" would become "12".
    if (texto.find('.') != std::string::npos) {
        texto.erase(texto.find_last_not_of('0') + 1);
        if (texto.back() == '.')
            texto.pop_back();
    }
    // A tiny negative value can round to nothing: -0.0001 with three decimals is "-0.000", trimmed
    // to "-0".
    if (texto == "-0")
        texto = "0";
    return QString::fromStdString(texto);
}

// The smallest distance between two major ticks of the figure's axis.
double passoDasMarcas(const QwtPlot* figura, int eixo)
{
    // With fewer than two distinct ticks the result is 0, which limite() takes as no step. The
    // distance is absolute, so an inverted axis works too.
    const QList<double> marcas = figura->axisScaleDiv(eixo).ticks(QwtScaleDiv::MajorTick);
    double passo = 0.0;
    for (int i = 1; i < marcas.size(); ++i) {
        const double d = std::abs(marcas[i] - marcas[i - 1]);
        if (d > 0 && (passo == 0.0 || d < passo))
            passo = d;
    }
    return passo;
}

// Shows a limit in `campo`; the text as shown reads back as the exact value.
void mostrarLimite(QLineEdit* campo, double valor, double passo, bool log)
{
    // The rounded text and the exact value are kept as properties of the field, where lerNumero()
    // finds them.
    const QString texto = limite(valor, passo, log);
    campo->setText(texto);
    campo->setProperty("textoMostrado", texto);
    campo->setProperty("valorExato", valor);
}

bool lerNumero(const QLineEdit* campo, double& valor)
{
    // An untouched field returns the exact limit, not its rounded text, so applying a change of
    // title does not shift the view. Text that differs from what was shown is parsed with a
    // decimal point whatever the system's locale; empty text fails.
    const QVariant mostrado = campo->property("textoMostrado");
    if (mostrado.isValid() && campo->text() == mostrado.toString()) {
        valor = campo->property("valorExato").toDouble();
        return true;
    }
    bool ok = false;
    valor = QLocale::c().toDouble(campo->text().trimmed(), &ok);
    return ok;
}

const std::pair<Qt::PenStyle, const char*> estilos[] = {
    { Qt::SolidLine, "Contínua" },
    { Qt::DashLine, "Tracejada" },
    { Qt::DotLine, "Pontilhada" },
    { Qt::DashDotLine, "Traço e ponto" },
    { Qt::NoPen, "Nenhuma" },
};
} // namespace

DialogoPersonalizar::DialogoPersonalizar(Canvas* canvas, QWidget* parent)
    : QDialog(parent)
    , _canvas(canvas)
{
    setWindowTitle(QStringLiteral("Personalizar o gráfico"));
    auto* abas = new QTabWidget(this);
    abas->addTab(criarAbaEixos(), QStringLiteral("Eixos"));
    // Without lines the tab is not built: _curvas stays empty and _atual stays -1, so the curve
    // part of aplicar() does nothing.
    if (!_canvas->eixos()->linhas().empty())
        abas->addTab(criarAbaCurvas(), QStringLiteral("Curvas"));

    auto* botoes = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Apply)->setText(QStringLiteral("Aplicar"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    // OK applies and then closes. Cancel only closes: what Apply has already written to the figure
    // stays.
    connect(botoes, &QDialogButtonBox::accepted, this, [this] {
        aplicar();
        accept();
    });
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(botoes->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
        &DialogoPersonalizar::aplicar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(abas);
    layout->addWidget(botoes);
}

QWidget* DialogoPersonalizar::criarAbaEixos()
{
    Eixos* eixos = _canvas->eixos();
    auto* aba = new QWidget;
    auto* layout = new QVBoxLayout(aba);
    auto* geral = new QFormLayout;
    _titulo = new QLineEdit(eixos->title(), aba);
    _titulo->setObjectName(QStringLiteral("edTitulo"));
    geral->addRow(QStringLiteral("Título"), _titulo);
    layout->addLayout(geral);

    // Builds the group of one axis. The fields are passed as references to pointers, so that the
    // same code sets the members of X or Y; the suffix keeps the object names of the two groups
    // distinct.
    auto grupo = [&](const QString& nome, const QString& rotulo, Eixos::Intervalo limites, bool log,
                     QLineEdit*& edRotulo, QLineEdit*& edMin, QLineEdit*& edMax,
                     QComboBox*& cbEscala, const QString& sufixo, int eixo) {
        auto* caixa = new QGroupBox(nome, aba);
        auto* formulario = new QFormLayout(caixa);
        edRotulo = new QLineEdit(rotulo, caixa);
        edRotulo->setObjectName(QStringLiteral("edRotulo") + sufixo);
        const double passo = passoDasMarcas(_canvas->figura(), eixo);
        edMin = new QLineEdit(caixa);
        mostrarLimite(edMin, limites.first, passo, log);
        edMin->setObjectName(QStringLiteral("edMin") + sufixo);
        edMax = new QLineEdit(caixa);
        mostrarLimite(edMax, limites.second, passo, log);
        edMax->setObjectName(QStringLiteral("edMax") + sufixo);
        cbEscala = new QComboBox(caixa);
        cbEscala->setObjectName(QStringLiteral("cbEscala") + sufixo);
        cbEscala->addItems({ QStringLiteral("Linear"), QStringLiteral("Logarítmica") });
        cbEscala->setCurrentIndex(log ? 1 : 0);
        formulario->addRow(QStringLiteral("Rótulo"), edRotulo);
        formulario->addRow(QStringLiteral("Mínimo"), edMin);
        formulario->addRow(QStringLiteral("Máximo"), edMax);
        formulario->addRow(QStringLiteral("Escala"), cbEscala);
        layout->addWidget(caixa);
    };
    grupo(QStringLiteral("Eixo X"), eixos->xLabel(), eixos->xLim(), eixos->escalaLogX(), _rotuloX,
        _minX, _maxX, _escalaX, QStringLiteral("X"), QwtPlot::xBottom);
    grupo(QStringLiteral("Eixo Y"), eixos->yLabel(), eixos->yLim(), eixos->escalaLogY(), _rotuloY,
        _minY, _maxY, _escalaY, QStringLiteral("Y"), QwtPlot::yLeft);
    // With bars the X axis shows categories and Eixos::setEscalaLogX() ignores the request, so the
    // choice is not offered.
    if (eixos->barras())
        _escalaX->setEnabled(false);
    return aba;
}

QWidget* DialogoPersonalizar::criarAbaCurvas()
{
    // Edits go to these copies, so switching between curves keeps them without touching the
    // figure.
    for (const auto& linha : _canvas->eixos()->linhas())
        _curvas.push_back({ linha->rotulo(), linha->cor(), linha->largura(), linha->estilo() });

    auto* aba = new QWidget;
    auto* formulario = new QFormLayout(aba);
    _curva = new QComboBox(aba);
    _curva->setObjectName(QStringLiteral("cbCurva"));
    for (const Curva& c : _curvas)
        _curva->addItem(c.rotulo);
    _rotuloCurva = new QLineEdit(aba);
    _rotuloCurva->setObjectName(QStringLiteral("edRotuloCurva"));
    _cor = new QPushButton(aba);
    _cor->setObjectName(QStringLiteral("btCor"));
    _largura = new QDoubleSpinBox(aba);
    _largura->setObjectName(QStringLiteral("sbLargura"));
    _largura->setLocale(QLocale::c());
    _largura->setRange(0.0, 20.0);
    _largura->setSingleStep(0.5);
    _largura->setSuffix(QStringLiteral(" pt"));
    _estilo = new QComboBox(aba);
    _estilo->setObjectName(QStringLiteral("cbEstilo"));
    // The pen style travels as item data, so the order of the table can change without affecting
    // what is read back.
    for (const auto& [estilo, nome] : estilos)
        _estilo->addItem(QString::fromUtf8(nome), static_cast<int>(estilo));
    formulario->addRow(QStringLiteral("Curva"), _curva);
    formulario->addRow(QStringLiteral("Rótulo"), _rotuloCurva);
    formulario->addRow(QStringLiteral("Cor"), _cor);
    formulario->addRow(QStringLiteral("Largura"), _largura);
    formulario->addRow(QStringLiteral("Estilo"), _estilo);

    connect(_cor, &QPushButton::clicked, this, &DialogoPersonalizar::escolherCor);
    // _atual still names the previous curve when the index changes, so its fields must be stored
    // before the new curve replaces them. The connection is made after the list is filled because
    // adding the first item already changes the index.
    connect(_curva, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int indice) {
        guardarCurva();
        mostrarCurva(indice);
    });
    // Sets _atual to a valid index, which the colour button relies on.
    mostrarCurva(0);
    return aba;
}

void DialogoPersonalizar::mostrarCurva(int indice)
{
    _atual = indice;
    const Curva& c = _curvas.at(indice);
    _rotuloCurva->setText(c.rotulo);
    _largura->setValue(c.largura);
    _estilo->setCurrentIndex(_estilo->findData(static_cast<int>(c.estilo)));
    pintarBotaoCor();
}

void DialogoPersonalizar::guardarCurva()
{
    // No curve has been shown, so the field widgets may not exist.
    if (_atual < 0)
        return;
    Curva& c = _curvas.at(_atual);
    // The colour is absent here because escolherCor() writes it straight into the copy.
    c.rotulo = _rotuloCurva->text();
    c.largura = _largura->value();
    c.estilo = static_cast<Qt::PenStyle>(_estilo->currentData().toInt());
}

void DialogoPersonalizar::escolherCor()
{
    const QColor cor = QColorDialog::getColor(_curvas.at(_atual).cor, this);
    // An invalid colour means the user cancelled the choice; the old one stays.
    if (cor.isValid()) {
        _curvas.at(_atual).cor = cor;
        pintarBotaoCor();
    }
}

void DialogoPersonalizar::pintarBotaoCor()
{
    const QColor& cor = _curvas.at(_atual).cor;
    QPixmap amostra(32, 14);
    amostra.fill(cor);
    _cor->setIcon(QIcon(amostra));
    _cor->setText(cor.name());
}

void DialogoPersonalizar::aplicar()
{
    Eixos* eixos = _canvas->eixos();
    // The form has no font size, so the current one is passed back to keep it.
    eixos->setTitle(_titulo->text(), eixos->titleFontSize());
    eixos->setXLabel(_rotuloX->text());
    eixos->setYLabel(_rotuloY->text());
    // Scales go before limits because Eixos raises a minimum of zero or less while the axis is
    // logarithmic. In the other order, typing -5 while returning to a linear scale would lose the
    // -5.
    eixos->setEscalaLogX(_escalaX->currentIndex() == 1);
    eixos->setEscalaLogY(_escalaY->currentIndex() == 1);
    double de = 0, ate = 0;
    // Both ends must read as numbers and be in order before either is used: 3 to 3 or 5 to 2
    // changes nothing.
    if (lerNumero(_minX, de) && lerNumero(_maxX, ate) && de < ate)
        eixos->setXLim(de, ate);
    if (lerNumero(_minY, de) && lerNumero(_maxY, ate) && de < ate)
        eixos->setYLim(de, ate);

    // The curve on display may have edits that no change of selection has stored yet.
    guardarCurva();
    const auto& linhas = eixos->linhas();
    // The second bound covers axes that now hold fewer lines than when the copies were made.
    for (std::size_t i = 0; i < _curvas.size() && i < linhas.size(); ++i) {
        const Curva& c = _curvas[i];
        linhas[i]->setRotulo(c.rotulo);
        linhas[i]->setCor(c.cor);
        linhas[i]->setLargura(c.largura);
        linhas[i]->setEstilo(c.estilo);
        // Keeps the list of curves in step with a label just edited.
        if (_curva)
            _curva->setItemText(static_cast<int>(i), c.rotulo);
    }
    _canvas->draw();
}
