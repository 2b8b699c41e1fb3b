#pragma once

#include "ocupacao.h"
#include "simulacao.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

// The table that every data export writes: one row per sample of a run, in sample order,
// and six columns: time, circulation fraction, cases, susceptible, infected, removed.
class TabelaExportacao {
public:
    static constexpr std::size_t colunas = 6;
    // Column names, which are also the keys of the JSON lines file.
    static constexpr std::array<std::string_view, colunas> nomes { "periodo", "circulacao", "casos",
        "suscetiveis", "infectados", "recuperados" };

    // With the hospital part, ward and ICU beds taken after the six.
    static constexpr std::array<std::string_view, 2> nomesLeitos { "enfermaria", "uti" };

    // Raises std::invalid_argument when the series of `resultados` differ in length.
    explicit TabelaExportacao(const Resultados& resultados);
    // The same with the occupancy's two columns after the six; an occupancy without series
    // adds none.
    TabelaExportacao(const Resultados& resultados, const OcupacaoLeitos& ocupacao);

    // The columns of every row: the six, and the two of the occupancy when it has them.
    std::size_t largura() const { return _largura; }
    std::string_view nome(std::size_t coluna) const
    {
        return coluna < colunas ? nomes[coluna] : nomesLeitos[coluna - colunas];
    }
    std::size_t linhas() const { return _largura ? _valores.size() / _largura : 0; }
    double valor(std::size_t linha, std::size_t coluna) const
    {
        return _valores[linha * _largura + coluna];
    }
    // The values of one row.
    const double* linha(std::size_t linha) const { return _valores.data() + linha * _largura; }

    // Raises std::domain_error naming the first value that is infinite or not a number.
    void verificarFinitos() const;

private:
    std::vector<double> _valores; // row-major
    std::size_t _largura = colunas;
};
