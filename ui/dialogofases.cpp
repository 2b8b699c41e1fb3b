#include "dialogofases.h"

#include "parametrocenario.h"
#include "virgulacomoponto.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// The columns, as the panel's fields of the first phase: their parameters and input masks.
struct Coluna {
    const char* titulo;
    const char* parametro;
    const char* mascara;
};
constexpr std::array<Coluna, 3> colunas { {
    { "Início", "inicio-controle", "0009" },
    { "Circulação (%)", "controle", "000.0" },
    { "Efetivação (dias)", "efetivacao", "009" },
} };

// A new phase: a month after the last one, at its circulation, over five days.
constexpr int intervaloNovaFase = 30;
constexpr int efetivacaoNovaFase = 5;

// As the panel writes the value: the bare text in the greyed row, padded to the field's width
// (as the panel's own field holds it) in an editable one.
QString textoDoCampo(std::size_t coluna, double valorMotor, bool campo = false)
{
    const ParametroCenario& p = *parametroCenario(colunas[coluna].parametro);
    return QString::fromStdString(
        campo ? textoCampo(p, p.painel(valorMotor)) : textoPainel(p, p.painel(valorMotor)));
}

} // namespace

DialogoFases::DialogoFases(const ParametrosExecucao& parametros, QWidget* parent)
    : QDialog(parent)
    , _parametros(parametros)
    , _fases(parametros.fases)
    , _tabela(new QTableWidget(0, static_cast<int>(colunas.size()), this))
    , _adicionar(new QPushButton(QStringLiteral("Adicionar fase"), this))
    , _remover(new QPushButton(QStringLiteral("Remover fase"), this))
    , _erro(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Fases do controle"));
    auto* texto = new QLabel(QStringLiteral("A primeira fase é o controle do painel. Cada fase "
                                            "começa logo depois do seu dia de início e leva a "
                                            "circulação ao seu percentual no seu tempo de "
                                            "efetivação; os inícios crescem de fase em fase "
                                            "(até 20 fases)."),
        this);
    texto->setWordWrap(true);
    criarTabela();
    _adicionar->setObjectName(QStringLiteral("btAdicionarFase"));
    _remover->setObjectName(QStringLiteral("btRemoverFase"));
    _erro->setObjectName(QStringLiteral("lbErroFases"));
    _erro->setWordWrap(true);
    // Light enough to read on the dark style sheet.
    _erro->setStyleSheet(QStringLiteral("color: #ff7a7a;"));
    connect(_adicionar, &QPushButton::clicked, this, &DialogoFases::adicionarFase);
    connect(_remover, &QPushButton::clicked, this, &DialogoFases::removerFase);
    // The row of the field being edited is the one "Remover fase" removes.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        for (int linha = 1; linha < _tabela->rowCount(); ++linha)
            for (int coluna = 0; coluna < _tabela->columnCount(); ++coluna)
                if (agora && _tabela->cellWidget(linha, coluna) == agora)
                    // Selected without moving the current cell, which would take the focus.
                    _tabela->selectionModel()->select(_tabela->model()->index(linha, 0),
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &DialogoFases::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* linhaBotoes = new QHBoxLayout;
    linhaBotoes->addWidget(_adicionar);
    linhaBotoes->addWidget(_remover);
    linhaBotoes->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto);
    layout->addWidget(_tabela);
    layout->addLayout(linhaBotoes);
    layout->addWidget(_erro);
    layout->addWidget(botoes);
    resize(460, 420);
    atualizarBotoes();
}

void DialogoFases::criarTabela()
{
    _tabela->setObjectName(QStringLiteral("twFases"));
    QStringList titulos;
    for (const Coluna& c : colunas)
        titulos << QString::fromUtf8(c.titulo);
    _tabela->setHorizontalHeaderLabels(titulos);
    _tabela->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    _tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    _tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    _tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _tabela->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mostrarPrimeiraFase();
    for (const FaseControle& fase : _fases)
        adicionarLinha(fase);
}

void DialogoFases::mostrarPrimeiraFase()
{
    _tabela->insertRow(0);
    const std::array<double, 3> valores { static_cast<double>(_parametros.inicioControle),
        _parametros.controle, static_cast<double>(_parametros.deltaT) };
    for (std::size_t c = 0; c < colunas.size(); ++c) {
        auto* item = new QTableWidgetItem(textoDoCampo(c, valores[c]));
        // The panel's own fields: shown, not edited here.
        item->setFlags(Qt::NoItemFlags);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(QStringLiteral("A primeira fase é o controle do painel."));
        _tabela->setItem(0, static_cast<int>(c), item);
    }
}

