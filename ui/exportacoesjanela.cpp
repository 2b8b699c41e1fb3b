// The main window's export menu: figures of the tab shown, data of the last completed run (or
// of the comparison table), and the report.
#include "barranavegacao.h"
#include "canvas.h"
#include "catalogo.h"
#include "exportacao.h"
#include "gravacaoatomica.h"
#include "pagecomparacao.h"
#include "paginaresultados.h"
#include "paginasjanela.h"
#include "wndprincipal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <exception>

namespace {
// How long the status bar says where a file went.
constexpr int duracaoDoAvisoDeGravacao = 5000;
} // namespace

// Each figure action differs only in format and texts, so `figura` makes its connection. The inner
// lambda keeps the plain pointers until the action is triggered, which is why the texts must be
// string literals. They are read as UTF-8 because some have accents, such as "Gráfico SVG".
void WndPrincipal::conectarExportacoes()
{
    const auto figura = [this](QAction* acao, FormatoFigura formato, const char* texto,
                            const char* titulo, const char* filtro) {
        connect(acao, &QAction::triggered, this, [this, formato, texto, titulo, filtro] {
            exportarFigura(formato, QString::fromUtf8(texto), QString::fromUtf8(titulo),
                QString::fromUtf8(filtro));
        });
    };
    figura(_ui.actionExportar_como_PDF, FormatoFigura::Pdf, "pdf", "Salvar figura como PDF",
        "Documento PDF (*.pdf)");
    figura(_ui.actionExportar_como_PNG, FormatoFigura::Png, "png", "Salvar figura como PNG",
        "Imagem PNG (*.png)");
    figura(_ui.actionExportar_como_JPG, FormatoFigura::Jpg, "jpg", "Salvar figura como JPG",
        "Imagem JPG (*.jpg)");
    figura(_ui.actionExportar_como_SVG, FormatoFigura::Svg, "svg", "Salvar figura como SVG",
        "Gráfico SVG (*.svg)");
    connect(_ui.actionExportar_como_CSV, &QAction::triggered, this, [this] {
        exportarDados(FormatoDados::Csv, QStringLiteral("Salvar dados em CSV"),
            QStringLiteral("Dados CSV (*.csv)"));
    });
    connect(_ui.actionExportar_como_Excel, &QAction::triggered, this, [this] {
        exportarDados(FormatoDados::Xlsx, QStringLiteral("Salvar dados como planilha"),
            QStringLiteral("Planilha Excel (*.xlsx)"));
    });
    connect(_ui.actionExportar_como_JSON, &QAction::triggered, this, [this] {
        exportarDados(FormatoDados::Jsonl, QStringLiteral("Salvar dados em JSON"),
            QStringLiteral("Arquivo JSON (*.json)"));
    });
    connect(_ui.actionRelatorio_PDF, &QAction::triggered, this, &WndPrincipal::exportarRelatorio);
}

// Looks for the toolbars that exist at the moment of the call, at any depth inside each page. It
// has to run after the pages are built, and a toolbar created later would save figures without a
// notice in the status bar.
void WndPrincipal::conectarBarrasDasPaginas()
{
    for (const PaginaResultados* pagina : _paginas->todas())
        for (const BarraNavegacao* barra : pagina->findChildren<BarraNavegacao*>())
            connect(barra, &BarraNavegacao::figuraSalva, this, [this](const QString& arquivo) {
                avisarGravacao(QStringLiteral("Figura salva"), arquivo);
            });
}

// The chosen name may be relative, so the full path is shown with the platform's separators. Both
// texts go in a single arg() call, which fills the places in one pass: a "%1" or "%2" inside a
// file name is shown as it is.
void WndPrincipal::avisarGravacao(const QString& oQue, const QString& arquivo)
{
    statusBar()->showMessage(
        QStringLiteral("%1 em %2")
            .arg(oQue, QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath())),
        duracaoDoAvisoDeGravacao);
}

// The report's action is not in this list; exportarRelatorio() checks for itself that there is a
// run.
void WndPrincipal::habilitarExportacoes(bool habilitar)
{
    for (QAction* exportar : { _ui.actionExportar_como_PDF, _ui.actionExportar_como_PNG,
             _ui.actionExportar_como_JPG, _ui.actionExportar_como_SVG, _ui.actionExportar_como_CSV,
             _ui.actionExportar_como_Excel, _ui.actionExportar_como_JSON })
        exportar->setEnabled(habilitar);
}

