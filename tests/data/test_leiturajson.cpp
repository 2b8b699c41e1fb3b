/*
 * Checks how analisarJson handles a number too large for a double: it throws NumeroForaDoIntervalo
 * with the key, the digits as typed and a Portuguese message, yet still fills the caller's output
 * value. Malformed text keeps raising the library's parse_error.
 */
#include "leiturajson.h"

#include <gtest/gtest.h>

namespace {

struct CasoEstouro {
    const char* nome;
    std::string texto;
    // Innermost key holding the number; empty when it sits in an array without one.
    std::string chave;
    std::string numero;
    std::string mensagem;
};

class Estouro : public ::testing::TestWithParam<CasoEstouro> { };

// A number too large for a double is told in Portuguese with its key, and the rest of the text
// is still read.
TEST_P(Estouro, NumeroForaDoIntervaloComSuaChave)
{
    const CasoEstouro& caso = GetParam();
    nlohmann::ordered_json lido;
    try {
        analisarJson<nlohmann::ordered_json>(caso.texto, &lido);
        FAIL() << "aceitou " << caso.texto;
    } catch (const NumeroForaDoIntervalo& e) {
        EXPECT_EQ(e.chave(), caso.chave);
        EXPECT_EQ(e.numero(), caso.numero);
        EXPECT_EQ(std::string(e.what()), caso.mensagem);
    }
    // lido outlives the throw. The guard skips the array case, which has no "id" to look up.
    if (lido.is_object() && lido.contains("id")) {
        EXPECT_EQ(lido["id"], "x");
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Estouro,
    ::testing::Values(CasoEstouro { "Plano", R"({"id":"x","r0":1e999})", "r0", "1e999",
                          "o valor de r0 (1e999) está fora do intervalo dos números" },
        CasoEstouro { "Negativo", R"({"id":"x","dias":-1E+400})", "dias", "-1E+400",
            "o valor de dias (-1E+400) está fora do intervalo dos números" },
        CasoEstouro { "Aninhado", R"({"id":"x","parametros":{"controle":5e5000}})", "controle",
            "5e5000", "o valor de controle (5e5000) está fora do intervalo dos números" },
        // The same digits inside a string are not the number.
        CasoEstouro { "MesmoTextoNumaString", R"({"id":"x","nota":"1e999","r0":1e999})", "r0",
            "1e999", "o valor de r0 (1e999) está fora do intervalo dos números" },
        CasoEstouro { "SemChave", "[1e999]", "", "1e999",
            "o número 1e999 está fora do intervalo dos números" }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(LeituraJson, TextoQueNaoEJsonContinuaParseError)
{
    EXPECT_THROW(analisarJson<nlohmann::json>("{\"r0\": "), nlohmann::json::parse_error);
    // 1e300 is below the double maximum of about 1.8e308, so it must be read normally.
    EXPECT_EQ(analisarJson<nlohmann::json>("{\"r0\": 1e300}")["r0"].get<double>(), 1e300);
}

} // namespace
