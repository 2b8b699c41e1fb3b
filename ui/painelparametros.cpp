/*
 * Moves the ten parameters between the panel's fields and a study's parameters. Rows and
 * parametrosCenario share one index, which ties a field to its parser, its name and its text
 * format. Reading goes through a scratch Simulacao, so each value meets the simulation's own
 * checks, then the set as a whole and the control phases are checked; the first failure ends it
 * with a field and a message. Writing takes the opposite way, from the parameters to the fields'
 * text, for all rows or for the named ones. Two event filters, shared by the fields, handle the
 * comma and the Enter key.
 */
#include "painelparametros.h"

#include "parametrocenario.h"
#include "simulacao.h"
#include "ui_wPrincipal.h"
#include "virgulacomoponto.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <stdexcept>

namespace {

// A label's text as a user reads it: rich text flattened, a superscript o or a shown as the
// ordinal sign ("Nº de habitantes").
QString textoDoRotulo(const QLabel* rotulo)
{
    if (!Qt::mightBeRichText(rotulo->text()))
        return rotulo->text();
    QTextDocument documento;
    documento.setHtml(rotulo->text());
    QString resultado;
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next()) {
        if (!resultado.isEmpty())
            resultado += QLatin1Char(' ');
        // A fragment is a run of text in one format, so "N<sup>o</sup> de habitantes" comes as
        // "N", "o" and " de habitantes"; only the middle one is altered, and the "o" of other
        // words stays.
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragmento = it.fragment();
            QString parte = fragmento.text();
            if (fragmento.charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript) {
                parte.replace(QLatin1Char('o'), QChar(0x00BA));
                parte.replace(QLatin1Char('a'), QChar(0x00AA));
            }
            resultado += parte;
        }
    }
    return resultado.simplified();
}

// Return or Enter in a panel field clicks the run button. The fields' input masks keep
// QLineEdit from emitting returnPressed while a required digit is missing, which the default
// texts of some fields already are.
class EnterClica : public QObject {
public:
    EnterClica(QAbstractButton* botao, QObject* parent)
        : QObject(parent)
        , _botao(botao)
    { }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<const QKeyEvent*>(evento);
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                // A held key would click again at every repeat. Repeats, and presses while the
                // button is disabled, are still swallowed below, so the field never sees them.
                if (!tecla->isAutoRepeat() && _botao->isEnabled())
                    _botao->click();
                return true;
            }
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    QAbstractButton* _botao;
};

} // namespace

// The rows must follow the order of parametrosCenario: nothing else links a field to its
// parameter.
PainelParametros::PainelParametros(const Ui::wPrincipal& f, QObject* dono)
    : _linhas { {
        { f.edHabitantes, f.lbHabitantes },
        { f.edConfirmados, f.lbConfirmados },
        { f.edIndRepBasal, f.lbIndRepBasal },
        { f.edTempoInfeccao, f.lbTempoInfeccao },
        { f.edRecuperados, f.lbRecuperados },
        { f.edPercentualCirculacao, f.lbPercentualCirculacao },
        { f.edTempoTotalSimulacao, f.lbTempoTotalSimulacao },
        { f.edP, f.lbP },
        { f.edT, f.lbT },
        { f.edDt, f.lbDt },
    } }
    , _rotuloControle(f.lbControle)
{
    auto* virgula = new VirgulaComoPonto(dono);
    auto* enter = new EnterClica(f.btAtualizacao, dono);
    for (std::size_t i = 0; i < _linhas.size(); ++i) {
        // Whole-number fields have no decimal point to type, so they go without the comma filter.
        if (parametrosCenario[i].tipo != ParametroCenario::Tipo::Inteiro)
            _linhas[i].campo->installEventFilter(virgula);
        _linhas[i].campo->installEventFilter(enter);
    }
}

std::optional<FalhaLeitura> PainelParametros::ler(ParametrosExecucao& parametros) const
{
    // Each field is read by the simulation's own setter, and stored once it passed.
    Simulacao lida;
    // The days travel beside the simulation, starting from the caller's value until their own
    // field is read.
    int dias = parametros.dias;
    for (std::size_t i = 0; i < _linhas.size(); ++i) {
        const Linha& linha = _linhas[i];
        try {
            // Two ways to fail: false means the text is no number, and the message is built here
            // from the label; an exception means the simulation refused the value, and its own
            // message is shown.
            if (!parametrosCenario[i].atribuir(lida, dias, linha.campo->text().toStdString()))
                return FalhaLeitura { linha.campo,
                    QStringLiteral("O campo \"%1\" não contém um número válido.")
                        .arg(textoDoRotulo(linha.rotulo)) };
        } catch (const std::invalid_argument& rejeicao) {
            return FalhaLeitura { linha.campo, QString::fromUtf8(rejeicao.what()) };
        }
        // Stores the value as the simulation now holds it, and only that of row i. If row 3 fails,
        // rows 0 to 2 are already the panel's and rows 3 to 9 keep what the caller had.
        parametros.definirMotor(i, ParametrosExecucao::de(lida, dias).valorMotor(i));
    }
    try {
        // Only now, with all ten values in, can they be judged together; a check inside the loop
        // would mix new values with the defaults of the scratch simulation.
        lida.verificarConjunto();
    } catch (const ConjuntoImpossivel& rejeicao) {
        // The first field stands in when the exception names a parameter that no row has.
        QLineEdit* campo = _linhas.front().campo;
        for (std::size_t i = 0; i < _linhas.size(); ++i)
            if (parametrosCenario[i].nome == rejeicao.parametro())
                campo = _linhas[i].campo;
        return FalhaLeitura { campo, QString::fromUtf8(rejeicao.what()) };
    }
    // The plan's later phases against the panel's control: its level names phase 1, its start
    // the order of phase 2; the later phases' own values are the editor's.
    try {
        // Checks `parametros`, not the scratch simulation: it has the later phases, and by now the
        // panel's control as well.
        verificarFases(parametros);
    } catch (const FasesInvalidas& rejeicao) {
        const std::string_view nome = rejeicao.fase() == 1 ? "controle" : "inicio-controle";
        return FalhaLeitura { _linhas[indiceParametro(nome)].campo,
            QString::fromUtf8(rejeicao.what()) };
    }
    return std::nullopt;
}

void PainelParametros::mostrarFases(std::size_t fases) const
{
    // 0 gives "Controle", 1 gives "Controle (+1 fase)" and 3 gives "Controle (+3 fases)".
    _rotuloControle->setText(fases == 0
            ? QStringLiteral("Controle")
            : QStringLiteral("Controle (+%1 %2)")
                  .arg(fases)
                  .arg(fases == 1 ? QStringLiteral("fase") : QStringLiteral("fases")));
}

void PainelParametros::mostrar(const ParametrosExecucao& parametros, std::size_t i) const
{
    _linhas[i].campo->setText(
        QString::fromStdString(textoCampo(parametrosCenario[i], parametros.valorPainel(i))));
}

void PainelParametros::mostrar(const ParametrosExecucao& parametros) const
{
    for (std::size_t i = 0; i < _linhas.size(); ++i)
        mostrar(parametros, i);
}

void PainelParametros::mostrar(
    const ParametrosExecucao& parametros, const std::vector<std::string_view>& nomes) const
{
    // A name whose index falls outside the ten rows is skipped, so a list may hold parameters the
    // panel does not show.
    for (const std::string_view nome : nomes)
        if (const std::size_t i = indiceParametro(nome); i < _linhas.size())
            mostrar(parametros, i);
}
