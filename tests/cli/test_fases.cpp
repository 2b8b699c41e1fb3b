// Plans in phases through the runner: --fase and --sem-fases over a scenario file's "fases", the
// summary's lines per phase, batch lines that give and echo "fases", the comparison table's last
// column, and the refusals of plans, ranges and sweeps that would break the plan's rules.
#include "apoio.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using Json = nlohmann::json;

// The "fases" list starts at phase 2; phase 1 is the control inside "parametros" (30 % from day
// 28). The raw pieces join into a single line of JSON without newlines.
const char* const cenarioComFases
    = R"({"formato": "vastrel-cenario", "versao": 2, "nome": "Três fases", "parametros": {)"
      R"("habitantes": 211000, "confirmados": 20, "r0": 2.25, "tempo-infeccao": 5.5,)"
      R"("recuperados": 12, "circulacao": 100.0, "dias": 200, "controle": 30.0,)"
      R"("inicio-controle": 28, "efetivacao": 5},)"
      R"("fases": [{"inicio-controle": 90, "controle": 60.0, "efetivacao": 7},)"
      R"({"inicio-controle": 150, "controle": 10.5, "efetivacao": 5}]})";

// rfind with position 0 can match only at the start of the line, so this is a prefix test. The
// first such line wins, and an empty string means none was found, which fails a comparison with
// any expected text.
std::string linhaDe(const std::string& texto, const std::string& inicio)
{
    std::istringstream entrada(texto);
    for (std::string linha; std::getline(entrada, linha);)
        if (linha.rfind(inicio, 0) == 0)
            return linha;
    return {};
}

TEST(FasesNoExecutor, OpcoesEArquivoDaoOMesmoPlano)
{
    apoio::PastaTemporaria pasta;
    const std::string arquivo = pasta / "fases.vastrel";
    escreverArquivo(arquivo, cenarioComFases);
    const auto doArquivo = rodar({ "--cenario", arquivo, "--resumo" });
    ASSERT_EQ(doArquivo.status, 0) << doArquivo.erro;
    // Only the days, the control and the phases are given here. The summaries can be equal only if
    // the program's defaults match the file's other values, such as 211000 inhabitants and r0
    // 2.25. The comma in "10,5" is read as a decimal separator and printed as 10.5.
    const auto dasOpcoes = rodar({ "--dias", "200", "--controle", "30", "--fase", "90:60:7",
        "--fase", "150:10,5:5", "--resumo" });
    ASSERT_EQ(dasOpcoes.status, 0) << dasOpcoes.erro;
    EXPECT_EQ(doArquivo.saida, dasOpcoes.saida);
    // The reported start is the time at which the phase took effect, a little after the requested
    // day 90, and the end adds its 7 days: 90.11 to 97.11.
    EXPECT_EQ(linhaDe(doArquivo.saida, "Fase 2:"), "Fase 2: para 60.0% do dia 90.11 ao dia 97.11");
    EXPECT_EQ(
        linhaDe(doArquivo.saida, "Fase 3:"), "Fase 3: para 10.5% do dia 150.19 ao dia 155.19");
    EXPECT_EQ(linhaDe(doArquivo.saida, "Transição de controle:"),
        "Transição de controle: do dia 28.04 ao dia 33.03");

    // --sem-fases drops the file's phases: the run of the panel's control alone.
    const auto semFases = rodar({ "--cenario", arquivo, "--sem-fases", "--resumo" });
    // The file's own control is also 30 % from the default day, so dropping its phases must leave
    // exactly this run.
    const auto umaFase = rodar({ "--dias", "200", "--controle", "30", "--resumo" });
    EXPECT_EQ(semFases.saida, umaFase.saida);
    EXPECT_EQ(semFases.saida.find("Fase 2"), std::string::npos);
    // Any --fase replaces the file's list.
    const auto trocada = rodar({ "--cenario", arquivo, "--fase", "120:80:3", "--resumo" });
    // The text stops at "120." because the fraction of the day is not what is checked here.
    EXPECT_NE(trocada.saida.find("Fase 2: para 80.0% do dia 120."), std::string::npos)
        << trocada.saida;
    EXPECT_EQ(trocada.saida.find("Fase 3"), std::string::npos);
}

