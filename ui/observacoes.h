#pragma once

#include "estudo.h"
#include "serieobservada.h"

#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class DialogoAjuste;
class QWidget;
class WndPrincipal;

// The observed cases loaded in the main window: "Importar dados observados...", the choice of
// a place, the panel filled from the file, the points shown on the cases page and the table,
// "Ajustar aos dados..." and "Remover dados observados".
class Observacoes : public QObject {
    Q_OBJECT

public:
    explicit Observacoes(WndPrincipal& janela);

    // Reads a file of observed cases, asks for the place when it has several, fills "Nº de
    // habitantes" (when the file gives it), "Nº de casos confirmados" (the cases of day 0) and
    // "Nº de recuperados" (0), shows the points and runs. False (and the user told, unless
    // the user gave up choosing the place) when the file cannot be used; whatever was loaded
    // before then stays.
    bool importar(const QString& arquivo);
    // Takes the points off the pages; the panel stays as it is.
    void remover();
    // Opens "Ajustar aos dados"; "Aplicar" writes the fitted values into the panel and runs.
    void ajustar();

    bool carregados() const { return _serie.has_value(); }
    const std::optional<SerieObservada>& serie() const { return _serie; }
    const OpcoesDia0& opcoes() const { return _opcoes; }
    // The file, place, day 0 and series loaded, as a study holds them; none while nothing is.
    std::optional<ObservadosEstudo> observados() const;
    // The fit last applied to the loaded data; none after new data or none loaded.
    const std::optional<AjusteEstudo>& ajuste() const { return _ajuste; }

    // Shows the loaded points on the window's pages, or takes them off when none are loaded.
    void mostrarNasPaginas();

    // Asks which of the file's places to load (by default the place dialog); a test answers.
    std::function<std::optional<std::size_t>(QWidget* parent, const DadosObservados& dados)>
        escolherLocal;
    // Runs the fit dialog and returns its QDialog result (by default exec()); a test drives it.
    std::function<int(DialogoAjuste& dialogo)> executarAjuste;

private:
    void atualizarAcoes();

    WndPrincipal& _janela;
    DadosObservados _dados;
    std::optional<std::string> _local;
    OpcoesDia0 _opcoes;
    std::optional<SerieObservada> _serie;
    std::optional<AjusteEstudo> _ajuste;
};
