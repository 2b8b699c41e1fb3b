// Runner tests of the hospital part beside calendar dates and plans in phases.
#include "apoio.h"
#include "arquivocenario.h"

#include <QDate>
#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;

// Day t of a run that starts on 16/03/2020, by Qt's calendar.
QDate dataDoDia(const std::string& dia)
{
    // stod skips leading padding and the floor drops the part of the day, so a fraction keeps its
    // date: "34.50" becomes day 34, which is 19/04/2020. Text that does not start with a number
    // throws and fails the test.
    return QDate(2020, 3, 16).addDays(static_cast<qint64>(std::floor(std::stod(dia))));
}

// The day number at the end of a summary line ("... no dia 34.50").
std::string ultimoDia(const std::string& linha)
{
    return linha.substr(linha.rfind(' ') + 1);
}

// The two runs differ only in --data-inicial, and the undated one is the reference: its own text
// gives the day from which the expected date is computed.
TEST(LeitosComData, AsLinhasDosLeitosGanhamADataDeCadaDia)
{
    const std::vector<std::string> leitos { "--leitos", "150", "--leitos-uti", "60", "--resumo" };
    const Execucao sem = rodar(leitos);
    const Execucao datado = rodar(com(leitos, { "--data-inicial", "2020-03-16" }));
    ASSERT_EQ(sem.status, 0) << sem.erro;
    ASSERT_EQ(datado.status, 0) << datado.erro;
    const auto antes = linhas(sem.saida), depois = linhas(datado.saida);
    // The date extends existing lines and adds none, which is what lets the loop compare the two
    // summaries by index.
    ASSERT_EQ(antes.size(), depois.size());
    int vistas = 0;
    for (std::size_t k = 0; k < antes.size(); ++k) {
        const std::string& linha = antes[k];
        const bool pico = linha.rfind("Pico de ocupação de ", 0) == 0;
        const bool falta = linha.rfind("Leitos de ", 0) == 0;
        if (!pico && !falta)
            continue;
        // Counted so that the loop cannot pass by matching no line at all, for instance after a
        // change of wording.
        ++vistas;
        const QString data = dataDoDia(ultimoDia(linha)).toString(QStringLiteral("dd/MM/yyyy"));
        // Whole-line equality: a line ending in "no dia 34.50" must become the same text plus "
        // (19/04/2020)", with nothing else moved.
        EXPECT_EQ(depois[k], linha + " (" + data.toStdString() + ")");
    }
    // Both peaks and both capacities run out in this scenario.
    EXPECT_EQ(vistas, 4) << sem.saida;
}

// Only the ICU capacity is given, yet both occupancy columns are expected: the 6 usual ones, then
// ward, ICU and date, make 9.
TEST(LeitosComData, ADataDepoisDeEnfermariaEUtiNosDadosENasFaixas)
{
    const std::vector<std::string> base { "--leitos-uti", "60", "--data-inicial", "2020-03-16" };
    const Execucao c = rodar(com(base, { "--csv", "-" }));
    const Execucao j = rodar(com(base, { "--jsonl", "-" }));
    const Execucao f = rodar(com(base, { "--incerteza", "internacao=2:3", "--amostras", "8" }));
    const Execucao semData = rodar({ "--leitos-uti", "60", "--csv", "-" });
    ASSERT_EQ(c.status, 0) << c.erro;
    ASSERT_EQ(j.status, 0) << j.erro;
    ASSERT_EQ(f.status, 0) << f.erro;
    const auto texto = linhas(c.saida), json = linhas(j.saida), sem = linhas(semData.saida);
    ASSERT_EQ(texto.size(), sem.size());
    ASSERT_EQ(json.size(), sem.size());
    for (std::size_t k = 0; k < texto.size(); k += 17) {
        const auto v = campos(texto[k]);
        ASSERT_EQ(v.size(), 9u) << texto[k];
        EXPECT_EQ(texto[k], sem[k] + ";" + v[8]);
        EXPECT_EQ(v[8], dataDoDia(v[0]).toString(Qt::ISODate).toStdString());
        std::vector<std::string> chaves;
        const Json objeto = Json::parse(json[k]);
        // Json is ordered_json in these tests, so the keys come in the order of the text; plain
        // json would sort them and the check of the last three would say nothing about the order
        // written.
        for (const auto& item : objeto.items())
            chaves.push_back(item.key());
        EXPECT_EQ(std::vector<std::string>(chaves.end() - 3, chaves.end()),
            (std::vector<std::string> { "enfermaria", "uti", "data" }));
    }
    const auto cabecalho = campos(linhas(f.saida).front());
    // Columns 0 to 20 come before the beds; the ward takes 21 to 25 and the ICU 26 to 30, five
    // each, and the date closes at 31, hence 32.
    ASSERT_EQ(cabecalho.size(), 32u);
    EXPECT_EQ(cabecalho[20], "circulacao_p95");
    EXPECT_EQ(cabecalho[21], "enfermaria_p5");
    EXPECT_EQ(cabecalho[30], "uti_p95");
    EXPECT_EQ(cabecalho[31], "data");
}

