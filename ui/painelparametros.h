#pragma once

#include "parametrosexecucao.h"

#include <QString>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QObject;
namespace Ui {
class wPrincipal;
}

// Why reading the panel stopped: the field that failed and the message for the user.
struct FalhaLeitura {
    QLineEdit* campo;
    QString mensagem;
};

// The parameter panel's ten fields, in the order of parametrosCenario: read into a study's
// parameters, written from them with the parameter table's text, a comma typed in a decimal
// field taken as its point, and Return or Enter in any field pressing the run button.
class PainelParametros {
public:
    // The filters belong to `dono`.
    PainelParametros(const Ui::wPrincipal& formulario, QObject* dono);

    // Reads the fields into `parametros` in a fixed order, stopping at the first field that
    // does not parse or whose value the simulation refuses (the fields before it stored);
    // then checks the complete set (Simulacao::verificarConjunto), failing at the first field
    // it names.
    std::optional<FalhaLeitura> ler(ParametrosExecucao& parametros) const;
    // Writes `parametros` into the ten fields, or into the fields of the short names `nomes`.
    void mostrar(const ParametrosExecucao& parametros) const;
    void mostrar(
        const ParametrosExecucao& parametros, const std::vector<std::string_view>& nomes) const;
    // The "Controle" group's title with the number of later phases of the plan: "Controle (+2
    // fases)", "Controle" without them.
    void mostrarFases(std::size_t fases) const;

private:
    struct Linha {
        QLineEdit* campo;
        QLabel* rotulo;
    };
    void mostrar(const ParametrosExecucao& parametros, std::size_t i) const;

    std::array<Linha, 10> _linhas;
    QLabel* _rotuloControle;
};
