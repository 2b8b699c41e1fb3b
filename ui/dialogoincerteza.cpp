/*
 * Collects the ranges of an uncertainty run: the user checks parameters and gives each a minimum
 * and a maximum, with the number of draws and a seed. Six rows come from the form, and further
 * rows are built at run time when bed parameters are given; all are filled and read by the same
 * code. Accepting builds a request from the checked rows, has it verified, and either stores it
 * and closes or shows the reason and stays open.
 */
#include "dialogoincerteza.h"

#include "leitura.h"
#include "parametrocenario.h"
#include "parametrosleitos.h"
#include "virgulacomoponto.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <charconv>
#include <fmt/format.h>

namespace {
// The lines kept for a refusal's message, enough for the longest the form gives.
constexpr int linhasDaMensagem = 4;

// Each quoted `nome` in `mensagem` as its quoted `rotulo`.
void trocarNome(std::string& mensagem, std::string_view nome, std::string_view rotulo)
{
    // The quotes are part of the search, so "controle" is not found inside "inicio-controle". The
    // search goes on after the inserted label, which keeps it from looping when a label equals its
    // name.
    const std::string curto = fmt::format("\"{}\"", nome);
    const std::string longo = fmt::format("\"{}\"", rotulo);
    for (auto onde = mensagem.find(curto); onde != std::string::npos;
         onde = mensagem.find(curto, onde + longo.size()))
        mensagem.replace(onde, curto.size(), longo);
}
} // namespace

// Puts the labels the user sees in place of the internal parameter names in a message.
QString comRotulos(std::string mensagem)
{
    for (const std::string_view nome : parametrosIncerteza)
        trocarNome(mensagem, nome, parametroCenario(nome)->rotulo);
    for (const std::string_view nome : parametrosIncertezaLeitos)
        trocarNome(mensagem, nome, parametroLeitos(nome)->rotulo);
    return QString::fromStdString(mensagem);
}

DialogoIncerteza::DialogoIncerteza(const ParametrosExecucao& base,
    const std::optional<PedidoIncerteza>& anterior, QWidget* parent,
    const std::optional<ParametrosLeitos>& leitos)
    : QDialog(parent)
    , _base(base)
    , _leitos(leitos)
{
    setupUi(this);
    bbIncerteza->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Executar"));
    connect(bbIncerteza, &QDialogButtonBox::accepted, this, &DialogoIncerteza::accept);
    connect(bbIncerteza, &QDialogButtonBox::rejected, this, &DialogoIncerteza::reject);
    // The message's room is kept from the start: nothing moves when one appears.
    lbErro->clear();
    lbErro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With a line spacing of 16 pixels this keeps 64.
    lbErro->setMinimumHeight(linhasDaMensagem * lbErro->fontMetrics().lineSpacing());

    for (const LinhaFaixa& linha : linhas())
        preencherLinha(linha,
            QString::fromStdString(
                textoPainel(*parametroCenario(linha.nome), base.valorPainel(linha.nome))),
            anterior);
    if (anterior) {
        sbSorteios->setValue(anterior->sorteios);
        edSemente->setText(QString::number(anterior->semente));
    }
    // Without bed parameters these rows do not exist, and todasAsLinhas gives just the form's six.
    if (_leitos)
        criarLinhasLeitos(anterior);
}

void DialogoIncerteza::criarLinhasLeitos(const std::optional<PedidoIncerteza>& anterior)
{
    auto* virgula = new VirgulaComoPonto(this);
    // The new rows go below those already in the grid.
    int linha = glFaixas->rowCount();
    for (const std::string_view nome : parametrosIncertezaLeitos) {
        // The same index picks the description and the value in `_leitos`, so both follow the
        // order of `parametrosLeitos`.
        const std::size_t i = indiceParametroLeitos(nome);
        const ParametroLeitos& p = parametrosLeitos[i];
        // The name is passed without its length and so must end in a zero; label and tooltip pass
        // theirs. The dialog owns the widgets, and the row just points to them.
        LinhaFaixa faixa { p.nome.data(),
            new QCheckBox(QString::fromUtf8(p.rotulo.data(), int(p.rotulo.size())), this),
            new QLineEdit(this), new QLineEdit(this) };
        faixa.marcada->setToolTip(QString::fromUtf8(p.descricao.data(), int(p.descricao.size())));
        for (QLineEdit* campo : { faixa.minimo, faixa.maximo }) {
            campo->setAlignment(Qt::AlignRight);
            campo->installEventFilter(virgula);
        }
        preencherLinha(
            faixa, QString::fromStdString(textoPainel(p, _leitos->valorPainel(i))), anterior);
        glFaixas->addWidget(faixa.marcada, linha, 0);
        glFaixas->addWidget(faixa.minimo, linha, 1);
        glFaixas->addWidget(faixa.maximo, linha, 2);
        ++linha;
        _linhasLeitos.push_back(faixa);
    }
}

