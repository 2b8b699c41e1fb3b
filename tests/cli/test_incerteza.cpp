/*
 * Checks uncertainty runs of the command-line program against the library: the same ensemble is
 * computed here and formatted by the library's own functions, and the program's text or files must
 * match it byte for byte. The comparisons are repeated with different core counts, with ranges
 * given by options or beside a scenario file, and with figures. Another group runs wrong arguments
 * and expects one error line, status 2 and an untouched folder. Much of this rests on equal input
 * and an equal seed giving equal bytes, so the arguments and the library request must be changed
 * together.
 */
#include "apoio.h"
#include "errouso.h"
#include "exportacaoincerteza.h"
#include "figura.h"
#include "incertezacomando.h"
#include "saidas.h"

#include <QTemporaryDir>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace {

// Small enough to run many times: 40 days, 24 draws over four ranges.
const std::vector<std::string> faixas { "--dias", "40", "--amostras", "24", "--incerteza",
    "r0=1.8:3", "--incerteza", "circulacao=80:100", "--incerteza", "inicio-controle=20:35",
    "--incerteza", "controle=0,5:3" };

// The same ensemble made by the library, the reference for what the runner writes.
ResultadoIncerteza esperado(std::uint64_t semente = 1)
{
    // These values repeat the arguments in faixas: 40 days, 24 draws and the same four ranges,
    // where "0,5" is 0.5. The other parameters stay at their defaults on both sides. A change to
    // only one of the two lists makes nearly every comparison below fail.
    PedidoIncerteza pedido;
    pedido.base.dias = 40;
    pedido.faixas = { { "r0", 1.8, 3.0 }, { "circulacao", 80, 100 }, { "inicio-controle", 20, 35 },
        { "controle", 0.5, 3.0 } };
    pedido.sorteios = 24;
    // Most callers leave the seed at 1 and also run the program without --semente, so those tests
    // pin 1 as the program's default seed too.
    pedido.semente = semente;
    // The result is dereferenced without a check, so the request has to be one the library accepts
    // and finishes.
    return *executarIncerteza(pedido, PoolTrabalho(2));
}

TEST(IncertezaNaLinhaDeComando, SaidaPadraoSaoOsPercentisEmTexto)
{
    const auto r = rodar(faixas);
    ASSERT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(r.saida, textoCsvIncerteza(esperado()));
    // One time column plus four quantities with five percentiles each makes 21 columns, in this
    // fixed order.
    EXPECT_EQ(r.saida.substr(0, r.saida.find('\n')),
        "periodo;casos_p5;casos_p25;casos_p50;casos_p75;casos_p95;infectados_p5;infectados_p25;"
        "infectados_p50;infectados_p75;infectados_p95;suscetiveis_p5;suscetiveis_p25;"
        "suscetiveis_p50;suscetiveis_p75;suscetiveis_p95;circulacao_p5;circulacao_p25;"
        "circulacao_p50;circulacao_p75;circulacao_p95");
    // Four samples a day over 40 days plus the one at time 0 is 161 rows; the header makes 162
    // newlines.
    EXPECT_EQ(std::count(r.saida.begin(), r.saida.end(), '\n'), 40 * 4 + 1 + 1);
}

// The report takes the bands with it (tests/report reads it); standard output stays empty.
TEST(IncertezaNaLinhaDeComando, RelatorioComAsFaixas)
{
    apoio::PastaTemporaria pasta;
    const auto r = rodar(com(faixas, { "--relatorio", pasta / "r.pdf", "--csv", pasta / "b.csv" }));
    ASSERT_EQ(r.status, 0) << r.erro;
    EXPECT_TRUE(r.saida.empty());
    // Searching only from position 0 makes this a prefix test. Just the PDF signature is checked
    // here, not the pages.
    EXPECT_EQ(lerArquivo(pasta / "r.pdf").rfind("%PDF-1.", 0), 0u);
    EXPECT_EQ(lerArquivo(pasta / "b.csv"), textoCsvIncerteza(esperado()));
}

