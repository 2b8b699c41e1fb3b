/*
 * Checks the sweep of one parameter, from reading "name=start:end:step" to the text it prints. The
 * expected lines come from running each value alone through Cenario and resumir(), and the same
 * sweep must give equal text whatever the number of threads and whether it goes to standard output
 * or a file.
 */
#include "apoio.h"
#include "errouso.h"
#include "resumo.h"
#include "varredura.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

struct Faixa {
    const char* especificacao;
    // Kept as text, since the sweep prints values as written here: "1", not "1.0".
    std::vector<std::string> valores;
};

void PrintTo(const Faixa& f, std::ostream* os)
{
    *os << f.especificacao;
}

class VarreduraValores : public ::testing::TestWithParam<Faixa> { };

TEST_P(VarreduraValores, DoInicioAoFimIncluido)
{
    EXPECT_EQ(lerVarredura(GetParam().especificacao).valores, GetParam().valores);
}

// Repeatedly adding 0.1 in binary drifts to 0.30000000000000004, which must still read "0.3". A
// range from 1 to 2.9 by 1 stops at 2, as 3 would pass the end.
INSTANTIATE_TEST_SUITE_P(Faixas, VarreduraValores,
    ::testing::Values(Faixa { "controle=0.5:2:0.5", { "0.5", "1", "1.5", "2" } },
        Faixa { "r0=0.1:0.5:0.1", { "0.1", "0.2", "0.3", "0.4", "0.5" } },
        Faixa { "inicio-controle=10:25:5", { "10", "15", "20", "25" } },
        Faixa { "dias=7:7:1", { "7" } }, Faixa { "controle=1:2.9:1", { "1", "2" } }));

TEST(VarreduraValores, RecusaFaixasSemSentido)
{
    // Among these, "dias=1:2:0.5" is refused for its fractional days, though the same step suits
    // controle.
    for (const char* e : { "controle", "=1:2:1", "xis=1:2:1", "controle=2:1:1", "controle=1:2:0",
             "controle=1:2:-1", "dias=1:2:0.5", "controle=a:2:1", "controle=1:2:1:4" })
        EXPECT_THROW(lerVarredura(e), ErroUso) << e;
}

TEST(Varredura, IgualACadaValorSozinho)
{
    const auto varredura = rodar({ "--varrer", "controle=0.5:3:0.5", "--dias", "120" });
    ASSERT_EQ(varredura.status, 0) << varredura.erro;
    std::string sozinhos;
    for (const char* v : { "0.5", "1", "1.5", "2", "2.5", "3" }) {
        // A fresh scenario for each value, so nothing carries over from the one before.
        Cenario c;
        c.atribuir("dias", "120");
        c.atribuir("controle", v);
        c.simulacao.execute(c.dias);
        const Resumo r = resumir(c.simulacao);
        sozinhos
            += fmt::format("{};{:.0f};{:.2f};{:.0f}\n", v, r.picoInfectados, r.diaPico, r.casosFim);
    }
    EXPECT_EQ(varredura.saida, sozinhos);
}

TEST(Varredura, MesmoResultadoComQualquerNumeroDeNucleos)
{
    Cenario base;
    const Varredura v = lerVarredura("inicio-controle=5:60:5");
    const auto um = textoVarredura(varrer(base, v, 1));
    EXPECT_EQ(textoVarredura(varrer(base, v, 3)), um);
    // More threads than the 12 values (5 to 60 by 5), so some have nothing to do.
    EXPECT_EQ(textoVarredura(varrer(base, v, 16)), um);
    EXPECT_EQ(std::count(um.begin(), um.end(), '\n'), 12);
    EXPECT_EQ(um.substr(0, 2), "5;");
}

TEST(Varredura, GravaNoCsvPedido)
{
    QTemporaryDir pasta;
    const std::string arquivo = pasta.filePath("v.csv").toStdString();
    const auto r = rodar({ "--varrer", "dias=10:30:10", "--csv", arquivo });
    ASSERT_EQ(r.status, 0) << r.erro;
    // With a file named, the table goes there alone.
    EXPECT_TRUE(r.saida.empty());
    EXPECT_EQ(lerArquivo(arquivo), rodar({ "--varrer", "dias=10:30:10" }).saida);
}

} // namespace
