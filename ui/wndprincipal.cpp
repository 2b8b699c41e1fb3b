#include "wndprincipal.h"

#include "dialogofases.h"
#include "dialogoincerteza.h"
#include "observacoes.h"
#include "paginasjanela.h"
#include "resumoincerteza.h"
#include "trabalho.h"
#include "wndsobre.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <functional>

namespace {

const char* const paginaAjuda = "qrc:/instituicoes/ajuda.html";
const char* const paginaNERU = "https://neru.example/coronavirus/";
const char* const paginaTOLM = "https://tolm.example/coronavirus";
const QString tituloParametros = QStringLiteral("Parâmetros da simulação");
const QString textoExecucao = QStringLiteral("Processando simulação...");

QString textoSorteios(std::size_t feitos, std::size_t total)
{
    return QStringLiteral("Sorteios concluídos: %1 de %2").arg(feitos).arg(total);
}

// The single run: short, on this thread, without a cancel.
AspectoTrabalho aspectoExecucao()
{
    AspectoTrabalho aspecto;
    aspecto.texto = textoExecucao;
    aspecto.emSegundoPlano = false;
    return aspecto;
}

// The ensemble and then the run, on a worker thread, with "Cancelar".
AspectoTrabalho aspectoFaixas(int sorteios)
{
    AspectoTrabalho aspecto;
    aspecto.titulo = QStringLiteral("Incerteza");
    aspecto.texto = textoSorteios(0, static_cast<std::size_t>(sorteios));
    aspecto.total = sorteios;
    return aspecto;
}

void informarProgresso(Andamento& andamento, const ProgressoEstudo& progresso)
{
    if (progresso.etapa == ProgressoEstudo::Etapa::Sorteios)
        andamento.informar(static_cast<int>(progresso.feito), static_cast<int>(progresso.total),
            textoSorteios(progresso.feito, progresso.total));
    else
        andamento.informar(static_cast<int>(progresso.feito), 100, textoExecucao);
}

// The form gives a dock's title with the mnemonic of its toggle action ("&Parâmetros da
// Simulação"); the title bar shows it without the "&", the action keeps it.
void tituloSemAtalho(QDockWidget* doca)
{
    const QString comAtalho = doca->windowTitle();
    doca->setWindowTitle(QString(comAtalho).remove(QLatin1Char('&')));
    doca->toggleViewAction()->setText(comAtalho);
}

// Calls `acao` once, as `janela` is first shown.
class AoMostrar : public QObject {
public:
    AoMostrar(QWidget* janela, std::function<void()> acao)
        : QObject(janela)
        , _acao(std::move(acao))
    {
        janela->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && objeto == parent()) {
            objeto->removeEventFilter(this);
            _acao();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> _acao;
};

// A dock shown can grow the window to the docks' and the plots' minimum widths and heights;
// grown past its screen's free area, the window is brought back within it, as far as those
// minimums allow. A window already larger than the screen is left as the user made it.
void caberNaTela(QMainWindow* janela, QSize antes)
{
    const QScreen* tela = janela->screen();
    if (!tela || !janela->isVisible() || janela->isMaximized() || janela->isFullScreen())
        return;
    const QRect livre = tela->availableGeometry();
    if (livre.contains(janela->frameGeometry())
        || (janela->width() <= antes.width() && janela->height() <= antes.height()))
        return;
    const QSize bordas = janela->frameGeometry().size() - janela->size();
    const QSize cabe
        = (livre.size() - bordas).expandedTo(antes).expandedTo(janela->minimumSizeHint());
    janela->resize(janela->size().boundedTo(cabe));
    QRect nova = janela->frameGeometry();
    if (nova.width() <= livre.width() && nova.height() <= livre.height()) {
        nova.moveRight(std::min(nova.right(), livre.right()));
        nova.moveBottom(std::min(nova.bottom(), livre.bottom()));
        janela->move(nova.topLeft());
    }
}

// The docks beside the plots narrowed to their minimum widths while the plots have less than
// half the window's width.
void estreitarDocas(QMainWindow* janela)
{
    if (janela->centralWidget()->width() >= janela->width() / 2)
        return;
    QList<QDockWidget*> docas;
    QList<int> larguras;
    for (QDockWidget* doca : janela->findChildren<QDockWidget*>())
        if (doca->isVisible() && !doca->isFloating()) {
            docas << doca;
            larguras << doca->minimumSizeHint().width();
        }
    janela->resizeDocks(docas, larguras, Qt::Horizontal);
}

} // namespace

WndPrincipal::WndPrincipal()
    : QMainWindow()
{
    _ui.setupUi(this);
    // Observed data with dates give the date of day 0 at once.
    _estudo.usarDatasDosObservados(true);
    prepararJanela();
    criarPainel();
    _paginas = std::make_unique<PaginasJanela>(_ui.tabVisualizacao);
    criarDocas();
    _observacoes = new Observacoes(*this);
    conectarAcoes();
    habilitarExportacoes(false);
    _ui.actionRelatorio_PDF->setEnabled(false);
    atualizarAcaoFixar();
    mostrarObservados();
    mostrarResumoFaixas();
}

WndPrincipal::~WndPrincipal() = default;

void WndPrincipal::prepararJanela()
{
    setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
    setDockNestingEnabled(true);
    tituloSemAtalho(_ui.dkParametros);
    tituloSemAtalho(_ui.dkAjuda);
    tituloSemAtalho(_ui.dkCenarios);
    // The form's texts leave the browser with an empty document; load the help page again.
    _ui.tbAjuda->setSource(QUrl(QLatin1String(paginaAjuda)));
}

void WndPrincipal::criarPainel()
{
    _painel = std::make_unique<PainelParametros>(_ui, this);
    mostrarParametros();
}

void WndPrincipal::criarDocas()
{
    _ui.dkAjuda->hide();
    _ui.dkCenarios->hide();
    _resumoIncerteza = new ResumoIncerteza(this);
    addDockWidget(Qt::RightDockWidgetArea, _resumoIncerteza);
    // The pinned runs are a tab beside the parameters and the bands' summary one beside the
    // help: stacked, their minimum heights would grow the window past a small screen, and side
    // by side their widths would leave the plots too narrow. Done as the window is first
    // shown, so that until then the window keeps the form's own geometry.
    new AoMostrar(this, [this] {
        tabifyDockWidget(_ui.dkParametros, _ui.dkCenarios);
        tabifyDockWidget(_ui.dkAjuda, _resumoIncerteza);
    });
    for (QDockWidget* doca : findChildren<QDockWidget*>())
        connect(doca, &QDockWidget::visibilityChanged, this, [this] {
            QTimer::singleShot(0, this, [this, antes = size()] {
                caberNaTela(this, antes);
                estreitarDocas(this);
            });
        });
}

void WndPrincipal::conectarAcoes()
{
    connect(_ui.actionSair, &QAction::triggered, this, &WndPrincipal::sair);
    connect(_ui.actionAjuda, &QAction::triggered, this, [this] {
        _ui.dkAjuda->show();
        _ui.dkAjuda->raise(); // its tab to the front when it shares its place
    });
    connect(_ui.acNERU, &QAction::triggered, this,
        [] { QDesktopServices::openUrl(QUrl(QLatin1String(paginaNERU))); });
    connect(_ui.acTOLM, &QAction::triggered, this,
        [] { QDesktopServices::openUrl(QUrl(QLatin1String(paginaTOLM))); });
    connect(_ui.actionSobre, &QAction::triggered, this, &WndPrincipal::abrirSobre);
    connect(_ui.btAtualizacao, &QPushButton::clicked, this, [this] { executarPainel(); });
    connect(_ui.actionIncerteza, &QAction::triggered, this, &WndPrincipal::pedirIncerteza);
    connect(_ui.actionFases, &QAction::triggered, this, &WndPrincipal::editarFases);
    connect(_ui.btIncerteza, &QPushButton::clicked, _ui.actionIncerteza, &QAction::trigger);
    connect(_ui.actionRemoverIncerteza, &QAction::triggered, this, &WndPrincipal::removerIncerteza);
    connect(_ui.actionLeitos, &QAction::triggered, this, &WndPrincipal::pedirLeitos);
    connect(_ui.actionMetaLeitos, &QAction::triggered, this, &WndPrincipal::pedirMetaLeitos);
    connect(
        _ui.actionAbrir_cenario, &QAction::triggered, this, &WndPrincipal::pedirCenarioParaAbrir);
    connect(
        _ui.actionSalvar_cenario, &QAction::triggered, this, &WndPrincipal::pedirCenarioParaSalvar);
    connect(
        _ui.actionImportar_dados, &QAction::triggered, _observacoes, &Observacoes::pedirArquivo);
    connect(_ui.actionAjustar_dados, &QAction::triggered, _observacoes, &Observacoes::ajustar);
    connect(_ui.actionRemover_dados, &QAction::triggered, _observacoes, &Observacoes::remover);
    conectarExportacoes();
    conectarComparacao();
    conectarDesfazer();
}

void WndPrincipal::abrirSobre()
{
    auto* sobre = new WndSobre(this);
    sobre->setAttribute(Qt::WA_DeleteOnClose);
    sobre->open();
}

const QList<PaginaResultados*>& WndPrincipal::paginas() const
{
    return _paginas->todas();
}

// ---------------------------------------------------------------- the panel

std::optional<FalhaLeitura> WndPrincipal::lerPainel()
{
    ParametrosExecucao parametros = _estudo.parametros();
    std::optional<FalhaLeitura> falha = _painel->ler(parametros);
    _estudo.definirParametros(parametros);
    return falha;
}

bool WndPrincipal::lerPainel(const QString& titulo)
{
    if (const auto falha = lerPainel()) {
        avisarCampo(*falha, titulo);
        return false;
    }
    return true;
}

void WndPrincipal::avisarCampo(const FalhaLeitura& falha, const QString& titulo)
{
    _dialogos.warning(this, titulo, falha.mensagem);
    falha.campo->setFocus();
    falha.campo->selectAll();
}

void WndPrincipal::mostrarParametros()
{
    _painel->mostrar(_estudo.parametros());
    _painel->mostrarFases(_estudo.parametros().fases.size());
}

void WndPrincipal::editarFases()
{
    // Phase 1 as the panel holds it now, whether or not the whole panel reads.
    ParametrosExecucao parametros = _estudo.parametros();
    _painel->ler(parametros);
    DialogoFases dialogo(parametros, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    ParametrosExecucao novos = _estudo.parametros();
    novos.fases = dialogo.fases();
    _estudo.definirParametros(novos);
    _painel->mostrarFases(novos.fases.size());
}

void WndPrincipal::mostrarParametros(const std::vector<std::string_view>& nomes)
{
    _painel->mostrar(_estudo.parametros(), nomes);
}

void WndPrincipal::definirParametros(const ParametrosExecucao& parametros)
{
    _estudo.definirParametros(parametros);
    mostrarParametros();
}

// ---------------------------------------------------------------- running

bool WndPrincipal::executarPainel()
{
    return lerPainel(tituloParametros) && executarEstudo(_estudo.incerteza());
}

bool WndPrincipal::executarEstudo()
{
    return executarEstudo(_estudo.incerteza());
}

bool WndPrincipal::executarComIncerteza(const PedidoIncerteza& pedido)
{
    return lerPainel(tituloParametros) && executarEstudo(pedido);
}

bool WndPrincipal::executarEstudo(std::optional<PedidoIncerteza> incerteza)
{
    // The job runs a copy; a cancelled or failed one leaves the study as it was.
    Estudo proximo = _estudo;
    if (incerteza)
        incerteza->base = _estudo.parametros();
    proximo.definirIncerteza(incerteza);
    // A failure during the draws is the bands'; a later one, the run's.
    std::atomic<ProgressoEstudo::Etapa> etapa { incerteza ? ProgressoEstudo::Etapa::Sorteios
                                                          : ProgressoEstudo::Etapa::Execucao };
    Trabalho trabalho(this, incerteza ? aspectoFaixas(incerteza->sorteios) : aspectoExecucao());
    const Trabalho::Fim fim = trabalho.executar([&proximo, &etapa](Andamento& andamento) {
        ControleEstudo controle;
        controle.cancelado = [&andamento] { return andamento.cancelado(); };
        controle.progresso = [&andamento, &etapa](const ProgressoEstudo& progresso) {
            etapa = progresso.etapa;
            informarProgresso(andamento, progresso);
        };
        return proximo.executar(controle);
    });
    if (fim == Trabalho::Fim::Falhou) {
        if (etapa == ProgressoEstudo::Etapa::Sorteios)
            _dialogos.warning(this, QStringLiteral("Incerteza"),
                QStringLiteral("As faixas de incerteza não puderam ser calculadas:\n%1\n\n"
                               "Os resultados anteriores foram mantidos; ajuste as faixas em "
                               "Simulação|Incerteza... ou remova a incerteza.")
                    .arg(comRotulos(trabalho.mensagemErro().toStdString())));
        else
            avisarFalhaDaSimulacao(trabalho.mensagemErro());
    }
    if (fim != Trabalho::Fim::Concluido)
        return false;
    _estudo = std::move(proximo);
    esquecerRemovidas();
    mostrarExecucao();
    return true;
}

std::optional<ExecucaoEstudo> WndPrincipal::executarCenario(
    const ParametrosExecucao& parametros, const std::optional<ParametrosLeitos>& leitos)
{
    std::optional<ExecucaoEstudo> feita;
    Trabalho trabalho(this, aspectoExecucao());
    trabalho.executar([&feita, &parametros, &leitos](Andamento& andamento) {
        feita = Estudo::executarCenario(
            parametros, leitos, [&andamento](int percentual) { andamento.informar(percentual); });
        return true;
    });
    if (trabalho.fim() == Trabalho::Fim::Falhou) {
        avisarFalhaDaSimulacao(trabalho.mensagemErro());
        return std::nullopt;
    }
    return feita;
}

void WndPrincipal::avisarFalhaDaSimulacao(const QString& erro)
{
    _dialogos.warning(this, QStringLiteral("Simulação"),
        QStringLiteral("A simulação não pôde ser concluída:\n%1\n\n"
                       "Os resultados anteriores foram mantidos.")
            .arg(erro));
}

void WndPrincipal::mostrarExecucao()
{
    _ui.actionRelatorio_PDF->setEnabled(true);
    const bool primeira = !_paginas->criadas();
    _paginas->mostrar(_estudo);
    if (primeira) {
        habilitarExportacoes(true);
        conectarBarrasDasPaginas();
    }
    mostrarResumoFaixas();
    mostrarComparacao(false);
}

void WndPrincipal::mostrarObservados()
{
    _paginas->mostrarObservados(_estudo);
    mostrarDataInicial();
    const bool carregados = _estudo.observados().has_value();
    _ui.actionAjustar_dados->setEnabled(carregados);
    _ui.actionRemover_dados->setEnabled(carregados);
}

void WndPrincipal::mostrarDataInicial()
{
    _paginas->mostrarDataInicial(_estudo);
    mostrarResumoFaixas();
}

// ---------------------------------------------------------------- uncertainty bands

void WndPrincipal::pedirIncerteza()
{
    // The ranges must hold the values the panel would run with now.
    if (!lerPainel(tituloParametros))
        return;
    DialogoIncerteza dialogo(_estudo.parametros(), _estudo.incerteza(), this, _estudo.leitos());
    if (dialogo.exec() == QDialog::Accepted)
        executarEstudo(dialogo.aceito());
}

void WndPrincipal::removerIncerteza()
{
    _estudo.removerIncerteza();
    _paginas->mostrarFaixas(_estudo);
    mostrarResumoFaixas();
}

void WndPrincipal::mostrarResumoFaixas()
{
    const auto& faixas = _estudo.faixas();
    if (faixas)
        _resumoIncerteza->mostrar(*faixas, _estudo.dataInicial());
    _resumoIncerteza->setVisible(faixas != nullptr);
    _ui.actionRemoverIncerteza->setEnabled(faixas != nullptr);
}