TEST(IncertezaNaLinhaDeComando, ArquivosEResumoJuntos)
{
    apoio::PastaTemporaria pasta;
    // The summary takes standard output, so the bands themselves go only to the three files.
    const auto r = rodar(com(faixas,
        { "--csv", pasta / "b.csv", "--xlsx", pasta / "b.xlsx", "--jsonl", pasta / "b.jsonl",
            "--resumo" }));
    ASSERT_EQ(r.status, 0) << r.erro;
    const ResultadoIncerteza bandas = esperado();
    EXPECT_EQ(lerArquivo(pasta / "b.csv"), textoCsvIncerteza(bandas));
    // Whole-file equality also requires that nothing in the workbook depends on when it was made
    // or on its path.
    EXPECT_EQ(lerArquivo(pasta / "b.xlsx"), bytesXlsxIncerteza(bandas));
    EXPECT_EQ(lerArquivo(pasta / "b.jsonl"), textoJsonlIncerteza(bandas));
    EXPECT_EQ(r.saida, textoResumoIncerteza(bandas, 1));
    // The intervals stand in order around the medians.
    EXPECT_LE(bandas.pico.p5, bandas.pico.mediana);
    EXPECT_LE(bandas.pico.mediana, bandas.pico.p95);
    // Strict here, unlike the checks above: the ranges must really spread the final cases. An
    // ensemble whose draws were all alike would satisfy every "less or equal".
    EXPECT_LT(bandas.casosFim.p5, bandas.casosFim.p95);
}

TEST(IncertezaNaLinhaDeComando, ResumoEmPortugues)
{
    const auto r = rodar(com(faixas, { "--resumo", "--semente", "7" }));
    ASSERT_EQ(r.status, 0) << r.erro;
    // The library run needs the same seed 7 as the option, otherwise the draws and all the numbers
    // differ.
    const ResultadoIncerteza b = esperado(7);
    // The wording is written out instead of taken from the library's summary function, so this
    // test fixes the sentences and the rounding: whole people and cases, days with two decimals.
    EXPECT_EQ(r.saida,
        fmt::format("Sorteios: 24 (semente 7); medianas e intervalos de 90 % (p5 a p95)\n"
                    "Pico de infectados: {:.0f} pessoas (de {:.0f} a {:.0f})\n"
                    "Dia do pico: {:.2f} (de {:.2f} a {:.2f})\n"
                    "Casos no fim da simulação: {:.0f} (de {:.0f} a {:.0f})\n",
            b.pico.mediana, b.pico.p5, b.pico.p95, b.diaPico.mediana, b.diaPico.p5, b.diaPico.p95,
            b.casosFim.mediana, b.casosFim.p5, b.casosFim.p95));
}

TEST(IncertezaNaLinhaDeComando, MesmosBytesComQualquerNumeroDeNucleos)
{
    // The run on one core is the reference; every other count must give the same bytes, so neither
    // the draws nor the rounding may depend on how the work is split.
    const auto um = rodar(com(faixas, { "--nucleos", "1" }));
    ASSERT_EQ(um.status, 0) << um.erro;
    for (const char* nucleos : { "2", "3", "16" }) {
        const auto r = rodar(com(faixas, { "--nucleos", nucleos }));
        ASSERT_EQ(r.status, 0) << r.erro;
        EXPECT_EQ(r.saida, um.saida) << nucleos << " núcleos";
        // The summary is compared separately because it is built from its own percentiles (peak,
        // day of the peak, final cases), not from the rows of the CSV.
        EXPECT_EQ(rodar(com(faixas, { "--nucleos", nucleos, "--resumo" })).saida,
            rodar(com(faixas, { "--nucleos", "1", "--resumo" })).saida)
            << nucleos << " núcleos";
    }
    // Another seed draws other scenarios.
    EXPECT_TRUE(rodar(com(faixas, { "--semente", "2" })).saida != um.saida);
}

