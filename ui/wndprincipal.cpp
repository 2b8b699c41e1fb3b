#include "wndprincipal.h"

#include "arquivocenario.h"
#include "canvas.h"
#include "curvafixada.h"
#include "dialogoincerteza.h"
#include "errogravacao.h"
#include "execucaoincerteza.h"
#include "exportacao.h"
#include "exportacaoincerteza.h"
#include "exportacaoresumo.h"
#include "observacoes.h"
#include "pagecomparacao.h"
#include "pagegraphbars.h"
#include "pagegraphcasos.h"
#include "pagegraphcirculacao.h"
#include "pagegraphinfectados.h"
#include "pagegraphsuscetiveis.h"
#include "pagetable.h"
#include "paginaresultados.h"
#include "parametrocenario.h"
#include "relatorio.h"
#include "resumo.h"
#include "resumoincerteza.h"
#include "simulacao.h"
#include "virgulacomoponto.h"
#include "wndsobre.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <exception>
#include <functional>
#include <stdexcept>

namespace {

const char* const paginaAjuda = "qrc:/instituicoes/ajuda.html";
const char* const paginaNERU = "https://neru.example/coronavirus/";
const char* const paginaTOLM = "https://tolm.example/coronavirus";
const char* const filtroCenario = "Cenário do Vastrel (*.vastrel)";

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

// Delete on a list (not while one of its names is being edited) removes the selected row.
class TeclaDeRemover : public QObject {
public:
    TeclaDeRemover(QObject* parent, std::function<void()> remover)
        : QObject(parent)
        , _remover(std::move(remover))
    { }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress
            && static_cast<const QKeyEvent*>(evento)->matches(QKeySequence::Delete)) {
            _remover();
            return true;
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    std::function<void()> _remover;
};

// A name typed without a suffix gets the suffix of the export's filter ("Imagem PNG (*.png)");
// a name with any suffix, or the name of a folder, is kept as typed.
QString comSufixoDoFiltro(const QString& arquivo, const QString& filtro)
{
    const QFileInfo nome(arquivo);
    if (!nome.suffix().isEmpty() || nome.fileName().isEmpty() || nome.isDir())
        return arquivo;
    const QRegularExpressionMatch sufixo
        = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filtro);
    return sufixo.hasMatch() ? arquivo + QLatin1Char('.') + sufixo.captured(1) : arquivo;
}

// Return or Enter in a panel field clicks the run button. The fields' input masks keep
// QLineEdit from emitting returnPressed while a required digit is missing, which the default
// texts of some fields already are.
class EnterClica : public QObject {
public:
    EnterClica(QAbstractButton* botao, QObject* parent)
        : QObject(parent)
        , _botao(botao)
    { }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<const QKeyEvent*>(evento);
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                if (!tecla->isAutoRepeat() && _botao->isEnabled())
                    _botao->click();
                return true;
            }
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    QAbstractButton* _botao;
};

const char* const nomeDoAvisoInicial = "lbSemResultados";

// A line of text laid over the whole of its parent, the empty tab widget, following its size.
class AvisoInicial : public QLabel {
public:
    AvisoInicial(const QString& texto, QWidget* parent)
        : QLabel(texto, parent)
    {
        setObjectName(QLatin1String(nomeDoAvisoInicial));
        setAlignment(Qt::AlignCenter);
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (alvo == parentWidget() && evento->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QLabel::eventFilter(alvo, evento);
    }
};

// The form gives a dock's title with the mnemonic of its toggle action ("&Parâmetros da
// Simulação"); the title bar shows it without the "&", the action keeps it.
void tituloSemAtalho(QDockWidget* doca)
{
    const QString comAtalho = doca->windowTitle();
    doca->setWindowTitle(QString(comAtalho).remove(QLatin1Char('&')));
    doca->toggleViewAction()->setText(comAtalho);
}

} // namespace

