/*
 * Checks the civil dates given to simulation days: reading and writing them, moving by a number of
 * days, and refusing bad input. Two tables drive most of it, one of day offsets with the dates
 * they fall on, the other of refused texts with the exact reason. The remaining tests fix the day
 * count from 1970, the behaviour for extreme times and the ends of the accepted range.
 */
#include "datacivil.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Days after a date of day 0, and the date they fall on, counted by hand on the calendar.
struct CasoDia {
    // Used as the gtest case name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* nome;
    const char* dia0;
    // May have a fraction, which never moves the date: 34.5 counts as 34 days, 15 to reach 31
    // March and 19 more to 19 April.
    double t;
    const char* diaMesAno;
    const char* iso;
};

// The last row crosses many leap years: 9999 days are 27 years with 6 leap days (9861), then 138
// days into 2228, which is 17 May.
const CasoDia casosDia[] = {
    { "dia_0", "2020-03-16", 0.0, "16/03/2020", "2020-03-16" },
    { "fracao_fica_no_dia", "2020-03-16", 34.5, "19/04/2020", "2020-04-19" },
    { "quase_o_dia_seguinte", "2020-03-16", 0.9999, "16/03/2020", "2020-03-16" },
    { "29_de_fevereiro", "2020-02-28", 1.0, "29/02/2020", "2020-02-29" },
    { "depois_do_29", "2020-02-28", 2.0, "01/03/2020", "2020-03-01" },
    { "ano_sem_29", "2021-02-28", 1.0, "01/03/2021", "2021-03-01" },
    { "1900_nao_e_bissexto", "1900-02-28", 1.0, "01/03/1900", "1900-03-01" },
    { "2000_e_bissexto", "2000-02-28", 1.0, "29/02/2000", "2000-02-29" },
    { "virada_do_ano", "2020-12-31", 1.0, "01/01/2021", "2021-01-01" },
    { "ano_inteiro_bissexto", "2020-01-01", 366.0, "01/01/2021", "2021-01-01" },
    { "simulacao_mais_longa", "2200-12-31", 9999.75, "17/05/2228", "2228-05-17" },
};

class DataDoDia : public ::testing::TestWithParam<CasoDia> { };

TEST_P(DataDoDia, CaiNaDataDoDia0MaisOsDiasInteiros)
{
    const auto dia0 = DataCivil::lerIso(GetParam().dia0);
    // An empty optional must stop the test here, as the lines below dereference it.
    ASSERT_TRUE(dia0);
    EXPECT_EQ(dia0->iso(), GetParam().dia0);
    EXPECT_EQ(textoDataDoDia(*dia0, GetParam().t), GetParam().diaMesAno);
    EXPECT_EQ(dia0->doDia(GetParam().t).iso(), GetParam().iso);
    EXPECT_EQ(sufixoData(dia0, GetParam().t), std::string(" (") + GetParam().diaMesAno + ")");
    EXPECT_EQ(sufixoData(std::nullopt, GetParam().t), "");
    // The same object is asked for two days in a row, so the answer for day 0 must not stick when
    // the day changes.
    IsoPorDia datas(*dia0);
    EXPECT_EQ(datas.texto(0.0), GetParam().dia0);
    EXPECT_EQ(datas.texto(GetParam().t), GetParam().iso);
}

INSTANTIATE_TEST_SUITE_P(Calendario, DataDoDia, ::testing::ValuesIn(casosDia),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(DataCivil, PartesEDiasDesde1970)
{
    const auto data = DataCivil::de(2020, 4, 19);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->ano(), 2020);
    EXPECT_EQ(data->mes(), 4);
    EXPECT_EQ(data->dia(), 19);
    EXPECT_EQ(data->diaMes(), "19/04");
    EXPECT_EQ(DataCivil::de(1970, 1, 1)->dias(), 0);
    // 50 years of 365 days and the 12 leap days from 1972 to 2016.
    EXPECT_EQ(DataCivil::de(2020, 1, 1)->dias(), 50 * 365 + 12);
    // 1 January 2020 is day 18262; 31 + 29 + 31 days of January to March and 18 more make 18371.
    EXPECT_EQ(DataCivil::deDias(18371), *DataCivil::de(2020, 4, 19));
}

// Texts that are not a date of day 0, and the reason given.
struct CasoRecusado {
    const char* nome;
    const char* texto;
    const char* motivo;
};

// Three reasons are told apart: a day that is not on the calendar, a text in another form, and a
// real date whose year is outside 1900 to 2200.
const CasoRecusado casosRecusados[] = {
    { "29_de_fevereiro_de_2021", "2021-02-29", "a data \"2021-02-29\" não existe" },
    { "31_de_abril", "2020-04-31", "a data \"2020-04-31\" não existe" },
    { "mes_13", "2020-13-01", "a data \"2020-13-01\" não existe" },
    { "dia_0", "2020-01-00", "a data \"2020-01-00\" não existe" },
    { "dia_mes_ano", "16/03/2020", "\"16/03/2020\" não está na forma AAAA-MM-DD" },
    { "sem_zeros", "2020-3-16", "\"2020-3-16\" não está na forma AAAA-MM-DD" },
    { "letras", "2020-O3-16", "\"2020-O3-16\" não está na forma AAAA-MM-DD" },
    { "vazia", "", "\"\" não está na forma AAAA-MM-DD" },
    { "ano_antigo", "1899-12-31", "o ano de \"1899-12-31\" deve estar entre 1900 e 2200" },
    { "ano_distante", "2201-01-01", "o ano de \"2201-01-01\" deve estar entre 1900 e 2200" },
};

class DataRecusada : public ::testing::TestWithParam<CasoRecusado> { };

TEST_P(DataRecusada, DizPorQue)
{
    EXPECT_FALSE(DataCivil::lerIso(GetParam().texto));
    // value_or turns a text accepted by mistake into a readable mismatch instead of a dereference
    // of an empty optional.
    EXPECT_EQ(motivoDataInvalida(GetParam().texto).value_or("aceita"), GetParam().motivo);
}

INSTANTIATE_TEST_SUITE_P(Textos, DataRecusada, ::testing::ValuesIn(casosRecusados),
    [](const auto& info) { return std::string(info.param.nome); });

// A time no run reaches still gives a date, inside the calendar.
TEST(DataCivil, TempoForaDeQualquerExecucao)
{
    const DataCivil dia0 = *DataCivil::lerIso("2020-03-16");
    // NaN counts as no offset at all and gives day 0 back.
    EXPECT_EQ(dia0.doDia(std::nan("")), dia0);
    // Converting 1e300 to an integer is undefined in C++, so the time has to be bounded first. The
    // result may lie beyond 2200, as that limit holds for texts that are read, not for computed
    // dates.
    EXPECT_GT(dia0.doDia(1e300).ano(), 7000);
    EXPECT_LT(dia0.doDia(-1e300).ano(), 1800);
    EXPECT_EQ(dia0.doDia(-1.0).iso(), "2020-03-15");
}

TEST(DataCivil, PrimeiraEUltimaAceitas)
{
    // False means that there is no reason to refuse: both ends of the range are themselves
    // accepted.
    EXPECT_FALSE(motivoDataInvalida("1900-01-01"));
    EXPECT_FALSE(motivoDataInvalida("2200-12-31"));
    EXPECT_FALSE(DataCivil::de(2021, 2, 29));
    EXPECT_TRUE(DataCivil::de(2024, 2, 29));
}

} // namespace
