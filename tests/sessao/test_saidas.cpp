/*
 * Checks that the outputs of a study hold the same bytes as the export functions called directly,
 * in CSV, XLSX and JSONL. Two studies, run once and shared read-only, supply the data; a table
 * pairs each format with its reference functions, and the parameterised tests go through that
 * table. The plain tests cover what does not depend on the format: the summary text, the refusals
 * of a study that has nothing to give, and values a format cannot hold. The last tests fix the
 * JSON line that describes a fit, first from hand-made values and then from a real fit.
 */
#include "exportacao.h"
#include "exportacaoincerteza.h"
#include "exportacaoresumo.h"
#include "saidas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One study with a run, a pinned run and observed data, and the same with bands, made once.
struct Estudos {
    Estudo simples;
    Estudo comFaixas;
};

const Estudos& estudos()
{
    // The static is built on the first call and reused by later tests, so the simulations run
    // once. A failed run throws, because the tests dereference the results without checking them;
    // the static then stays unbuilt and the next call tries again.
    static const Estudos feitos = [] {
        Estudos e;
        ParametrosExecucao p;
        p.dias = 30;
        e.simples.definirParametros(p);
        // The run must be pinned before the parameters change: the pinned run and the second one,
        // with control at 0.02, are the two lines of the comparison.
        if (!e.simples.executar() || !e.simples.fixarAtual())
            throw std::runtime_error("a execução do estudo falhou");
        p.controle = 0.02;
        e.simples.definirParametros(p);
        if (!e.simples.executar())
            throw std::runtime_error("a segunda execução do estudo falhou");

        // p still holds the 30 days and the control of 0.02 from the second run above.
        e.comFaixas.definirParametros(p);
        PedidoIncerteza pedido;
        pedido.faixas = { { "r0", 2.0, 2.5 } };
        pedido.sorteios = 12;
        // A fixed seed; the summary test expects it, with the 12 draws, in the text "Sorteios: 12
        // (semente 9)".
        pedido.semente = 9;
        e.comFaixas.definirIncerteza(pedido);
        if (!e.comFaixas.executar())
            throw std::runtime_error("as faixas do estudo falharam");
        return e;
    }();
    return feitos;
}

// The export functions themselves, the reference for each (what x format).
struct Exportacoes {
    std::function<std::string(const TabelaExportacao&)> execucao;
    std::function<std::string(const ResultadoIncerteza&)> faixas;
    std::function<std::string(const std::vector<LinhaResumo>&)> comparacao;
};

struct CasoFormato {
    FormatoDados formato;
    const char* nome;
    Exportacoes exportacoes;
};

const CasoFormato casosFormato[] = {
    { FormatoDados::Csv, "csv",
        { [](const auto& t) { return textoCsv(t); },
            [](const auto& f) { return textoCsvIncerteza(f); }, &textoCsvResumo } },
    { FormatoDados::Xlsx, "xlsx",
        { [](const auto& t) { return bytesXlsx(t); },
            [](const auto& f) { return bytesXlsxIncerteza(f); }, &bytesXlsxResumo } },
    { FormatoDados::Jsonl, "jsonl",
        { [](const auto& t) { return textoJsonl(t); },
            [](const auto& f) { return textoJsonlIncerteza(f); }, &textoJsonlResumo } },
};

// GoogleTest finds this by argument lookup and shows the format's name in its messages; without it
// the parameter would be printed as raw bytes.
void PrintTo(const CasoFormato& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class CatalogoDeSaidas : public ::testing::TestWithParam<CasoFormato> { };

TEST_P(CatalogoDeSaidas, CadaSaidaTemOsBytesDaExportacao)
{
    const CasoFormato& caso = GetParam();
    const Estudo& estudo = estudos().simples;
    const ResultadoIncerteza& faixas = *estudos().comFaixas.faixas();
    const TabelaExportacao tabela(estudo.execucao()->resultados);
    const std::vector<LinhaResumo> linhas = estudo.linhasComparacao();
    // An ASSERT, since linhas.back() below needs at least one line.
    ASSERT_EQ(linhas.size(), 2u);

    EXPECT_EQ(nomeFormato(caso.formato), caso.nome);
    // Whole files compared without printing them.
    EXPECT_TRUE(
        bytesExecucao(*estudo.execucao(), caso.formato) == caso.exportacoes.execucao(tabela));
    EXPECT_TRUE(bytesFaixas(faixas, caso.formato) == caso.exportacoes.faixas(faixas));
    EXPECT_TRUE(bytesComparacao(linhas, caso.formato) == caso.exportacoes.comparacao(linhas));
    // Given the study, the function has to gather the lines itself and reach the same bytes.
    EXPECT_TRUE(bytesComparacao(estudo, caso.formato) == caso.exportacoes.comparacao(linhas));
    const std::vector<LinhaResumo> umaLinha { linhas.back() };
    EXPECT_TRUE(bytesComparacao(umaLinha, caso.formato) == caso.exportacoes.comparacao(umaLinha));
    // Guards the comparisons above: an output that ignored its lines would give equal bytes here.
    EXPECT_FALSE(bytesComparacao(umaLinha, caso.formato) == bytesComparacao(linhas, caso.formato));
}

// The study's data are the bands' series while it has bands, as the window exports them.
TEST_P(CatalogoDeSaidas, DadosSaoAsFaixasEnquantoHaFaixas)
{
    const CasoFormato& caso = GetParam();
    const Estudo& simples = estudos().simples;
    const Estudo& comFaixas = estudos().comFaixas;
    EXPECT_TRUE(bytesDados(simples, caso.formato)
        == caso.exportacoes.execucao(TabelaExportacao(simples.execucao()->resultados)));
    EXPECT_TRUE(
        bytesDados(comFaixas, caso.formato) == caso.exportacoes.faixas(*comFaixas.faixas()));
    // The study with bands also has a run of its own, so this fails if bytesDados picks that run
    // instead of the bands.
    EXPECT_FALSE(
        bytesDados(comFaixas, caso.formato) == bytesExecucao(*comFaixas.execucao(), caso.formato));
}

// The format names become part of the test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Formatos, CatalogoDeSaidas, ::testing::ValuesIn(casosFormato),
    [](const auto& info) { return std::string(info.param.nome); });