// The bands' --csv file alone is written while the percentiles are made, block after block of
// samples: the bytes are those written to standard output whatever the cores, a replaced
// file keeps its permissions and no temporary file stays; a target that cannot be written is
// one line, status 2, and nothing else is written.
TEST(IncertezaNaLinhaDeComando, ArquivoCsvGravadoEnquantoSaemOsPercentis)
{
    // 1601 samples: several blocks whatever the cores.
    const std::vector<std::string> longa { "--dias", "400", "--amostras", "12", "--incerteza",
        "r0=1.8:3", "--incerteza", "controle=0,5:3" };
    // The text from standard output is the reference for the file written in each pass below.
    const auto naSaida = rodar(com(longa, { "--nucleos", "2" }));
    ASSERT_EQ(naSaida.status, 0) << naSaida.erro;
    // 400 days at four samples a day plus time 0 gives 1601 rows, and the header adds one more
    // line.
    EXPECT_EQ(std::count(naSaida.saida.begin(), naSaida.saida.end(), '\n'), 1601 + 1);
    const std::string resumo = rodar(com(longa, { "--resumo" })).saida;
    apoio::PastaTemporaria pasta;
    // A file must already be there: its old content has to vanish and its permissions have to
    // survive the replacement.
    escreverArquivo(pasta / "b.csv", "anterior\n");
    // chmod sets exactly these bits whatever the umask. The mode 0640 differs from the 0644 that a
    // new file usually gets, so permissions that were not carried over would show.
    ASSERT_EQ(::chmod((pasta / "b.csv").c_str(), 0640), 0);
    for (const char* nucleos : { "1", "3", "16" }) {
        // From the second pass on, the file being replaced is the one the program itself wrote, so
        // the permissions have to survive repeated replacement.
        const auto r
            = rodar(com(longa, { "--nucleos", nucleos, "--csv", pasta / "b.csv", "--resumo" }));
        ASSERT_EQ(r.status, 0) << r.erro;
        EXPECT_EQ(r.saida, resumo) << nucleos << " núcleos";
        EXPECT_EQ(lerArquivo(pasta / "b.csv"), naSaida.saida) << nucleos << " núcleos";
        struct stat depois { };
        ASSERT_EQ(::stat((pasta / "b.csv").c_str(), &depois), 0);
        // st_mode also carries the file type; the mask leaves only the permission and special
        // bits.
        EXPECT_EQ(depois.st_mode & 07777, 0640u);
        // Compares the whole listing, so a leftover temporary file under any name fails the test.
        EXPECT_EQ(pasta.conteudo(), (std::set<std::string> { "b.csv" }));
    }

    // The folder "falta" is never created, so the target cannot be opened.
    const std::string semPasta = pasta / "falta/b.csv";
    const auto r = rodar(com(longa, { "--nucleos", "3", "--csv", semPasta, "--resumo" }));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.erro,
        "vastrel-sim: Não foi possível gravar o arquivo \"" + semPasta
            + "\": a pasta não existe\n");
    // The summary was requested too and must not appear, which means the failure of the file has
    // to be known before standard output is written.
    EXPECT_TRUE(r.saida.empty());
    EXPECT_EQ(pasta.conteudo(), (std::set<std::string> { "b.csv" }));
}

