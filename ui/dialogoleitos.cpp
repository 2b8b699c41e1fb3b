/*
 * Two dialogs are built here: one edits the hospital parameters and the date of day 0, the other
 * searches for a restriction that keeps the peak within the beds. In the first, ler and lerData
 * turn field texts into values, and accept stores them only when both succeed; an empty
 * FalhaLeitura means success. In the second, pedido turns the choices into a request,
 * executarProcura runs it as a job and textoResultado words the outcome. A result stays only as
 * long as the choices it answers, since changing either one clears it.
 */
#include "dialogoleitos.h"

#include "trabalho.h"
#include "virgulacomoponto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>
#include <fmt/format.h>

namespace {

QString q(std::string_view texto)
{
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(texto.data(), static_cast<int>(texto.size()));
}

// The mask of a field: its whole digits (the last one required for a whole number), then its
// places, as the panel's fields have them.
QString mascara(const ParametroLeitos& p)
{
    // The digits are counted on the maximum without its fraction: a maximum of 100 gives three
    // positions, one of 99.9 gives two.
    const int inteiros
        = static_cast<int>(std::to_string(static_cast<long long>(p.maximo.valor)).size());
    // In a Qt mask "0" permits a digit and "9" requires one. A whole number with maximum 1000 gets
    // "0009"; a decimal with maximum 100 and two places gets "000.00".
    if (p.tipo == ParametroLeitos::Tipo::Inteiro)
        return QString(inteiros - 1, QLatin1Char('0')) + QLatin1Char('9');
    return QString(inteiros, QLatin1Char('0')) + QLatin1Char('.')
        + QString(p.casas, QLatin1Char('0'));
}

// The value padded to the mask's width, as the panel's fields hold theirs ("  2.50").
QString textoCampo(const ParametroLeitos& p, double motor)
{
    // The mask holds nothing but digit positions and a point, so its length is the field's width:
    // under "000.00" the text "2.50" gains two leading spaces. Longer text would be kept, not cut.
    return q(textoPainel(p, p.painel(motor))).rightJustified(mascara(p).size());
}

// A date typed as DD/MM/AAAA or AAAA-MM-DD, or the Portuguese reason it is not a date of day 0.
std::optional<DataCivil> dataDoTexto(const QString& texto, QString& motivo)
{
    // Both patterns are anchored and want fixed digit counts: "16/03/2020" and "2020-03-16" both
    // give ano 2020, mes 3, dia 16, while "16/3/2020" falls through to the refusal.
    static const QRegularExpression brasileira(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    int ano = 0, mes = 0, dia = 0;
    if (const QRegularExpressionMatch m = brasileira.match(texto); m.hasMatch()) {
        dia = m.captured(1).toInt();
        mes = m.captured(2).toInt();
        ano = m.captured(3).toInt();
    } else if (const QRegularExpressionMatch n = iso.match(texto); n.hasMatch()) {
        ano = n.captured(1).toInt();
        mes = n.captured(2).toInt();
        dia = n.captured(3).toInt();
    } else {
        motivo = QStringLiteral("A data do dia 0 deve ser escrita DD/MM/AAAA (por exemplo, "
                                "16/03/2020) ou AAAA-MM-DD.");
        return std::nullopt;
    }
    // Tested before the date is built, so a year out of range is refused with the bounds in the
    // message and not as a date that does not exist.
    if (ano < DataCivil::anoMinimo || ano > DataCivil::anoMaximo) {
        motivo = QStringLiteral("O ano da data do dia 0 deve estar entre %1 e %2.")
                     .arg(DataCivil::anoMinimo)
                     .arg(DataCivil::anoMaximo);
        return std::nullopt;
    }
    // A text such as "30/02/2020" matches the pattern and may pass the year test, yet names no
    // day; the empty result then becomes the last refusal.
    const std::optional<DataCivil> data = DataCivil::de(ano, mes, dia);
    if (!data)
        motivo = QStringLiteral("A data do dia 0 \"%1\" não existe.").arg(texto);
    return data;
}

} // namespace

DialogoLeitos::DialogoLeitos(const std::optional<ParametrosLeitos>& leitos,
    const std::optional<DataCivil>& dataDada, const std::optional<DataCivil>& dataDosDados,
    QWidget* parent)
    : QDialog(parent)
    , _dataDada(dataDada)
    , _dataDosDados(dataDosDados.has_value())
{
    // The dialog's own name, which setupUi keeps (it names only an unnamed widget).
    setObjectName(QStringLiteral("DialogoLeitos"));
    _ui.setupUi(this);
    // The fields must exist before prepararMarca and mostrar, which go through _campos and would
    // meet null pointers otherwise.
    criarCampos();
    prepararBotoes();
    mostrarData(dataDosDados);
    prepararMarca(leitos.has_value());
    // With the hospital part off, the fields still show the default parameters, so checking the
    // box starts from filled fields.
    mostrar(leitos.value_or(ParametrosLeitos {}));
}

// A row for each hospital parameter, above the date's, with the panel's mask and tool tip; in
// the tab order between the date and the buttons.
void DialogoLeitos::criarCampos()
{
    // One filter, owned by the dialog, serves all the decimal fields; a whole number's mask has no
    // decimal point to type.
    auto* virgula = new VirgulaComoPonto(this);
    QWidget* anterior = _ui.edDataInicial;
    for (std::size_t i = 0; i < parametrosLeitos.size(); ++i) {
        const ParametroLeitos& p = parametrosLeitos[i];
        auto* campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("ed_") + q(p.nome));
        campo->setInputMask(mascara(p));
        campo->setToolTip(q(p.descricao));
        campo->setAlignment(Qt::AlignRight);
        if (p.tipo != ParametroLeitos::Tipo::Inteiro)
            campo->installEventFilter(virgula);
        auto* rotulo = new QLabel(q(p.rotulo), this);
        rotulo->setBuddy(campo);
        // Inserting at row i pushes the date's row down each time, so the parameters keep the
        // table's order above it.
        _ui.layoutCampos->insertRow(static_cast<int>(i), rotulo, campo);
        setTabOrder(anterior, campo);
        anterior = campo;
        // The same index i picks the parameter, its field and its value in ParametrosLeitos.
        // _campos has nine places and is written unchecked, so the table must not outgrow it.
        _campos[i] = campo;
    }
}