// Works on the chart of the current page. canvasAtual() gives null when there is none, and the
// user is then pointed to the data menu before any file name is asked for.
void WndPrincipal::exportarFigura(FormatoFigura formato, const QString& formatoTexto,
    const QString& titulo, const QString& filtro)
{
    const Canvas* canvas = _paginas->canvasAtual();
    if (!canvas) {
        _dialogos.information(this, QStringLiteral("Informação"),
            QStringLiteral("\nA ação de exportar como %1 é possível apenas para gráficos.\n"
                           "Para salvar os dados em um formato adequado,\n"
                           "Verifique o menu Arquivo|Exportar|Dados\n")
                .arg(formatoTexto));
        return;
    }
    const QString nome = _dialogos.saveFileName(this, titulo, QStringLiteral("."), filtro);
    // An empty name means the user gave up, so nothing is written and no message appears.
    if (nome.isEmpty())
        return;
    const QString arquivo = comSufixoDoFiltro(nome, filtro);
    // salvar() reports failure by throwing, so the status bar announces the figure only after it
    // has returned.
    try {
        canvas->salvar(arquivo, formato, 300);
        avisarGravacao(QStringLiteral("Figura salva"), arquivo);
    } catch (const std::exception& erro) {
        _dialogos.warning(this, QStringLiteral("Exportação"), QString::fromUtf8(erro.what()));
    }
}

// Does nothing, without a message, when the study has no run. What is written depends on the page
// shown: the comparison page gives its table, any other page the study's data. With a CSV filter,
// "casos" is written as "casos.csv".
void WndPrincipal::exportarDados(FormatoDados formato, const QString& titulo, const QString& filtro)
{
    if (!_estudo.execucao())
        return;
    // Decided before the dialog, on the page the user asked from.
    const bool tabela = comparacaoAtual();
    const QString nome = _dialogos.saveFileName(this, titulo, QStringLiteral("."), filtro);
    if (nome.isEmpty())
        return;
    // The same name in two forms: `destino` is what the user reads in the notice, `arquivo` the
    // bytes in the system's file name encoding for the functions that take a std::string.
    const QString destino = comSufixoDoFiltro(nome, filtro);
    const std::string arquivo = QFile::encodeName(destino).toStdString();
    // bytesPara() is evaluated before gravarArquivo() starts. If it throws, gravarArquivo() is not
    // called and the user gets the warning instead of the notice.
    try {
        // The comparison table in the order shown; else the study's data (its bands' series
        // while it has them).
        gravarArquivo(arquivo, bytesPara(arquivo, [&] {
            return tabela ? bytesComparacao(_comparacao->linhasMostradas(), formato)
                          : bytesSaida(_estudo, SaidaDados { SaidaDados::Oque::Dados, formato });
        }));
        avisarGravacao(QStringLiteral("Dados salvos"), destino);
    } catch (const std::exception& erro) {
        _dialogos.warning(this, QStringLiteral("Exportação"), QString::fromUtf8(erro.what()));
    }
}

// Unlike exportarDados(), it takes no account of the page shown: the report is made from the
// study. A failure in making the content or in writing it reaches the same warning, which first
// says that the report was not saved.
void WndPrincipal::exportarRelatorio()
{
    if (!_estudo.execucao())
        return;
    const QString filtro = QStringLiteral("Documento PDF (*.pdf)");
    const QString nome = _dialogos.saveFileName(
        this, QStringLiteral("Salvar relatório em PDF"), QStringLiteral("."), filtro);
    if (nome.isEmpty())
        return;
    const QString destino = comSufixoDoFiltro(nome, filtro);
    try {
        gravarRelatorio(destino);
        avisarGravacao(QStringLiteral("Relatório salvo"), destino);
    } catch (const std::exception& erro) {
        _dialogos.warning(this, QStringLiteral("Relatório"),
            QStringLiteral("O relatório não foi salvo.\n%1").arg(QString::fromUtf8(erro.what())));
    }
}

// Shows no box and lets errors through, so the caller must catch them, as exportarRelatorio()
// does. The time handed to the report is taken here, after the user has chosen the name, not when
// the run was made.
void WndPrincipal::gravarRelatorio(const QString& arquivo) const
{
    const std::string destino = QFile::encodeName(arquivo).toStdString();
    gravarArquivo(destino, bytesSaida(_estudo, SaidaRelatorio { QDateTime::currentDateTime() }));
}