// Phases, beds and a date in one scenario: version 2, the keys in their order, the same bytes
// once read and written again.
TEST(ArquivoComTudo, FasesLeitosEDataVoltamIguaisNaVersaoDois)
{
    CenarioNomeado cenario { "Plano", ParametrosExecucao {}, DataCivil::lerIso("2020-03-16") };
    cenario.parametros.inicioControle = 20;
    cenario.parametros.controle = 0.3;
    // Phase 2 starts on day 90, later than inicioControle = 20: the runner refuses a plan whose
    // second phase does not start after the first.
    cenario.parametros.fases = { FaseControle { 90, 0.6, 7 } };
    ParametrosLeitos leitos;
    leitos.leitosUti = 60;
    cenario.leitos = leitos;
    CenarioNomeado outro { "Outro", ParametrosExecucao {} };
    // One scenario is written as the document itself, two as entries of "cenarios"; the key order
    // must be the same in both shapes.
    for (const auto& conjunto : { std::vector<CenarioNomeado> { cenario },
             std::vector<CenarioNomeado> { cenario, outro } }) {
        const std::string texto = textoArquivoCenario(conjunto);
        const Json documento = Json::parse(texto);
        // In the pair, one scenario that needs version 2 raises the whole file to it, though
        // "Outro" has only defaults.
        EXPECT_EQ(documento["versao"], 2);
        const Json& objeto = conjunto.size() == 1 ? documento : documento["cenarios"][0];
        std::vector<std::string> chaves;
        for (const auto& item : objeto.items())
            if (item.key() != "formato" && item.key() != "versao")
                chaves.push_back(item.key());
        EXPECT_EQ(chaves,
            (std::vector<std::string> { "nome", "parametros", "fases", "leitos", "data-inicial" }));
        const ArquivoCenario lido = lerTextoCenario(texto, "a.vastrel");
        ASSERT_EQ(lido.cenarios.size(), conjunto.size());
        const CenarioNomeado& volta = lido.cenarios.front();
        EXPECT_EQ(volta.parametros, cenario.parametros);
        EXPECT_EQ(volta.leitos, cenario.leitos);
        EXPECT_EQ(volta.dataInicial, cenario.dataInicial);
        // Written from everything that was read, so this also covers the second scenario, which
        // the checks on front() do not.
        EXPECT_EQ(textoArquivoCenario(lido.cenarios), texto);
    }
}

