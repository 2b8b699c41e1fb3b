/*
 * Pins down how bed capacities and occupancy appear in the goal search, the data, the summary, the
 * comparison table, batches, uncertainty bands and scenario files. Tests pass option lists to
 * rodar and judge the status, output and error it returns; those on scenario files also call
 * textoArquivoCenario and lerTextoCenario directly. Many expectations set two outputs of one
 * scenario against each other, so a change to the model moves both sides together, while a few are
 * fixed numbers that would have to be updated. The tests share no state: those that need files
 * write them into a temporary directory of their own.
 */
#include "apoio.h"
#include "arquivocenario.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using Json = nlohmann::json;

// ---- the goal search ------------------------------------------------------------------------

struct CasoMeta {
    const char* nome;
    // Strict pairs of option and value: the test walks this list two at a time, so a flag without
    // a value, such as --resumo, would shift every pair after it.
    std::vector<std::string> argumentos;
    const char* resultado;
};

class MetaNaLinhaDeComando : public ::testing::TestWithParam<CasoMeta> { };

// The value found, given back as the option it searched, fits; the next step does not.
TEST_P(MetaNaLinhaDeComando, OValorAchadoReproduzACabidaEOProximoNao)
{
    const CasoMeta& caso = GetParam();
    const Execucao e = rodar(caso.argumentos);
    ASSERT_EQ(e.status, 0) << e.erro;
    const Json linha = Json::parse(e.saida);
    EXPECT_EQ(linha["resultado"], caso.resultado);
    const std::string meta = linha["meta"];
    // Taken from the output because a case may leave out --meta-ajustar, and the search then names
    // the parameter it used.
    const std::string ajustar = linha["ajustar"];
    const bool uti = meta == "uti";
    // Fixed for the suite: each case gives 60 beds of the type it searches, and a new case must do
    // the same.
    EXPECT_EQ(linha["leitos"], 60);
    // The summary carries this sentence when the beds are enough, so finding it or not is the
    // whole test of a fit.
    const std::string bastam = fmt::format(
        "Os leitos de {} bastam durante toda a simulação", uti ? "UTI" : "enfermaria");
    if (linha["resultado"] != "encontrado") {
        EXPECT_TRUE(linha["valor"].is_null());
        return;
    }
    const double valor = linha["valor"];
    // The case's options without the search's, the value searched given as its option.
    const auto resumoCom = [&](double v) {
        std::vector<std::string> argumentos;
        // The searched option is dropped too, since a second copy would be refused as repeated.
        // From utiInicio only --leitos-uti 60 stays, and --inicio-controle with v is added after
        // it.
        for (std::size_t k = 0; k < caso.argumentos.size(); k += 2) {
            const std::string& nome = caso.argumentos[k];
            if (nome != "--meta-leitos" && nome != "--meta-ajustar" && nome != "--" + ajustar)
                argumentos.insert(argumentos.end(), { nome, caso.argumentos[k + 1] });
        }
        argumentos.push_back("--" + ajustar);
        // Rounded to the search's step, 0.1 for the control and a whole day for its start, so that
        // 0.2 + 0.1 = 0.30000000000000004 goes out as 0.3.
        argumentos.push_back(
            ajustar == "controle" ? fmt::format("{:.1f}", v) : fmt::format("{:.0f}", v));
        argumentos.push_back("--resumo");
        const Execucao r = rodar(argumentos);
        // EXPECT and not ASSERT: the lambda returns a string, and ASSERT's bare return would not
        // compile in it.
        EXPECT_EQ(r.status, 0) << r.erro;
        return r.saida;
    };
    EXPECT_NE(resumoCom(valor).find(bastam), std::string::npos);
    // One step looser must fail, which shows that valor is the edge of what fits and not just some
    // value that fits.
    EXPECT_EQ(
        resumoCom(valor + (ajustar == "controle" ? 0.1 : 1.0)).find(bastam), std::string::npos);
}

