// The main window's hospital part: "Leitos e datas..." and "Encontrar restrição que cabe nos
// leitos...".
#include "dialogoleitos.h"
#include "paginasjanela.h"
#include "wndprincipal.h"

void WndPrincipal::pedirLeitos()
{
    DialogoLeitos dialogo(_estudo.leitos(), this);
    if (dialogo.exec() != QDialog::Accepted || dialogo.aceito() == _estudo.leitos())
        return;
    _estudo.definirLeitos(dialogo.aceito());
    if (_paginas->criadas())
        executarPainel();
}

void WndPrincipal::pedirMetaLeitos()
{
    const QString titulo = QStringLiteral("Restrição que cabe nos leitos");
    if (!_estudo.leitos()) {
        _dialogos.warning(this, titulo,
            QStringLiteral("Ligue o cálculo de ocupação de leitos em Simulação › Leitos e "
                           "datas... e informe os leitos disponíveis."));
        return;
    }
    if (!lerPainel(titulo))
        return;
    DialogoMetaLeitos dialogo(_estudo.parametros(), *_estudo.leitos(), this);
    if (dialogo.exec() != QDialog::Accepted || !dialogo.encontrado()
        || dialogo.encontrado()->tipo != ResultadoMetaLeitos::Tipo::Encontrado)
        return;
    definirParametros(dialogo.encontrado()->parametros);
    executarPainel();
}
