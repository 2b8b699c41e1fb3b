/*
 * Brings observed data into the study and fits the model to them, acting between the main window,
 * its Estudo and the dialogs. An import reads the file, settles on one place, builds its series
 * and only then hands everything to the study. A fit starts from the stored data and the panel's
 * parameters, and its result is stored, applied, shown and run in that order. The observed data
 * live in the study, so the queries at the end ask it each time.
 */
#include "observacoes.h"

#include "dialogoajuste.h"
#include "dialogolocal.h"
#include "wndprincipal.h"

#include <QFile>

namespace {
const QString tituloImportar = QStringLiteral("Importar dados observados");
const QString tituloAjuste = QStringLiteral("Ajustar aos dados");
const QString filtroDados = QStringLiteral("Dados observados (*.csv *.txt)");
} // namespace

Observacoes::Observacoes(WndPrincipal& janela)
    : QObject(&janela)
    , escolherLocal([](QWidget* parent, const DadosObservados& dados) {
        QStringList locais;
        for (const LocalObservado& local : dados.locais)
            locais << QString::fromStdString(local.rotulo);
        DialogoLocal dialogo(locais, QString::fromStdString(dados.arquivo), parent);
        // An empty result stands for both a cancelled dialog and one accepted with no place
        // selected.
        if (dialogo.exec() != QDialog::Accepted || !dialogo.escolhido())
            return std::optional<std::size_t>();
        return std::optional<std::size_t>(static_cast<std::size_t>(*dialogo.escolhido()));
    })
    , executarAjuste([](DialogoAjuste& dialogo) { return dialogo.exec(); })
    , _janela(janela)
{ }

void Observacoes::pedirArquivo()
{
    const QString arquivo = _janela.dialogos().openFileName(
        &_janela, tituloImportar, QStringLiteral("."), filtroDados);
    if (!arquivo.isEmpty())
        importar(arquivo);
}

bool Observacoes::importar(const QString& arquivo)
{
    ObservadosEstudo lidos;
    try {
        // encodeName gives the path in the encoding Qt uses for file names, so accented names
        // still open.
        lidos.dados = lerDadosObservados(QFile::encodeName(arquivo).toStdString());
        if (lidos.dados.locais.size() > 1) {
            const std::optional<std::size_t> escolhido = escolherLocal(&_janela, lidos.dados);
            // The index is checked because escolherLocal is a callable that may be replaced;
            // giving up changes nothing in the study.
            if (!escolhido || *escolhido >= lidos.dados.locais.size())
                return false;
            lidos.local = lidos.dados.locais[*escolhido].rotulo;
            guardarLinhasDoLocal(lidos.dados, *escolhido);
        }
        lidos.serie = serieObservada(lidos.dados, lidos.local);
    } catch (const std::exception& erro) {
        _janela.dialogos().warning(&_janela, tituloImportar, QString::fromUtf8(erro.what()));
        return false;
    }

    // Taken before the move below, which empties lidos.
    const std::vector<std::string_view> tomados = Estudo::parametrosDosObservados(lidos.serie);
    _janela.estudo().definirObservados(std::move(lidos));
    _janela.mostrarParametros(tomados);
    _janela.mostrarObservados();
    _janela.executarPainel();
    return true;
}

void Observacoes::remover()
{
    // Only the display is refreshed; the study is not run again.
    _janela.estudo().removerObservados();
    _janela.mostrarObservados();
}

void Observacoes::ajustar()
{
    const std::optional<ObservadosEstudo>& observados = _janela.estudo().observados();
    if (!observados || !_janela.lerPainel(tituloAjuste))
        return;
    DialogoAjuste dialogo(observados->dados, observados->local, observados->opcoes,
        _janela.estudo().parametros(), &_janela);
    dialogo.aviso = _janela.dialogos().warning;
    if (executarAjuste(dialogo) != QDialog::Accepted || !dialogo.ajuste())
        return;
    // A changed day 0 is stored before the fit that was made with it.
    if (dialogo.diasMudaram() && dialogo.serie()) {
        _janela.estudo().redefinirDia0(dialogo.opcoes(), *dialogo.serie());
        _janela.mostrarObservados();
    }
    aplicar(*dialogo.ajuste());
}

void Observacoes::aplicar(AjusteEstudo ajuste)
{
    Estudo& estudo = _janela.estudo();
    estudo.definirAjuste(std::move(ajuste));
    // Takes no argument, as it works on the fit stored just above; the panel then shows the new
    // parameters before the run.
    estudo.aplicarAjuste();
    _janela.mostrarParametros();
    _janela.executarEstudo();
}

bool Observacoes::carregados() const
{
    return _janela.estudo().observados().has_value();
}

const SerieObservada* Observacoes::serie() const
{
    const std::optional<ObservadosEstudo>& observados = _janela.estudo().observados();
    // Points into the study's own data, so it must not be kept past an import or a removal; null
    // means none loaded.
    return observados ? &observados->serie : nullptr;
}

OpcoesDia0 Observacoes::opcoes() const
{
    const std::optional<ObservadosEstudo>& observados = _janela.estudo().observados();
    return observados ? observados->opcoes : OpcoesDia0 {};
}