// Written while the percentiles are made, the file holds every column the bands have: the
// occupancy's with the hospital part, the date last with a date of day 0, a plan in phases.
TEST(IncertezaNaLinhaDeComando, ArquivoCsvDuranteOsPercentisComLeitosDatasEFases)
{
    const std::vector<std::string> longa { "--dias", "400", "--amostras", "12", "--incerteza",
        "r0=1.8:3", "--nucleos", "3" };
    // The number is the expected count of columns. The plain bands have 21; the bed options add
    // ten, and a date adds one. The last case has both, 21 + 10 + 1 = 32, which also shows that a
    // phase adds no column.
    const std::vector<std::pair<std::vector<std::string>, std::size_t>> casos {
        { { "--leitos-uti", "60" }, 31 },
        { { "--data-inicial", "2020-02-28" }, 22 },
        { { "--leitos", "150", "--data-inicial", "2020-12-20", "--fase", "90:60:7" }, 32 },
    };
    apoio::PastaTemporaria pasta;
    for (const auto& [extra, colunas] : casos) {
        const auto naSaida = rodar(com(longa, extra));
        ASSERT_EQ(naSaida.status, 0) << naSaida.erro;
        const std::string cabecalho = naSaida.saida.substr(0, naSaida.saida.find('\n'));
        // Fields are one more than the separators between them.
        EXPECT_EQ(static_cast<std::size_t>(std::count(cabecalho.begin(), cabecalho.end(), ';')) + 1,
            colunas)
            << cabecalho;
        // The same file is replaced in each round by a table of another width, so nothing of the
        // previous one may remain.
        const auto r = rodar(com(com(longa, extra), { "--csv", pasta / "b.csv" }));
        ASSERT_EQ(r.status, 0) << r.erro;
        EXPECT_EQ(lerArquivo(pasta / "b.csv"), naSaida.saida) << cabecalho;
    }
}

TEST(IncertezaNaLinhaDeComando, VirgulaOuPontoEArquivoDeCenario)
{
    // A fifth range is added to the four in faixas, and the point form is the reference for the
    // comma form.
    const auto ponto = rodar(com(faixas, { "--incerteza", "tempo-infeccao=4.5:7" }));
    ASSERT_EQ(ponto.status, 0) << ponto.erro;
    EXPECT_EQ(rodar(com(faixas, { "--incerteza", "tempo-infeccao=4,5:7" })).saida, ponto.saida);
    // The scenario's values come from the file as they do from the options.
    apoio::PastaTemporaria pasta;
    // The file differs from the defaults in inhabitants and r0 (2.5 instead of 2.25). The r0 range
    // 1.8 to 3 contains 2.5 and replaces it in every draw, so only the inhabitants should matter
    // in the bands. The file's 80 days give way to --dias 40.
    escreverArquivo(pasta / "c.vastrel",
        R"({"formato": "vastrel-cenario", "versao": 1, "nome": "c", "parametros": {"habitantes": 300000, "confirmados": 20, "r0": 2.5, "tempo-infeccao": 5.5, "recuperados": 12, "circulacao": 100.0, "dias": 80, "controle": 1.2, "inicio-controle": 28, "efetivacao": 5}})");
    const auto doArquivo = rodar(com(faixas, { "--cenario", pasta / "c.vastrel" }));
    ASSERT_EQ(doArquivo.status, 0) << doArquivo.erro;
    // Equality with a run that sets only --habitantes shows both effects: the option for the days
    // wins over the file, and the scenario's r0 does not reach the draws.
    EXPECT_EQ(doArquivo.saida, rodar(com(faixas, { "--habitantes", "300000" })).saida);
    // Makes sure that the file was used at all; if it were ignored, the result would be that of
    // the plain ranges.
    EXPECT_TRUE(doArquivo.saida != rodar(faixas).saida);
}

