// The parameter table's limits on every input of the runner: an option, a scenario file, a batch
// line, an uncertainty range and a sweep each take the limit itself and refuse a value just past
// it with the one message, prefixed as that input prefixes its messages.
#include "apoio.h"
#include "arquivocenario.h"
#include "incerteza.h"
#include "leitura.h"
#include "parametrocenario.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <utility>

namespace {

using Json = nlohmann::json;

// nomeEntrada uses the value as an index, so a new input needs its name at the same place there,
// and a case in argumentos and in recusa.
enum class Entrada { Opcao, Cenario, Lote, Incerteza, Varredura };

// One end of a parameter: the value at the limit and one just past it, as the user types them;
// or, for a scenario file, in the places the file takes (it writes what the panel writes).
struct Ponta {
    const char* parametro;
    const char* aceito;
    const char* recusado;
    bool maximo;
    // Such ends carry no more decimals than the file takes, and the other inputs skip them.
    bool soArquivo = false;
};

// A parameter whose limit has more decimals than the scenario file takes needs a second, coarser
// row: r0 is tried at 99.999 and 99.9991 by the other inputs, at 99.99 and 100 in a file.
const Ponta pontas[] = {
    { "habitantes", "99999999", "100000000", true },
    { "habitantes", "1", "0", false },
    { "confirmados", "99999999", "100000000", true },
    { "r0", "99.999", "99.9991", true },
    { "r0", "0.001", "0", false },
    { "tempo-infeccao", "999.99", "999.991", true },
    { "tempo-infeccao", "0.01", "0", false },
    { "recuperados", "99999999", "100000000", true },
    { "circulacao", "100", "100.01", true },
    { "dias", "9999", "10000", true },
    { "controle", "100", "100.01", true },
    { "inicio-controle", "9999", "10000", true },
    { "efetivacao", "999", "1000", true },
    { "r0", "99.99", "100", true, true },
    { "r0", "0.01", "0", false, true },
    { "tempo-infeccao", "999.9", "1000", true, true },
    { "tempo-infeccao", "0.1", "0", false, true },
    { "circulacao", "100", "100.1", true, true },
    { "controle", "100", "100.1", true, true },
};

struct CasoLimite {
    Entrada entrada;
    Ponta ponta;
};

const char* nomeEntrada(Entrada e)
{
    const char* nomes[] = { "opcao", "cenario", "lote", "incerteza", "varredura" };
    return nomes[static_cast<int>(e)];
}

void PrintTo(const CasoLimite& c, std::ostream* os)
{
    *os << nomeEntrada(c.entrada) << ' ' << c.ponta.parametro << ' ' << c.ponta.recusado;
}

const ParametroCenario& parametro(const Ponta& p)
{
    return *parametroCenario(p.parametro);
}

// Whether a scenario file's own rules (the decimals the panel writes, the digits of the field)
// let `texto` through to the limits.
bool cabeNoArquivo(const ParametroCenario& p, const std::string& texto)
{
    // For "99.9991" the dot is at 2, which gives 7 - 2 - 1 = 4 decimals and 2 digits before it;
    // "1000", without a dot, has 0 decimals and 4 digits. The digit count binds only whole-number
    // parameters.
    const auto ponto = texto.find('.');
    const int casas = ponto == std::string::npos ? 0 : static_cast<int>(texto.size() - ponto - 1);
    const int algarismos = static_cast<int>(ponto == std::string::npos ? texto.size() : ponto);
    return casas <= p.casas
        && (p.tipo != ParametroCenario::Tipo::Inteiro || algarismos <= p.largura);
}

// Both values of an end must get as far as the limits check, or the refusal would carry another
// message. The scenario file is decided first, by its own rules, so rows marked soArquivo can
// reach it and no other input. Of the remaining rows, uncertainty takes just the parameters in
// parametrosIncerteza.
bool aplicavel(Entrada e, const Ponta& ponta)
{
    const ParametroCenario& p = parametro(ponta);
    if (e == Entrada::Cenario)
        return cabeNoArquivo(p, ponta.aceito) && cabeNoArquivo(p, ponta.recusado);
    if (ponta.soArquivo)
        return false;
    return e != Entrada::Incerteza
        || std::find(parametrosIncerteza.begin(), parametrosIncerteza.end(), p.nome)
        != parametrosIncerteza.end();
}

std::vector<CasoLimite> casos()
{
    std::vector<CasoLimite> todos;
    for (Entrada e :
        { Entrada::Opcao, Entrada::Cenario, Entrada::Lote, Entrada::Incerteza, Entrada::Varredura })
        for (const Ponta& ponta : pontas)
            if (aplicavel(e, ponta))
                todos.push_back({ e, ponta });
    return todos;
}

// The persons a count at its limit needs beside it, so that the set can exist.
std::vector<std::pair<std::string, std::string>> companhia(const Ponta& ponta)
{
    const std::string nome = ponta.parametro;
    // The default 20 confirmed cases would exceed a single inhabitant, so both counts go down with
    // it: 1 confirmed, 0 recovered.
    if (nome == "habitantes" && !ponta.maximo)
        return { { "confirmados", "1" }, { "recuperados", "0" } };
    if (nome == "confirmados")
        return { { "habitantes", "99999999" } };
    // Recovered may not exceed confirmed, nor confirmed the inhabitants, so the whole chain goes
    // up. The refused 100000000 gets the same company and must still fail on its own limit.
    if (nome == "recuperados")
        return { { "habitantes", "99999999" }, { "confirmados", "99999999" } };
    return {};
}

class LimitesNoRunner : public ::testing::TestWithParam<CasoLimite> {
protected:
    apoio::PastaTemporaria pasta;

