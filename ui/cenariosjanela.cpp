// The main window's scenario files: "Abrir cenário..." (one scenario to the panel, a comparison
// set run and pinned) and "Salvar cenário..." (the panel's scenario and the pinned runs).
#include "arquivocenario.h"
#include "wndprincipal.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {
const char* const filtroCenario = "Cenário do Vastrel (*.vastrel)";
}

void WndPrincipal::pedirCenarioParaAbrir()
{
    const QString arquivo = _dialogos.openFileName(this, QStringLiteral("Abrir cenário"),
        QStringLiteral("."), QString::fromUtf8(filtroCenario));
    if (!arquivo.isEmpty())
        abrirCenario(arquivo);
}

void WndPrincipal::pedirCenarioParaSalvar()
{
    const QString nome = _dialogos.saveFileName(this, QStringLiteral("Salvar cenário"),
        QStringLiteral("."), QString::fromUtf8(filtroCenario));
    if (!nome.isEmpty())
        salvarCenario(comSufixoDoFiltro(nome, QString::fromUtf8(filtroCenario)));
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
    definirParametros(lido.cenarios.front().parametros);
    if (!lido.conjunto)
        return true;

    // A comparison set: the first scenario becomes the current run, the others are pinned.
    if (!executarPainel())
        return true;
    QStringList deFora;
    for (std::size_t i = 1; i < lido.cenarios.size(); ++i) {
        const CenarioNomeado& cenario = lido.cenarios[i];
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
            execucao = executarCenario(cenario.parametros);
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
    return true;
}

bool WndPrincipal::salvarCenario(const QString& arquivo)
{
    // The panel as it would run now.
    if (!lerPainel(QStringLiteral("Salvar cenário")))
        return false;
    std::vector<CenarioNomeado> cenarios;
    const auto existe = [&cenarios](const std::string& nome) {
        return std::any_of(cenarios.begin(), cenarios.end(),
            [&nome](const CenarioNomeado& c) { return c.nome == nome; });
    };
    const ParametrosExecucao& painel = _estudo.parametros();
    cenarios.push_back({ painel.nomePadrao(), painel });
    for (const ExecucaoFixada& f : _estudo.fixadas())
        cenarios.push_back({ nomeUnico(f.nome, existe), f.execucao.parametros });
    try {
        salvarArquivoCenario(QFile::encodeName(arquivo).toStdString(), cenarios);
    } catch (const std::exception& erro) {
        _dialogos.warning(this, QStringLiteral("Salvar cenário"), QString::fromUtf8(erro.what()));
        return false;
    }
    avisarGravacao(QStringLiteral("Cenário salvo"), arquivo);
    return true;
}