// A row's limits at the panel's value, or at the range asked before (checked then); its
// limits editable while it is checked.
void DialogoIncerteza::preencherLinha(
    const LinhaFaixa& linha, const QString& valor, const std::optional<PedidoIncerteza>& anterior)
{
    // A row checked for the first time thus starts as a range of no width, both limits at the
    // current value.
    linha.minimo->setText(valor);
    linha.maximo->setText(valor);
    if (anterior)
        for (const FaixaIncerteza& f : anterior->faixas)
            if (f.nome == linha.nome) {
                linha.marcada->setChecked(true);
                // pedido stores the limits as read from the fields, so they return without a
                // change of unit.
                linha.minimo->setText(QString::fromStdString(textoDecimalCurto(f.minimo)));
                linha.maximo->setText(QString::fromStdString(textoDecimalCurto(f.maximo)));
            }
    // The row is captured by copy because the connection outlives the parameter.
    const auto habilitar = [linha](bool marcada) {
        linha.minimo->setEnabled(marcada);
        linha.maximo->setEnabled(marcada);
    };
    // Called once by hand: the box was set before the connection, and an unchecked one emits
    // nothing.
    habilitar(linha.marcada->isChecked());
    connect(linha.marcada, &QCheckBox::toggled, this, habilitar);
}

std::vector<DialogoIncerteza::LinhaFaixa> DialogoIncerteza::todasAsLinhas() const
{
    const auto dez = linhas();
    std::vector<LinhaFaixa> todas(dez.begin(), dez.end());
    todas.insert(todas.end(), _linhasLeitos.begin(), _linhasLeitos.end());
    return todas;
}

// Built anew on each call from the form's widgets. The names must be known to parametroCenario,
// whose result the constructor dereferences.
std::array<DialogoIncerteza::LinhaFaixa, 6> DialogoIncerteza::linhas() const
{
    return { {
        { "r0", cbIndRepBasal, edMinIndRepBasal, edMaxIndRepBasal },
        { "tempo-infeccao", cbTempoInfeccao, edMinTempoInfeccao, edMaxTempoInfeccao },
        { "circulacao", cbPercentualCirculacao, edMinPercentualCirculacao,
            edMaxPercentualCirculacao },
        { "controle", cbP, edMinP, edMaxP },
        { "inicio-controle", cbT, edMinT, edMaxT },
        { "efetivacao", cbDt, edMinDt, edMaxDt },
    } };
}

// Changes nothing in the dialog; `motivo` may be null when the caller does not want the reason.
std::optional<PedidoIncerteza> DialogoIncerteza::pedido(QString* motivo) const
{
    const auto recusar = [motivo](const QString& texto) {
        if (motivo)
            *motivo = texto;
        return std::nullopt;
    };
    PedidoIncerteza pedido;
    pedido.base = _base;
    // The bed parameters go along even when none of their rows is checked.
    pedido.leitos = _leitos;
    for (const LinhaFaixa& linha : todasAsLinhas()) {
        // The text of an unchecked row is not read, so it cannot cause a refusal.
        if (!linha.marcada->isChecked())
            continue;
        const QString rotulo = linha.marcada->text();
        const auto minimo = lerDecimal(linha.minimo->text().toStdString());
        if (!minimo)
            return recusar(
                QStringLiteral("O mínimo de \"%1\" não é um número válido.").arg(rotulo));
        const auto maximo = lerDecimal(linha.maximo->text().toStdString());
        if (!maximo)
            return recusar(
                QStringLiteral("O máximo de \"%1\" não é um número válido.").arg(rotulo));
        // Up to here the limits are just known to be numbers; the rules on their values are left
        // to verificarIncerteza.
        pedido.faixas.push_back({ linha.nome, *minimo, *maximo });
    }
    if (pedido.faixas.empty())
        return recusar(QStringLiteral("Marque ao menos um parâmetro e dê a sua faixa."));
    pedido.sorteios = sbSorteios->value();
    const std::string semente = edSemente->text().trimmed().toStdString();
    const auto [fim, erro]
        = std::from_chars(semente.data(), semente.data() + semente.size(), pedido.semente);
    // All the text has to be used: "12a" reads as 12 but stops before the end and is refused. A
    // number too large for the seed sets the error code.
    if (semente.empty() || erro != std::errc() || fim != semente.data() + semente.size())
        return recusar(QStringLiteral("A semente deve ser um número inteiro de 0 a %1.")
                           .arg(std::numeric_limits<std::uint64_t>::max()));
    try {
        verificarIncerteza(pedido);
    } catch (const ErroIncerteza& e) {
        // These messages may quote internal names, hence the change to labels.
        return recusar(comRotulos(e.what()));
    }
    return pedido;
}

void DialogoIncerteza::accept()
{
    QString motivo;
    if (const auto lido = pedido(&motivo)) {
        // Stored before the base accept, which closes the dialog and tells its listeners. A
        // refusal leaves the request accepted earlier untouched.
        _aceito = *lido;
        lbErro->clear();
        QDialog::accept();
        return;
    }
    lbErro->setText(motivo);
}