void DialogoLeitos::prepararBotoes()
{
    _ui.bbLeitos->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(_ui.bbLeitos, &QDialogButtonBox::accepted, this, &DialogoLeitos::accept);
    connect(_ui.bbLeitos, &QDialogButtonBox::rejected, this, &DialogoLeitos::reject);
}

// The date typed before, or the observed data's greyed with its note.
void DialogoLeitos::mostrarData(const std::optional<DataCivil>& dataDosDados)
{
    if (dataDosDados) {
        _ui.edDataInicial->setText(q(dataDosDados->diaMesAno()));
        _ui.edDataInicial->setEnabled(false);
        _ui.lbDataDosDados->setEnabled(false);
    } else {
        if (_dataDada)
            _ui.edDataInicial->setText(q(_dataDada->diaMesAno()));
        _ui.lbDataDosDados->hide();
    }
}

// The hospital fields follow "Calcular ocupação de leitos".
void DialogoLeitos::prepararMarca(bool ligada)
{
    const auto habilitar = [this](bool ligado) {
        for (QLineEdit* campo : _campos)
            campo->setEnabled(ligado);
    };
    connect(_ui.cbCalcularLeitos, &QCheckBox::toggled, this, habilitar);
    _ui.cbCalcularLeitos->setChecked(ligada);
    // toggled fires only on a change: setting an unchecked box to unchecked emits nothing, so the
    // first state is applied by hand.
    habilitar(ligada);
}