TEST(ComparacaoComTudo, FasesDepoisDasColunasDosLeitos)
{
    CenarioNomeado plano { "Plano", ParametrosExecucao {} };
    plano.parametros.inicioControle = 20;
    plano.parametros.controle = 0.3;
    plano.parametros.fases = { FaseControle { 90, 0.6, 7 } };
    // Beds at their defaults are enough to bring in the bed columns, so "fases" follows them as
    // the 15th.
    plano.leitos = ParametrosLeitos {};
    QTemporaryDir pasta;
    const std::string arquivo = pasta.filePath("dois.vastrel").toStdString();
    escreverArquivo(arquivo, textoArquivoCenario({ plano, { "Sem", ParametrosExecucao {} } }));
    const Execucao e = rodar({ "--cenario", arquivo });
    ASSERT_EQ(e.status, 0) << e.erro;
    const auto tabela = linhas(e.saida);
    ASSERT_EQ(tabela.size(), 3u);
    const auto cabecalho = campos(tabela[0]);
    ASSERT_EQ(cabecalho.size(), 15u);
    EXPECT_EQ(cabecalho[13], "falta_uti");
    EXPECT_EQ(cabecalho[14], "fases");
    // The control's own start counts as phase 1, so one FaseControle gives 2 and a scenario
    // without any gives 1.
    EXPECT_EQ(campos(tabela[1]).back(), "2");
    EXPECT_EQ(campos(tabela[2]).back(), "1");
}

struct CasoMetaComFases {
    const char* nome;
    std::vector<std::string> plano; // the panel's start and the phases
    const char* ajustar; // "controle" or "inicio-controle"
    const char* mensagem; // empty: the search runs
    double limite; // the value found stays below it
};

void PrintTo(const CasoMetaComFases& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class MetaComFases : public ::testing::TestWithParam<CasoMetaComFases> { };

// The search keeps the plan: the start of the control is searched only before phase 2's start,
// a plan that breaks the rules is refused before any run, and a value found is a plan the
// runner accepts.
TEST_P(MetaComFases, AFaixaDaBuscaRespeitaOPlano)
{
    const CasoMetaComFases& caso = GetParam();
    const std::vector<std::string> base = com({ "--controle", "1.2" }, caso.plano);
    const Execucao e = rodar(com(
        base, { "--leitos-uti", "60", "--meta-leitos", "uti", "--meta-ajustar", caso.ajustar }));
    // True when the message is not empty: a refusal is expected, and limite is not read.
    if (*caso.mensagem) {
        EXPECT_EQ(e.status, 2);
        EXPECT_TRUE(e.saida.empty());
        EXPECT_NE(e.erro.find(caso.mensagem), std::string::npos) << e.erro;
        return;
    }
    ASSERT_EQ(e.status, 0) << e.erro;
    const nlohmann::json linha = nlohmann::json::parse(linhas(e.saida).back());
    ASSERT_EQ(linha["resultado"], "encontrado") << e.saida;
    const double valor = linha["valor"].get<double>();
    EXPECT_GE(valor, 0.1);
    // Strictly below: with phase 2 on day 30, a start found at 30 would already break the plan.
    EXPECT_LT(valor, caso.limite);
    // The scenario found, typed as options, runs with its phases.
    std::vector<std::string> achado = com({ "--controle", "1.2" }, caso.plano);
    // The value is replaced in place because the runner refuses an option given twice. Stopping at
    // k + 1 < size keeps achado[k + 1] inside the list.
    for (std::size_t k = 0; k + 1 < achado.size(); ++k)
        if (achado[k] == std::string("--") + caso.ajustar)
            achado[k + 1] = fmt::format("{}", valor);
    const Execucao r = rodar(com(achado, { "--resumo" }));
    EXPECT_EQ(r.status, 0) << r.erro;
    EXPECT_NE(r.saida.find("Fase 2:"), std::string::npos);
}

// In planoRecusado the start given, 60, is after phase 2's 50, and the plan is refused even though
// the start is the very value to be searched. GoogleTest builds the test names from nome, so each
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, MetaComFases,
    ::testing::Values(
        CasoMetaComFases { "inicioAntesDaFase2", { "--inicio-controle", "20", "--fase", "30:60:7" },
            "inicio-controle", "", 30.0 },
        CasoMetaComFases { "controleComFases", { "--inicio-controle", "20", "--fase", "50:60:7" },
            "controle", "", 100.0 },
        CasoMetaComFases { "planoRecusado", { "--inicio-controle", "60", "--fase", "50:60:7" },
            "inicio-controle", "A fase 2 deve começar depois do dia 60", 0.0 }),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
