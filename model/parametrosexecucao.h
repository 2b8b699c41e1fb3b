#pragma once

#include "fasecontrole.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class Simulacao;

// The ten numbers of one run, as the engine holds them (the circulation shares as fractions):
// the snapshot a run keeps of what it used, whatever the panel or the simulation object hold
// later. The parameter table (parametrosCenario) describes every member; whatever goes by index
// goes through it.
struct ParametrosExecucao {
    int habitantes = 211000;
    int confirmados = 20;
    double indiceReproducaoBasal = 2.25;
    double tInfeccao = 5.5;
    int recuperados = 12;
    double circulacao = 1.0;
    int dias = 80;
    double controle = 0.012;
    int inicioControle = 28;
    int deltaT = 5;
    // Phases 2..m of the control plan (phase 1 is the three above); none by default.
    std::vector<FaseControle> fases;

    // The parameters of `simulacao` with `dias` simulated days.
    static ParametrosExecucao de(const Simulacao& simulacao, int dias);

    // Sets the nine parameters and the phases through the simulation's setters, in the table's
    // order, and returns the days. A value a setter refuses raises its std::invalid_argument, and a
    // set of persons that cannot exist ConjuntoImpossivel; the simulation may then hold some of the
    // new values.
    int aplicar(Simulacao& simulacao) const;

    // Parameter i of parametrosCenario as the panel shows it (percent for the shares), and
    // as the panel writes it.
    double valorPainel(std::size_t i) const;
    // The parameter of that short name (parametrosCenario) as the panel shows it; raises
    // std::invalid_argument for a name that is none of the ten.
    double valorPainel(std::string_view nome) const;
    // Parameter i in the engine's units (fractions for the shares), and its member set to such
    // a value without the simulation's checks (whole numbers truncated). An i that is none of
    // the ten raises std::out_of_range.
    double valorMotor(std::size_t i) const;
    void definirMotor(std::size_t i, double valor);
    std::string textoPainel(std::size_t i) const;

    // The name a run gets by default: the parameters that differ from the defaults, in the
    // panel's order, each as its label and the panel's text, joined by ", "
    // ("Circulação de controle 2.0, Início do controle 20"); "Padrão" when none differs. A plan
    // with more phases ends with their number, the first included ("..., 3 fases"; "3 fases"
    // alone when nothing else differs).
    std::string nomePadrao() const;

    bool operator==(const ParametrosExecucao& outro) const;
    bool operator!=(const ParametrosExecucao& outro) const { return !(*this == outro); }
};

// The defaults, which the simulation object starts with too.
inline const ParametrosExecucao parametrosPadrao {};

// `nome`, or the first of "nome (2)", "nome (3)", ... that `existe` does not know.
template <typename Existe> std::string nomeUnico(const std::string& nome, Existe existe)
{
    if (!existe(nome))
        return nome;
    for (int n = 2;; ++n) {
        std::string candidato = nome + " (" + std::to_string(n) + ")";
        if (!existe(candidato))
            return candidato;
    }
}
