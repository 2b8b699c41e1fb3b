/*
 * Checks the study object from parameters to results: executar() turns the parameters set into a
 * run and, when an uncertainty request is set, into bands as well. The results can then be pinned,
 * compared, fitted to observed data or described as a figure. No study is shared between tests;
 * they have in common only small helpers for an observed series, a request and a comparison of
 * bytes. A run that fails or is cancelled must leave the earlier results in place. Where pointers
 * are compared, the test asks for the same object, not just for equal numbers.
 */
#include "estudo.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Four points with day 3 missing, so the number of points differs from the number of days. Day 0
// has 41.6 cases, which rounds to 42 and would be 41 if truncated. A null population stands for a
// series that does not tell it.
SerieObservada serieDeTeste(std::optional<int> habitantes)
{
    SerieObservada serie;
    serie.pontos = { { 0, 41.6 }, { 1, 50 }, { 2, 63 }, { 4, 90 } };
    serie.habitantes = habitantes;
    serie.dia0 = "2020-03-16";
    return serie;
}

// Varies R0 alone, from 2.0 to 2.5, so the number of draws sets how long a run takes.
PedidoIncerteza pedidoDeR0(int sorteios)
{
    PedidoIncerteza pedido;
    pedido.faixas = { { "r0", 2.0, 2.5 } };
    pedido.sorteios = sorteios;
    return pedido;
}

TEST(Estudo, UmaExecucaoGuardaOQueUsouEOQueFez)
{
    Estudo estudo;
    ParametrosExecucao p;
    p.dias = 40;
    estudo.definirParametros(p);
    ASSERT_TRUE(estudo.executar());
    ASSERT_TRUE(estudo.execucao());
    EXPECT_EQ(estudo.execucao()->parametros, p);
    EXPECT_EQ(estudo.execucao()->resultados.amostras(), Simulacao::amostrasDe(40));
    // No uncertainty was requested, so the run makes no bands.
    EXPECT_FALSE(estudo.faixas());
}

TEST(Estudo, UmaExecucaoQueFalhaDeixaOsResultadosAnteriores)
{
    Estudo estudo;
    ASSERT_TRUE(estudo.executar());
    const Resultados antes = estudo.execucao()->resultados;
    ParametrosExecucao impossivel;
    // One more confirmed case than there are inhabitants, which the run refuses with an exception.
    impossivel.confirmados = impossivel.habitantes + 1;
    estudo.definirParametros(impossivel);
    EXPECT_THROW(estudo.executar(), std::invalid_argument);
    EXPECT_EQ(estudo.execucao()->resultados.periodo, antes.periodo);
    // The study's parameters are already the impossible ones, but the kept run still carries those
    // it was made with. Read a result together with the run's own parameters, not with the
    // study's.
    EXPECT_EQ(estudo.execucao()->parametros, ParametrosExecucao());
}

TEST(Estudo, FaixasCanceladasDeixamTudoComoEstava)
{
    Estudo estudo;
    estudo.definirIncerteza(pedidoDeR0(20));
    ASSERT_TRUE(estudo.executar());
    const auto faixas = estudo.faixas();
    const auto periodo = estudo.execucao()->resultados.periodo;
    ASSERT_TRUE(faixas);

    ParametrosExecucao outro;
    outro.dias = 120;
    estudo.definirParametros(outro);
    // Many more draws than before, so that the cancellation arrives while they are still being
    // made.
    estudo.definirIncerteza(pedidoDeR0(2000));
    std::atomic<int> chamadas { 0 };
    ControleEstudo controle;
    // Answers no three times and yes from the fourth call on. The counter is atomic because the
    // question may come from several threads.
    controle.cancelado = [&chamadas] { return ++chamadas > 3; };
    EXPECT_FALSE(estudo.executar(controle));
    // The same bands object as before is still held, not a recomputed one.
    EXPECT_EQ(estudo.faixas(), faixas);
    EXPECT_EQ(estudo.execucao()->resultados.periodo, periodo);
}

