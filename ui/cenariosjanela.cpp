// The main window's scenario files: "Abrir cenário..." (one scenario to the panel, a comparison
// set run and pinned) and "Salvar cenário..." (the panel's scenario and the pinned runs).
#include "arquivocenario.h"
#include "gravacaoatomica.h"
#include "wndprincipal.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

const char* const filtroCenario = "Cenário do Vastrel (*.vastrel)";

// What a scenario file holds of the panel's parameters `painel` and of the pinned runs from
// `primeira` on: the panel's scenario under its default name, then the pinned runs under names
// made unique among them, all on the study's date of day 0 `data`, which the figures show them
// on.
std::vector<CenarioNomeado> cenariosDoArquivo(const ParametrosExecucao& painel,
    const std::optional<ParametrosLeitos>& leitos, const std::vector<ExecucaoFixada>& fixadas,
    std::size_t primeira, const std::optional<DataCivil>& data)
{
    std::vector<CenarioNomeado> cenarios;
    const auto existe = [&cenarios](const std::string& nome) {
        return std::any_of(cenarios.begin(), cenarios.end(),
            [&nome](const CenarioNomeado& c) { return c.nome == nome; });
    };
    cenarios.push_back({ painel.nomePadrao(), painel, data, leitos });
    for (std::size_t i = primeira; i < fixadas.size(); ++i)
        cenarios.push_back({ nomeUnico(fixadas[i].nome, existe), fixadas[i].execucao.parametros,
            data, fixadas[i].execucao.leitos });
    return cenarios;
}

} // namespace

void WndPrincipal::pedirCenarioParaAbrir()
{
    const QString arquivo = _dialogos.openFileName(this, QStringLiteral("Abrir cenário"),
        QStringLiteral("."), QString::fromUtf8(filtroCenario));
    if (!arquivo.isEmpty())
        abrirCenario(arquivo);
}

bool WndPrincipal::pedirCenarioParaSalvar()
{
    const QString nome = _dialogos.saveFileName(this, QStringLiteral("Salvar cenário"),
        QStringLiteral("."), QString::fromUtf8(filtroCenario));
    return !nome.isEmpty()
        && salvarCenario(comSufixoDoFiltro(nome, QString::fromUtf8(filtroCenario)));
}

bool WndPrincipal::abrirCenario(const QString& arquivo)
{
    ArquivoCenario lido;
    try {
        lido = lerArquivoCenario(QFile::encodeName(arquivo).toStdString());
    } catch (const ErroCenario& erro) {
        _dialogos.warning(this, QStringLiteral("Abrir cenário"), QString::fromUtf8(erro.what()));
        return false;
    }
    if (lido.cenarios.empty())
        return false;
    // The runs pinned before stay, and are in no file.
    const std::size_t antes = _estudo.fixadas().size();
    definirParametros(lido.cenarios.front().parametros);
    _estudo.definirLeitos(lido.cenarios.front().leitos);
    // The file's date of day 0 (none: days alone), shown on the pages as they are.
    _estudo.definirDataInicial(lido.cenarios.front().dataInicial);
    mostrarDataInicial();
    // A comparison set: the first scenario becomes the current run, the others are pinned.
    if (lido.conjunto && executarPainel())
        fixarCenarios(lido.cenarios);
    _cenarioGuardado = textoCenarios(antes).value_or(std::string());
    return true;
}

void WndPrincipal::fixarCenarios(const std::vector<CenarioNomeado>& cenarios)
{
    QStringList deFora;
    for (std::size_t i = 1; i < cenarios.size(); ++i) {
        const CenarioNomeado& cenario = cenarios[i];
        const auto recusado = [&cenario] {
            try {
                Simulacao verificacao;
                cenario.parametros.aplicar(verificacao);
                return false;
            } catch (const std::invalid_argument&) {
                return true;
            }
        };
        std::optional<ExecucaoEstudo> execucao;
        if (_estudo.podeFixar() && !recusado())
            execucao = executarCenario(cenario.parametros, cenario.leitos);
        if (!execucao) {
            deFora << QString::fromStdString(cenario.nome);
            continue;
        }
        fixar(cenario.nome, std::move(*execucao));
    }
    if (!deFora.isEmpty())
        _dialogos.information(this, QStringLiteral("Abrir cenário"),
            QStringLiteral("Só cabem %1 simulações fixadas para comparação (ou a simulação não "
                           "pôde ser concluída); ficaram de fora:\n%2")
                .arg(Estudo::maximoFixadas)
                .arg(deFora.join(QLatin1Char('\n'))));
}

std::optional<std::string> WndPrincipal::textoCenarios(std::size_t primeira) const
{
    ParametrosExecucao painel = _estudo.parametros();
    if (_painel->ler(painel))
        return std::nullopt;
    try {
        return textoArquivoCenario(cenariosDoArquivo(
            painel, _estudo.leitos(), _estudo.fixadas(), primeira, _estudo.dataInicial()));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

bool WndPrincipal::salvarCenario(const QString& arquivo)
{
    // The panel as it would run now.
    if (!lerPainel(QStringLiteral("Salvar cenário")))
        return false;
    std::string texto;
    try {
        texto = textoArquivoCenario(cenariosDoArquivo(
            _estudo.parametros(), _estudo.leitos(), _estudo.fixadas(), 0, _estudo.dataInicial()));
        gravarArquivo(QFile::encodeName(arquivo).toStdString(), texto);
    } catch (const std::exception& erro) {
        _dialogos.warning(this, QStringLiteral("Salvar cenário"), QString::fromUtf8(erro.what()));
        return false;
    }
    _cenarioGuardado = std::move(texto);
    avisarGravacao(QStringLiteral("Cenário salvo"), arquivo);
    return true;
}
