// The main window's quit: "Arquivo › Sair" and closing the window ask before the panel's
// scenario (its plan in phases, hospital part and date of day 0 included) or the pinned runs
// that no scenario file holds are lost.
#include "wndprincipal.h"

#include <QApplication>
#include <QCloseEvent>

void WndPrincipal::sair()
{
    if (confirmarSaida())
        QApplication::quit();
}

void WndPrincipal::closeEvent(QCloseEvent* evento)
{
    if (confirmarSaida())
        evento->accept();
    else
        evento->ignore();
}

bool WndPrincipal::cenariosPorSalvar() const
{
    // The hospital part on or a date of day 0 typed is a change from a study of no file too.
    if (!_cenarioGuardado)
        return !_estudo.fixadas().empty() || _estudo.leitos().has_value()
            || _estudo.dataInicialDada().has_value();
    return textoCenarios() != _cenarioGuardado;
}

namespace {

// What no scenario file holds of a study opened from none.
QString semArquivo(const Estudo& estudo)
{
    if (!estudo.fixadas().empty())
        return QStringLiteral("As simulações fixadas não estão em nenhum arquivo de cenário.");
    if (estudo.leitos() && estudo.dataInicialDada())
        return QStringLiteral(
            "Os leitos e a data do dia 0 não estão em nenhum arquivo de cenário.");
    if (estudo.leitos())
        return QStringLiteral("Os leitos não estão em nenhum arquivo de cenário.");
    return QStringLiteral("A data do dia 0 não está em nenhum arquivo de cenário.");
}

} // namespace

bool WndPrincipal::confirmarSaida()
{
    if (!cenariosPorSalvar())
        return true;
    const QString motivo = _cenarioGuardado
        ? QStringLiteral("O painel, as fases do controle, os leitos, a data do dia 0 ou as "
                         "simulações fixadas mudaram desde o último cenário aberto ou salvo.")
        : semArquivo(_estudo);
    switch (_dialogos.salvarAntes(this, QStringLiteral("Sair"),
        QStringLiteral("Salvar os cenários antes de sair?\n\n%1").arg(motivo))) {
    case Dialogos::Resposta::Salvar:
        return pedirCenarioParaSalvar();
    case Dialogos::Resposta::Descartar:
        return true;
    case Dialogos::Resposta::Cancelar:
        break;
    }
    return false;
}
