/*
 * Turns the summary rows into semicolon-separated text, an XLSX workbook or JSON lines. The last
 * two share their column choice, with one more column at the end when temFases holds. Each export
 * function builds the whole content before gravarArquivo opens anything, so a failure while
 * building leaves the target untouched.
 */
#include "exportacaoresumo.h"

#include "exportacao.h"
#include "gravacaoatomica.h"
#include "planilhaxlsx.h"

#include <nlohmann/json.hpp>

std::string textoCsvResumo(const std::vector<LinhaResumo>& linhas)
{
    return textoTabelaResumo(linhas);
}

std::string bytesXlsxResumo(const std::vector<LinhaResumo>& linhas)
{
    const std::vector<std::string_view> colunas = colunasTabelaResumo(linhas);
    PlanilhaXlsx planilha(nomePlanilhaResumo);
    planilha.novaLinha();
    for (const auto coluna : colunas)
        planilha.texto(coluna);
    // Asked once for the whole table, so the header and every row agree on whether the last column
    // exists.
    const bool fases = temFases(linhas);
    if (fases)
        planilha.texto(colunaFases);
    for (const LinhaResumo& linha : linhas) {
        planilha.novaLinha();
        planilha.texto(linha.nome);
        // Column 0 is the name, already written. With three columns c takes 1 and 2, filling B and
        // C, and the phases go to D.
        for (std::size_t c = 1; c < colunas.size(); ++c) {
            // Tests whether a value exists, not its size: a zero is still written as 0. The empty
            // cell keeps later values under their headings.
            if (const auto valor = valorResumo(linha.resumo, c))
                planilha.numero(*valor);
            else
                planilha.vazia();
        }
        if (fases)
            planilha.numero(static_cast<double>(fasesResumo(linha.resumo)));
    }
    return planilha.bytes();
}

std::string textoJsonlResumo(const std::vector<LinhaResumo>& linhas)
{
    const std::vector<std::string_view> colunas = colunasTabelaResumo(linhas);
    nlohmann::ordered_json cabecalho = nlohmann::ordered_json::array();
    for (const auto coluna : colunas)
        cabecalho.push_back(std::string(coluna));
    const bool fases = temFases(linhas);
    if (fases)
        cabecalho.push_back(std::string(colunaFases));
    std::string texto = cabecalho.dump() + '\n';
    for (const LinhaResumo& linha : linhas) {
        nlohmann::ordered_json objeto = nlohmann::ordered_json::object();
        // ordered_json keeps insertion order, so the name goes in first; its key has to equal
        // colunas[0], which the header line uses.
        objeto[std::string(colunasResumo[0])] = linha.nome;
        for (std::size_t c = 1; c < colunas.size(); ++c) {
            const auto valor = valorResumo(linha.resumo, c);
            objeto[std::string(colunas[c])]
                = valor ? nlohmann::ordered_json(*valor) : nlohmann::ordered_json(nullptr);
        }
        if (fases)
            objeto[std::string(colunaFases)] = fasesResumo(linha.resumo);
        // A name that is not UTF-8 is written with the replacement character.
        texto += objeto.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        texto += '\n';
    }
    return texto;
}

void exportarCsvResumo(const std::vector<LinhaResumo>& linhas, const std::string& arquivo)
{
    gravarArquivo(arquivo, textoCsvResumo(linhas));
}

void exportarXlsxResumo(const std::vector<LinhaResumo>& linhas, const std::string& arquivo)
{
    gravarArquivo(arquivo, bytesPara(arquivo, [&] { return bytesXlsxResumo(linhas); }));
}

void exportarJsonlResumo(const std::vector<LinhaResumo>& linhas, const std::string& arquivo)
{
    gravarArquivo(arquivo, textoJsonlResumo(linhas));
}
