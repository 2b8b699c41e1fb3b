// The main window's quit: "Arquivo › Sair" and closing the window ask before the panel's
// scenario (its plan in phases included) or the pinned runs that no scenario file holds are lost.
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
    if (!_cenarioGuardado)
        return !_estudo.fixadas().empty();
    return textoCenarios() != _cenarioGuardado;
}

bool WndPrincipal::confirmarSaida()
{
    if (!cenariosPorSalvar())
        return true;
    const QString motivo = _cenarioGuardado
        ? QStringLiteral("O painel, as fases do controle ou as simulações fixadas mudaram desde "
                         "o último cenário aberto ou salvo.")
        : QStringLiteral("As simulações fixadas não estão em nenhum arquivo de cenário.");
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