// The figure is the page with the ensemble's bands over the scenario's own run, the same
// whatever the cores.
TEST(IncertezaNaLinhaDeComando, FiguraComAsFaixasSobreASimulacao)
{
    apoio::PastaTemporaria pasta;
    // Sample 100 is day 25 at four samples a day, well inside the 161 samples of a 40-day run.
    const auto um = rodar(com(faixas,
        { "--nucleos", "1", "--figura", "infectados:png:" + (pasta / "a.png"), "--figura",
            "barras@100:svg:" + (pasta / "a.svg") }));
    ASSERT_EQ(um.status, 0) << um.erro;
    // Once a figure is requested, the percentiles are no longer written to standard output by
    // default.
    EXPECT_TRUE(um.saida.empty());
    const auto tres = rodar(com(faixas,
        { "--nucleos", "3", "--figura", "infectados:png:" + (pasta / "b.png"), "--figura",
            "barras@100:svg:" + (pasta / "b.svg") }));
    ASSERT_EQ(tres.status, 0) << tres.erro;
    // Compared inside EXPECT_TRUE so that a mismatch does not print image bytes.
    EXPECT_TRUE(lerArquivo(pasta / "a.png") == lerArquivo(pasta / "b.png"));
    EXPECT_TRUE(lerArquivo(pasta / "a.svg") == lerArquivo(pasta / "b.svg"));

    // A default simulation of 40 days stands for the scenario's own run, because faixas sets no
    // other parameter outside its ranges.
    Simulacao simulacao;
    simulacao.execute(40);
    const auto bandas = std::make_shared<const ResultadoIncerteza>(esperado());
    // The request names another path than the program's, so equal bytes also show that the path
    // does not enter the image.
    const QByteArray comFaixas
        = renderizarFigura(simulacao, lerPedidoFigura("infectados:png:x.png"), bandas);
    EXPECT_TRUE(lerArquivo(pasta / "a.png") == comFaixas.toStdString());
    const QByteArray semFaixas
        = renderizarFigura(simulacao, lerPedidoFigura("infectados:png:x.png"));
    // Guards the equality above: if the bands were not drawn, both pictures would be the same and
    // the test would prove nothing.
    EXPECT_TRUE(comFaixas != semFaixas);
    const std::string svg = lerArquivo(pasta / "a.svg");
    EXPECT_TRUE(
        svg != renderizarFigura(simulacao, lerPedidoFigura("barras@100:svg:x.svg")).toStdString());
}

// ---- Mistakes: one line, status 2, nothing written ------------------------------------------

struct ErroFaixas {
    // Used only when a failing parameter is printed. No name generator is given to the suite
    // below, so GoogleTest numbers the tests.
    const char* nome;
    std::vector<std::string> argumentos; // "%P" stands for the folder; --csv %P/a.csv is added
    // The text between the program's prefix and the final newline; "%P" is replaced here too.
    std::string mensagem;
};

void PrintTo(const ErroFaixas& e, std::ostream* os)
{
    *os << e.nome;
}

class ErrosDeIncerteza : public ::testing::TestWithParam<ErroFaixas> { };

TEST_P(ErrosDeIncerteza, UmaLinhaStatusDoisENadaGravado)
{
    apoio::PastaTemporaria pasta;
    // This file is there before the run, so the final listing shows both that it stayed and that
    // nothing joined it.
    escreverArquivo(pasta / "b.jsonl", "{}\n");
    // Takes its text by value and replaces each "%P" until none is left. The search restarts from
    // the beginning, so the folder's path itself must not contain "%P".
    const auto naPasta = [&](std::string texto) {
        for (auto p = texto.find("%P"); p != std::string::npos; p = texto.find("%P"))
            texto.replace(p, 2, pasta.caminho().string());
        return texto;
    };
    std::vector<std::string> argumentos;
    for (const std::string& a : GetParam().argumentos)
        argumentos.push_back(naPasta(a));
    // Added to every case, so each run has a valid target that would be created if the program
    // began writing before it finished checking its arguments.
    argumentos.push_back("--csv");
    argumentos.push_back(pasta / "a.csv");
    const auto r = rodar(argumentos);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.erro, "vastrel-sim: " + naPasta(GetParam().mensagem) + "\n");
    EXPECT_TRUE(r.saida.empty());
    // Neither a.csv nor a figure such as f.png may exist, not even empty.
    EXPECT_EQ(pasta.conteudo(), (std::set<std::string> { "b.jsonl" }));
}

