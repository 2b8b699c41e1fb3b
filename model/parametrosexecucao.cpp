/*
 * Moves a scenario between the plain record and a Simulacao by looping over parametrosCenario, so
 * a new table entry is copied, applied, named and compared without changes here. The phases are
 * not in that table and are handled separately in each of these operations.
 */
#include "parametrosexecucao.h"

#include "parametrocenario.h"
#include "simulacao.h"

#include <stdexcept>

ParametrosExecucao ParametrosExecucao::de(const Simulacao& s, int dias)
{
    ParametrosExecucao p;
    for (const ParametroCenario& parametro : parametrosCenario)
        parametro.gravarRegistro(p, parametro.lerSimulacao(s, dias));
    p.fases = s.fases();
    return p;
}

int ParametrosExecucao::aplicar(Simulacao& s) const
{
    // The dias entry writes through this reference parameter, so a const method needs a local copy
    // to pass and return.
    int diasAplicados = dias;
    for (const ParametroCenario& parametro : parametrosCenario)
        parametro.gravarSimulacao(s, diasAplicados, parametro.lerRegistro(*this));
    s.setFases(fases);
    // Comes last so that it runs on the complete scenario, not on a mix of old and new values.
    s.verificarConjunto();
    return diasAplicados;
}

double ParametrosExecucao::valorPainel(std::string_view nome) const
{
    const std::size_t i = indiceParametro(nome);
    if (i == parametrosCenario.size())
        throw std::invalid_argument("parâmetro desconhecido: " + std::string(nome));
    return valorPainel(i);
}

double ParametrosExecucao::valorMotor(std::size_t i) const
{
    return parametrosCenario.at(i).lerRegistro(*this);
}

void ParametrosExecucao::definirMotor(std::size_t i, double valor)
{
    parametrosCenario.at(i).gravarRegistro(*this, valor);
}

double ParametrosExecucao::valorPainel(std::size_t i) const
{
    return parametrosCenario.at(i).painel(valorMotor(i));
}

std::string ParametrosExecucao::textoPainel(std::size_t i) const
{
    // The :: is needed because the member of the same name hides the free function.
    return ::textoPainel(parametrosCenario.at(i), valorPainel(i));
}

std::string ParametrosExecucao::nomePadrao() const
{
    std::string nome;
    for (std::size_t i = 0; i < parametrosCenario.size(); ++i) {
        const std::string texto = textoPainel(i);
        // Compares the displayed text, so a difference below the shown decimals does not enter the
        // name, although operator== would see it.
        if (texto == parametrosPadrao.textoPainel(i))
            continue;
        if (!nome.empty())
            nome += ", ";
        nome += std::string(parametrosCenario[i].rotulo) + " " + texto;
    }
    // One stored phase is named "2 fases": the initial period counts as well.
    if (!fases.empty())
        nome += (nome.empty() ? "" : ", ") + std::to_string(fases.size() + 1) + " fases";
    return nome.empty() ? "Padrão" : nome;
}

bool ParametrosExecucao::operator==(const ParametrosExecucao& o) const
{
    for (const ParametroCenario& parametro : parametrosCenario)
        if (parametro.lerRegistro(*this) != parametro.lerRegistro(o))
            return false;
    return fases == o.fases;
}
