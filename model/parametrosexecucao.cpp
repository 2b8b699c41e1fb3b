#include "parametrosexecucao.h"

#include "parametrocenario.h"
#include "simulacao.h"

#include <stdexcept>
#include <tuple>

ParametrosExecucao ParametrosExecucao::de(const Simulacao& s, int dias)
{
    ParametrosExecucao p;
    p.habitantes = s.habitantes();
    p.confirmados = s.confirmados();
    p.indiceReproducaoBasal = s.indiceReproducaoBasal();
    p.tInfeccao = s.tInfeccao();
    p.recuperados = s.recuperados();
    p.circulacao = s.circulacao();
    p.dias = dias;
    p.controle = s.controle();
    p.inicioControle = s.inicioControle();
    p.deltaT = s.deltaT();
    return p;
}

int ParametrosExecucao::aplicar(Simulacao& s) const
{
    s.setHabitantes(habitantes);
    s.setConfirmados(confirmados);
    s.setIndiceReproducaoBasal(indiceReproducaoBasal);
    s.setTInfeccao(tInfeccao);
    s.setRecuperados(recuperados);
    s.setCirculacao(circulacao);
    s.setControle(controle);
    s.setInicioControle(inicioControle);
    s.setDeltaT(deltaT);
    s.verificarConjunto();
    return dias;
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
    if (i == 5)
        return circulacao;
    if (i == 7)
        return controle;
    return valorPainel(i);
}

void ParametrosExecucao::definirMotor(std::size_t i, double valor)
{
    const auto inteiro = [&] { return static_cast<int>(valor); };
    switch (i) {
    case 0:
        habitantes = inteiro();
        break;
    case 1:
        confirmados = inteiro();
        break;
    case 2:
        indiceReproducaoBasal = valor;
        break;
    case 3:
        tInfeccao = valor;
        break;
    case 4:
        recuperados = inteiro();
        break;
    case 5:
        circulacao = valor;
        break;
    case 6:
        dias = inteiro();
        break;
    case 7:
        controle = valor;
        break;
    case 8:
        inicioControle = inteiro();
        break;
    default:
        deltaT = inteiro();
    }
}

double ParametrosExecucao::valorPainel(std::size_t i) const
{
    switch (i) {
    case 0:
        return habitantes;
    case 1:
        return confirmados;
    case 2:
        return indiceReproducaoBasal;
    case 3:
        return tInfeccao;
    case 4:
        return recuperados;
    case 5:
        return circulacao * 100.0;
    case 6:
        return dias;
    case 7:
        return controle * 100.0;
    case 8:
        return inicioControle;
    default:
        return deltaT;
    }
}

std::string ParametrosExecucao::textoPainel(std::size_t i) const
{
    return ::textoPainel(parametrosCenario.at(i), valorPainel(i));
}

std::string ParametrosExecucao::nomePadrao() const
{
    const ParametrosExecucao padrao;
    std::string nome;
    for (std::size_t i = 0; i < parametrosCenario.size(); ++i) {
        const std::string texto = textoPainel(i);
        if (texto == padrao.textoPainel(i))
            continue;
        if (!nome.empty())
            nome += ", ";
        nome += std::string(parametrosCenario[i].rotulo) + " " + texto;
    }
    return nome.empty() ? "Padrão" : nome;
}

bool ParametrosExecucao::operator==(const ParametrosExecucao& o) const
{
    const auto campos = [](const ParametrosExecucao& p) {
        return std::tie(p.habitantes, p.confirmados, p.indiceReproducaoBasal, p.tInfeccao,
            p.recuperados, p.circulacao, p.dias, p.controle, p.inicioControle, p.deltaT);
    };
    return campos(*this) == campos(o);
}
