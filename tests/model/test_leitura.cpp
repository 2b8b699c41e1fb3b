/*
 * Checks the two readers that turn typed text into an optional number, with an empty result for
 * text they refuse. One table drives the decimal tests twice, in the default locale and in one
 * with a decimal comma, because the result must not depend on the locale. Separate cases cover the
 * shift from percentage to fraction and the range of int.
 */
#include "leitura.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace {

struct Texto {
    const char* texto;
    std::optional<double> esperado;
};

void PrintTo(const Texto& t, std::ostream* os)
{
    *os << '"' << t.texto << '"';
}

class LeituraDecimal : public ::testing::TestWithParam<Texto> { };

TEST_P(LeituraDecimal, ComoOPainelLe)
{
    EXPECT_EQ(lerDecimal(GetParam().texto), GetParam().esperado);
}

TEST_P(LeituraDecimal, IgualEmLocalComVirgula)
{
    // setlocale returns null when the system lacks the locale; nothing has changed then, so the
    // skip has nothing to restore.
    if (!std::setlocale(LC_ALL, "pt_BR.UTF-8"))
        GTEST_SKIP() << "pt_BR.UTF-8 locale not available";
    EXPECT_EQ(lerDecimal(GetParam().texto), GetParam().esperado);
    std::setlocale(LC_ALL, "C");
}

// Either a point or a comma may separate decimals, but only one separator in all, so 1.000,5 is
// refused rather than read as grouped thousands. Surrounding spaces are dropped; an inner one
// refuses the text.
INSTANTIATE_TEST_SUITE_P(Tabela, LeituraDecimal,
    ::testing::Values(Texto { "100.0", 100.0 }, Texto { "  1.2", 1.2 }, Texto { " 2.25", 2.25 },
        Texto { "5.", 5.0 }, Texto { ".5", 0.5 }, Texto { "  5.5  ", 5.5 }, Texto { "007", 7.0 },
        Texto { "   .  ", std::nullopt }, Texto { "", std::nullopt }, Texto { "   ", std::nullopt },
        Texto { "1,5", 1.5 }, Texto { " 2,25", 2.25 }, Texto { "5,", 5.0 }, Texto { ",5", 0.5 },
        Texto { "  ,  ", std::nullopt }, Texto { "1,2,3", std::nullopt },
        Texto { "1,2.3", std::nullopt }, Texto { "1.2,3", std::nullopt },
        Texto { "1.000,5", std::nullopt }, Texto { "1.2.3", std::nullopt },
        Texto { "-1.0", std::nullopt }, Texto { "+1", std::nullopt }, Texto { "1e3", std::nullopt },
        Texto { "1 2", std::nullopt }, Texto { "nan", std::nullopt },
        Texto { "0x10", std::nullopt }));

TEST(LeituraDecimal, PercentualViraFracaoNumSoArredondamento)
{
    // The comparison is exact: dividing 1.2 by 100 after reading would round a second time and
    // could miss the double nearest 0.012.
    EXPECT_EQ(lerDecimal("  1.2", 2), 0.012);
    EXPECT_EQ(lerDecimal("100.0", 2), 1.0);
    EXPECT_EQ(lerDecimal("100.1", 2), 1.001);
    EXPECT_EQ(lerDecimal("0.7", 2), 0.007);
    EXPECT_EQ(lerDecimal("  .", 2), std::nullopt);
    EXPECT_EQ(lerDecimal("  1,2", 2), 0.012);
    EXPECT_EQ(lerDecimal("100,1", 2), 1.001);
}

struct TextoInteiro {
    const char* texto;
    std::optional<int> esperado;
};

void PrintTo(const TextoInteiro& t, std::ostream* os)
{
    *os << '"' << t.texto << '"';
}

class LeituraInteiro : public ::testing::TestWithParam<TextoInteiro> { };

TEST_P(LeituraInteiro, ComoOPainelLe)
{
    EXPECT_EQ(lerInteiro(GetParam().texto), GetParam().esperado);
}

// 2147483647 is the largest 32-bit int; one more is refused, not wrapped, and so is the 20-digit
// number.
INSTANTIATE_TEST_SUITE_P(Tabela, LeituraInteiro,
    ::testing::Values(TextoInteiro { "  211000", 211000 }, TextoInteiro { "0", 0 },
        TextoInteiro { "99999999", 99999999 }, TextoInteiro { " 28", 28 },
        TextoInteiro { "2147483647", 2147483647 }, TextoInteiro { "2147483648", std::nullopt },
        TextoInteiro { "99999999999999999999", std::nullopt }, TextoInteiro { "", std::nullopt },
        TextoInteiro { "    ", std::nullopt }, TextoInteiro { "1.0", std::nullopt },
        TextoInteiro { "-3", std::nullopt }, TextoInteiro { "3 4", std::nullopt },
        TextoInteiro { "1e3", std::nullopt }));

} // namespace
