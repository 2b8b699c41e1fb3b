/*
 * Edits the control phases after the first as rows of a table. Row 0 shows the panel's own control
 * as plain items, and the rows below hold line edits, so table row r is phase r + 1 and code that
 * touches fields starts at row 1. Buttons add and remove rows, while the widgets hold the text
 * being edited. Accepting reads them back into phases, has the whole plan checked with the panel's
 * parameters, and replaces the stored list only if nothing was refused.
 */
#include "dialogofases.h"

#include "parametrocenario.h"
#include "virgulacomoponto.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// The form's columns, as the panel's fields of the first phase: their parameters and input masks.
struct Coluna {
    const char* parametro;
    // In Qt masks 9 is a required digit and 0 an optional one: "0009" takes one to four digits,
    // "009" one to three.
    const char* mascara;
};
// The order here is fixed: the `valores` arrays, the reading in ler and the literal column numbers
// in adicionarFase and ler rely on 0 being the start, 1 the circulation and 2 the days to take
// effect.
constexpr std::array<Coluna, 3> colunas { {
    { "inicio-controle", "0009" },
    { "controle", "000.0" },
    { "efetivacao", "009" },
} };

// A new phase: a month after the last one, at its circulation, over five days.
constexpr int intervaloNovaFase = 30;
constexpr int efetivacaoNovaFase = 5;

// As the panel writes the value: the bare text in the greyed row, padded to the field's width
// (as the panel's own field holds it) in an editable one.
QString textoDoCampo(std::size_t coluna, double valorMotor, bool campo = false)
{
    // The result is dereferenced at once, so every name in `colunas` has to be one
    // parametroCenario finds. The value comes in the engine's unit and p.painel turns it into the
    // panel's.
    const ParametroCenario& p = *parametroCenario(colunas[coluna].parametro);
    return QString::fromStdString(
        campo ? textoCampo(p, p.painel(valorMotor)) : textoPainel(p, p.painel(valorMotor)));
}

} // namespace

DialogoFases::DialogoFases(const ParametrosExecucao& parametros, QWidget* parent)
    : QDialog(parent)
    , _parametros(parametros)
    , _fases(parametros.fases)
{
    _ui.setupUi(this);
    // The rows have to exist before atualizarBotoes, which decides from their number.
    prepararTabela();
    prepararBotoes();
    selecionarAoEditar();
    atualizarBotoes();
}

// The columns share the width; phase 1, then the phases to edit.
void DialogoFases::prepararTabela()
{
    _ui.twFases->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    mostrarPrimeiraFase();
    for (const FaseControle& fase : _fases)
        adicionarLinha(fase);
}