// Some limits follow from the sample count. For 9999 days there are 9999 x 4 + 1 = 39997 samples:
// 750 draws make 29,997,750 values and fit under 3·10⁷, while 751 make 30,037,747 and do not. The
// last sample of the default run is 320, that is 80 days. The refused seed is one above the
// largest 64-bit unsigned value. A range must contain the scenario's value, so with --r0 2 the
// range 2.1 to 3 fails although it would hold the default 2.25.
INSTANTIATE_TEST_SUITE_P(Casos, ErrosDeIncerteza,
    ::testing::Values(
        ErroFaixas { "outro_nome", { "--incerteza", "habitantes=1000:300000" },
            "Parâmetro sem faixa de incerteza: \"habitantes\"; use r0, tempo-infeccao, "
            "circulacao, controle, inicio-controle ou efetivacao." },
        ErroFaixas { "nome_desconhecido", { "--incerteza", "xis=1:2" },
            "Parâmetro sem faixa de incerteza: \"xis\"; use r0, tempo-infeccao, circulacao, "
            "controle, inicio-controle ou efetivacao." },
        ErroFaixas { "nao_contem_o_valor", { "--incerteza", "r0=3:4" },
            "A faixa de incerteza de \"r0\" (3 a 4) não contém o valor do cenário (2.25)." },
        ErroFaixas { "nao_contem_o_valor_dado", { "--r0", "2", "--incerteza", "r0=2,1:3" },
            "A faixa de incerteza de \"r0\" (2.1 a 3) não contém o valor do cenário (2.00)." },
        ErroFaixas { "percentual_fora", { "--incerteza", "controle=1.5:3" },
            "A faixa de incerteza de \"controle\" (1.5 a 3) não contém o valor do cenário "
            "(1.2)." },
        ErroFaixas { "duas_vezes", { "--incerteza", "r0=2:3", "--incerteza", "r0=2:2.5" },
            "A faixa de incerteza de \"r0\" foi dada mais de uma vez." },
        ErroFaixas { "inteiro_com_fracao", { "--incerteza", "inicio-controle=20.5:30" },
            "A faixa de incerteza de \"inicio-controle\" aceita só números inteiros." },
        ErroFaixas { "sem_dois_pontos", { "--incerteza", "r0=2" },
            "Faixa de incerteza inválida: \"r0=2\"; use NOME=MIN:MAX, por exemplo r0=2:3." },
        ErroFaixas { "sem_numero", { "--incerteza", "r0=a:3" },
            "Faixa de incerteza inválida: \"r0=a:3\"; use NOME=MIN:MAX, por exemplo r0=2:3." },
        ErroFaixas { "um_sorteio", { "--incerteza", "r0=2:3", "--amostras", "1" },
            "O número de sorteios deve estar entre 2 e 100000; foi 1." },
        ErroFaixas { "sorteios_demais", { "--incerteza", "r0=2:3", "--amostras", "100001" },
            "O número de sorteios deve estar entre 2 e 100000; foi 100001." },
        ErroFaixas { "sorteios_acima_da_memoria",
            { "--incerteza", "r0=2:3", "--amostras", "751", "--dias", "9999" },
            "Sorteios demais para 9999 dias: 751 sorteios de 39997 amostras passam de 3·10⁷ "
            "valores (cerca de 1 GB de séries); use no máximo 750 sorteios." },
        ErroFaixas { "sorteios_nao_inteiros", { "--incerteza", "r0=2:3", "--amostras", "2.5" },
            "--amostras precisa de um número inteiro de sorteios, de 2 a 100000; foi \"2.5\"." },
        ErroFaixas { "semente_negativa", { "--incerteza", "r0=2:3", "--semente", "-1" },
            "--semente precisa de um número inteiro de 0 a 18446744073709551615; foi \"-1\"." },
        ErroFaixas { "semente_grande",
            { "--incerteza", "r0=2:3", "--semente", "18446744073709551616" },
            "--semente precisa de um número inteiro de 0 a 18446744073709551615; foi "
            "\"18446744073709551616\"." },
        ErroFaixas { "amostras_sem_faixas", { "--amostras", "10" },
            "A opção --amostras só vale com --incerteza." },
        ErroFaixas { "semente_sem_faixas", { "--semente", "10" },
            "A opção --semente só vale com --incerteza." },
        ErroFaixas { "amostras_duas_vezes",
            { "--incerteza", "r0=2:3", "--amostras", "10", "--amostras", "20" },
            "A opção --amostras foi dada mais de uma vez." },
        ErroFaixas { "com_varredura", { "--incerteza", "r0=2:3", "--varrer", "controle=1:2:1" },
            "Com --incerteza não se pode pedir --varrer." },
        ErroFaixas { "figura_sem_a_amostra",
            { "--incerteza", "r0=2:3", "--figura", "barras@99999:png:%P/f.png" },
            "A amostra 99999 não existe: a simulação tem amostras de 0 a 320." },
        ErroFaixas { "duas_saidas_padrao", { "--incerteza", "r0=2:3", "--xlsx", "-", "--resumo" },
            "Só uma saída pode ser a saída padrão (\"-\"); --resumo já escreve nela." }));