// One row of the panel: the parameter whose value the field shows, as the parameter says
// (width and decimals), the field and its label.
struct WndPrincipal::LinhaPainel {
    const ParametroCenario* parametro;
    QLineEdit* campo;
    QLabel* rotulo;
};

WndPrincipal::WndPrincipal()
    : QMainWindow()
{
    setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
    setDockNestingEnabled(true);
    tituloSemAtalho(dkParametros);
    tituloSemAtalho(dkAjuda);
    tituloSemAtalho(dkCenarios);
    // The form's texts leave the browser with an empty document; load the help page again.
    tbAjuda->setSource(QUrl(QLatin1String(paginaAjuda)));
    periodo = 80;
    simulacao = std::make_unique<Simulacao>();
    simulacaoParaView();
    lerVirgulaComoPonto();
    auto* enter = new EnterClica(btAtualizacao, this);
    for (const LinhaPainel& linha : linhasPainel())
        linha.campo->installEventFilter(enter);
    // Until the first run the result area says what to do; the first page takes its place.
    new AvisoInicial(
        QStringLiteral("Preencha os parâmetros e clique em Atualizar Simulação"), tabVisualizacao);
    _pag = {};
    dkAjuda->hide();
    for (QAction* exportar : { actionExportar_como_PDF, actionExportar_como_PNG,
             actionExportar_como_JPG, actionExportar_como_SVG, actionExportar_como_CSV,
             actionExportar_como_Excel, actionExportar_como_JSON })
        exportar->setEnabled(false);
    actionRelatorio_PDF->setEnabled(false);
    dkCenarios->hide();
    lwCenarios->installEventFilter(
        new TeclaDeRemover(lwCenarios, [this] { on_btRemoverCenario_clicked(); }));
    atualizarAcaoFixar();
    _observacoes = new Observacoes(*this);
    _resumoIncerteza = new ResumoIncerteza(this);
    addDockWidget(Qt::RightDockWidgetArea, _resumoIncerteza);
    _resumoIncerteza->hide();
    actionRemoverIncerteza->setEnabled(false);
}

WndPrincipal::~WndPrincipal()
{
    // The pages refer to the simulation, which this window's members hold: they go first,
    // before the members, not later with the window's other children.
    qDeleteAll(_pag);
    _pag.clear();
}

std::array<WndPrincipal::LinhaPainel, 10> WndPrincipal::linhasPainel() const
{
    return { {
        { parametroCenario("habitantes"), edHabitantes, lbHabitantes },
        { parametroCenario("confirmados"), edConfirmados, lbConfirmados },
        { parametroCenario("r0"), edIndRepBasal, lbIndRepBasal },
        { parametroCenario("tempo-infeccao"), edTempoInfeccao, lbTempoInfeccao },
        { parametroCenario("recuperados"), edRecuperados, lbRecuperados },
        { parametroCenario("circulacao"), edPercentualCirculacao, lbPercentualCirculacao },
        { parametroCenario("dias"), edTempoTotalSimulacao, lbTempoTotalSimulacao },
        { parametroCenario("controle"), edP, lbP },
        { parametroCenario("inicio-controle"), edT, lbT },
        { parametroCenario("efetivacao"), edDt, lbDt },
    } };
}

void WndPrincipal::lerVirgulaComoPonto()
{
    auto* filtro = new VirgulaComoPonto(this);
    for (const LinhaPainel& linha : linhasPainel())
        if (linha.parametro->tipo != ParametroCenario::Tipo::Inteiro)
            linha.campo->installEventFilter(filtro);
}

void WndPrincipal::simulacaoParaView()
{
    mostrarNoPainel(ParametrosExecucao::de(*simulacao, periodo));
}

void WndPrincipal::mostrarNoPainel(const ParametrosExecucao& parametros)
{
    for (const LinhaPainel& linha : linhasPainel())
        linha.campo->setText(QString::fromStdString(
            textoCampo(*linha.parametro, parametros.valorPainel(linha.parametro->nome))));
}