TEST(FasesNoExecutor, FaseNuncaIniciadaEInterrompida)
{
    // Phases 3 and 4 both start after day 35.09, when the adherence region begins, so neither is
    // applied. Phase 4 also lies past the 100 days of the run, yet the line still gives adherence
    // as the reason.
    const auto r = rodar({ "--r0", "1", "--dias", "100", "--controle", "60", "--inicio-controle",
        "10", "--fase", "20:90:3", "--fase", "60:50:5", "--fase", "200:40:5", "--resumo" });
    ASSERT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(linhaDe(r.saida, "Fase 3:"),
        "Fase 3: não aplicada (região de aderência desde o dia 35.09)");
    EXPECT_EQ(linhaDe(r.saida, "Fase 4:"),
        "Fase 4: não aplicada (região de aderência desde o dia 35.09)");
    // Phase 2 would run from 40.12 to 47.12, but phase 3 is due on day 42 and cuts it short at
    // 42.13. Phase 4 asks for day 81 of an 80-day run, so it is reported as past the end.
    const auto fim = rodar({ "--dias", "80", "--controle", "30", "--fase", "40:60:7", "--fase",
        "42:80:7", "--fase", "81:20:5", "--resumo" });
    ASSERT_EQ(fim.status, 0) << fim.erro;
    EXPECT_EQ(linhaDe(fim.saida, "Fase 2:"),
        "Fase 2: para 60.0% do dia 40.12 ao dia 47.12, interrompida no dia 42.13");
    EXPECT_EQ(linhaDe(fim.saida, "Fase 4:"), "Fase 4: não aplicada (depois do fim da simulação)");
}

// The message leaves out the program's prefix and the final newline, which the test adds before
// comparing the whole error output.
struct CasoRecusa {
    const char* nome;
    std::vector<std::string> argumentos;
    const char* mensagem;
};

void PrintTo(const CasoRecusa& c, std::ostream* os)
{
    *os << c.nome;
}

class FasesRecusadas : public ::testing::TestWithParam<CasoRecusa> { };

// A refusal has to come before any result is written, hence the check that standard output is
// empty.
TEST_P(FasesRecusadas, Status2EAMensagem)
{
    const auto r = rodar(GetParam().argumentos);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(r.erro, std::string("vastrel-sim: ") + GetParam().mensagem + "\n");
}

// A phase must start strictly after the one before it: day 20 fails against the default day 28,
// and 80 fails after 90. Ranges and sweeps are held to the same rule over all their values. The
// range 20:45 fails through its maximum, since 45 lies past phase 2's day 40, although the
// scenario's own 28 is fine. The sweep 20:45:5 visits 20, 25, 30, 35 and then 40, which is the
// first value refused because being equal is not enough.
INSTANTIATE_TEST_SUITE_P(Casos, FasesRecusadas,
    ::testing::Values(CasoRecusa { "antes_da_primeira", { "--fase", "20:60:7" },
                          "A fase 2 deve começar depois do dia 28" },
        CasoRecusa { "decrescentes", { "--fase", "90:60:7", "--fase", "80:20:7" },
            "A fase 3 deve começar depois do dia 90" },
        CasoRecusa { "alvo_zero", { "--fase", "90:0:7" },
            "A circulação da fase 2 deve estar entre 0.1 e 100." },
        CasoRecusa { "sem_controle", { "--controle", "0", "--fase", "90:60:7" },
            "Para usar fases, defina a circulação de controle da primeira fase" },
        CasoRecusa { "formato", { "--fase", "90:60" },
            "O valor \"90:60\" de --fase deve ser DIA:CIRCULACAO:EFETIVACAO." },
        CasoRecusa { "fora_do_limite", { "--fase", "90:60:1000" },
            "O valor \"90:60:1000\" de --fase não é aceito: O tempo de efetivação deve estar "
            "entre 0 e 999." },
        CasoRecusa { "com_sem_fases", { "--fase", "90:60:7", "--sem-fases" },
            "--fase e --sem-fases não combinam." },
        CasoRecusa { "faixa_alem_da_fase_2",
            { "--fase", "40:60:7", "--incerteza", "inicio-controle=20:45" },
            "Na faixa de incerteza de \"inicio-controle\", o máximo (45) não é aceito: A fase 2 "
            "deve começar depois do dia 45." },
        CasoRecusa { "faixa_de_controle_abaixo_de_0_1",
            { "--fase", "40:60:7", "--incerteza", "controle=0.05:5" },
            "A faixa de incerteza de \"controle\" não é aceita: Com fases, a circulação de "
            "controle deve começar em 0.1 ou mais." },
        CasoRecusa { "varredura_alem_da_fase_2",
            { "--fase", "40:60:7", "--varrer", "inicio-controle=20:45:5" },
            "O valor 40 de --varrer inicio-controle: A fase 2 deve começar depois do dia 40" }),
    [](const auto& info) { return std::string(info.param.nome); });

// Keeps the order of the lines, so an index here is the index of the batch line. A blank or
// malformed line makes parse throw, which fails the test.
std::vector<Json> linhasJson(const std::string& texto)
{
    std::vector<Json> linhas;
    std::istringstream entrada(texto);
    for (std::string linha; std::getline(entrada, linha);)
        linhas.push_back(Json::parse(linha));
    return linhas;
}