TEST(IncertezaNaLinhaDeComando, RecusadaComLoteEComVariosCenarios)
{
    apoio::PastaTemporaria pasta;
    escreverArquivo(pasta / "b.jsonl", "{}\n");
    // The batch file exists and holds a valid JSON object, so the refusal can come only from the
    // combination of options.
    const auto lote = rodar({ "--lote", pasta / "b.jsonl", "--incerteza", "r0=2:3" });
    EXPECT_EQ(lote.status, 2);
    EXPECT_EQ(lote.erro,
        "vastrel-sim: Com --lote não se pode pedir --incerteza; as linhas de resultado vão para "
        "a saída padrão ou para --jsonl.\n");
    const std::string exemplo = VASTREL_EXEMPLOS "/cenario-padrao.vastrel";
    // The same file twice already counts as several scenarios; the check is on the number of
    // options, not on different content.
    const auto varios
        = rodar({ "--cenario", exemplo, "--cenario", exemplo, "--incerteza", "r0=2:3" });
    EXPECT_EQ(varios.status, 2);
    EXPECT_EQ(varios.erro,
        "vastrel-sim: Com vários cenários não se pode pedir --incerteza; dê um só --cenario.\n");
    EXPECT_TRUE(varios.saida.empty());
}

TEST(IncertezaNaLinhaDeComando, LeituraDasOpcoes)
{
    const FaixaIncerteza f = lerFaixaIncerteza("controle=0,5:3.25");
    EXPECT_EQ(f.nome, "controle");
    // Exact comparison is sound because 0.5 and 3.25 have exact binary forms. The input mixes a
    // comma and a point, each read on its own side of the colon.
    EXPECT_EQ(f.minimo, 0.5);
    EXPECT_EQ(f.maximo, 3.25);
    // The largest 64-bit unsigned value must be accepted without loss, which rules out reading the
    // seed through a double or a signed type.
    EXPECT_EQ(lerSemente("18446744073709551615"), 18446744073709551615u);
    EXPECT_EQ(lerSemente("0"), 0u);
    // Only plain digits count as a seed. Conversions such as strtoull would skip the blank, accept
    // the plus sign or stop at the "e" of "1e3" and return 1.
    for (const char* ruim : { "", " 1", "+1", "1e3", "0x10" })
        EXPECT_THROW(lerSemente(ruim), ErroUso) << ruim;
    // The form needs a name, one colon and a number on both sides. A negative bound is refused
    // already while reading, before any comparison with the scenario.
    for (const char* ruim : { "r0", "r0=1:2:3", "r0=:2", "r0=1:", "r0=-1:2" })
        EXPECT_THROW(lerFaixaIncerteza(ruim), ErroUso) << ruim;
}

} // namespace