std::optional<WndPrincipal::FalhaLeitura> WndPrincipal::viewParaSimulacao()
{
    return lerPainel(*simulacao, periodo);
}

std::optional<WndPrincipal::FalhaLeitura> WndPrincipal::parametrosDoPainel(
    ParametrosExecucao& parametros)
{
    Simulacao lida;
    int dias = periodo;
    if (auto falha = lerPainel(lida, dias))
        return falha;
    parametros = ParametrosExecucao::de(lida, dias);
    return std::nullopt;
}

std::optional<WndPrincipal::FalhaLeitura> WndPrincipal::lerPainel(Simulacao& alvo, int& dias)
{
    const auto linhas = linhasPainel();
    for (const LinhaPainel& linha : linhas) {
        try {
            if (!linha.parametro->atribuir(alvo, dias, linha.campo->text().toStdString()))
                return FalhaLeitura { linha.campo,
                    QStringLiteral("O campo \"%1\" não contém um número válido.")
                        .arg(textoDoRotulo(linha.rotulo)) };
        } catch (const std::invalid_argument& rejeicao) {
            return FalhaLeitura { linha.campo, QString::fromUtf8(rejeicao.what()) };
        }
    }
    try {
        alvo.verificarConjunto();
    } catch (const ConjuntoImpossivel& rejeicao) {
        QLineEdit* campo = linhas.front().campo;
        for (const LinhaPainel& linha : linhas)
            if (linha.parametro->nome == rejeicao.parametro())
                campo = linha.campo;
        return FalhaLeitura { campo, QString::fromUtf8(rejeicao.what()) };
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
    executarPainel();
}

bool WndPrincipal::executarPainel()
{
    return executarPainel(_incerteza);
}

bool WndPrincipal::executarPainel(std::optional<PedidoIncerteza> incerteza)
{
    if (const auto falha = viewParaSimulacao()) {
        _dialogos.warning(this, QStringLiteral("Parâmetros da simulação"), falha->mensagem);
        falha->campo->setFocus();
        falha->campo->selectAll();
        return false;
    }
    // What this run uses, kept only if it completes.
    const ParametrosExecucao usados = ParametrosExecucao::de(*simulacao, periodo);
    std::shared_ptr<const ResultadoIncerteza> faixas;
    if (incerteza) {
        incerteza->base = usados;
        const DesfechoIncerteza desfecho = executarIncertezaComProgresso(*incerteza, this);
        if (!desfecho.erro.isEmpty())
            _dialogos.warning(this, QStringLiteral("Incerteza"),
                QStringLiteral("As faixas de incerteza não puderam ser calculadas:\n%1\n\n"
                               "Os resultados anteriores foram mantidos; ajuste as faixas em "
                               "Simulação|Incerteza... ou remova a incerteza.")
                    .arg(desfecho.erro));
        if (!desfecho.faixas)
            return false;
        faixas = desfecho.faixas;
    }
    if (!executarComProgresso(*simulacao, periodo))
        return false;
    _parametrosExecucao = usados;
    _incerteza = std::move(incerteza);
    _faixas = std::move(faixas);
    actionRelatorio_PDF->setEnabled(true);
    if (!_pag.isEmpty())
        atualizarPaginas();
    else
        criarPaginas();
    mostrarFaixas();
    atualizarComparacao(false);
    return true;
}

bool WndPrincipal::executarComProgresso(Simulacao& alvo, int dias)
{
    // A new dialog for every run, gone with the run: a dialog left behind would show itself
    // again when its minimum-duration timer fires.
    QProgressDialog progresso(
        QStringLiteral("Processando simulação..."), QStringLiteral("Aguarde"), 0, 100, this);
    progresso.setMinimumDuration(1000);
    progresso.setWindowModality(Qt::WindowModal);
    // forceShow is a protected slot: show the dialog at once, without the minimum duration.
    QMetaObject::invokeMethod(&progresso, "forceShow", Qt::DirectConnection);
    // The run reports after every sample, but the percentage changes only about a hundred
    // times; QProgressDialog processes events on every setValue while it is shown, so only a
    // new percentage goes to it. "Aguarde" only hides the dialog; the run always goes on to
    // its end.
    int mostrado = -1;
    const ReceptorProgresso receptor = [&progresso, &mostrado](int percentual) {
        if (percentual == mostrado)
            return;
        mostrado = percentual;
        progresso.setValue(percentual);
    };
    QString falha;
    try {
        alvo.execute(dias, tLimPadrao, vLimPadrao, iLimPadrao, passoPadrao, receptor);
        return true;
    } catch (const std::exception& erro) {
        falha = QString::fromUtf8(erro.what());
    }
    progresso.reset();
    progresso.close();
    _dialogos.warning(this, QStringLiteral("Simulação"),
        QStringLiteral("A simulação não pôde ser concluída:\n%1\n\n"
                       "Os resultados anteriores foram mantidos.")
            .arg(falha));
    return false;
}

void WndPrincipal::criarPaginas()
{
    // Each page goes to the tab widget, its owner, as soon as it is made; the list only refers
    // to it.
    const auto adicionar = [this](PaginaResultados* pagina, const QString& titulo) {
        _pag.append(pagina);
        tabVisualizacao->addTab(pagina, titulo);
    };
    delete tabVisualizacao->findChild<QLabel*>(QLatin1String(nomeDoAvisoInicial));
    adicionar(new PageGraphCasos, QStringLiteral("Casos"));
    adicionar(new PageGraphInfectados, QStringLiteral("Infectados"));
    adicionar(new PageGraphSuscetiveis, QStringLiteral("Suscetíveis"));
    adicionar(new PageGraphCirculacao, QStringLiteral("Circulação"));
    adicionar(new PageTable, QStringLiteral("Tabela"));
    adicionar(new PageGraphBars, QStringLiteral("Barras"));
    atualizarPaginas();

    for (QAction* exportar : { actionExportar_como_PDF, actionExportar_como_PNG,
             actionExportar_como_JPG, actionExportar_como_SVG, actionExportar_como_CSV,
             actionExportar_como_Excel, actionExportar_como_JSON })
        exportar->setEnabled(true);
    emit paginasCriadas();
}

void WndPrincipal::atualizarPaginas()
{
    // In the order the pages were made, not the order the user dragged the tabs into.
    for (PaginaResultados* pagina : qAsConst(_pag))
        pagina->mostrarExecucao(simulacao->resultados(), *_parametrosExecucao);
}

void WndPrincipal::exportarFigura(FormatoFigura formato, const QString& formatoTexto,
    const QString& titulo, const QString& filtro)
{
    const auto* pagina = qobject_cast<const PaginaResultados*>(tabVisualizacao->currentWidget());
    const Canvas* canvas = pagina ? pagina->canvas() : nullptr;
    if (!canvas) {
        _dialogos.information(this, QStringLiteral("Informação"),
            QStringLiteral("\nA ação de exportar como %1 é possível apenas para gráficos.\n"
                           "Para salvar os dados em um formato adequado,\n"
                           "Verifique o menu Arquivo|Exportar|Dados\n")
                .arg(formatoTexto));
        return;
    }

    const QString nome = _dialogos.saveFileName(this, titulo, QStringLiteral("."), filtro);
    if (nome.isEmpty())
        return;
    const QString arquivo = comSufixoDoFiltro(nome, filtro);
    try {
        canvas->salvar(arquivo, formato, 300);
    } catch (const std::exception& erro) {
        _dialogos.warning(this, QStringLiteral("Exportação"), QString::fromUtf8(erro.what()));
    }
}

void WndPrincipal::exportarDados(GravadorDados gravar, GravadorResumo gravarResumo,
    GravadorIncerteza gravarIncerteza, const QString& titulo, const QString& filtro)
{
    // Decided before the dialog, on the page the user asked from.
    const bool tabela = comparacaoAtual();
    const QString nome = _dialogos.saveFileName(this, titulo, QStringLiteral("."), filtro);
    if (nome.isEmpty())
        return;
    const QString arquivo = comSufixoDoFiltro(nome, filtro);
    try {
        if (tabela)
            gravarResumo(_comparacao->linhasMostradas(), QFile::encodeName(arquivo).toStdString());
        else if (_faixas)
            gravarIncerteza(*_faixas, QFile::encodeName(arquivo).toStdString());
        else
            gravar(simulacao->resultados(), QFile::encodeName(arquivo).toStdString());
    } catch (const std::exception& erro) {
        _dialogos.warning(this, QStringLiteral("Exportação"), QString::fromUtf8(erro.what()));
    }
}

void WndPrincipal::on_actionExportar_como_PDF_triggered()
{
    exportarFigura(FormatoFigura::Pdf, QStringLiteral("pdf"),
        QStringLiteral("Salvar figura como PDF"), QStringLiteral("Documento PDF (*.pdf)"));
}

void WndPrincipal::on_actionExportar_como_PNG_triggered()
{
    exportarFigura(FormatoFigura::Png, QStringLiteral("png"),
        QStringLiteral("Salvar figura como PNG"), QStringLiteral("Imagem PNG (*.png)"));
}

void WndPrincipal::on_actionExportar_como_JPG_triggered()
{
    exportarFigura(FormatoFigura::Jpg, QStringLiteral("jpg"),
        QStringLiteral("Salvar figura como JPG"), QStringLiteral("Imagem JPG (*.jpg)"));
}

void WndPrincipal::on_actionExportar_como_SVG_triggered()
{
    exportarFigura(FormatoFigura::Svg, QStringLiteral("svg"),
        QStringLiteral("Salvar figura como SVG"), QStringLiteral("Gráfico SVG (*.svg)"));
}

void WndPrincipal::on_actionExportar_como_CSV_triggered()
{
    exportarDados(&exportarCsv, &exportarCsvResumo, &exportarCsvIncerteza,
        QStringLiteral("Salvar dados em CSV"), QStringLiteral("Dados CSV (*.csv)"));
}

void WndPrincipal::on_actionExportar_como_Excel_triggered()
{
    exportarDados(&exportarXlsx, &exportarXlsxResumo, &exportarXlsxIncerteza,
        QStringLiteral("Salvar dados como planilha"), QStringLiteral("Planilha Excel (*.xlsx)"));
}

void WndPrincipal::on_actionExportar_como_JSON_triggered()
{
    exportarDados(&exportarJsonl, &exportarJsonlResumo, &exportarJsonlIncerteza,
        QStringLiteral("Salvar dados em JSON"), QStringLiteral("Arquivo JSON (*.json)"));
}

void WndPrincipal::on_actionRelatorio_PDF_triggered()
{
    if (!_parametrosExecucao)
        return;
    const QString filtro = QStringLiteral("Documento PDF (*.pdf)");
    const QString nome = _dialogos.saveFileName(
        this, QStringLiteral("Salvar relatório em PDF"), QStringLiteral("."), filtro);
    if (nome.isEmpty())
        return;
    const QString arquivo = comSufixoDoFiltro(nome, filtro);
    // The study the window shows: the simulation still holds the series and events of the
    // last completed run (a failed run leaves them), made with the parameters kept for it.
    Estudo estudo;
    if (auto observados = _observacoes->observados())
        estudo.definirObservados(std::move(*observados));
    if (const auto& ajuste = _observacoes->ajuste())
        estudo.definirAjuste(*ajuste);
    estudo.definirParametros(*_parametrosExecucao);
    estudo.definirExecucao({ *_parametrosExecucao, simulacao->resultados(), simulacao->eventos() });
    estudo.definirIncerteza(_incerteza);
    estudo.definirFaixas(_faixas);
    for (const ExecucaoFixada& f : _fixadas) {
        estudo.fixar(f.nome.toStdString(), { f.parametros, f.resultados, f.eventos },
            f.cor.rgb() & 0xFFFFFFu);
        estudo.mostrarFixada(estudo.fixadas().size() - 1, f.visivel);
    }
    try {
        salvarRelatorio(
            estudo, QDateTime::currentDateTime(), QFile::encodeName(arquivo).toStdString());
    } catch (const std::exception& erro) {
        _dialogos.warning(this, QStringLiteral("Relatório"),
            QStringLiteral("O relatório não foi salvo.\n%1").arg(QString::fromUtf8(erro.what())));
    }
}

// ---------------------------------------------------------------- uncertainty bands

void WndPrincipal::on_actionIncerteza_triggered()
{
    // The ranges must hold the values the panel would run with now.
    Simulacao lida;
    int dias = periodo;
    if (const auto falha = lerPainel(lida, dias)) {
        _dialogos.warning(this, QStringLiteral("Parâmetros da simulação"), falha->mensagem);
        falha->campo->setFocus();
        falha->campo->selectAll();
        return;
    }
    DialogoIncerteza dialogo(ParametrosExecucao::de(lida, dias), _incerteza, this);
    if (dialogo.exec() == QDialog::Accepted)
        executarComIncerteza(dialogo.aceito());
}

void WndPrincipal::on_btIncerteza_clicked()
{
    actionIncerteza->trigger();
}

void WndPrincipal::on_actionRemoverIncerteza_triggered()
{
    removerIncerteza();
}

bool WndPrincipal::executarComIncerteza(const PedidoIncerteza& pedido)
{
    return executarPainel(pedido);
}

void WndPrincipal::removerIncerteza()
{
    _incerteza.reset();
    _faixas.reset();
    mostrarFaixas();
}

void WndPrincipal::mostrarFaixas()
{
    for (PaginaResultados* pagina : qAsConst(_pag))
        pagina->setFaixas(_faixas);
    if (_faixas)
        _resumoIncerteza->mostrar(*_faixas);
    _resumoIncerteza->setVisible(_faixas != nullptr);
    actionRemoverIncerteza->setEnabled(_faixas != nullptr);
}

// ---------------------------------------------------------------- comparison

bool WndPrincipal::comparacaoAtual() const
{
    return _comparacao && tabVisualizacao->currentWidget() == _comparacao;
}

std::vector<LinhaResumo> WndPrincipal::linhasComparacao() const
{
    std::vector<LinhaResumo> linhas;
    if (_parametrosExecucao)
        linhas.push_back({ "Simulação atual",
            resumir(
                simulacao->resultados(), simulacao->eventos(), _parametrosExecucao->habitantes) });
    for (const ExecucaoFixada& f : _fixadas)
        linhas.push_back(
            { f.nome.toStdString(), resumir(f.resultados, f.eventos, f.parametros.habitantes) });
    return linhas;
}

bool WndPrincipal::nomeFixadoExiste(const std::string& nome, int exceto) const
{
    for (std::size_t i = 0; i < _fixadas.size(); ++i)
        if (static_cast<int>(i) != exceto && _fixadas[i].nome.toStdString() == nome)
            return true;
    return false;
}

void WndPrincipal::fixar(const std::string& nome, const ParametrosExecucao& parametros,
    const Resultados& resultados, const EventosExecucao& eventos)
{
    if (_fixadas.size() >= maximoFixadas)
        return;
    QColor cor = paletaComparacao().front();
    for (const QColor& candidata : paletaComparacao())
        if (std::none_of(_fixadas.begin(), _fixadas.end(),
                [&](const ExecucaoFixada& f) { return f.cor == candidata; })) {
            cor = candidata;
            break;
        }
    const std::string unico
        = nomeUnico(nome, [this](const std::string& n) { return nomeFixadoExiste(n); });
    _fixadas.push_back(
        { QString::fromStdString(unico), cor, parametros, resultados, eventos, true });
    dkCenarios->show();
    atualizarComparacao();
}

void WndPrincipal::on_actionFixar_triggered()
{
    if (!_parametrosExecucao || _fixadas.size() >= maximoFixadas)
        return;
    fixar(_parametrosExecucao->nomePadrao(), *_parametrosExecucao, simulacao->resultados(),
        simulacao->eventos());
}

void WndPrincipal::on_btFixar_clicked()
{
    actionFixar->trigger();
}

void WndPrincipal::removerFixada(int indice)
{
    if (indice < 0 || indice >= static_cast<int>(_fixadas.size()))
        return;
    _fixadas.erase(_fixadas.begin() + indice);
    atualizarComparacao();
}

void WndPrincipal::on_btRemoverCenario_clicked()
{
    removerFixada(lwCenarios->currentRow());
}

void WndPrincipal::on_lwCenarios_itemChanged(QListWidgetItem* item)
{
    if (_mostrandoFixadas)
        return;
    const int indice = lwCenarios->row(item);
    if (indice < 0 || indice >= static_cast<int>(_fixadas.size()))
        return;
    ExecucaoFixada& fixada = _fixadas[static_cast<std::size_t>(indice)];
    fixada.visivel = item->checkState() == Qt::Checked;
    const QString digitado = item->text().simplified();
    // An empty name keeps the old one; a repeated one gets " (2)", " (3)".
    if (!digitado.isEmpty() && digitado != fixada.nome)
        fixada.nome = QString::fromStdString(nomeUnico(digitado.toStdString(),
            [this, indice](const std::string& n) { return nomeFixadoExiste(n, indice); }));
    atualizarComparacao();
}

void WndPrincipal::on_lwCenarios_itemDoubleClicked(QListWidgetItem* item)
{
    const int indice = lwCenarios->row(item);
    if (indice >= 0 && indice < static_cast<int>(_fixadas.size()))
        mostrarNoPainel(_fixadas[static_cast<std::size_t>(indice)].parametros);
}

void WndPrincipal::atualizarAcaoFixar()
{
    QString dica = QStringLiteral("Fixa a simulação atual para compará-la com as próximas");
    bool pode = true;
    if (!_parametrosExecucao) {
        pode = false;
        dica = QStringLiteral("Execute uma simulação antes de fixá-la para comparação");
    } else if (_fixadas.size() >= maximoFixadas) {
        pode = false;
        dica = QStringLiteral("Já há %1 simulações fixadas, o máximo; remova uma no painel "
                              "Cenários para fixar outra")
                   .arg(maximoFixadas);
    }
    actionFixar->setEnabled(pode);
    actionFixar->setToolTip(dica);
    btFixar->setEnabled(pode);
    btFixar->setToolTip(dica);
}

void WndPrincipal::atualizarComparacao(bool fixadasMudaram)
{
    // The dock, row for row in the order of the pinned runs.
    _mostrandoFixadas = true;
    const int selecionada = lwCenarios->currentRow();
    lwCenarios->clear();
    for (const ExecucaoFixada& f : _fixadas) {
        QPixmap amostra(16, 16);
        amostra.fill(f.cor);
        auto* item = new QListWidgetItem(QIcon(amostra), f.nome, lwCenarios);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
            | Qt::ItemIsUserCheckable);
        item->setCheckState(f.visivel ? Qt::Checked : Qt::Unchecked);
    }
    if (!_fixadas.empty())
        lwCenarios->setCurrentRow(std::clamp(selecionada, 0, lwCenarios->count() - 1));
    _mostrandoFixadas = false;

    if (fixadasMudaram) {
        std::vector<CurvaFixada> curvas;
        for (const ExecucaoFixada& f : _fixadas)
            curvas.push_back({ f.nome, f.cor, f.resultados, f.visivel });
        for (PaginaResultados* pagina : qAsConst(_pag))
            pagina->setCurvasFixadas(curvas);
    }

    if (_fixadas.empty()) {
        if (_comparacao) {
            tabVisualizacao->removeTab(tabVisualizacao->indexOf(_comparacao));
            delete _comparacao;
            _comparacao = nullptr;
        }
    } else {
        if (!_comparacao) {
            _comparacao = new PageComparacao;
            tabVisualizacao->addTab(_comparacao, QStringLiteral("Comparação"));
        }
        _comparacao->setLinhas(linhasComparacao());
    }
    atualizarAcaoFixar();
}