TEST(Estudo, AsFaixasTemComoBaseOsParametrosDaExecucao)
{
    Estudo estudo;
    ParametrosExecucao p;
    p.dias = 50;
    estudo.definirParametros(p);
    estudo.definirIncerteza(pedidoDeR0(10));
    std::vector<ProgressoEstudo> progresso;
    ControleEstudo controle;
    controle.progresso = [&progresso](const ProgressoEstudo& passo) { progresso.push_back(passo); };
    ASSERT_TRUE(estudo.executar(controle, nullptr));
    ASSERT_TRUE(estudo.faixas());
    EXPECT_EQ(estudo.faixas()->periodo->size(), Simulacao::amostrasDe(50));
    EXPECT_EQ(estudo.faixas()->sorteios, 10);
    // With a progress receiver the steps come in a fixed order, the draws first and the run last,
    // ending at 100.
    ASSERT_FALSE(progresso.empty());
    EXPECT_EQ(progresso.front().etapa, ProgressoEstudo::Etapa::Sorteios);
    EXPECT_EQ(progresso.back().etapa, ProgressoEstudo::Etapa::Execucao);
    EXPECT_EQ(progresso.back().feito, 100u);

    estudo.removerIncerteza();
    EXPECT_FALSE(estudo.faixas());
    EXPECT_FALSE(estudo.incerteza());
}

