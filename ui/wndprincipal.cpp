#include "wndprincipal.h"

#include "numeropainel.h"
#include "simulacao.h"
#include "wndsobre.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <fmt/format.h>
#include <functional>
#include <stdexcept>

namespace {

const char* const paginaAjuda = "qrc:/instituicoes/ajuda.html";
const char* const paginaNERU = "https://neru.example/coronavirus/";
const char* const paginaTOLM = "https://tolm.example/coronavirus";

QString texto(const std::string& numero)
{
    return QString::fromStdString(numero);
}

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

} // namespace

// One row of the panel: its field, its label, the text written into the field and the reading
// of the field into the simulation (false when the text is no number; setters may throw).
struct WndPrincipal::LinhaPainel {
    QLineEdit* campo;
    QLabel* rotulo;
    std::function<QString()> escrever;
    std::function<bool(const QString&)> ler;
};

WndPrincipal::WndPrincipal()
    : QMainWindow()
{
    setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
    setDockNestingEnabled(true);
    // The form's texts leave the browser with an empty document; load the help page again.
    tbAjuda->setSource(QUrl(QLatin1String(paginaAjuda)));
    periodo = 80;
    simulacao = std::make_unique<Simulacao>();
    simulacaoParaView();
    _pag = {};
    dkAjuda->hide();
    for (QAction* exportar : { actionExportar_como_PDF, actionExportar_como_PNG,
             actionExportar_como_JPG, actionExportar_como_SVG, actionExportar_como_CSV,
             actionExportar_como_Excel, actionExportar_como_JSON })
        exportar->setEnabled(false);
}

WndPrincipal::~WndPrincipal() = default;

std::vector<WndPrincipal::LinhaPainel> WndPrincipal::linhasPainel()
{
    Simulacao& s = *simulacao;
    const auto inteiro = [](std::function<void(int)> guardar) {
        return [guardar](const QString& t) {
            const auto valor = lerInteiro(t);
            if (valor)
                guardar(*valor);
            return valor.has_value();
        };
    };
    const auto decimal = [](std::function<void(double)> guardar, int expoente10 = 0) {
        return [guardar, expoente10](const QString& t) {
            const auto valor = lerDecimal(t, expoente10);
            if (valor)
                guardar(*valor);
            return valor.has_value();
        };
    };
    return {
        { edHabitantes, lbHabitantes, [&s] { return texto(fmt::format("{:8d}", s.habitantes())); },
            inteiro([&s](int v) { s.setHabitantes(v); }) },
        { edConfirmados, lbConfirmados,
            [&s] { return texto(fmt::format("{:8d}", s.confirmados())); },
            inteiro([&s](int v) { s.setConfirmados(v); }) },
        { edIndRepBasal, lbIndRepBasal,
            [&s] { return texto(fmt::format("{:5.2f}", s.indiceReproducaoBasal())); },
            decimal([&s](double v) { s.setIndiceReproducaoBasal(v); }) },
        { edTempoInfeccao, lbTempoInfeccao,
            [&s] { return texto(fmt::format("{:5.1f}", s.tInfeccao())); },
            decimal([&s](double v) { s.setTInfeccao(v); }) },
        { edRecuperados, lbRecuperados,
            [&s] { return texto(fmt::format("{:8d}", s.recuperados())); },
            inteiro([&s](int v) { s.setRecuperados(v); }) },
        { edPercentualCirculacao, lbPercentualCirculacao,
            [&s] { return texto(fmt::format("{:5.1f}", s.circulacao() * 100)); },
            decimal([&s](double v) { s.setCirculacao(v); }, 2) },
        { edTempoTotalSimulacao, lbTempoTotalSimulacao,
            [this] { return texto(fmt::format("{:4d}", periodo)); },
            inteiro([this](int v) { periodo = v; }) },
        { edP, lbP, [&s] { return texto(fmt::format("{:5.1f}", s.controle() * 100)); },
            decimal([&s](double v) { s.setControle(v); }, 2) },
        { edT, lbT, [&s] { return texto(fmt::format("{:3d}", s.inicioControle())); },
            inteiro([&s](int v) { s.setInicioControle(v); }) },
        { edDt, lbDt, [&s] { return texto(fmt::format("{:3d}", s.deltaT())); },
            inteiro([&s](int v) { s.setDeltaT(v); }) },
    };
}

void WndPrincipal::simulacaoParaView()
{
    for (const LinhaPainel& linha : linhasPainel())
        linha.campo->setText(linha.escrever());
}

std::optional<WndPrincipal::FalhaLeitura> WndPrincipal::viewParaSimulacao()
{
    for (const LinhaPainel& linha : linhasPainel()) {
        try {
            if (!linha.ler(linha.campo->text()))
                return FalhaLeitura { linha.campo,
                    QStringLiteral("O campo \"%1\" não contém um número válido.")
                        .arg(textoDoRotulo(linha.rotulo)) };
        } catch (const std::invalid_argument& rejeicao) {
            return FalhaLeitura { linha.campo, QString::fromUtf8(rejeicao.what()) };
        }
    }
    return std::nullopt;
}

void WndPrincipal::on_actionSair_triggered()
{
    QApplication::quit();
}

void WndPrincipal::on_actionAjuda_triggered()
{
    dkAjuda->show();
}

void WndPrincipal::on_acNERU_triggered()
{
    QDesktopServices::openUrl(QUrl(QLatin1String(paginaNERU)));
}

void WndPrincipal::on_acTOLM_triggered()
{
    QDesktopServices::openUrl(QUrl(QLatin1String(paginaTOLM)));
}

void WndPrincipal::on_actionSobre_triggered()
{
    auto* sobre = new WndSobre(this);
    sobre->setAttribute(Qt::WA_DeleteOnClose);
    sobre->open();
}

void WndPrincipal::on_btAtualizacao_clicked()
{
    if (const auto falha = viewParaSimulacao()) {
        _dialogos.warning(this, QStringLiteral("Parâmetros da simulação"), falha->mensagem);
        falha->campo->setFocus();
        falha->campo->selectAll();
        return;
    }
    // The panel is read: the run of the simulation and its result tabs follow from here.
}