// ---------------------------------------------------------------- scenario files

void WndPrincipal::on_actionAbrir_cenario_triggered()
{
    const QString arquivo = _dialogos.openFileName(this, QStringLiteral("Abrir cenário"),
        QStringLiteral("."), QString::fromUtf8(filtroCenario));
    if (!arquivo.isEmpty())
        abrirCenario(arquivo);
}

void WndPrincipal::on_actionSalvar_cenario_triggered()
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
    if (!lido.conjunto) {
        mostrarNoPainel(lido.cenarios.front().parametros);
        return true;
    }

    // A comparison set: the first scenario becomes the current run, the others are pinned.
    mostrarNoPainel(lido.cenarios.front().parametros);
    if (!executarPainel())
        return true;
    QStringList deFora;
    for (std::size_t i = 1; i < lido.cenarios.size(); ++i) {
        const CenarioNomeado& cenario = lido.cenarios[i];
        if (_fixadas.size() >= maximoFixadas) {
            deFora << QString::fromStdString(cenario.nome);
            continue;
        }
        Simulacao propria;
        int dias = 0;
        try {
            dias = cenario.parametros.aplicar(propria);
        } catch (const std::invalid_argument& rejeicao) {
            deFora << QString::fromStdString(cenario.nome);
            continue;
        }
        if (!executarComProgresso(propria, dias)) {
            deFora << QString::fromStdString(cenario.nome);
            continue;
        }
        fixar(cenario.nome, cenario.parametros, propria.resultados(), propria.eventos());
    }
    if (!deFora.isEmpty())
        _dialogos.information(this, QStringLiteral("Abrir cenário"),
            QStringLiteral("Só cabem %1 simulações fixadas para comparação (ou a simulação não "
                           "pôde ser concluída); ficaram de fora:\n%2")
                .arg(maximoFixadas)
                .arg(deFora.join(QLatin1Char('\n'))));
    return true;
}

bool WndPrincipal::salvarCenario(const QString& arquivo)
{
    // The panel as it would run now, read into a scratch simulation.
    Simulacao lida;
    int dias = periodo;
    if (const auto falha = lerPainel(lida, dias)) {
        _dialogos.warning(this, QStringLiteral("Salvar cenário"), falha->mensagem);
        falha->campo->setFocus();
        falha->campo->selectAll();
        return false;
    }
    std::vector<CenarioNomeado> cenarios;
    const auto existe = [&cenarios](const std::string& nome) {
        return std::any_of(cenarios.begin(), cenarios.end(),
            [&nome](const CenarioNomeado& c) { return c.nome == nome; });
    };
    const ParametrosExecucao painel = ParametrosExecucao::de(lida, dias);
    cenarios.push_back({ painel.nomePadrao(), painel });
    for (const ExecucaoFixada& f : _fixadas)
        cenarios.push_back({ nomeUnico(f.nome.toStdString(), existe), f.parametros });
    try {
        salvarArquivoCenario(QFile::encodeName(arquivo).toStdString(), cenarios);
    } catch (const std::exception& erro) {
        _dialogos.warning(this, QStringLiteral("Salvar cenário"), QString::fromUtf8(erro.what()));
        return false;
    }
    return true;
}