// Stricter than comparing values: 0.0 and -0.0 count as different, and a NaN equals one with the
// same bits. The sizes are compared first, so memcmp never reads past the shorter vector.
bool mesmosBytes(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Without a progress receiver the run of the parameters goes on the pool with the draws: the
// same run and the same bands as one after the other.
TEST(Estudo, AExecucaoJuntoComOsSorteiosEAMesmaQueDepoisDeles)
{
    ParametrosExecucao p;
    p.dias = 90;
    p.controle = 0.02;
    // Runs one scenario in either of two ways. An empty progress receiver is enough to make the
    // run wait for the draws. The pool lives only for the call, and the results are read after it
    // is gone.
    const auto executado = [&](bool comProgresso, unsigned threads) {
        Estudo estudo;
        estudo.definirParametros(p);
        estudo.definirIncerteza(pedidoDeR0(12));
        ControleEstudo controle;
        if (comProgresso)
            controle.progresso = [](const ProgressoEstudo&) {};
        const PoolTrabalho pool(threads);
        EXPECT_TRUE(estudo.executar(controle, &pool));
        return estudo;
    };
    const Estudo depois = executado(true, 1);
    // The baseline is the one-after-the-other run on one thread. The shared run is then tried with
    // one, two and five threads, since results must not depend on how the work is divided.
    for (unsigned threads : { 1u, 2u, 5u }) {
        const Estudo junto = executado(false, threads);
        const Resultados& a = depois.execucao()->resultados;
        const Resultados& b = junto.execucao()->resultados;
        EXPECT_TRUE(mesmosBytes(*a.periodo, *b.periodo)) << threads;
        EXPECT_TRUE(mesmosBytes(*a.casos, *b.casos)) << threads;
        EXPECT_TRUE(mesmosBytes(*a.circulacao, *b.circulacao)) << threads;
        EXPECT_EQ(a.result->size(), b.result->size());
        EXPECT_EQ(std::memcmp(a.result->data(), b.result->data(),
                      static_cast<std::size_t>(a.result->size()) * sizeof(double)),
            0);
        EXPECT_EQ(
            junto.execucao()->eventos.inicioControle, depois.execucao()->eventos.inicioControle);
        EXPECT_TRUE(mesmosBytes(*junto.faixas()->infectados.p50, *depois.faixas()->infectados.p50));
        EXPECT_EQ(junto.execucao()->parametros, p);
    }
}

// Each case gives the population in the series, the parameters the user has set and so wants kept,
// and the values expected afterwards.
TEST(Estudo, DadosObservadosPreenchemOsParametrosQueOUsuarioNaoDeu)
{
    struct Caso {
        std::optional<int> habitantes;
        std::vector<std::string> mantidos;
        int habitantesEsperados;
        int confirmadosEsperados;
        int recuperadosEsperados;
        std::vector<std::string_view> tomados; // what parametrosDosObservados names
    };
    const ParametrosExecucao padrao;
    // Day 0 gives 42 confirmed, from 41.6, and 0 recovered. A value stays at its default when the
    // series lacks it, as in the second case, or when it is among the kept, as in the last two.
    for (const Caso& caso : std::vector<Caso> {
             { 500000, {}, 500000, 42, 0, { "habitantes", "confirmados", "recuperados" } },
             { std::nullopt, {}, padrao.habitantes, 42, 0, { "confirmados", "recuperados" } },
             { 500000, { "habitantes" }, padrao.habitantes, 42, 0,
                 { "confirmados", "recuperados" } },
             { 500000, { "confirmados", "recuperados" }, 500000, padrao.confirmados,
                 padrao.recuperados, { "habitantes" } },
         }) {
        Estudo estudo;
        const SerieObservada serie = serieDeTeste(caso.habitantes);
        EXPECT_EQ(Estudo::parametrosDosObservados(serie, caso.mantidos), caso.tomados);
        estudo.definirObservados({ {}, {}, {}, serie }, caso.mantidos);
        EXPECT_EQ(estudo.parametros().habitantes, caso.habitantesEsperados);
        EXPECT_EQ(estudo.parametros().confirmados, caso.confirmadosEsperados);
        EXPECT_EQ(estudo.parametros().recuperados, caso.recuperadosEsperados);
        EXPECT_EQ(estudo.pontosObservados().size(), 4u);
    }
}

TEST(Estudo, AjusteAplicadoViraOsParametrosEObservadosRemovidosLevamOAjuste)
{
    Estudo estudo;
    estudo.definirObservados({ {}, {}, {}, serieDeTeste(200000) });
    // The steps depend on each other: observed data first, then the request built from them, then
    // the fit, and only then applying it. Once the data are removed, asking for a request throws.
    const PedidoAjuste pedido = estudo.pedidoAjuste({ limitesPadrao("r0", 4) });
    const auto resultado = estudo.ajustar(pedido);
    ASSERT_TRUE(resultado);
    ASSERT_TRUE(estudo.ajuste());
    estudo.aplicarAjuste();
    // The method on the study must give the same parameters as the free function on the same
    // result and request.
    EXPECT_EQ(estudo.parametros(), aplicarAjuste(*resultado, pedido));
    estudo.removerObservados();
    EXPECT_FALSE(estudo.ajuste());
    EXPECT_TRUE(estudo.pontosObservados().empty());
    EXPECT_THROW(estudo.pedidoAjuste({}), std::logic_error);
}

TEST(Estudo, FixadasTemNomesUnicosECoresLivresAteOMaximo)
{
    Estudo estudo;
    ASSERT_TRUE(estudo.executar());
    ASSERT_TRUE(estudo.fixarAtual());
    ASSERT_TRUE(estudo.fixarAtual());
    EXPECT_EQ(estudo.fixadas()[0].nome, "Padrão");
    EXPECT_EQ(estudo.fixadas()[1].nome, "Padrão (2)");
    EXPECT_EQ(estudo.fixadas()[0].cor, paletaFixadas()[0]);
    EXPECT_EQ(estudo.fixadas()[1].cor, paletaFixadas()[1]);

    // The freed colour is the next one handed out.
    estudo.removerFixada(0);
    ASSERT_TRUE(estudo.fixarAtual());
    EXPECT_EQ(estudo.fixadas()[1].cor, paletaFixadas()[0]);
    EXPECT_EQ(estudo.fixadas()[1].nome, "Padrão");

    // The other run already has this name, so a suffix is added to it as it stands. An empty name
    // is ignored and the old one stays.
    estudo.renomearFixada(1, "Padrão (2)");
    EXPECT_EQ(estudo.fixadas()[1].nome, "Padrão (2) (2)");
    estudo.renomearFixada(1, "");
    EXPECT_EQ(estudo.fixadas()[1].nome, "Padrão (2) (2)");

    // The assertion ends the test if pinning fails while podeFixar() still says yes, so the loop
    // cannot run forever.
    while (estudo.podeFixar())
        ASSERT_TRUE(estudo.fixarAtual());
    EXPECT_EQ(estudo.fixadas().size(), Estudo::maximoFixadas);
    EXPECT_FALSE(estudo.fixarAtual());
}

// A removed run put back: at its place, as it was; at the end past the last; a name taken in
// the meantime made unique; refused when there is no room.
TEST(Estudo, FixadaRemovidaVoltaAoSeuLugarComoEra)
{
    Estudo estudo;
    ASSERT_TRUE(estudo.executar());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(estudo.fixarAtual());
    estudo.renomearFixada(1, "Plano B");
    estudo.mostrarFixada(1, false);
    // A copy, because a reference into the list would not survive the removal.
    const ExecucaoFixada removida = estudo.fixadas()[1];
    estudo.removerFixada(1);
    ASSERT_EQ(estudo.fixadas().size(), 2u);

    ASSERT_TRUE(estudo.inserirFixada(1, removida));
    ASSERT_EQ(estudo.fixadas().size(), 3u);
    const ExecucaoFixada& volta = estudo.fixadas()[1];
    EXPECT_EQ(volta.nome, "Plano B");
    EXPECT_EQ(volta.cor, removida.cor);
    EXPECT_FALSE(volta.visivel);
    EXPECT_EQ(volta.execucao.parametros, removida.execucao.parametros);
    EXPECT_EQ(volta.execucao.resultados.casos, removida.execucao.resultados.casos);
    EXPECT_EQ(estudo.fixadas()[0].nome, "Padrão");
    EXPECT_EQ(estudo.fixadas()[2].nome, "Padrão (3)");

    // Another run took the name while it was away.
    const ExecucaoFixada ultima = estudo.fixadas()[2];
    estudo.removerFixada(2);
    estudo.renomearFixada(1, "Padrão (3)");
    // Two runs are left, so position 7 is past the end and the run goes to index 2.
    ASSERT_TRUE(estudo.inserirFixada(7, ultima));
    EXPECT_EQ(estudo.fixadas()[2].nome, "Padrão (3) (2)");
    EXPECT_EQ(estudo.fixadas()[2].cor, ultima.cor);

    while (estudo.podeFixar())
        ASSERT_TRUE(estudo.fixarAtual());
    // With the list full the insertion is refused and nothing is pushed out.
    EXPECT_FALSE(estudo.inserirFixada(0, removida));
    EXPECT_EQ(estudo.fixadas().size(), Estudo::maximoFixadas);
}

TEST(Estudo, ComparacaoEFiguraMostramOQueOEstudoTem)
{
    Estudo estudo;
    EXPECT_TRUE(estudo.linhasComparacao().empty());
    ASSERT_TRUE(estudo.executar());
    ASSERT_TRUE(estudo.fixarAtual());
    estudo.mostrarFixada(0, false);
    estudo.definirObservados({ {}, {}, {}, serieDeTeste(std::nullopt) });

    // A hidden pinned run still has its line in the comparison, after the current run. The figure
    // receives it too, with its flag off.
    const auto linhas = estudo.linhasComparacao();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].nome, Estudo::nomeAtual);
    EXPECT_EQ(linhas[1].nome, "Padrão");

    const DescricaoFigura casos = estudo.figura(PaginaFigura::Casos);
    ASSERT_TRUE(casos.atual);
    EXPECT_EQ(casos.observados.size(), 4u);
    ASSERT_EQ(casos.fixadas.size(), 1u);
    EXPECT_FALSE(casos.fixadas[0].visivel);
    const DescricaoFigura barras = estudo.figura(PaginaFigura::Barras, 7);
    // The bars page gets no observed points, even though the study has them.
    EXPECT_TRUE(barras.observados.empty());
    EXPECT_EQ(barras.amostra, 7);
}