std::optional<FalhaLeitura> DialogoLeitos::lerData(std::optional<DataCivil>& data) const
{
    // The observed data's date is not the field's to change: the one typed before stays.
    if (_dataDosDados) {
        // Returning the earlier date lets WndPrincipal::pedirLeitos see no change, so the study's
        // typed date is left alone.
        data = _dataDada;
        return std::nullopt;
    }
    const QString texto = _ui.edDataInicial->text().trimmed();
    // An empty field is a valid answer, "no date", and not a refusal.
    if (texto.isEmpty()) {
        data.reset();
        return std::nullopt;
    }
    QString motivo;
    data = dataDoTexto(texto, motivo);
    if (!data)
        return FalhaLeitura { _ui.edDataInicial, motivo };
    return std::nullopt;
}

void DialogoLeitos::mostrar(const ParametrosLeitos& leitos)
{
    for (std::size_t i = 0; i < parametrosLeitos.size(); ++i)
        _campos[i]->setText(textoCampo(parametrosLeitos[i], leitos.valorMotor(i)));
}

std::optional<FalhaLeitura> DialogoLeitos::ler(std::optional<ParametrosLeitos>& leitos) const
{
    // Unchecked, the texts are not read at all, so a bad one left in a greyed field cannot block
    // OK.
    if (!_ui.cbCalcularLeitos->isChecked()) {
        leitos.reset();
        return std::nullopt;
    }
    // Values gather in a local, so a refusal halfway leaves the caller's leitos untouched.
    ParametrosLeitos lidos;
    for (std::size_t i = 0; i < parametrosLeitos.size(); ++i) {
        const ParametroLeitos& p = parametrosLeitos[i];
        const std::optional<double> valor = p.lerTexto(_campos[i]->text().toStdString());
        if (!valor)
            return FalhaLeitura { _campos[i],
                QStringLiteral("O campo \"%1\" não contém um número válido.").arg(q(p.rotulo)) };
        // lerTexto gives the engine's unit while the limits are in the panel's, so the value is
        // converted back for the test and stored unconverted.
        if (!dentroDosLimites(p, p.painel(*valor)))
            return FalhaLeitura { _campos[i], q(mensagemLimites(p)) };
        lidos.definirMotor(i, *valor);
    }
    leitos = lidos;
    return std::nullopt;
}

void DialogoLeitos::accept()
{
    std::optional<ParametrosLeitos> lidos;
    std::optional<DataCivil> data;
    // The hospital fields are read first, so with two bad inputs theirs is the one reported. A
    // refused field is one the user can edit, as both readers return early for greyed fields; that
    // lets the focus land on it.
    std::optional<FalhaLeitura> falha = ler(lidos);
    if (!falha)
        falha = lerData(data);
    if (falha) {
        QMessageBox::warning(this, windowTitle(), falha->mensagem);
        falha->campo->setFocus();
        falha->campo->selectAll();
        return;
    }
    _aceito = lidos;
    _dataAceita = data;
    QDialog::accept();
}

// ---------------------------------------------------------------- the goal search

DialogoMetaLeitos::DialogoMetaLeitos(
    const ParametrosExecucao& base, const ParametrosLeitos& leitos, QWidget* janela)
    : QDialog(janela)
    , _base(base)
    , _leitos(leitos)
    , _janela(janela)
{
    // The dialog's own name, which setupUi keeps (it names only an unnamed widget).
    setObjectName(QStringLiteral("DialogoMetaLeitos"));
    _ui.setupUi(this);
    preencherEscolhas();
    prepararBotoes();
    // Connected last: filling the combo boxes moves their index from -1 to 0, and esquecer needs
    // _aplicar, which prepararBotoes creates.
    esquecerAoMudar();
}