    // The arguments that give `valor` through the case's input.
    std::vector<std::string> argumentos(const std::string& valor)
    {
        const Ponta& ponta = GetParam().ponta;
        const ParametroCenario& p = parametro(ponta);
        const std::string nome(p.nome);
        std::vector<std::string> a;
        // A scenario file carries the companions among its own parameters; the other inputs get
        // them as options that set the base scenario.
        if (GetParam().entrada != Entrada::Cenario)
            for (const auto& [outro, v] : companhia(ponta))
                a.insert(a.end(), { "--" + outro, v });
        switch (GetParam().entrada) {
        case Entrada::Opcao:
            a.insert(a.end(), { "--" + nome, valor, "--resumo" });
            break;
        case Entrada::Cenario: {
            // Starts from a file text the library writes and changes only the fields under test.
            // Json::parse turns the typed text into a number, so it is not stored as a string.
            Json documento = Json::parse(textoArquivoCenario({ { "Limite", {} } }));
            for (const auto& [outro, v] : companhia(ponta))
                documento["parametros"][outro] = Json::parse(v);
            documento["parametros"][nome] = Json::parse(valor);
            apoio::escreverArquivo(pasta / "limite.vastrel", documento.dump());
            a.insert(a.end(), { "--cenario", pasta / "limite.vastrel", "--resumo" });
            break;
        }
        case Entrada::Lote:
            apoio::escreverArquivo(
                pasta / "lote.jsonl", fmt::format("{{\"id\": \"l\", \"{}\": {}}}\n", nome, valor));
            a.insert(a.end(), { "--lote", pasta / "lote.jsonl" });
            break;
        case Entrada::Incerteza: {
            // The range must contain the scenario's value, so the default closes the other end: r0
            // gives 2.25:99.999 at the top and 0.001:2.25 at the bottom. Two draws are the fewest
            // allowed.
            const std::string padrao = parametrosPadrao.textoPainel(indiceParametro(nome));
            const std::string faixa = ponta.maximo ? padrao + ":" + valor : valor + ":" + padrao;
            a.insert(a.end(), { "--incerteza", nome + "=" + faixa, "--amostras", "2", "--resumo" });
            break;
        }
        case Entrada::Varredura: {
            // The accepted value is swept alone, 9999:9999:1 for dias. The refused one is reached
            // in one step from the accepted one, 9999:10000:1; at a lower end the sweep starts at
            // the refused value, 0:1:1 for habitantes.
            const double passo = std::fabs(*lerDecimal(ponta.recusado) - *lerDecimal(ponta.aceito));
            const std::string faixa = valor == ponta.aceito ? fmt::format("{}:{}:1", valor, valor)
                : ponta.maximo ? fmt::format("{}:{}:{:.12g}", ponta.aceito, valor, passo)
                               : fmt::format("{}:{}:{:.12g}", valor, ponta.aceito, passo);
            a.insert(a.end(), { "--varrer", nome + "=" + faixa });
            break;
        }
        }
        return a;
    }

