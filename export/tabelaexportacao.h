#pragma once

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

    // Raises std::invalid_argument when the series of `resultados` differ in length.
    explicit TabelaExportacao(const Resultados& resultados);

    std::size_t linhas() const { return _valores.size() / colunas; }
    double valor(std::size_t linha, std::size_t coluna) const
    {
        return _valores[linha * colunas + coluna];
    }
    // The six values of one row.
    const double* linha(std::size_t linha) const { return _valores.data() + linha * colunas; }

    // Raises std::domain_error naming the first value that is infinite or not a number.
    void verificarFinitos() const;

private:
    std::vector<double> _valores; // row-major
};