// The window keeps its own run, bands and pins; the study it hands the report holds them as
// they are, colours included.
TEST(Estudo, ExecucaoFaixasECoresFeitasForaFicamComoVieram)
{
    ParametrosExecucao p;
    p.dias = 30;
    const ExecucaoEstudo feita = Estudo::executarCenario(p);
    // Empty bands will do, since only the identity of the object is checked. Setting null later
    // removes them.
    auto faixas = std::make_shared<const ResultadoIncerteza>();
    Estudo estudo;
    estudo.definirExecucao(feita);
    estudo.definirFaixas(faixas);
    ASSERT_TRUE(estudo.execucao());
    EXPECT_EQ(estudo.execucao()->parametros, p);
    EXPECT_EQ(estudo.execucao()->resultados.casos, feita.resultados.casos);
    EXPECT_EQ(estudo.faixas(), faixas);
    EXPECT_EQ(estudo.figura(PaginaFigura::Infectados).faixas, faixas);
    estudo.definirFaixas(nullptr);
    EXPECT_FALSE(estudo.faixas());

    ASSERT_TRUE(estudo.fixar("Terceira cor", feita, paletaFixadas()[2]));
    // Without a colour given, the first free one in the palette is used. Only the third is taken
    // here, so this run gets the first.
    ASSERT_TRUE(estudo.fixar("Livre", feita));
    EXPECT_EQ(estudo.fixadas()[0].cor, paletaFixadas()[2]);
    EXPECT_EQ(estudo.fixadas()[1].cor, paletaFixadas()[0]);
    // A colour given is kept even when another pinned run has it.
    ASSERT_TRUE(estudo.fixar("Repetida", feita, paletaFixadas()[0]));
    EXPECT_EQ(estudo.fixadas()[2].cor, paletaFixadas()[0]);
    EXPECT_EQ(estudo.figura(PaginaFigura::Casos).fixadas[0].cor, paletaFixadas()[2]);
}

// A half rounds up, so 41.5 gives 42 while 41.4 gives 41.
TEST(Estudo, CasosDoDia0ArredondadosAoInteiroMaisProximo)
{
    for (const auto& [casos, esperado] : std::vector<std::pair<double, int>> {
             { 41.4, 41 }, { 41.5, 42 }, { 41.6, 42 }, { 7, 7 } }) {
        SerieObservada serie;
        serie.pontos = { { 0, casos } };
        EXPECT_EQ(confirmadosDoDia0(serie), esperado) << casos;
    }
}

} // namespace
