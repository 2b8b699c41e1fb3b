#pragma once

#include "apoiocomum.h"
#include "simulacao.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// Helpers shared by the export tests.
namespace apoio {

inline std::vector<std::string> linhas(const std::string& texto)
{
    std::vector<std::string> resultado;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        const std::size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos) {
            resultado.push_back(texto.substr(inicio));
            break;
        }
        resultado.push_back(texto.substr(inicio, fim - inicio));
        inicio = fim + 1;
    }
    return resultado;
}

// The double a decimal text spells, exactly (Python's repr, the text export's cells).
inline double numeroExato(const std::string& texto)
{
    double valor = 0.0;
    const auto fim = texto.data() + texto.size();
    const auto [ptr, erro] = std::from_chars(texto.data(), fim, valor);
    if (erro != std::errc() || ptr != fim)
        throw std::invalid_argument("não é número: " + texto);
    return valor;
}

// One row in the order of the export table: periodo, circulacao, casos, S, I, R.
using Linha = std::array<double, 6>;

// Result series holding the given rows.
inline Resultados resultadosDe(const std::vector<Linha>& tabela)
{
    auto periodo = std::make_shared<std::vector<double>>();
    auto circulacao = std::make_shared<std::vector<double>>();
    auto casos = std::make_shared<std::vector<double>>();
    auto estado = std::make_shared<MatrizEstado>(static_cast<Eigen::Index>(tabela.size()), 3);
    for (std::size_t k = 0; k < tabela.size(); ++k) {
        const Linha& l = tabela[k];
        periodo->push_back(l[0]);
        circulacao->push_back(l[1]);
        casos->push_back(l[2]);
        const auto i = static_cast<Eigen::Index>(k);
        (*estado)(i, 0) = l[3];
        (*estado)(i, 1) = l[4];
        (*estado)(i, 2) = l[5];
    }
    return { periodo, estado, casos, circulacao };
}

// The six values of sample k of a run, in the order of the export table.
inline Linha linhaDe(const Resultados& r, std::size_t k)
{
    const auto i = static_cast<Eigen::Index>(k);
    return { (*r.periodo)[k], (*r.circulacao)[k], (*r.casos)[k], (*r.result)(i, 0),
        (*r.result)(i, 1), (*r.result)(i, 2) };
}

// The default run of 80 days, made once for the test program.
inline const Resultados& execucaoPadrao()
{
    static const Resultados resultados = [] {
        Simulacao simulacao;
        simulacao.execute(80);
        return simulacao.resultados();
    }();
    return resultados;
}

// What openpyxl finds in a workbook, through the reader's --json output.
inline nlohmann::json lerPlanilhaJson(const std::string& arquivo)
{
    const std::string comando
        = "'" VASTREL_PYTHON "' '" VASTREL_LER_PLANILHA "' --json '" + arquivo + "' 2>&1";
    int estado = -1;
    const std::string saida = saidaDoComando(comando, &estado);
    if (estado != 0)
        throw std::runtime_error("leitor da planilha falhou: " + saida);
    return nlohmann::json::parse(saida);
}

} // namespace apoio