// The choices name the beds and the panel's control they start from.
void DialogoMetaLeitos::preencherEscolhas()
{
    // The order of the items is a contract with pedido, which reads index 0 as the ICU beds here
    // and as the control's circulation in cbAjustar.
    _ui.cbAlvo->addItem(QStringLiteral("Leitos de UTI (%1)").arg(_leitos.leitosUti));
    _ui.cbAlvo->addItem(QStringLiteral("Leitos de enfermaria (%1)").arg(_leitos.leitos));
    _ui.cbAjustar->addItem(
        QStringLiteral("Circulação de controle (início no dia %1)").arg(_base.inicioControle));
    _ui.cbAjustar->addItem(
        QStringLiteral("Início do controle (circulação de %1 %)").arg(q(_base.textoPainel(7))));
}

// "Procurar" searches, "Aplicar" (once a value is found) accepts, "Cancelar" rejects.
void DialogoMetaLeitos::prepararBotoes()
{
    _procurar = new QPushButton(QStringLiteral("Procurar"), this);
    _aplicar = new QPushButton(QStringLiteral("Aplicar"), this);
    _aplicar->setEnabled(false);
    // The action role emits neither accepted nor rejected, so a search leaves the dialog open to
    // show its result.
    _ui.bbMeta->addButton(_procurar, QDialogButtonBox::ActionRole);
    _ui.bbMeta->addButton(_aplicar, QDialogButtonBox::AcceptRole);
    _ui.bbMeta->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(_ui.bbMeta, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(_ui.bbMeta, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(_procurar, &QPushButton::clicked, this, [this] { executarProcura(); });
}

// Another choice forgets the result found.
void DialogoMetaLeitos::esquecerAoMudar()
{
    // Without this, "Aplicar" could accept a value found for a different target or adjustment.
    const auto esquecer = [this] {
        _encontrado.reset();
        _aplicar->setEnabled(false);
        _ui.lbResultadoMeta->clear();
    };
    connect(_ui.cbAlvo, qOverload<int>(&QComboBox::currentIndexChanged), this, esquecer);
    connect(_ui.cbAjustar, qOverload<int>(&QComboBox::currentIndexChanged), this, esquecer);
}

PedidoMetaLeitos DialogoMetaLeitos::pedido() const
{
    PedidoMetaLeitos p;
    p.base = _base;
    p.leitos = _leitos;
    p.alvo = _ui.cbAlvo->currentIndex() == 0 ? AlvoMetaLeitos::Uti : AlvoMetaLeitos::Enfermaria;
    p.ajustar = _ui.cbAjustar->currentIndex() == 0 ? AjusteMetaLeitos::Controle
                                                   : AjusteMetaLeitos::InicioControle;
    return p;
}

QString DialogoMetaLeitos::textoResultado(const PedidoMetaLeitos& p, const ResultadoMetaLeitos& r)
{
    const char* tipo = p.alvo == AlvoMetaLeitos::Uti ? "UTI" : "enfermaria";
    switch (r.tipo) {
    case ResultadoMetaLeitos::Tipo::SemRestricao:
        return QStringLiteral("Mesmo sem restrição os leitos bastam (pico de %1 leitos de %2).")
            .arg(q(fmt::format("{:.0f}", r.pico)), QString::fromUtf8(tipo));
    case ResultadoMetaLeitos::Tipo::Impossivel:
        if (p.ajustar == AjusteMetaLeitos::Controle)
            return QStringLiteral("Nenhuma restrição a partir do dia %1 mantém a ocupação dentro "
                                  "dos leitos (menor pico alcançado: %2 leitos de %3).")
                .arg(p.base.inicioControle)
                .arg(q(fmt::format("{:.0f}", r.pico)), QString::fromUtf8(tipo));
        return QStringLiteral("Nenhum início do controle mantém a ocupação dentro dos leitos "
                              "(menor pico alcançado: %1 leitos de %2).")
            .arg(q(fmt::format("{:.0f}", r.pico)), QString::fromUtf8(tipo));
    // Only this outcome leaves the switch, so r.valor is dereferenced below just where a value was
    // found.
    case ResultadoMetaLeitos::Tipo::Encontrado:
        break;
    }
    const QString pico = q(fmt::format("{:.0f}", r.pico));
    // A value of 62.34 with control from day 30 reads "Circulação de controle de 62,3 % a partir
    // do dia 30"; fmt writes a point, which is swapped for the decimal comma.
    if (p.ajustar == AjusteMetaLeitos::Controle)
        return QStringLiteral("Circulação de controle de %1 % a partir do dia %2: pico de %3 de "
                              "%4 leitos de %5.")
            .arg(q(fmt::format("{:.1f}", *r.valor)).replace(QLatin1Char('.'), QLatin1Char(',')))
            .arg(p.base.inicioControle)
            .arg(pico)
            .arg(r.leitos)
            .arg(QString::fromUtf8(tipo));
    return QStringLiteral("Início do controle no dia %1: pico de %2 de %3 leitos de %4.")
        .arg(q(fmt::format("{:.0f}", *r.valor)), pico)
        .arg(r.leitos)
        .arg(QString::fromUtf8(tipo));
}

bool DialogoMetaLeitos::executarProcura()
{
    const PedidoMetaLeitos p = pedido();
    const int capacidade = p.alvo == AlvoMetaLeitos::Uti ? p.leitos.leitosUti : p.leitos.leitos;
    // Without beds of the chosen kind there is no ceiling to search against, so the user is sent
    // to the dialog that sets them.
    if (capacidade <= 0) {
        QMessageBox::warning(this, windowTitle(),
            p.alvo == AlvoMetaLeitos::Uti
                ? QStringLiteral("Informe os leitos de UTI disponíveis em Leitos e datas.")
                : QStringLiteral("Informe os leitos de enfermaria disponíveis em Leitos e datas."));
        return false;
    }
    try {
        // Phases that do not suit the search throw here, before any job starts, and the reason is
        // shown as a warning.
        verificarFasesDaMeta(p);
    } catch (const ErroMetaLeitos& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(e.what()));
        return false;
    }
    AspectoTrabalho aspecto;
    aspecto.titulo = windowTitle();
    aspecto.texto = QStringLiteral("Procurando a restrição...");
    // An estimate to scale the progress bar: 1000 candidates give 112. The count reported below is
    // capped at it, so the bar cannot pass its end.
    aspecto.total = static_cast<int>(candidatosMeta(p) / 10 + 12);
    std::optional<ResultadoMetaLeitos> achado;
    Trabalho trabalho(_janela ? _janela : this, aspecto);
    // The lambda captures locals by reference and fills achado, which is read once executar has
    // returned.
    const Trabalho::Fim fim = trabalho.executar([&](Andamento& andamento) {
        ControleTrabalho controle;
        controle.cancelado = [&andamento] { return andamento.cancelado(); };
        controle.progresso = [&andamento, &aspecto](std::size_t feitas) {
            andamento.informar(std::min(static_cast<int>(feitas), aspecto.total));
        };
        achado = procurarMetaLeitos(p, controle);
        return achado.has_value();
    });
    if (fim == Trabalho::Fim::Falhou) {
        QMessageBox::warning(this, windowTitle(), trabalho.mensagemErro());
        return false;
    }
    // A cancelled search ends silently and leaves _encontrado and the text of an earlier search in
    // place; they still match the choices.
    if (fim != Trabalho::Fim::Concluido || !achado)
        return false;
    _encontrado = achado;
    _ui.lbResultadoMeta->setText(textoResultado(p, *achado));
    // "No restriction needed" and "impossible" are shown as results too, but carry nothing to
    // apply.
    _aplicar->setEnabled(achado->tipo == ResultadoMetaLeitos::Tipo::Encontrado);
    return true;
}