// impossivel is utiControle without the early start on day 20: from the default start, the search
// finds no control that keeps the ICU within 60. semRestricao lowers admissions to 0.1 percent, so
// the beds suffice with nothing to restrict.
INSTANTIATE_TEST_SUITE_P(Casos, MetaNaLinhaDeComando,
    ::testing::Values(
        CasoMeta { "utiControle",
            { "--leitos-uti", "60", "--meta-leitos", "uti", "--inicio-controle", "20" },
            "encontrado" },
        CasoMeta { "enfermariaControle",
            { "--leitos", "60", "--meta-leitos", "enfermaria", "--inicio-controle", "20" },
            "encontrado" },
        CasoMeta { "utiInicio",
            { "--leitos-uti", "60", "--meta-leitos", "uti", "--meta-ajustar", "inicio-controle" },
            "encontrado" },
        CasoMeta { "semRestricao",
            { "--leitos-uti", "60", "--meta-leitos", "uti", "--internacao", "0.1" },
            "sem-restricao" },
        CasoMeta { "impossivel", { "--leitos-uti", "60", "--meta-leitos", "uti" }, "impossivel" }),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoRecusa {
    const char* nome;
    std::vector<std::string> argumentos;
    const char* mensagem;
};

class RecusaDeLeitos : public ::testing::TestWithParam<CasoRecusa> { };

TEST_P(RecusaDeLeitos, StatusDoisComUmaLinhaQueDizOQue)
{
    const Execucao e = rodar(GetParam().argumentos);
    EXPECT_EQ(e.status, 2);
    EXPECT_TRUE(e.saida.empty());
    EXPECT_NE(e.erro.find(GetParam().mensagem), std::string::npos) << e.erro;
}

// semCapacidade gives ward beds but searches for the ICU, and the message must ask for the type
// searched. The limits are tried from outside: 0 is under 0.01 and 121 is one over 120.
INSTANTIATE_TEST_SUITE_P(Casos, RecusaDeLeitos,
    ::testing::Values(CasoRecusa { "semCapacidade", { "--leitos", "100", "--meta-leitos", "uti" },
                          "dê os leitos de UTI disponíveis" },
        CasoRecusa { "semLeitosAlgum", { "--meta-leitos", "enfermaria" },
            "dê os leitos de enfermaria disponíveis" },
        CasoRecusa {
            "metaDesconhecida", { "--leitos", "9", "--meta-leitos", "cti" }, "uti ou enfermaria" },
        CasoRecusa { "ajustarSozinho", { "--meta-ajustar", "controle" }, "só vale com" },
        CasoRecusa { "ajustarDesconhecido",
            { "--leitos", "9", "--meta-leitos", "enfermaria", "--meta-ajustar", "dias" },
            "controle ou inicio-controle" },
        CasoRecusa { "internacaoZero", { "--internacao", "0" }, "entre 0.01 e 100" },
        CasoRecusa { "permanenciaLonga", { "--permanencia-uti", "121" }, "entre 1 e 120" },
        CasoRecusa { "leitosFracionario", { "--leitos", "1,5" }, "não é um número inteiro" },
        CasoRecusa { "repetida", { "--leitos", "1", "--leitos", "2" }, "mais de uma vez" },
        CasoRecusa { "metaComResumo",
            { "--leitos", "9", "--meta-leitos", "enfermaria", "--resumo" }, "--resumo" }),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- outputs with the hospital part ---------------------------------------------------------

TEST(DadosComLeitos, DuasColunasDepoisDasSeisComOsValoresDoJson)
{
    const Execucao csv = rodar({ "--leitos-uti", "60", "--uti-inicio", "9", "--csv", "-" });
    const Execucao jsonl = rodar({ "--leitos-uti", "60", "--uti-inicio", "9", "--jsonl", "-" });
    const Execucao sem = rodar({ "--csv", "-" });
    ASSERT_EQ(csv.status, 0) << csv.erro;
    const auto texto = linhas(csv.saida), json = linhas(jsonl.saida), base = linhas(sem.saida);
    ASSERT_EQ(texto.size(), base.size());
    ASSERT_EQ(json.size(), base.size());
    for (std::size_t k = 0; k < texto.size(); ++k) {
        // The existing six stay byte for byte; the two new ones follow in %6.0f.
        ASSERT_EQ(texto[k].substr(0, base[k].size()), base[k]);
        const auto c = campos(texto[k]);
        ASSERT_EQ(c.size(), 8u);
        const Json objeto = Json::parse(json[k]);
        // The CSV holds the JSON's number rounded to a whole and padded to six places. campos
        // keeps that padding, hence the five spaces before the 9 expected after the loop.
        EXPECT_EQ(c[6], fmt::format("{:6.0f}", objeto["enfermaria"].get<double>()));
        EXPECT_EQ(c[7], fmt::format("{:6.0f}", objeto["uti"].get<double>()));
    }
    EXPECT_EQ(campos(texto.front())[7], "     9"); // in beds on day 0
}

TEST(ResumoComLeitos, TabelaDeComparacaoGanhaAsColunasSoComLeitos)
{
    QTemporaryDir pasta;
    const std::string arquivo = pasta.filePath("dois.vastrel").toStdString();
    escreverArquivo(arquivo,
        textoArquivoCenario({ { "A", ParametrosExecucao() },
            { "B", ParametrosExecucao(), std::nullopt, ParametrosLeitos {} } }));
    // The option is applied on top of the file's scenarios: B is stored with default beds, and its
    // shortage day below comes from the 60 given here.
    const Execucao e = rodar({ "--cenario", arquivo, "--leitos-uti", "60" });
    ASSERT_EQ(e.status, 0) << e.erro;
    const auto tabela = linhas(e.saida);
    ASSERT_EQ(tabela.size(), 3u);
    EXPECT_EQ(tabela[0],
        "nome;pico;dia_pico;casos_fim;suscetiveis_fim;inicio_controle;fim_controle;aderencia;"
        "pico_enfermaria;dia_pico_enfermaria;pico_uti;dia_pico_uti;falta_enfermaria;falta_uti");
    // The added separator may produce one more empty field, so the count is checked as at least
    // 14.
    const auto b = campos(tabela[2] + ";");
    ASSERT_GE(b.size(), 14u);
    EXPECT_EQ(b[12], ""); // no ward capacity given
    // The first day over 60 ICU beds in the default scenario, to two decimals; a change to the
    // model or its defaults moves it.
    EXPECT_EQ(b[13], "35.86");
    const std::string semLeitos = pasta.filePath("sem.vastrel").toStdString();
    escreverArquivo(semLeitos,
        textoArquivoCenario({ { "A", ParametrosExecucao() }, { "B", ParametrosExecucao() } }));
    const Execucao sem = rodar({ "--cenario", semLeitos });
    EXPECT_EQ(linhas(sem.saida)[0].find("pico_uti"), std::string::npos);
}

// A version 1 file reads as it always did: a "leitos" in it is not this version's.
TEST(ArquivoComLeitos, VersaoUmIgnoraLeitos)
{
    Json documento = Json::parse(textoArquivoCenario({ { "A", ParametrosExecucao() } }));
    // Put in by hand, since the writer goes to version 2 as soon as a scenario has beds.
    documento["leitos"] = { { "leitos-uti", 60 } };
    EXPECT_FALSE(lerTextoCenario(documento.dump(), "a.vastrel").cenarios.front().leitos);
    // Nothing but the version number changes, so it alone decides whether the same "leitos" is
    // read.
    documento["versao"] = 2;
    EXPECT_TRUE(lerTextoCenario(documento.dump(), "a.vastrel").cenarios.front().leitos);
}

TEST(ArquivoComLeitos, VersaoDoisSoComLeitosEOsMesmosBytesQueAsOpcoes)
{
    ParametrosLeitos leitos;
    // A fraction in the struct, a percentage on the command line: 0.03 here and --internacao 3
    // below are the same rate.
    leitos.internacao = 0.03;
    leitos.leitosUti = 60;
    const std::string com
        = textoArquivoCenario({ { "A", ParametrosExecucao(), std::nullopt, leitos } });
    const std::string sem = textoArquivoCenario({ { "A", ParametrosExecucao() } });
    EXPECT_NE(com.find("\"versao\": 2"), std::string::npos);
    EXPECT_NE(sem.find("\"versao\": 1"), std::string::npos);
    EXPECT_EQ(sem.find("leitos"), std::string::npos);
    const ArquivoCenario lido = lerTextoCenario(com, "a.vastrel");
    ASSERT_TRUE(lido.cenarios.front().leitos);
    EXPECT_EQ(*lido.cenarios.front().leitos, leitos);

    QTemporaryDir pasta;
    const std::string arquivo = pasta.filePath("a.vastrel").toStdString();
    escreverArquivo(arquivo, com);
    const Execucao doArquivo = rodar({ "--cenario", arquivo, "--resumo" });
    const Execucao dasOpcoes = rodar({ "--internacao", "3", "--leitos-uti", "60", "--resumo" });
    ASSERT_EQ(doArquivo.status, 0) << doArquivo.erro;
    EXPECT_EQ(doArquivo.saida, dasOpcoes.saida);
    EXPECT_NE(doArquivo.saida.find("Leitos de UTI esgotados a partir do dia"), std::string::npos);
}

struct CasoLeitosRecusados {
    const char* nome;
    // The whole value put under "leitos". In the cases, a brace list holding one pair with a
    // string first, as { { "leitos", 1.5 } }, becomes an object with that key.
    Json leitos;
    const char* trecho;
};

class LeitosRecusados : public ::testing::TestWithParam<CasoLeitosRecusados> { };

TEST_P(LeitosRecusados, AMensagemDizOArquivoEOParametro)
{
    Json documento = Json::parse(textoArquivoCenario({ { "A", ParametrosExecucao() } }));
    // In version 1 the reader ignores "leitos": nothing would throw and FAIL would be reached.
    documento["versao"] = 2;
    documento["leitos"] = GetParam().leitos;
    try {
        lerTextoCenario(documento.dump(), "a.vastrel");
        FAIL() << "aceitou " << GetParam().leitos.dump();
    } catch (const ErroCenario& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("a.vastrel"), std::string::npos) << m;
        EXPECT_NE(m.find(GetParam().trecho), std::string::npos) << m;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, LeitosRecusados,
    ::testing::Values(CasoLeitosRecusados { "fracao", { { "leitos", 1.5 } }, "número inteiro" },
        CasoLeitosRecusados { "acima", { { "uti", 101 } }, "\"uti\" foi recusado" },
        CasoLeitosRecusados { "casas", { { "permanencia", 7.25 } }, "casas decimais" },
        CasoLeitosRecusados { "texto", { { "internacao", "2" } }, "deve ser um número" },
        CasoLeitosRecusados { "naoObjeto", Json::array(), "deve ser um objeto" }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(LoteComLeitos, ChavesPlanasEResumoComAsColunasDosLeitos)
{
    QTemporaryDir pasta;
    const std::string lote = pasta.filePath("lote.jsonl").toStdString();
    // The bed options are flat keys here, with percentages as on the command line, while the
    // answer groups them under "leitos". The third line is invalid on purpose: it must yield an
    // "erro" line in its own place without costing the first two their results.
    escreverArquivo(lote,
        "{\"id\":1,\"leitos-uti\":60,\"internacao\":3}\n{\"id\":2}\n"
        "{\"id\":3,\"permanencia\":0.5}\n");
    const Execucao e = rodar({ "--lote", lote });
    const auto saida = linhas(e.saida);
    ASSERT_EQ(saida.size(), 3u) << e.erro;
    const Json um = Json::parse(saida[0]), dois = Json::parse(saida[1]),
               tres = Json::parse(saida[2]);
    EXPECT_EQ(um["leitos"]["leitos-uti"], 60);
    EXPECT_EQ(um["leitos"]["internacao"], 3.0);
    EXPECT_TRUE(um["resumo"].contains("falta_uti"));
    // No ward capacity was given, so there is no day to report: the key stays, with null.
    EXPECT_TRUE(um["resumo"]["falta_enfermaria"].is_null());
    EXPECT_FALSE(dois.contains("leitos"));
    EXPECT_FALSE(dois["resumo"].contains("pico_uti"));
    EXPECT_TRUE(tres.contains("erro"));
    // The same scenario as options gives the same first day over capacity.
    const Execucao r = rodar({ "--leitos-uti", "60", "--internacao", "3", "--resumo" });
    EXPECT_NE(r.saida.find(
                  fmt::format("a partir do dia {:.2f}", um["resumo"]["falta_uti"].get<double>())),
        std::string::npos);
}

} // namespace

namespace {

struct CasoChance {
    const char* nome;
    const char* leitosUti;
    const char* chance;
};

class ChanceNaLinhaDeComando : public ::testing::TestWithParam<CasoChance> { };

// A range of no width: every draw is the single run, so either all run out or none does; the
// band series gain the occupancy's ten columns after the 21.
TEST_P(ChanceNaLinhaDeComando, FaixaNulaDaTudoOuNadaEAsDezColunas)
{
    const CasoChance& caso = GetParam();
    // Both ends are 2.5, and the single run compared further down gives no --internacao, so the
    // two agree only while 2.5 is the default.
    const std::vector<std::string> base { "--leitos-uti", caso.leitosUti, "--incerteza",
        "internacao=2.5:2.5", "--amostras", "20" };
    std::vector<std::string> resumo = base;
    resumo.push_back("--resumo");
    const Execucao r = rodar(resumo);
    ASSERT_EQ(r.status, 0) << r.erro;
    EXPECT_NE(r.saida.find(fmt::format(
                  "Chance de faltar leitos de UTI: {} (dos 20 sorteios)\n", caso.chance)),
        std::string::npos)
        << r.saida;
    EXPECT_EQ(r.saida.find("enfermaria:"), std::string::npos); // no ward capacity given
    const Execucao dados = rodar(base);
    ASSERT_EQ(dados.status, 0) << dados.erro;
    const auto cabecalho = campos(linhas(dados.saida).front());
    ASSERT_EQ(cabecalho.size(), 31u);
    EXPECT_EQ(cabecalho[21], "enfermaria_p5");
    EXPECT_EQ(cabecalho[30], "uti_p95");
    // The median of a range of no width is the single run's occupancy.
    const auto unica = linhas(rodar({ "--leitos-uti", caso.leitosUti, "--csv", "-" }).saida);
    const auto faixas = linhas(dados.saida);
    // The band output opens with a header and the plain CSV does not, so row k pairs with k - 1.
    // The ICU's bands take columns 26 to 30, and the middle one, 28, is the median; 7 is the ICU
    // in the plain CSV.
    for (std::size_t k = 1; k < faixas.size(); k += 37)
        EXPECT_EQ(campos(faixas[k])[28], campos(unica[k - 1])[7]) << k;
}

// One scenario against two capacities: it passes 60 and stays within 100, so 20 of 20 draws give
// 100% and 0 of 20 give 0%.
INSTANTIATE_TEST_SUITE_P(Casos, ChanceNaLinhaDeComando,
    ::testing::Values(CasoChance { "falta", "60", "100%" }, CasoChance { "basta", "100", "0%" }),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
