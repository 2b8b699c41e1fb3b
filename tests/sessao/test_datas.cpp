/*
 * Checks how a study's day 0 turns into calendar dates. The first tests set that date as text, as
 * a DataCivil or through the observed data, and read back which one is in force. The next ones
 * hand fixed summaries to the text functions, so the expected dates can be counted by hand. The
 * last runs a small simulation and reads the dates in its CSV, first for a plain run and then for
 * bands.
 */
#include "estudo.h"
#include "saidas.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

SerieObservada serieComData(const char* dia0)
{
    SerieObservada serie;
    serie.pontos = { { 0, 20 }, { 1, 26 }, { 3, 40 } };
    // Null stands for data in day numbers; it must be skipped, as a std::string cannot be made
    // from a null pointer.
    if (dia0)
        serie.dia0 = dia0;
    return serie;
}

ObservadosEstudo observados(const char* dia0)
{
    ObservadosEstudo o;
    o.serie = serieComData(dia0);
    return o;
}

TEST(DataDoEstudo, DadaComoTextoOuRecusadaSemMudarNada)
{
    Estudo estudo;
    EXPECT_FALSE(estudo.dataInicial());
    estudo.definirDataInicial("2020-02-28");
    EXPECT_EQ(estudo.dataInicial()->iso(), "2020-02-28");
    // A day that does not exist, two texts not in the yyyy-mm-dd form, and a real day that is
    // refused all the same.
    for (const char* ruim : { "2021-02-29", "28/02/2020", "2020-2-28", "1800-01-01" }) {
        try {
            estudo.definirDataInicial(std::string_view(ruim));
            ADD_FAILURE() << ruim << " foi aceita";
        } catch (const std::invalid_argument& e) {
            // rfind from position 0 can match only at the start, so the message must open with
            // this text.
            EXPECT_EQ(std::string(e.what()).rfind("A data do dia 0 não é aceita: ", 0), 0u)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(ruim), std::string::npos) << e.what();
        }
        EXPECT_EQ(estudo.dataInicial()->iso(), "2020-02-28");
    }
    // Empty text is no error: it clears the date.
    estudo.definirDataInicial(std::string_view());
    EXPECT_FALSE(estudo.dataInicial());
}

TEST(DataDoEstudo, DadosComDatasDaoODia0SoQuandoOEstudoUsaAsDatasDeles)
{
    Estudo estudo;
    estudo.definirDataInicial(DataCivil::lerIso("2020-01-01"));
    estudo.definirObservados(observados("2020-03-16"));
    EXPECT_EQ(estudo.dataDosObservados()->iso(), "2020-03-16");
    // As the runner without --datas: the date given stays.
    EXPECT_EQ(estudo.dataInicial()->iso(), "2020-01-01");
    // The date given earlier is kept underneath while the data's date is in force, and shows again
    // once the data have none.
    estudo.usarDatasDosObservados(true);
    EXPECT_EQ(estudo.dataInicial()->iso(), "2020-03-16");
    EXPECT_EQ(estudo.figura(PaginaFigura::Infectados).dataInicial, estudo.dataInicial());
    // Another day 0 of the same data moves the date with it.
    estudo.redefinirDia0({}, serieComData("2020-03-20"));
    EXPECT_EQ(estudo.dataInicial()->iso(), "2020-03-20");
    // Data of day numbers have no date: the one given is back.
    estudo.definirObservados(observados(nullptr));
    EXPECT_FALSE(estudo.dataDosObservados());
    EXPECT_EQ(estudo.dataInicial()->iso(), "2020-01-01");
    estudo.removerDataInicial();
    EXPECT_FALSE(estudo.dataInicial());
    EXPECT_FALSE(estudo.figura(PaginaFigura::Casos).dataInicial);
}

Resumo resumoDeTeste()
{
    // aderencia stays unset, which the summary prints as "não alcançada"; suscetiveisFim is a
    // fraction, so 0.9931 reads 99.31%.
    Resumo r;
    r.picoInfectados = 6073;
    r.diaPico = 34.5;
    r.casosFim = 18321;
    r.diaFim = 80.25;
    r.suscetiveisFim = 0.9931;
    r.eventos.inicioControle = 28.18;
    r.eventos.fimControle = 33.18;
    return r;
}