void DialogoFases::adicionarLinha(const FaseControle& fase)
{
    const int linha = _tabela->rowCount();
    _tabela->insertRow(linha);
    const std::array<double, 3> valores { static_cast<double>(fase.inicio), fase.controle,
        static_cast<double>(fase.efetivacao) };
    auto* virgula = new VirgulaComoPonto(this);
    for (std::size_t c = 0; c < colunas.size(); ++c) {
        auto* campo = new QLineEdit(_tabela);
        campo->setObjectName(QStringLiteral("edFase%1_%2").arg(linha + 1).arg(c));
        campo->setInputMask(QString::fromLatin1(colunas[c].mascara));
        campo->setText(textoDoCampo(c, valores[c], true));
        campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        campo->setFrame(false);
        if (c == 1)
            campo->installEventFilter(virgula);
        _tabela->setCellWidget(linha, static_cast<int>(c), campo);
    }
    _tabela->setVerticalHeaderItem(linha, new QTableWidgetItem(QString::number(linha + 1)));
}

QLineEdit* DialogoFases::campo(int linha, int coluna) const
{
    return qobject_cast<QLineEdit*>(_tabela->cellWidget(linha, coluna));
}

void DialogoFases::adicionarFase()
{
    if (static_cast<std::size_t>(_tabela->rowCount()) >= maximoFases)
        return;
    FaseControle nova { _parametros.inicioControle + intervaloNovaFase, _parametros.controle,
        efetivacaoNovaFase };
    const int ultima = _tabela->rowCount() - 1;
    if (ultima >= 1) {
        const ParametroCenario& inicio = *parametroCenario("inicio-controle");
        const ParametroCenario& controle = *parametroCenario("controle");
        if (const auto dia = inicio.lerTexto(campo(ultima, 0)->text().toStdString()))
            nova.inicio = static_cast<int>(*dia) + intervaloNovaFase;
        if (const auto c = controle.lerTexto(campo(ultima, 1)->text().toStdString()))
            nova.controle = *c;
    }
    nova.inicio = std::min(nova.inicio, inicioMaximoFase);
    if (nova.controle * 100.0 < controleMinimoFase)
        nova.controle = controleMinimoFase / 100.0;
    adicionarLinha(nova);
    _tabela->selectRow(_tabela->rowCount() - 1);
    _tabela->scrollToBottom();
    campo(_tabela->rowCount() - 1, 0)->setFocus();
    atualizarBotoes();
}

void DialogoFases::removerFase()
{
    if (_tabela->rowCount() <= 1)
        return;
    const QModelIndexList selecionadas = _tabela->selectionModel()->selectedRows();
    int linha = selecionadas.isEmpty() ? -1 : selecionadas.front().row();
    if (linha < 1)
        linha = _tabela->rowCount() - 1;
    _tabela->removeRow(linha);
    for (int i = 1; i < _tabela->rowCount(); ++i)
        _tabela->setVerticalHeaderItem(i, new QTableWidgetItem(QString::number(i + 1)));
    atualizarBotoes();
}

void DialogoFases::atualizarBotoes()
{
    _adicionar->setEnabled(static_cast<std::size_t>(_tabela->rowCount()) < maximoFases);
    _remover->setEnabled(_tabela->rowCount() > 1);
}

std::optional<QString> DialogoFases::ler(std::vector<FaseControle>& fases) const
{
    std::vector<FaseControle> lidas;
    const auto recusar = [this](int linha, int coluna, const QString& mensagem) {
        QLineEdit* c = campo(linha, coluna);
        c->setFocus();
        c->selectAll();
        return mensagem;
    };
    for (int linha = 1; linha < _tabela->rowCount(); ++linha) {
        std::array<double, 3> valores {};
        for (std::size_t c = 0; c < colunas.size(); ++c) {
            const ParametroCenario& p = *parametroCenario(colunas[c].parametro);
            const auto valor = p.lerTexto(campo(linha, static_cast<int>(c))->text().toStdString());
            if (!valor)
                return recusar(linha, static_cast<int>(c),
                    QStringLiteral("Na fase %1, o campo \"%2\" não contém um número válido.")
                        .arg(linha + 1)
                        .arg(QString::fromUtf8(colunas[c].titulo)));
            valores[c] = *valor;
        }
        lidas.push_back({ static_cast<int>(valores[0]), valores[1], static_cast<int>(valores[2]) });
    }
    try {
        verificarFases(_parametros, lidas);
    } catch (const FasesInvalidas& e) {
        const QString mensagem = QString::fromUtf8(e.what());
        // Phase 1 is the panel's: nothing here to focus.
        const int linha = static_cast<int>(e.fase()) - 1;
        if (linha < 1 || linha >= _tabela->rowCount())
            return mensagem;
        const int coluna = mensagem.contains(QStringLiteral("circulação")) ? 1
            : mensagem.contains(QStringLiteral("efetivação"))              ? 2
                                                                           : 0;
        return recusar(linha, coluna, mensagem);
    }
    fases = std::move(lidas);
    return std::nullopt;
}

void DialogoFases::accept()
{
    if (const auto erro = ler(_fases)) {
        _erro->setText(*erro);
        return;
    }
    QDialog::accept();
}
