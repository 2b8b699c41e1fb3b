/*
 * Checks which command-line options may be given together, from two tables of argument lists. A
 * refused line is tested twice: parsed in-process and handed to verificarCombinacoes(), which must
 * throw ErroUso, and then passed to the runner, which must print the same message and write
 * nothing. An accepted line goes through parsing and the check without being run. Both groups
 * share one fixture, which prepares the scratch folder and replaces the path marks in arguments
 * and messages.
 */
#include "apoio.h"
#include "arquivocenario.h"
#include "combinacoes.h"
#include "errouso.h"

#include <gtest/gtest.h>

namespace {

// A command line in the table: "%P" stands for a scratch folder (which holds "dez.vastrel",
// a set of ten scenarios), "%E" for the examples.
struct Combinacao {
    // Used as the end of the test's name, so it must be unique within its table and hold letters,
    // digits or underscores alone.
    const char* nome;
    std::vector<std::string> argumentos;
    std::string mensagem {}; // what the runner says when it refuses the line; none when accepted
};

// GoogleTest finds this function through the argument's namespace, so it has to stay in the same
// one as the struct. It makes failure reports show the row's name instead of raw bytes.
void PrintTo(const Combinacao& c, std::ostream* saida)
{
    *saida << c.nome;
}

// Holds what refused and accepted rows have in common; the refusal tests are attached to this
// class, so accepted rows use a derived one.
class Combinacoes : public ::testing::TestWithParam<Combinacao> {
protected:
    void SetUp() override
    {
        // Ten is above both limits the table tries: 8 scenarios in a comparison figure, and 9 in a
        // report, which takes the first simulation and at most 8 others.
        std::vector<CenarioNomeado> dez;
        for (int k = 1; k <= 10; ++k)
            dez.push_back({ "C" + std::to_string(k), {} });
        salvarArquivoCenario(_pasta / "dez.vastrel", dez);
    }

    // Replaces each mark wherever it occurs, "%P" first and then "%E". The search restarts at the
    // beginning after a replacement, so the paths put in must not contain the marks. Expected
    // messages go through it as well, since some of them quote a path.
    std::string trocar(std::string texto) const
    {
        for (const auto& [marca, valor] :
            { std::pair<std::string, std::string> { "%P", _pasta.caminho().string() },
                { "%E", VASTREL_EXEMPLOS } })
            for (auto p = texto.find(marca); p != std::string::npos; p = texto.find(marca))
                texto.replace(p, marca.size(), valor);
        return texto;
    }

    std::vector<std::string> argumentos() const
    {
        std::vector<std::string> lista;
        for (const std::string& a : GetParam().argumentos)
            lista.push_back(trocar(a));
        return lista;
    }

    // The arguments as the runner's main() gets them.
    QStringList linha() const
    {
        // The program's name comes first, as in argv; rodar() is given the list without it.
        QStringList lista { "vastrel-sim" };
        for (const std::string& a : argumentos())
            lista << QString::fromStdString(a);
        return lista;
    }