// Each date counted by hand from 16/03/2020.
TEST(ResumoComDatas, CadaDiaComASuaData)
{
    EXPECT_EQ(textoResumo(resumoDeTeste(), DataCivil::lerIso("2020-03-16")),
        "Pico de infectados: 6073 pessoas no dia 34.50 (19/04/2020)\n"
        "Casos no fim da simulação (dia 80.25, 04/06/2020): 18321\n"
        "Suscetíveis no fim: 99.31% da população\n"
        "Transição de controle: do dia 28.18 (13/04/2020) ao dia 33.18 (18/04/2020)\n"
        "Região de aderência: não alcançada\n");
    EXPECT_EQ(textoResumo(resumoDeTeste(), std::nullopt), textoResumo(resumoDeTeste()));
}

TEST(ResumoComDatas, AnoQueMudaEAderencia)
{
    Resumo r = resumoDeTeste();
    r.diaPico = 12.3;
    r.diaFim = 70.0;
    r.eventos.inicioControle = 10.0;
    r.eventos.fimControle = 15.0;
    // Adherence at 11.99 comes before the control's end at 15, so the control is told as
    // interrupted. A date takes the whole days only: 11.99 gives 31/12/2020, where rounding to 12
    // would give 01/01/2021.
    r.eventos.aderencia = 11.99;
    const std::string texto = textoResumo(r, DataCivil::lerIso("2020-12-20"));
    EXPECT_NE(texto.find("no dia 12.30 (01/01/2021)\n"), std::string::npos) << texto;
    EXPECT_NE(texto.find("(dia 70.00, 28/02/2021)"), std::string::npos) << texto;
    EXPECT_NE(texto.find("iniciada no dia 10.00 (30/12/2020), interrompida no dia 11.99 "
                         "(31/12/2020) pela região de aderência"),
        std::string::npos)
        << texto;
    EXPECT_NE(
        texto.find("Região de aderência: alcançada no dia 11.99 (31/12/2020)"), std::string::npos)
        << texto;
}

TEST(ResumoComDatas, FaixasDaoADataDoDiaDoPicoEDoIntervalo)
{
    ResultadoIncerteza r;
    r.sorteios = 10;
    r.diaPico.mediana = 34.5;
    r.diaPico.p5 = 30.0;
    r.diaPico.p95 = 40.0;
    const std::string texto = textoResumoIncerteza(r, 3, DataCivil::lerIso("2020-03-16"));
    EXPECT_NE(texto.find("Dia do pico: 34.50 (19/04/2020), de 30.00 (15/04/2020) a 40.00 "
                         "(25/04/2020)\n"),
        std::string::npos)
        << texto;
    // Without a date the interval goes in the brackets, which otherwise hold the dates.
    EXPECT_NE(textoResumoIncerteza(r, 3).find("Dia do pico: 34.50 (de 30.00 a 40.00)\n"),
        std::string::npos);
}

TEST(SaidasComDatas, OsDadosDoEstudoTemADataEOResumoTambem)
{
    Estudo estudo;
    ParametrosExecucao p;
    p.dias = 10;
    estudo.definirParametros(p);
    ASSERT_TRUE(estudo.executar());
    const std::string sem = bytesDados(estudo, FormatoDados::Csv);
    estudo.definirDataInicial(DataCivil::lerIso("2020-12-25"));
    const std::string com = bytesDados(estudo, FormatoDados::Csv);
    // A plain run's CSV has no header: its first line is already day 0 and ends with that day's
    // date.
    EXPECT_EQ(com.substr(0, com.find('\n')), sem.substr(0, sem.find('\n')) + ";2020-12-25");
    // The last sample, t = 10.25, falls ten days after 25/12/2020.
    EXPECT_EQ(com.substr(com.rfind('\n', com.size() - 2) + 1, 7), " 10.25;");
    // Eleven characters: the ten of the date and the final line break.
    EXPECT_EQ(com.substr(com.size() - 11), "2021-01-04\n");
    const Resumo resumo = resumir(*estudo.execucao());
    EXPECT_EQ(textoResumoEstudo(estudo), textoResumo(resumo, estudo.dataInicial()));
    estudo.definirIncerteza(
        PedidoIncerteza { ParametrosExecucao {}, { { "r0", 2.0, 2.5 } }, 4, 1 });
    ASSERT_TRUE(estudo.executar());
    const std::string faixas = bytesDados(estudo, FormatoDados::Csv);
    // The bands' CSV does have a header, so its first line ends with the column's name instead of
    // a date.
    EXPECT_EQ(faixas.substr(faixas.find('\n') - 5, 5), ";data");
    EXPECT_EQ(faixas.substr(faixas.size() - 11), "2021-01-04\n");
}

} // namespace