void DialogoFases::prepararBotoes()
{
    connect(_ui.btAdicionarFase, &QPushButton::clicked, this, &DialogoFases::adicionarFase);
    connect(_ui.btRemoverFase, &QPushButton::clicked, this, &DialogoFases::removerFase);
    _ui.bbFases->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(_ui.bbFases, &QDialogButtonBox::accepted, this, &DialogoFases::accept);
    connect(_ui.bbFases, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The row of the field being edited is the one "Remover fase" removes.
void DialogoFases::selecionarAoEditar()
{
    // A click in a cell's field goes to the field, not to the table, so the selection has to
    // follow the focus. When the focus moves on to a button no cell matches and the row stays
    // selected, which is what lets removerFase find it. With `this` as context the connection ends
    // with the dialog.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        QTableWidget* tabela = _ui.twFases;
        for (int linha = 1; linha < tabela->rowCount(); ++linha)
            for (int coluna = 0; coluna < tabela->columnCount(); ++coluna)
                if (agora && tabela->cellWidget(linha, coluna) == agora)
                    // Selected without moving the current cell, which would take the focus.
                    tabela->selectionModel()->select(tabela->model()->index(linha, 0),
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
}

// Has to run before any adicionarLinha, which takes its phase number from the row count. Being
// items and not widgets, these cells make campo return null for row 0.
void DialogoFases::mostrarPrimeiraFase()
{
    _ui.twFases->insertRow(0);
    const std::array<double, 3> valores { static_cast<double>(_parametros.inicioControle),
        _parametros.controle, static_cast<double>(_parametros.deltaT) };
    for (std::size_t c = 0; c < colunas.size(); ++c) {
        auto* item = new QTableWidgetItem(textoDoCampo(c, valores[c]));
        // The panel's own fields: shown, not edited here.
        item->setFlags(Qt::NoItemFlags);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(QStringLiteral("A primeira fase é o controle do painel."));
        _ui.twFases->setItem(0, static_cast<int>(c), item);
    }
}

void DialogoFases::adicionarLinha(const FaseControle& fase)
{
    const int linha = _ui.twFases->rowCount();
    _ui.twFases->insertRow(linha);
    const std::array<double, 3> valores { static_cast<double>(fase.inicio), fase.controle,
        static_cast<double>(fase.efetivacao) };
    auto* virgula = new VirgulaComoPonto(this);
    for (std::size_t c = 0; c < colunas.size(); ++c) {
        auto* campo = new QLineEdit(_ui.twFases);
        campo->setObjectName(QStringLiteral("edFase%1_%2").arg(linha + 1).arg(c));
        // The mask is in place before the text, hence the text padded to the field's width.
        campo->setInputMask(QString::fromLatin1(colunas[c].mascara));
        campo->setText(textoDoCampo(c, valores[c], true));
        campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        campo->setFrame(false);
        // Circulation is the one column whose mask has a decimal part.
        if (c == 1)
            campo->installEventFilter(virgula);
        _ui.twFases->setCellWidget(linha, static_cast<int>(c), campo);
    }
    _ui.twFases->setVerticalHeaderItem(linha, new QTableWidgetItem(QString::number(linha + 1)));
}

// Null for row 0 and for a row or column outside the table; callers use the result unchecked, so
// they pass rows from 1 up.
QLineEdit* DialogoFases::campo(int linha, int coluna) const
{
    return qobject_cast<QLineEdit*>(_ui.twFases->cellWidget(linha, coluna));
}

QString DialogoFases::titulo(std::size_t coluna) const
{
    return _ui.twFases->horizontalHeaderItem(static_cast<int>(coluna))->text();
}

void DialogoFases::adicionarFase()
{
    // The row count includes the panel's phase, so the limit is on the whole plan.
    if (static_cast<std::size_t>(_ui.twFases->rowCount()) >= maximoFases)
        return;
    // These values stand when the panel's phase is the only one, or where the last row's field
    // cannot be read. With phase 1 starting on day 40 the new phase starts on day 70; if a last
    // row then reads 70, the next one gets 100.
    FaseControle nova { _parametros.inicioControle + intervaloNovaFase, _parametros.controle,
        efetivacaoNovaFase };
    const int ultima = _ui.twFases->rowCount() - 1;
    if (ultima >= 1) {
        const ParametroCenario& inicio = *parametroCenario("inicio-controle");
        const ParametroCenario& controle = *parametroCenario("controle");
        if (const auto dia = inicio.lerTexto(campo(ultima, 0)->text().toStdString()))
            nova.inicio = static_cast<int>(*dia) + intervaloNovaFase;
        if (const auto c = controle.lerTexto(campo(ultima, 1)->text().toStdString()))
            nova.controle = *c;
    }
    // The interval may carry the start past the last day allowed. The circulation is a fraction
    // here and its minimum a percentage, hence the factor of 100.
    nova.inicio = std::min(nova.inicio, inicioMaximoFase);
    if (nova.controle * 100.0 < controleMinimoFase)
        nova.controle = controleMinimoFase / 100.0;
    adicionarLinha(nova);
    _ui.twFases->selectRow(_ui.twFases->rowCount() - 1);
    _ui.twFases->scrollToBottom();
    // The focus goes last, so that typing starts in the new row's first field.
    campo(_ui.twFases->rowCount() - 1, 0)->setFocus();
    atualizarBotoes();
}

void DialogoFases::removerFase()
{
    if (_ui.twFases->rowCount() <= 1)
        return;
    const QModelIndexList selecionadas = _ui.twFases->selectionModel()->selectedRows();
    // With no row selected, or the panel's, the last phase goes: of four rows, row 3.
    int linha = selecionadas.isEmpty() ? -1 : selecionadas.front().row();
    if (linha < 1)
        linha = _ui.twFases->rowCount() - 1;
    _ui.twFases->removeRow(linha);
    // The rows below the removed one keep their old titles: without row 2, the row titled 4
    // becomes row 2 and has to read 3.
    for (int i = 1; i < _ui.twFases->rowCount(); ++i)
        _ui.twFases->setVerticalHeaderItem(i, new QTableWidgetItem(QString::number(i + 1)));
    atualizarBotoes();
}

void DialogoFases::atualizarBotoes()
{
    // Has to be called after each change in the number of rows.
    _ui.btAdicionarFase->setEnabled(
        static_cast<std::size_t>(_ui.twFases->rowCount()) < maximoFases);
    _ui.btRemoverFase->setEnabled(_ui.twFases->rowCount() > 1);
}

std::optional<QString> DialogoFases::ler(std::vector<FaseControle>& fases) const
{
    std::vector<FaseControle> lidas;
    // Needs a row with fields, from 1 up.
    const auto recusar = [this](int linha, int coluna, const QString& mensagem) {
        QLineEdit* c = campo(linha, coluna);
        c->setFocus();
        c->selectAll();
        return mensagem;
    };
    for (int linha = 1; linha < _ui.twFases->rowCount(); ++linha) {
        std::array<double, 3> valores {};
        for (std::size_t c = 0; c < colunas.size(); ++c) {
            const ParametroCenario& p = *parametroCenario(colunas[c].parametro);
            // Fields are read row by row, left to right, and the first unreadable one ends the
            // reading.
            const auto valor = p.lerTexto(campo(linha, static_cast<int>(c))->text().toStdString());
            if (!valor)
                return recusar(linha, static_cast<int>(c),
                    QStringLiteral("Na fase %1, o campo \"%2\" não contém um número válido.")
                        .arg(linha + 1)
                        .arg(titulo(c)));
            valores[c] = *valor;
        }
        lidas.push_back({ static_cast<int>(valores[0]), valores[1], static_cast<int>(valores[2]) });
    }
    try {
        // The parameters go along because the rules cover the panel's phase too.
        verificarFases(_parametros, lidas);
    } catch (const FasesInvalidas& e) {
        // The exception numbers phases from 1, so phase 3 is row 2. The column is told from words
        // in the message, with the start as the fallback; rewording those messages changes which
        // field gets the focus.
        const QString mensagem = QString::fromUtf8(e.what());
        // Phase 1 is the panel's: nothing here to focus.
        const int linha = static_cast<int>(e.fase()) - 1;
        if (linha < 1 || linha >= _ui.twFases->rowCount())
            return mensagem;
        const int coluna = mensagem.contains(QStringLiteral("circulação")) ? 1
            : mensagem.contains(QStringLiteral("efetivação"))              ? 2
                                                                           : 0;
        return recusar(linha, coluna, mensagem);
    }
    // Written only here, so a refusal leaves the caller's list as it was. accept relies on this
    // when it passes `_fases` itself.
    fases = std::move(lidas);
    return std::nullopt;
}

void DialogoFases::accept()
{
    if (const auto erro = ler(_fases)) {
        _ui.lbErroFases->setText(*erro);
        return;
    }
    QDialog::accept();
}
