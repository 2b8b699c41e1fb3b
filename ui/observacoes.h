#pragma once

#include "estudo.h"

#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>

class DialogoAjuste;
class QWidget;
class WndPrincipal;

// The observed cases of the main window's study: "Importar dados observados...", the choice of
// a place, "Ajustar aos dados..." and "Remover dados observados". Each changes the study and
// asks the window to show it.
class Observacoes : public QObject {
    Q_OBJECT

public:
    explicit Observacoes(WndPrincipal& janela);

    // "Importar dados observados...": asks for the file and imports it.
    void pedirArquivo();
    // Reads a file of observed cases, asks for the place when it has several, and loads its
    // series into the study, which takes "Nº de habitantes" (when the file gives it), "Nº de
    // casos confirmados" (the cases of day 0) and "Nº de recuperados" (0); the panel shows
    // those, the pages the points, and the panel runs. False (and the user told, unless the
    // user gave up choosing the place) when the file cannot be used; whatever was loaded
    // before then stays.
    bool importar(const QString& arquivo);
    // Takes the points off the study and the pages; the panel stays as it is.
    void remover();
    // Opens "Ajustar aos dados" over the panel's parameters; its "Aplicar" applies the fit.
    void ajustar();
    // "Aplicar": the fit becomes the study's, its rounded values the study's parameters, which
    // the panel shows and the window runs as "Atualizar Simulação" runs the panel's.
    void aplicar(AjusteEstudo ajuste);

    bool carregados() const;
    // The loaded series, or nullptr.
    const SerieObservada* serie() const;
    OpcoesDia0 opcoes() const;

    // Asks which of the file's places to load (by default the place dialog); a test answers.
    std::function<std::optional<std::size_t>(QWidget* parent, const DadosObservados& dados)>
        escolherLocal;
    // Runs the fit dialog and returns its QDialog result (by default exec()); a test drives it.
    std::function<int(DialogoAjuste& dialogo)> executarAjuste;

private:
    WndPrincipal& _janela;
};