    // What the case's input says of the refused value.
    std::string recusa() const
    {
        const Ponta& ponta = GetParam().ponta;
        const std::string nome(parametro(ponta).nome);
        // The limits text comes from the library, so this checks where it stands and what goes
        // before it; its wording is spelled out in the command-line tests.
        const std::string limites = mensagemLimites(parametro(ponta));
        switch (GetParam().entrada) {
        case Entrada::Opcao:
            return fmt::format(
                "O valor \"{}\" de --{} não é aceito: {}", ponta.recusado, nome, limites);
        case Entrada::Cenario:
            return fmt::format("O cenário \"{}\" não pôde ser lido: o parâmetro \"{}\" foi "
                               "recusado: {}",
                pasta / "limite.vastrel", nome, limites);
        case Entrada::Lote:
            return fmt::format("O parâmetro \"{}\" foi recusado: {}", nome, limites);
        case Entrada::Incerteza:
            return fmt::format("Na faixa de incerteza de \"{}\", o {} ({}) não é aceito: {}", nome,
                ponta.maximo ? "máximo" : "mínimo", ponta.recusado, limites);
        case Entrada::Varredura:
            return fmt::format("O valor {} de --varrer {}: {}", ponta.recusado, nome, limites);
        }
        return {};
    }
};

TEST_P(LimitesNoRunner, OLimiteEhAceito)
{
    const auto r = rodar(argumentos(GetParam().ponta.aceito));
    EXPECT_EQ(r.status, 0) << r.erro << r.saida;
    EXPECT_EQ(r.erro, "");
    EXPECT_NE(r.saida, "");
    // A batch reports a bad line on standard output, so the output itself is checked for a
    // summary.
    if (GetParam().entrada == Entrada::Lote) {
        EXPECT_TRUE(Json::parse(r.saida).contains("resumo")) << r.saida;
    }
}

TEST_P(LimitesNoRunner, LogoAlemEhRecusadoComAMensagemDosLimites)
{
    const auto r = rodar(argumentos(GetParam().ponta.recusado));
    if (GetParam().entrada == Entrada::Lote) {
        // An error line with the line's id and number; the batch ends with status 1.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.erro, "");
        const Json linha = Json::parse(r.saida);
        // Compares the whole object, so a further key in the error line fails too; lines count
        // from 1.
        EXPECT_EQ(linha, Json({ { "id", "l" }, { "erro", recusa() }, { "linha", 1 } }));
        return;
    }
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(r.erro, "vastrel-sim: " + recusa() + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Entradas, LimitesNoRunner, ::testing::ValuesIn(casos()), [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a name and demands that names
        // differ. The refused value tells apart the rows of one parameter, as in
        // opcao_r0_max_99_9991. The two r0 rows refused at 0 would still clash if one input took
        // both, which aplicavel has to prevent.
        const Ponta& p = info.param.ponta;
        std::string nome = fmt::format("{}_{}_{}_{}", nomeEntrada(info.param.entrada), p.parametro,
            p.maximo ? "max" : "min", p.recusado);
        std::replace_if(
            nome.begin(), nome.end(), [](char c) { return c == '-' || c == '.'; }, '_');
        return nome;
    });

} // namespace
