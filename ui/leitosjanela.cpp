// The main window's hospital part: "Leitos e datas..." and "Encontrar restrição que cabe nos
// leitos...".
#include "dialogoleitos.h"
#include "paginasjanela.h"
#include "wndprincipal.h"

#include <algorithm>

void WndPrincipal::pedirLeitos()
{
    // An observed date is passed only while the study takes its dates from the observed data;
    // otherwise the dialog's date field stays editable.
    const std::optional<DataCivil> dosDados
        = _estudo.usaDatasDosObservados() ? _estudo.dataDosObservados() : std::nullopt;
    DialogoLeitos dialogo(_estudo.leitos(), _estudo.dataInicialDada(), dosDados, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // Handled before the hospital part, so a new date is kept even when that part is unchanged; a
    // date alone does not run the study again.
    if (dialogo.dataAceita() != _estudo.dataInicialDada()) {
        _estudo.definirDataInicial(dialogo.dataAceita());
        mostrarDataInicial();
    }
    if (dialogo.aceito() == _estudo.leitos())
        return;
    _estudo.definirLeitos(dialogo.aceito());
    // Off, the hospital parameters' ranges go; bands of none are no bands.
    if (!dialogo.aceito() && _estudo.incerteza()) {
        // Edited as a copy: ranges for "r0" and a hospital parameter leave just "r0", which is set
        // again.
        PedidoIncerteza pedido = *_estudo.incerteza();
        pedido.faixas.erase(std::remove_if(pedido.faixas.begin(), pedido.faixas.end(),
                                [](const FaixaIncerteza& f) { return parametroLeitos(f.nome); }),
            pedido.faixas.end());
        if (pedido.faixas.empty())
            removerIncerteza();
        else
            _estudo.definirIncerteza(pedido);
    }
    // Results are refreshed only if pages already exist.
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
    // Read first, so the search starts from what the panel holds now; a panel that does not read
    // ends the command.
    if (!lerPainel(titulo))
        return;
    DialogoMetaLeitos dialogo(_estudo.parametros(), *_estudo.leitos(), this);
    // Acceptance alone is not enough: the parameters are taken only from a search that found a
    // value.
    if (dialogo.exec() != QDialog::Accepted || !dialogo.encontrado()
        || dialogo.encontrado()->tipo != ResultadoMetaLeitos::Tipo::Encontrado)
        return;
    definirParametros(dialogo.encontrado()->parametros);
    executarPainel();
}