// A plain TEST runs once, outside the "Formatos/" instances, so sharing the suite's name with the
// TEST_P ones does not clash.
TEST(CatalogoDeSaidas, FaixasDaoOsPercentisPorAmostra)
{
    const std::string texto = bytesDados(estudos().comFaixas, FormatoDados::Csv);
    // The inner find gives the first semicolon and the outer one the second, so the text compared
    // is the first two columns.
    EXPECT_EQ(texto.substr(0, texto.find(';', texto.find(';') + 1)), "periodo;casos_p5");
    // A header line, then one line a sample.
    EXPECT_EQ(static_cast<std::size_t>(std::count(texto.begin(), texto.end(), '\n')),
        estudos().comFaixas.faixas()->periodo->size() + 1);
}

TEST(CatalogoDeSaidas, ResumoDasFaixasOuDaExecucao)
{
    const Estudo& simples = estudos().simples;
    const Estudo& comFaixas = estudos().comFaixas;
    EXPECT_EQ(textoResumoEstudo(simples), textoResumo(resumir(*simples.execucao())));
    EXPECT_EQ(textoResumoEstudo(comFaixas), textoResumoIncerteza(*comFaixas.faixas(), 9));
    // The 36 characters are the length of the expected text, which is plain ASCII, so no letter is
    // cut in half.
    EXPECT_EQ(textoResumoEstudo(comFaixas).substr(0, 36), "Sorteios: 12 (semente 9); medianas e");
}

// What the study does not have yet is refused by name, for every output of a study.
TEST(CatalogoDeSaidas, EstudoSemExecucaoRecusaAsSaidas)
{
    const Estudo vazio;
    // One output to try on the empty study, with the exact message it must give.
    struct Recusa {
        const char* nome;
        std::function<std::string(const Estudo&)> saida;
        std::string mensagem;
    };
    const std::string semExecucao = "Ainda não há simulação concluída: execute a simulação antes.";
    const Recusa recusas[] = {
        { "csv", [](const Estudo& e) { return bytesDados(e, FormatoDados::Csv); }, semExecucao },
        { "xlsx", [](const Estudo& e) { return bytesDados(e, FormatoDados::Xlsx); }, semExecucao },
        { "jsonl", [](const Estudo& e) { return bytesDados(e, FormatoDados::Jsonl); },
            semExecucao },
        { "resumo", &textoResumoEstudo, semExecucao },
        { "comparacao", [](const Estudo& e) { return bytesComparacao(e, FormatoDados::Csv); },
            "Não há simulações para comparar: execute ou fixe uma antes." },
        { "ajuste", [](const Estudo& e) { return linhaJsonAjuste(e); },
            "Não há ajuste aos casos observados para descrever." },
    };
    for (const Recusa& recusa : recusas) {
        try {
            recusa.saida(vazio);
            // Not fatal: the loop goes on and reports the other outputs too. An exception of
            // another type leaves the loop and fails the test.
            ADD_FAILURE() << recusa.nome << " não foi recusada";
        } catch (const SaidaIndisponivel& e) {
            EXPECT_EQ(e.what(), recusa.mensagem) << recusa.nome;
        }
    }
    // A study with a run but no fit still has no fit to describe.
    EXPECT_THROW(linhaJsonAjuste(estudos().simples), SaidaIndisponivel);
}

