#pragma once

// What the run and export tests share: the main window with its dialogs answered by the test.
#include "wndprincipal.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>
#include <optional>

// One call of a message box or of the save dialog, as the window made it.
struct ChamadaDialogo {
    QWidget* parent;
    QString titulo;
    QString texto; // the message, or the start directory of the save dialog
    QString filtro;
};

// Replaces the window's dialogs: message boxes are recorded, the save dialog is recorded and
// answers with `nomeArquivo` (empty: the user cancelled), the question whether to save is
// recorded and answered with `resposta`.
struct DialogosDeTeste {
    QList<ChamadaDialogo> avisos;
    QList<ChamadaDialogo> informacoes;
    QList<ChamadaDialogo> gravacoes;
    QList<ChamadaDialogo> perguntas;
    QString nomeArquivo;
    Dialogos::Resposta resposta = Dialogos::Resposta::Cancelar;

    void instalar(WndPrincipal& janela)
    {
        janela.dialogos().warning = [this](QWidget* p, const QString& t, const QString& x) {
            avisos << ChamadaDialogo { p, t, x, {} };
        };
        janela.dialogos().information = [this](QWidget* p, const QString& t, const QString& x) {
            informacoes << ChamadaDialogo { p, t, x, {} };
        };
        janela.dialogos().saveFileName
            = [this](QWidget* p, const QString& c, const QString& d, const QString& f) {
                  gravacoes << ChamadaDialogo { p, c, d, f };
                  return nomeArquivo;
              };
        janela.dialogos().openFileName
            = [this](QWidget* p, const QString& c, const QString& d, const QString& f) {
                  gravacoes << ChamadaDialogo { p, c, d, f };
                  return nomeArquivo;
              };
        janela.dialogos().salvarAntes = [this](QWidget* p, const QString& t, const QString& x) {
            perguntas << ChamadaDialogo { p, t, x, {} };
            return resposta;
        };
    }
};

// A widget, layout or action of the window by its object name; a name the window lacks stops
// the test program.
template <typename T> T* filho(const QObject& janela, const char* nome)
{
    T* achado = janela.findChild<T*>(QString::fromLatin1(nome));
    if (!achado)
        qFatal("a janela não tem \"%s\"", nome);
    return achado;
}

inline QTabWidget* abas(const WndPrincipal& janela)
{
    return filho<QTabWidget>(janela, "tabVisualizacao");
}

inline QPushButton* botao(const WndPrincipal& janela, const char* nome)
{
    return filho<QPushButton>(janela, nome);
}

inline QAction* acaoDe(const WndPrincipal& janela, const char* nome)
{
    return filho<QAction>(janela, nome);
}

// What the last completed run used (nothing before the first).
inline std::optional<ParametrosExecucao> parametrosDaExecucao(const WndPrincipal& janela)
{
    if (!janela.estudo().execucao())
        return std::nullopt;
    return janela.estudo().execucao()->parametros;
}

// The series of the last completed run (none before the first).
inline Resultados resultadosAtuais(const WndPrincipal& janela)
{
    return janela.estudo().execucao() ? janela.estudo().execucao()->resultados : Resultados {};
}

// The object names of the panel's ten fields, in the panel's order.
inline const char* const camposDoPainel[]
    = { "edHabitantes", "edConfirmados", "edIndRepBasal", "edTempoInfeccao", "edRecuperados",
          "edPercentualCirculacao", "edTempoTotalSimulacao", "edP", "edT", "edDt" };

inline QLineEdit* campo(WndPrincipal& janela, const char* nome)
{
    return janela.findChild<QLineEdit*>(QString::fromLatin1(nome));
}

// The window at its normal size, shown (offscreen) as the user sees it.
inline bool mostrarJanela(WndPrincipal& janela)
{
    janela.show();
    QApplication::setActiveWindow(&janela);
    return QTest::qWaitForWindowExposed(&janela);
}

inline QStringList titulosDasAbas(const WndPrincipal& janela)
{
    QStringList titulos;
    for (int i = 0; i < abas(janela)->count(); ++i)
        titulos << abas(janela)->tabText(i);
    return titulos;
}

inline int indiceDaAba(const WndPrincipal& janela, const QString& titulo)
{
    return titulosDasAbas(janela).indexOf(titulo);
}

// Drags the tabs (as the user may) into the order `titulos`.
inline void reordenarAbas(WndPrincipal& janela, const QStringList& titulos)
{
    for (int destino = 0; destino < titulos.size(); ++destino)
        abas(janela)->tabBar()->moveTab(indiceDaAba(janela, titulos[destino]), destino);
}

inline QList<QAction*> acoesDeExportacao(const WndPrincipal& janela)
{
    QList<QAction*> acoes;
    for (const char* nome : { "actionExportar_como_PDF", "actionExportar_como_PNG",
             "actionExportar_como_JPG", "actionExportar_como_SVG", "actionExportar_como_CSV",
             "actionExportar_como_Excel", "actionExportar_como_JSON" })
        acoes << acaoDe(janela, nome);
    return acoes;
}

// Parameters the panel accepts but whose run's integration fails (near day 32): a very fast
// epidemic among persons who do not circulate.
inline void parametrosQueFalham(WndPrincipal& janela)
{
    campo(janela, "edPercentualCirculacao")->setText(QStringLiteral("0.0"));
    campo(janela, "edTempoInfeccao")->setText(QStringLiteral("0.01"));
    campo(janela, "edIndRepBasal")->setText(QStringLiteral("99.999"));
}
