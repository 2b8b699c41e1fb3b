#include "observacoes.h"

#include "dialogoajuste.h"
#include "dialogolocal.h"
#include "paginaresultados.h"
#include "parametrocenario.h"
#include "wndprincipal.h"

#include <QFile>

namespace {
const QString tituloImportar = QStringLiteral("Importar dados observados");
const QString filtroDados = QStringLiteral("Dados observados (*.csv *.txt)");

// Writes a value into a panel field as the panel writes its parameter.
void escreverCampo(QLineEdit* campo, std::string_view nome, double valor)
{
    campo->setText(QString::fromStdString(textoCampo(*parametroCenario(nome), valor)));
}
} // namespace

Observacoes::Observacoes(WndPrincipal& janela)
    : QObject(&janela)
    , escolherLocal([](QWidget* parent, const DadosObservados& dados) {
        QStringList locais;
        for (const LocalObservado& local : dados.locais)
            locais << QString::fromStdString(local.rotulo);
        DialogoLocal dialogo(locais, QString::fromStdString(dados.arquivo), parent);
        if (dialogo.exec() != QDialog::Accepted || !dialogo.escolhido())
            return std::optional<std::size_t>();
        return std::optional<std::size_t>(static_cast<std::size_t>(*dialogo.escolhido()));
    })
    , executarAjuste([](DialogoAjuste& dialogo) { return dialogo.exec(); })
    , _janela(janela)
{
    connect(_janela.actionImportar_dados, &QAction::triggered, this, [this] {
        const QString arquivo = _janela.dialogos().openFileName(
            &_janela, tituloImportar, QStringLiteral("."), filtroDados);
        if (!arquivo.isEmpty())
            importar(arquivo);
    });
    connect(_janela.actionAjustar_dados, &QAction::triggered, this, &Observacoes::ajustar);
    connect(_janela.actionRemover_dados, &QAction::triggered, this, &Observacoes::remover);
    connect(&_janela, &WndPrincipal::paginasCriadas, this, &Observacoes::mostrarNasPaginas);
    atualizarAcoes();
}

bool Observacoes::importar(const QString& arquivo)
{
    DadosObservados dados;
    std::optional<std::string> local;
    SerieObservada serie;
    try {
        dados = lerDadosObservados(QFile::encodeName(arquivo).toStdString());
        if (dados.locais.size() > 1) {
            const std::optional<std::size_t> escolhido = escolherLocal(&_janela, dados);
            if (!escolhido || *escolhido >= dados.locais.size())
                return false;
            local = dados.locais[*escolhido].rotulo;
        }
        serie = serieObservada(dados, local);
    } catch (const std::exception& erro) {
        _janela.dialogos().warning(&_janela, tituloImportar, QString::fromUtf8(erro.what()));
        return false;
    }

    _dados = std::move(dados);
    _local = std::move(local);
    _opcoes = {};
    _serie = std::move(serie);
    _ajuste.reset();
    if (_serie->habitantes)
        escreverCampo(_janela.edHabitantes, "habitantes", *_serie->habitantes);
    escreverCampo(_janela.edConfirmados, "confirmados", _serie->pontos.front().second);
    escreverCampo(_janela.edRecuperados, "recuperados", 0);
    atualizarAcoes();
    mostrarNasPaginas();
    _janela.btAtualizacao->click();
    return true;
}

void Observacoes::remover()
{
    _serie.reset();
    _dados = {};
    _local.reset();
    _opcoes = {};
    _ajuste.reset();
    atualizarAcoes();
    mostrarNasPaginas();
}

std::optional<ObservadosEstudo> Observacoes::observados() const
{
    if (!_serie)
        return std::nullopt;
    return ObservadosEstudo { _dados, _local, _opcoes, *_serie };
}

void Observacoes::ajustar()
{
    if (!_serie)
        return;
    ParametrosExecucao painel;
    if (const auto falha = _janela.parametrosDoPainel(painel)) {
        _janela.dialogos().warning(&_janela, QStringLiteral("Ajustar aos dados"), falha->mensagem);
        falha->campo->setFocus();
        falha->campo->selectAll();
        return;
    }
    DialogoAjuste dialogo(_dados, _local, _opcoes, painel, &_janela);
    dialogo.aviso = _janela.dialogos().warning;
    if (executarAjuste(dialogo) != QDialog::Accepted || !dialogo.resultado())
        return;
    if (dialogo.diasMudaram() && dialogo.serie()) {
        _opcoes = dialogo.opcoes();
        _serie = *dialogo.serie();
        mostrarNasPaginas();
    }
    _ajuste = AjusteEstudo { dialogo.pedido(), *dialogo.resultado() };
    _janela.mostrarNoPainel(dialogo.parametrosAplicados());
    _janela.btAtualizacao->click();
}

void Observacoes::mostrarNasPaginas()
{
    const std::vector<std::pair<int, double>> pontos
        = _serie ? _serie->pontos : std::vector<std::pair<int, double>>();
    for (PaginaResultados* pagina : _janela.paginas())
        pagina->setObservados(pontos);
}

void Observacoes::atualizarAcoes()
{
    _janela.actionAjustar_dados->setEnabled(carregados());
    _janela.actionRemover_dados->setEnabled(carregados());
}