// Four batch lines go through one run: a plan in phases, a single control, a plan that breaks the
// order rule and a complete scenario object. The checks then address the results by position.
TEST(FasesNoLote, LinhasDaoEEcoamAsFases)
{
    apoio::PastaTemporaria pasta;
    const std::string arquivo = pasta / "lote.jsonl";
    // The scenario is passed through dump() to guarantee compact JSON on one line, since a newline
    // ends a batch entry.
    escreverArquivo(arquivo,
        "{\"id\": \"plana\", \"dias\": 200, \"controle\": 30, \"fases\": "
        "[{\"inicio-controle\": 90, \"controle\": 60, \"efetivacao\": 7},"
        " {\"inicio-controle\": 150, \"controle\": 10.5, \"efetivacao\": 5}]}\n"
        "{\"id\": \"uma\", \"dias\": 200, \"controle\": 30}\n"
        "{\"id\": \"ruim\", \"controle\": 30, \"fases\": [{\"inicio-controle\": 10, "
        "\"controle\": 60, \"efetivacao\": 7}]}\n"
            + Json::parse(cenarioComFases).dump() + "\n");
    const auto r = rodar({ "--lote", arquivo });
    // One bad line gives status 1, but it does not stop the batch: all four lines still produce a
    // result, the third one an error.
    ASSERT_EQ(r.status, 1) << r.erro;
    const auto linhas = linhasJson(r.saida);
    ASSERT_EQ(linhas.size(), 4u);
    // Echoed beside "parametros", in the file's order of keys.
    EXPECT_NE(r.saida.find(R"("fases":[{"inicio-controle":90,"controle":60.0,"efetivacao":7},)"
                           R"({"inicio-controle":150,"controle":10.5,"efetivacao":5}],"resumo")"),
        std::string::npos)
        << r.saida;
    // The count includes the control in "parametros": 1 plus the two listed phases is 3.
    EXPECT_EQ(linhas[0]["resumo"]["fases"], 3);
    // A plan of a single phase leaves the key out altogether, both beside the parameters and in
    // the summary.
    EXPECT_FALSE(linhas[1].contains("fases"));
    EXPECT_FALSE(linhas[1]["resumo"].contains("fases"));
    // The line gives no start for the first control, so the default day 28 applies and a phase on
    // day 10 comes too early.
    EXPECT_EQ(linhas[2]["erro"], "A fase 2 deve começar depois do dia 28.");
    // The scenario object and the flat line with the same plan give the same result.
    EXPECT_EQ(linhas[3]["fases"], linhas[0]["fases"]);
    EXPECT_EQ(linhas[3]["resumo"], linhas[0]["resumo"]);

    // The summary of the line is that of the run alone; fim_controle stays phase 1's.
    const auto sozinho = rodar({ "--dias", "200", "--controle", "30", "--fase", "90:60:7", "--fase",
        "150:10,5:5", "--resumo" });
    // The same two times are checked in the text of a single run and as numbers in the batch line,
    // so the two forms cannot drift apart.
    EXPECT_NE(sozinho.saida.find("do dia 28.04 ao dia 33.03\n"), std::string::npos);
    // Exact equality works only because the summary writes times rounded to two decimals, which
    // parse to the same double as the literal.
    EXPECT_EQ(linhas[0]["resumo"]["inicio_controle"], 28.04);
    EXPECT_EQ(linhas[0]["resumo"]["fim_controle"], 33.03);
}

TEST(FasesNaComparacao, ColunaFasesSoComUmaSegundaFase)
{
    apoio::PastaTemporaria pasta;
    const std::string fases = pasta / "fases.vastrel";
    escreverArquivo(fases, cenarioComFases);
    const std::string exemplo = std::string(VASTREL_EXEMPLOS) + "/comparacao.vastrel";
    // The order of the --cenario options matters: the example's scenarios come first and the file
    // with phases last, which is what front() and back() rely on below.
    const auto com = rodar({ "--cenario", exemplo, "--cenario", fases, "--resumo" });
    ASSERT_EQ(com.status, 0) << com.erro;
    std::istringstream linhas(com.saida);
    std::string cabecalho;
    std::getline(linhas, cabecalho);
    // The semicolon is kept in the comparison, so the last column must be named exactly "fases",
    // not merely end that way.
    EXPECT_EQ(cabecalho.substr(cabecalho.rfind(';')), ";fases");
    std::vector<std::string> finais;
    for (std::string linha; std::getline(linhas, linha);)
        finais.push_back(linha.substr(linha.rfind(';') + 1));
    // With fewer than two rows front() and back() would be the same row, or undefined on an empty
    // vector.
    ASSERT_GE(finais.size(), 2u);
    EXPECT_EQ(finais.back(), "3");
    EXPECT_EQ(finais.front(), "1");
    // With no scenario beyond a first phase the word must be missing from the whole table, header
    // included.
    const auto sem = rodar({ "--cenario", exemplo, "--resumo" });
    EXPECT_EQ(sem.saida.find("fases"), std::string::npos);
}

} // namespace
