/*
 * Copies the separate series of a run into one row-major block of doubles, after checking that
 * their lengths agree. The width is settled before the copy, and the accessors and
 * verificarFinitos rely on it to locate a cell.
 */
#include "tabelaexportacao.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

TabelaExportacao::TabelaExportacao(const Resultados& resultados)
    : TabelaExportacao(resultados, OcupacaoLeitos {})
{ }

TabelaExportacao::TabelaExportacao(const Resultados& resultados, const OcupacaoLeitos& ocupacao)
{
    const std::size_t n = resultados.amostras();
    // An empty run leaves a table of six columns and no rows, before any series pointer is looked
    // at.
    if (n == 0)
        return;
    if (!resultados.result || !resultados.casos || !resultados.circulacao
        || static_cast<std::size_t>(resultados.result->rows()) != n || resultados.casos->size() != n
        || resultados.circulacao->size() != n)
        throw std::invalid_argument("as séries de resultados têm comprimentos diferentes");
    // Both series are needed; one alone is ignored and the width stays six.
    const bool comLeitos = ocupacao.enfermaria && ocupacao.uti;
    if (comLeitos && (ocupacao.enfermaria->size() != n || ocupacao.uti->size() != n))
        throw std::invalid_argument("as séries de ocupação têm comprimentos diferentes");
    _largura = colunas + (comLeitos ? nomesLeitos.size() : 0);

    const auto& periodo = *resultados.periodo;
    const auto& estado = *resultados.result;
    const auto& casos = *resultados.casos;
    const auto& circulacao = *resultados.circulacao;
    // Three samples with beds take 3 * 8 = 24 values. The writes below must follow the order of
    // nomes, then nomesLeitos.
    _valores.resize(n * _largura);
    double* destino = _valores.data();
    for (std::size_t k = 0; k < n; ++k) {
        const auto linha = static_cast<Eigen::Index>(k);
        *destino++ = periodo[k];
        *destino++ = circulacao[k];
        *destino++ = casos[k];
        *destino++ = estado(linha, 0);
        *destino++ = estado(linha, 1);
        *destino++ = estado(linha, 2);
        if (comLeitos) {
            *destino++ = (*ocupacao.enfermaria)[k];
            *destino++ = (*ocupacao.uti)[k];
        }
    }
}

void TabelaExportacao::verificarFinitos() const
{
    for (std::size_t i = 0; i < _valores.size(); ++i) {
        // The flat index gives back the cell: at width 8, i = 14 is column 14 % 8 = 6,
        // "enfermaria", in row 14 / 8 + 1 = 2, counted from 1.
        if (!std::isfinite(_valores[i]))
            throw std::domain_error(
                fmt::format("o valor de \"{}\" na linha {} não é um número finito",
                    nome(i % _largura), i / _largura + 1));
    }
}