    apoio::PastaTemporaria _pasta;
};

// The check itself, on the command line read as the runner reads it.
TEST_P(Combinacoes, UmSoLugarVerificaACombinacao)
{
    // Parsing stays outside the try block on purpose: an ErroUso thrown while reading the options
    // would fail the test, so the refusal has to come from verificarCombinacoes() itself.
    const ComandoLido comando = lerComando(lerOpcoes(linha()));
    try {
        verificarCombinacoes(comando);
        // Reached just when nothing was thrown; without it a line wrongly accepted would pass the
        // test in silence.
        ADD_FAILURE() << "a combinação foi aceita";
    } catch (const ErroUso& e) {
        EXPECT_EQ(e.what(), trocar(GetParam().mensagem));
    }
}

// The runner refuses it with that line, status 2, and writes nothing anywhere.
TEST_P(Combinacoes, OExecutorRecusaSemGravarNada)
{
    // The folder is not empty at this point, as SetUp() has put dez.vastrel in it, so the listing
    // is compared with this earlier one.
    const auto antes = _pasta.conteudo();
    const auto r = rodar(argumentos());
    EXPECT_EQ(r.status, 2);
    // The text is the one expected from the exception in the test above, plus prefix and newline,
    // which ties the runner to the same check.
    EXPECT_EQ(r.erro, "vastrel-sim: " + trocar(GetParam().mensagem) + "\n");
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(_pasta.conteudo(), antes);
}

// A message pattern whose "{}" com() fills with an option's name. It must stay above the table:
// objects at namespace scope in one file are initialized in order of definition, and the table's
// rows read this string.
const std::string lote = "Com --lote não se pode pedir --{}; as linhas de resultado vão para a "
                         "saída padrão ou para --jsonl.";

// Fills the first "{}" alone; a pattern without one makes replace() throw std::out_of_range, since
// find() then returns npos. com(lote, "xlsx") gives "... pedir --xlsx; ...".
std::string com(std::string modelo, const std::string& opcao)
{
    modelo.replace(modelo.find("{}"), 2, opcao);
    return modelo;
}

// Several rows break more than one rule, and their message fixes which is reported first. A
// repeated option comes before a missing --lote, the barras page before a missing {nome}, and a
// missing {nome} before two outputs on "-". Reordering the checks therefore breaks rows even if
// the same lines are still refused. The rows on several scenarios also need comparacao.vastrel to
// hold more than one.
const Combinacao recusadas[] = {
    // An option given twice.
    { "csvDuasVezes", { "--csv", "%P/a.csv", "--csv", "%P/b.csv" },
        "A opção --csv foi dada mais de uma vez." },
    { "parametroDuasVezes", { "--r0", "2", "--r0", "3" },
        "A opção --r0 foi dada mais de uma vez." },
    { "sementeDuasVezes", { "--incerteza", "r0=2:3", "--semente", "1", "--semente", "2" },
        "A opção --semente foi dada mais de uma vez." },
    { "duasVezesAntesDoResto", { "--lote-series", "--dados-minimo", "1", "--dados-minimo", "2" },
        "A opção --dados-minimo foi dada mais de uma vez." },
    { "fimDuasVezes",
        { "--dados", "%E/observados-dias.csv", "--dados-fim", "3", "--dados-fim", "4" },
        "A opção --dados-fim foi dada mais de uma vez." },
    // A batch writes its lines only.
    { "loteComXlsx", { "--lote", "%E/capitais.jsonl", "--xlsx", "%P/x.xlsx" }, com(lote, "xlsx") },
    { "loteComResumo", { "--lote", "%E/capitais.jsonl", "--resumo" }, com(lote, "resumo") },
    { "loteComIncerteza", { "--lote", "%E/capitais.jsonl", "--incerteza", "r0=2:3" },
        com(lote, "incerteza") },
    { "loteComSemente", { "--lote", "%E/capitais.jsonl", "--semente", "3" }, com(lote, "semente") },
    { "loteComConjunto", { "--lote", "%E/capitais.jsonl", "--cenario", "%E/comparacao.vastrel" },
        "Com --lote, --cenario dá a base de um só cenário; um conjunto de comparação (ou mais de "
        "um --cenario) não serve." },
    // Options that need another.
    { "localSemDados", { "--local", "Campinas" }, "A opção --local só vale com --dados." },
    { "inicioSemDados", { "--dados-inicio", "2020-03-01" },
        "A opção --dados-inicio só vale com --dados." },
    { "ajustarSemDados", { "--ajustar", "r0", "--lote-series" },
        "A opção --ajustar só vale com --dados." },
    { "dadosComVarredura", { "--dados", "%E/observados-dias.csv", "--varrer", "r0=1:2:1" },
        "Com --dados não se pode pedir --varrer." },
    { "ajusteComResumo", { "--dados", "%E/observados-dias.csv", "--ajustar", "r0", "--resumo" },
        "Com --ajustar não se pode pedir --resumo: a saída padrão recebe a linha JSON do ajuste." },
    { "progressoSemLote", { "--progresso" }, "A opção --progresso só vale com --lote." },
    { "amostrasSemFaixas", { "--amostras", "10", "--cenario", "%E/comparacao.vastrel" },
        "A opção --amostras só vale com --incerteza." },
    // Several scenarios.
    { "conjuntoComDados",
        { "--cenario", "%E/comparacao.vastrel", "--dados", "%E/observados-dias.csv" },
        "Com vários cenários não se pode pedir --dados; dê um só --cenario." },
    { "conjuntoComVarreduraEFaixas",
        { "--cenario", "%E/comparacao.vastrel", "--incerteza", "r0=2:3", "--varrer", "r0=1:2:1" },
        "Com vários cenários não se pode pedir --varrer; dê um só --cenario." },
    { "dezNumaFigura", { "--cenario", "%P/dez.vastrel", "--figura", "casos:png:%P/c.png" },
        "Uma figura de comparação mostra no máximo 8 cenários; há 10." },
    { "barrasAntesDoMarcador",
        { "--cenario", "%E/comparacao.vastrel", "--csv", "%P/a.csv", "--figura",
            "barras:png:%P/b.png" },
        "A página barras não tem figura de comparação; com vários cenários, peça casos, "
        "infectados, suscetiveis ou circulacao." },
    { "jsonlSemMarcador",
        { "--cenario", "%E/comparacao.vastrel", "--cenario", "%E/cenario-padrao.vastrel", "--jsonl",
            "%P/j.jsonl" },
        "Com vários cenários, --jsonl grava um arquivo por cenário: ponha {nome} no nome do "
        "arquivo (por exemplo \"saida-{nome}.jsonl\")." },
    { "relatorioDeDez", { "--cenario", "%P/dez.vastrel", "--relatorio", "%P/r.pdf" },
        "O relatório compara a primeira simulação com no máximo 8 outras; há 10 cenários." },
    { "figuraNoArquivoDoRelatorio",
        { "--cenario", "%E/comparacao.vastrel", "--figura", "casos:png:%P/r.pdf", "--relatorio",
            "%P/r.pdf" },
        "Duas saídas dariam o mesmo arquivo \"%P/r.pdf\": --figura e --relatorio." },
    { "duasFigurasNaSaidaPadrao",
        { "--cenario", "%E/comparacao.vastrel", "--figura", "casos:png:-", "--figura",
            "infectados:svg:-" },
        "Só uma saída pode ser a saída padrão (\"-\")." },
    { "tabelaEFiguraNaSaidaPadrao",
        { "--cenario", "%E/comparacao.vastrel", "--figura", "casos:png:-", "--resumo" },
        "Só uma saída pode ser a saída padrão (\"-\"); a tabela de resumo já escreve nela." },
    { "conjuntoComArquivosETabela",
        { "--cenario", "%P/dez.vastrel", "--csv", "%P/{nome}.csv", "--xlsx", "-", "--resumo" },
        "Com vários cenários, --xlsx grava um arquivo por cenário: ponha {nome} no nome do "
        "arquivo (por exemplo \"saida-{nome}.xlsx\")." },
    // A single scenario: one output on standard output at most.
    { "duasSaidasPadrao", { "--csv", "-", "--jsonl", "-", "--resumo" },
        "Só uma saída pode ser a saída padrão (\"-\")." },
    { "relatorioEResumo", { "--relatorio", "-", "--resumo" },
        "Só uma saída pode ser a saída padrão (\"-\"); --resumo já escreve nela." },
    { "ajusteNaSaidaPadrao",
        { "--dados", "%E/observados-dias.csv", "--ajustar", "r0", "--figura", "casos:svg:-" },
        "Com --ajustar a saída padrão recebe só a linha JSON do ajuste; dê um nome de arquivo em "
        "vez de \"-\"." },
    // Bands and sweeps.
    { "faixasComAjuste",
        { "--dados", "%E/observados-dias.csv", "--ajustar", "r0", "--incerteza", "r0=2:3" },
        "Com --ajustar não se pode pedir --incerteza: ajuste primeiro e dê as faixas em torno dos "
        "valores ajustados." },
    { "faixasComVarreduraEXlsx",
        { "--incerteza", "r0=2:3", "--varrer", "r0=1:2:1", "--xlsx", "%P/x.xlsx" },
        "Com --incerteza não se pode pedir --varrer." },
    { "varreduraComJsonl", { "--varrer", "r0=1:2:1", "--jsonl", "%P/j.jsonl" },
        "Com --varrer só se pode pedir --csv." },
    { "varreduraComFigura", { "--varrer", "r0=1:2:1", "--figura", "casos:png:%P/c.png" },
        "Com --varrer só se pode pedir --csv." },
    { "varreduraComResumo", { "--varrer", "r0=1:2:1", "--resumo" },
        "Com --varrer só se pode pedir --csv." },
};

// What goes together, which the checks must let through.
const Combinacao aceitas[] = {
    { "loteAceitaOQueLheServe",
        { "--lote", "%E/capitais.jsonl", "--jsonl", "%P/l.jsonl", "--lote-series", "--progresso",
            "--nucleos", "2", "--cenario", "%E/cenario-padrao.vastrel", "--r0", "3" } },
    { "conjuntoAceitaUmaFiguraNaSaidaPadrao",
        { "--cenario", "%E/comparacao.vastrel", "--figura", "casos:png:-", "--csv",
            "%P/{nome}.csv" } },
    { "umaFiguraNaSaidaPadrao", { "--figura", "casos:png:-", "--csv", "%P/a.csv" } },
    { "faixasAceitamArquivosEResumo",
        { "--incerteza", "r0=2:3", "--amostras", "4", "--semente", "2", "--xlsx", "%P/x.xlsx",
            "--figura", "barras@3:png:%P/b.png", "--resumo" } },
    { "varreduraNaSaidaPadraoEmCsv", { "--varrer", "r0=1:2:1", "--csv", "-" } },
    { "faixasComRelatorio",
        { "--incerteza", "r0=2:3", "--amostras", "4", "--relatorio", "%P/r.pdf" } },
    { "ajusteComArquivos",
        { "--dados", "%E/observados-dias.csv", "--ajustar", "r0", "--csv", "%P/a.csv",
            "--relatorio", "%P/r.pdf" } },
};

// The row's name replaces the default numeric suffix, so a failure points straight to its line in
// the table.
INSTANTIATE_TEST_SUITE_P(Recusadas, Combinacoes, ::testing::ValuesIn(recusadas),
    [](const auto& info) { return std::string(info.param.nome); });

// A separate suite for accepted rows: if they were instantiated on the base class, the tests that
// expect a refusal would run on them too. SetUp() and the path marks are inherited.
class CombinacoesAceitas : public Combinacoes { };

TEST_P(CombinacoesAceitas, PassamPelaVerificacao)
{
    // Parsing is inside the assertion here, so an exception from reading the options also counts
    // as a failure. The runner is not started, and the output files named in these rows are not
    // asked to exist.
    EXPECT_NO_THROW(verificarCombinacoes(lerComando(lerOpcoes(linha()))));
}

// These rows sit close to the refused ones: a single "-" beside named files passes where two would
// not, and a sweep passes with --csv but not with --jsonl.
INSTANTIATE_TEST_SUITE_P(Aceitas, CombinacoesAceitas, ::testing::ValuesIn(aceitas),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