// A table that JSON cannot hold is refused as the export refuses it.
TEST(CatalogoDeSaidas, ValorQueOFormatoNaoGuardaERecusado)
{
    ExecucaoEstudo execucao = *estudos().simples.execucao();
    // Copying the run copies only the pointer to its series, so the vector is copied too before
    // the change; the study shared by the other tests keeps its values.
    auto casos = std::make_shared<std::vector<double>>(*execucao.resultados.casos);
    casos->back() = std::nan("");
    execucao.resultados.casos = casos;
    EXPECT_THROW(bytesExecucao(execucao, FormatoDados::Jsonl), std::domain_error);
    EXPECT_THROW(bytesExecucao(execucao, FormatoDados::Xlsx), std::domain_error);
}

TEST(LinhaJsonAjuste, ValoresIntervalosENulosNaOrdemDoAjuste)
{
    AjusteEstudo ajuste;
    // A reference, so changes made through it later in the test reach ajuste as well.
    ResultadoAjuste& resultado = ajuste.resultado;
    // Values are rounded to three decimals, 29.87654 to 29.877, and 2.5004 loses its zeros to
    // become 2.5. The control's start is in whole days: 21.6, 20.4 and 23.5 give 22, 20 and 24. A
    // missing bound is written as null.
    resultado.valores = { { "controle", 29.87654, 27.1234, std::nullopt, true },
        { "r0", 2.345678, 2.2, 2.5004, true }, { "inicio-controle", 21.6, 20.4, 23.5, true },
        { "circulacao", 80.0, std::nullopt, std::nullopt, false } };
    resultado.rmseLog = 0.0412345;
    // The line takes its count from the fit, so it says 61 although the series below has two
    // points.
    resultado.pontos = 61;
    resultado.ajustados.habitantes = 1234567;
    resultado.ajustados.confirmados = 15;
    resultado.ajustados.tInfeccao = 6.25;
    resultado.ajustados.recuperados = 0;
    resultado.ajustados.dias = 90;
    resultado.ajustados.deltaT = 7;
    ajuste.pedido.atrasoNotificacao = 9;
    // Kept as a fraction and written as a percentage: 0.125 becomes 12.5.
    ajuste.pedido.notificados = 0.125;
    SerieObservada serie;
    serie.pontos = { { 0, 10 }, { 1, 12 } };
    serie.dia0 = "2020-03-10";
    serie.correcoes = 2;
    // Equal to the fit's inhabitants, which is why the line names the population column.
    serie.habitantes = 1234567;
    serie.colunaPopulacao = "estimated_population_2019";
    EXPECT_EQ(linhaJsonAjuste(ajuste, serie),
        "{\"ajuste\":{\"controle\":{\"valor\":29.877,\"ic95\":[27.123,null]},"
        "\"r0\":{\"valor\":2.346,\"ic95\":[2.2,2.5]},"
        "\"inicio-controle\":{\"valor\":22,\"ic95\":[20,24]},"
        "\"circulacao\":{\"valor\":80.0,\"ic95\":[null,null]}},"
        "\"fixos\":{\"habitantes\":1234567,\"confirmados\":15,\"tempo-infeccao\":6.25,"
        "\"recuperados\":0,\"dias\":90,\"efetivacao\":7,\"atraso-notificacao\":9,"
        "\"notificados\":12.5},"
        "\"populacao\":{\"valor\":1234567,\"coluna\":\"estimated_population_2019\"},"
        "\"rmse_log\":0.041,\"pontos\":61,\"dia0\":\"2020-03-10\",\"correcoes\":2}\n");
    serie.dia0.reset();
    EXPECT_NE(linhaJsonAjuste(ajuste, serie).find("\"dia0\":null"), std::string::npos);
    // A population other than the file's is the panel's: no column to name.
    resultado.ajustados.habitantes = 500000;
    EXPECT_NE(
        linhaJsonAjuste(ajuste, serie).find("\"populacao\":{\"valor\":500000,\"coluna\":null}"),
        std::string::npos);
}

TEST(LinhaJsonAjuste, DoAjusteDoEstudo)
{
    Estudo estudo;
    SerieObservada serie;
    serie.pontos = { { 0, 41.6 }, { 1, 50 }, { 2, 63 }, { 4, 90 } };
    serie.habitantes = 200000;
    serie.correcoes = 1;
    estudo.definirObservados({ {}, {}, {}, serie });
    const auto resultado = estudo.ajustar(estudo.pedidoAjuste({ limitesPadrao("r0", 4) }));
    ASSERT_TRUE(resultado);
    // A copy taken before the fit is applied, so the last check compares against the values as
    // they were.
    const AjusteEstudo ajuste = *estudo.ajuste();
    // The result returned by ajustar and the one the study keeps must agree.
    EXPECT_EQ(ajuste.resultado.valores.front().valor, resultado->valores.front().valor);
    EXPECT_EQ(linhaJsonAjuste(estudo), linhaJsonAjuste(ajuste, serie));
    // Applying the fit keeps it to describe.
    estudo.aplicarAjuste();
    EXPECT_EQ(linhaJsonAjuste(estudo), linhaJsonAjuste(ajuste, serie));
}

} // namespace
