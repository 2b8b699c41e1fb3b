/*
 * Checks the scenario parameters from three sides: against literals written here, against the
 * engine's setters and against the ParametrosExecucao record. The first suite takes a row of
 * `descricoes`, finds the table's entry by name and tries both ends of its range in the engine, in
 * the limit functions and in the reading of a text. The second suite takes a row of `membros`,
 * changes that one member of a default record and follows it through text, simulation and back,
 * with the other members expected at their defaults. The last part runs a simulation built from a
 * record beside one filled by setters and expects equal results. Values occur in two units, the
 * panel's and the engine's: 45.5 % in the panel is 0.455 in the engine.
 */
#include "leitura.h"
#include "parametrocenario.h"
#include "parametrosexecucao.h"
#include "simulacao.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using Tipo = ParametroCenario::Tipo;
using Limite = ParametroCenario::Limite;

// A double holds 2147483647 exactly, so comparisons against it and steps of one around it lose
// nothing.
constexpr double maiorInt = std::numeric_limits<int>::max();
// Serves both as the open upper end of the decimals in the engine and, multiplied by -1 or +1, as
// the direction given to nextafter.
constexpr double infinito = std::numeric_limits<double>::infinity();

// What the panel shows of one parameter: the form's label, the decimals its field writes and
// takes, the unit, the limits every input holds it to (the panel's units), the message of a
// value beyond them and a text just above the maximum; and the largest value the engine itself
// accepts (its setter, or execute() for the days).
struct Descricao {
    const char* nome;
    const char* rotulo;
    int casas;
    int casasCampo;
    const char* unidade;
    Tipo tipo;
    Limite minimo;
    Limite maximo;
    const char* mensagem;
    const char* acima;
    // Written in the panel's units like the two limits above and converted by emMotor. An infinite
    // end that is not included means that the largest finite double is accepted and infinity
    // itself refused.
    Limite maximoMotor;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its reports;
// without it the struct would be shown as raw bytes.
void PrintTo(const Descricao& d, std::ostream* os)
{
    *os << d.nome;
}

// Shared by the three counts of persons; the flag says that 99999999 itself is accepted.
constexpr Limite contagem { 99999999, true };

// The expected values are repeated as literals, not read from the table under test, so a change
// there has to be made here as well. The two percentages differ at the engine's end: 100.001 % is
// 1.00001 in the engine, which the circulation still accepts and the control refuses, hence the
// different flags.
const Descricao descricoes[] = {
    { "habitantes", "Nº de habitantes", 0, 0, "pessoas", Tipo::Inteiro, { 1, true }, contagem,
        "O número de habitantes deve estar entre 1 e 99999999.", "100000000", { maiorInt, true } },
    { "confirmados", "Nº de casos confirmados", 0, 0, "pessoas", Tipo::Inteiro, { 0, true },
        contagem, "O número de casos confirmados deve estar entre 0 e 99999999.", "100000000",
        { maiorInt, true } },
    { "r0", "Índice de reprodução basal", 2, 3, "", Tipo::Decimal, { 0, false }, { 99.999, true },
        "O índice de reprodução basal deve estar entre 0 e 99.999.", "99.9991",
        { infinito, false } },
    { "tempo-infeccao", "Tempo de infecção", 1, 2, "dias", Tipo::Decimal, { 0, false },
        { 999.99, true }, "O tempo de infecção deve estar entre 0 e 999.99.", "999.991",
        { infinito, false } },
    { "recuperados", "Nº de recuperados", 0, 0, "pessoas", Tipo::Inteiro, { 0, true }, contagem,
        "O número de recuperados deve estar entre 0 e 99999999.", "100000000", { maiorInt, true } },
    { "circulacao", "Percentual de circulação", 1, 1, "%", Tipo::Percentual, { 0, true },
        { 100, true }, "O percentual de circulação deve estar entre 0 e 100.", "100.01",
        { 100.001, true } },
    { "dias", "Tempo de simulação", 0, 0, "dias", Tipo::Inteiro, { 0, true }, { 9999, true },
        "O tempo de simulação deve estar entre 0 e 9999.", "10000", { maiorInt, true } },
    { "controle", "Circulação de controle", 1, 1, "%", Tipo::Percentual, { 0, true }, { 100, true },
        "A circulação de controle deve estar entre 0 e 100.", "100.01", { 100.001, false } },
    { "inicio-controle", "Início do controle", 0, 0, "dia", Tipo::Inteiro, { 0, true },
        { 9999, true }, "O início do controle deve estar entre 0 e 9999.", "10000",
        { maiorInt, true } },
    { "efetivacao", "Tempo de efetivação", 0, 0, "dias", Tipo::Inteiro, { 0, true }, { 999, true },
        "O tempo de efetivação deve estar entre 0 e 999.", "1000", { maiorInt, true } },
};

// Turns the null pointer of an unknown name into an exception, so a misspelt row fails its test
// with the name instead of dereferencing null.
const ParametroCenario& parametro(const char* nome)
{
    const ParametroCenario* p = parametroCenario(nome);
    if (!p)
        throw std::out_of_range(nome);
    return *p;
}

TEST(TabelaDeParametros, UmaEntradaPorParametroDoPainel)
{
    // Stops the test here if the tables differ in length, before the names are compared.
    ASSERT_EQ(parametrosCenario.size(), std::size(descricoes));
    std::set<std::string_view> nomes;
    for (const ParametroCenario& p : parametrosCenario)
        nomes.insert(p.nome);
    // A set drops duplicates, so equal sizes mean that no name occurs twice in the table.
    EXPECT_EQ(nomes.size(), parametrosCenario.size());
    for (const Descricao& d : descricoes)
        EXPECT_EQ(nomes.count(d.nome), 1u) << d.nome;
}

class DescricaoDoParametro : public ::testing::TestWithParam<Descricao> { };

// The checks are EXPECT, not ASSERT, so one run reports all the fields of a row that differ.
TEST_P(DescricaoDoParametro, ComoOPainelMostra)
{
    const Descricao& d = GetParam();
    const ParametroCenario& p = parametro(d.nome);
    EXPECT_EQ(p.rotulo, d.rotulo);
    EXPECT_EQ(p.casas, d.casas);
    EXPECT_EQ(p.casasCampo, d.casasCampo);
    EXPECT_EQ(p.unidade, d.unidade);
    EXPECT_EQ(p.tipo, d.tipo);
    EXPECT_EQ(p.percentual(), d.tipo == Tipo::Percentual);
    EXPECT_EQ(p.minimo.valor, d.minimo.valor);
    EXPECT_EQ(p.minimo.incluido, d.minimo.incluido);
    EXPECT_EQ(p.maximo.valor, d.maximo.valor);
    EXPECT_EQ(p.maximo.incluido, d.maximo.incluido);
    EXPECT_EQ(mensagemLimites(p), d.mensagem);
}

// `valor`, in the engine's units, given to the engine: the parameter's setter, and for the
// days the check of execute().
void noMotor(const ParametroCenario& p, double valor)
{
    Simulacao s;
    int dias = 0;
    p.gravarSimulacao(s, dias, valor);
    // The days are kept in the caller's int and not in the simulation, so their check is called
    // here rather than left to a setter.
    if (p.nome == "dias")
        Simulacao::verificarDias(dias);
}

// A limit in the engine's units, read as the panel reads its shortest text.
double emMotor(const ParametroCenario& p, double painel)
{
    // Infinity is the same in both units and needs no conversion.
    if (!std::isfinite(painel))
        return painel;
    // Going through the text gives the very double the panel would store. The last bit matters
    // because verificarLimite tests the adjacent double: "100.001" has to become the engine's
    // 1.00001 and not a neighbour of it.
    const std::optional<double> v = p.lerTexto(textoDecimalCurto(painel));
    // A limit whose own text cannot be read is an error of the table or the reader, reported with
    // that text.
    if (!v)
        throw std::invalid_argument(textoDecimalCurto(painel));
    return *v;
}

// The next value from `valor` towards `sentido` that the parameter's member can hold;
// nothing past the largest int.
std::optional<double> vizinho(const ParametroCenario& p, double valor, double sentido)
{
    // Decimals and percentages are doubles, so the neighbour is one representable step away: from
    // 0 upwards it is the smallest positive double.
    if (p.tipo != Tipo::Inteiro)
        return std::nextafter(valor, sentido * infinito);
    // The step is made in double, so 2147483647 + 1 gives 2147483648 instead of overflowing an
    // int, and the range test below can see it.
    const double v = valor + sentido;
    if (v > maiorInt || v < std::numeric_limits<int>::min())
        return std::nullopt;
    return v;
}

// One end of the parameter: the nearest value on the accepted side is accepted and the
// nearest on the other side refused. `fora` is -1 below the minimum, +1 above the maximum.
void verificarLimite(const ParametroCenario& p, const Limite& limite, double fora)
{
    const double valor = emMotor(p, limite.valor);
    // An included end is itself the accepted value and its outer neighbour the refused one; an
    // excluded end swaps the roles. For r0, whose minimum 0 is excluded, `fora` is -1, so the
    // smallest positive double is accepted and 0 refused.
    const std::optional<double> aceito = limite.incluido ? valor : vizinho(p, valor, -fora);
    const std::optional<double> recusado = limite.incluido ? vizinho(p, valor, fora) : valor;
    // A failure here leaves this helper alone; the calling test goes on with its next check.
    ASSERT_TRUE(aceito);
    EXPECT_NO_THROW(noMotor(p, *aceito)) << *aceito;
    // With an end at the largest int there is no int above it to refuse, so that half is skipped.
    if (recusado) {
        EXPECT_THROW(noMotor(p, *recusado), std::invalid_argument) << *recusado;
    }
}

// The table's lower ends are the engine's own; the engine goes up to its own maximum, at least
// as far as the table's.
TEST_P(DescricaoDoParametro, OMotorAceitaAteOLimiteERecusaLogoAlem)
{
    const Descricao& d = GetParam();
    const ParametroCenario& p = parametro(d.nome);
    // The minimum comes from the table under test, the maximum from this file's row, because the
    // engine may accept more than the panel: 9999 days in the panel, the largest int in the
    // engine.
    verificarLimite(p, p.minimo, -1.0);
    verificarLimite(p, d.maximoMotor, 1.0);
    EXPECT_NO_THROW(noMotor(p, emMotor(p, p.maximo.valor)));
}

// `valor`, in the panel's units, against the table's limits: accepted, or refused with the one
// message.
bool aceitoNosLimites(const ParametroCenario& p, double valor)
{
    // Two functions judge the same value, one by its result and one by throwing, and they have to
    // agree. The verdict is returned so that the caller can compare it with the one it expects.
    const bool dentro = dentroDosLimites(p, valor);
    try {
        verificarLimites(p, valor);
        // Reached only if verificarLimites did not throw.
        EXPECT_TRUE(dentro) << valor;
    } catch (const std::invalid_argument& e) {
        EXPECT_FALSE(dentro) << valor;
        EXPECT_EQ(e.what(), mensagemLimites(p));
    }
    return dentro;
}

// Each end of the table: the end itself as it says, the nearest value inside accepted, the
// nearest outside refused.
TEST_P(DescricaoDoParametro, OsLimitesAceitamAteAPontaERecusamLogoAlem)
{
    const ParametroCenario& p = parametro(GetParam().nome);
    // The second of each pair is the direction that leads out of the range: down at the minimum,
    // up at the maximum.
    for (const auto& [limite, fora] : { std::pair { p.minimo, -1.0 }, { p.maximo, 1.0 } }) {
        // Whole numbers step by one and the others by one representable double. For the
        // inhabitants' minimum of 1 this gives 2 inside and 0 outside.
        const auto perto = [&](double sentido) {
            return p.tipo == Tipo::Inteiro ? limite.valor + sentido
                                           : std::nextafter(limite.valor, sentido * infinito);
        };
        EXPECT_EQ(aceitoNosLimites(p, limite.valor), limite.incluido) << limite.valor;
        EXPECT_TRUE(aceitoNosLimites(p, perto(-fora)));
        EXPECT_FALSE(aceitoNosLimites(p, perto(fora)));
    }
    // Every ordered comparison with NaN is false, so a check that only asked whether a value lies
    // below the minimum or above the maximum would let it through.
    EXPECT_FALSE(aceitoNosLimites(p, std::nan("")));
}

// The panel's reading of a text holds to the limits: the maximum's text is stored, a text just
// above it is refused and leaves the simulation and the days as they were.
TEST_P(DescricaoDoParametro, AtribuirRespeitaOsLimites)
{
    const Descricao& d = GetParam();
    const ParametroCenario& p = parametro(d.nome);
    Simulacao s;
    int dias = parametrosPadrao.dias;
    ASSERT_TRUE(p.atribuir(s, dias, textoDecimalCurto(p.maximo.valor)));
    // Compared with a tolerance of a few units in the last place, since a percentage is converted
    // to a fraction and back.
    EXPECT_DOUBLE_EQ(p.valor(s, dias), p.maximo.valor);
    // Taken after the maximum was stored, so the comparison at the end shows that the refused text
    // left that value in place too.
    const ParametrosExecucao antes = ParametrosExecucao::de(s, dias);
    try {
        p.atribuir(s, dias, d.acima);
        // Records the failure without leaving the test, so the state is still compared below.
        ADD_FAILURE() << d.acima << " aceito";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(e.what(), std::string(d.mensagem));
    }
    EXPECT_EQ(ParametrosExecucao::de(s, dias), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, DescricaoDoParametro, ::testing::ValuesIn(descricoes), [](const auto& info) {
        // GoogleTest takes letters, digits and underscores in these names, so "tempo-infeccao"
        // becomes "tempo_infeccao".
        std::string nome = info.param.nome;
        std::replace(nome.begin(), nome.end(), '-', '_');
        return nome;
    });

// One member of the record as the test reads it directly, in the record and in the
// simulation, a value other than the default in the engine's units and as the panel writes it.
struct Membro {
    const char* nome;
    // Plain function pointers, so the lambdas of the table may capture nothing. They return double
    // for int members too, which it holds exactly.
    double (*registro)(const ParametrosExecucao&);
    // The days are handed in beside the simulation, which does not hold them; the other rows
    // ignore the argument.
    double (*simulacao)(const Simulacao&, int dias);
    double motor;
    double painel;
    const char* texto;
};

void PrintTo(const Membro& m, std::ostream* os)
{
    *os << m.nome;
}

// Each value has to differ from the default, as the tests expect the changed record to be unequal
// to the default one and its name to tell the change: 9 recovered against 12, for example. The
// lambdas read the members directly, so a table entry wired to the wrong member is noticed.
const Membro membros[] = {
    { "habitantes", [](const ParametrosExecucao& p) -> double { return p.habitantes; },
        [](const Simulacao& s, int) -> double { return s.habitantes(); }, 1234567, 1234567,
        "1234567" },
    { "confirmados", [](const ParametrosExecucao& p) -> double { return p.confirmados; },
        [](const Simulacao& s, int) -> double { return s.confirmados(); }, 345, 345, "345" },
    { "r0", [](const ParametrosExecucao& p) { return p.indiceReproducaoBasal; },
        [](const Simulacao& s, int) { return s.indiceReproducaoBasal(); }, 3.75, 3.75, "3.75" },
    { "tempo-infeccao", [](const ParametrosExecucao& p) { return p.tInfeccao; },
        [](const Simulacao& s, int) { return s.tInfeccao(); }, 7.5, 7.5, "7.5" },
    { "recuperados", [](const ParametrosExecucao& p) -> double { return p.recuperados; },
        [](const Simulacao& s, int) -> double { return s.recuperados(); }, 9, 9, "9" },
    { "circulacao", [](const ParametrosExecucao& p) { return p.circulacao; },
        [](const Simulacao& s, int) { return s.circulacao(); }, 0.455, 45.5, "45.5" },
    { "dias", [](const ParametrosExecucao& p) -> double { return p.dias; },
        [](const Simulacao&, int dias) -> double { return dias; }, 365, 365, "365" },
    { "controle", [](const ParametrosExecucao& p) { return p.controle; },
        [](const Simulacao& s, int) { return s.controle(); }, 0.025, 2.5, "2.5" },
    { "inicio-controle", [](const ParametrosExecucao& p) -> double { return p.inicioControle; },
        [](const Simulacao& s, int) -> double { return s.inicioControle(); }, 40, 40, "40" },
    { "efetivacao", [](const ParametrosExecucao& p) -> double { return p.deltaT; },
        [](const Simulacao& s, int) -> double { return s.deltaT(); }, 9, 9, "9" },
};

class MembroDoRegistro : public ::testing::TestWithParam<Membro> {
protected:
    // Found by name, so the rows here need not follow the order of the table under test.
    static std::size_t indice() { return indiceParametro(GetParam().nome); }

    // Every other member as the defaults have it.
    static void outrosNoPadrao(const ParametrosExecucao& p)
    {
        // The string_view makes this a comparison of characters; two `const char*` would be
        // compared by address.
        for (const Membro& outro : membros)
            if (std::string_view(outro.nome) != GetParam().nome) {
                EXPECT_EQ(outro.registro(p), outro.registro(parametrosPadrao)) << outro.nome;
            }
    }

    // The record with this member changed.
    static ParametrosExecucao alterado()
    {
        ParametrosExecucao p;
        // Takes the engine's units: the circulation is given as 0.455, not 45.5.
        p.definirMotor(indice(), GetParam().motor);
        return p;
    }
};

TEST_P(MembroDoRegistro, GravadoNasUnidadesDoMotorVoltaIgual)
{
    const Membro& m = GetParam();
    ASSERT_LT(indice(), parametrosCenario.size());
    const ParametrosExecucao p = alterado();
    // Exact, since the value is stored in the units it was given in; the panel's value below is
    // converted and so gets a tolerance.
    EXPECT_EQ(m.registro(p), m.motor);
    EXPECT_EQ(p.valorMotor(indice()), m.motor);
    EXPECT_DOUBLE_EQ(p.valorPainel(indice()), m.painel);
    EXPECT_EQ(p.valorPainel(m.nome), p.valorPainel(indice()));
    outrosNoPadrao(p);
    // Fails if the record's comparison leaves this member out, which would make the other equality
    // checks here worthless for it.
    EXPECT_NE(p, parametrosPadrao);
}

TEST_P(MembroDoRegistro, EscritoComoOPainelELidoDeVolta)
{
    const Membro& m = GetParam();
    const ParametroCenario& campo = parametrosCenario.at(indice());
    const ParametrosExecucao p = alterado();
    ASSERT_EQ(p.textoPainel(indice()), m.texto);
    // Exact on purpose: "45.5" has to give back the same 0.455, or the whole records compared
    // below would differ.
    EXPECT_EQ(campo.lerTexto(p.textoPainel(indice())), m.motor);

    Simulacao s;
    int dias = parametrosPadrao.dias;
    ASSERT_TRUE(campo.atribuir(s, dias, p.textoPainel(indice())));
    EXPECT_EQ(m.simulacao(s, dias), m.motor);
    EXPECT_DOUBLE_EQ(campo.valor(s, dias), m.painel);
    const ParametrosExecucao lido = ParametrosExecucao::de(s, dias);
    // Holds because a new simulation starts with the record's defaults, so changing one field on
    // either side leads to the same record.
    EXPECT_EQ(lido, p);
    outrosNoPadrao(lido);
}

TEST_P(MembroDoRegistro, AplicadoASimulacaoEDeVolta)
{
    const Membro& m = GetParam();
    const ParametrosExecucao p = alterado();
    Simulacao s;
    // The simulation has no place for the days, so aplicar returns them and `de` needs them handed
    // back.
    const int dias = p.aplicar(s);
    EXPECT_EQ(m.simulacao(s, dias), m.motor);
    EXPECT_EQ(ParametrosExecucao::de(s, dias), p);
    // The same round trip through the constructor that takes a record, in place of aplicar.
    EXPECT_EQ(ParametrosExecucao::de(Simulacao(p), p.dias), p);
}

TEST_P(MembroDoRegistro, NomePadraoDizOQueMudou)
{
    const ParametrosExecucao p = alterado();
    const ParametroCenario& campo = parametrosCenario.at(indice());
    // The label, a space and the panel's text, without the unit: "Percentual de circulação 45.5".
    EXPECT_EQ(p.nomePadrao(), std::string(campo.rotulo) + " " + GetParam().texto);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, MembroDoRegistro, ::testing::ValuesIn(membros), [](const auto& info) {
        std::string nome = info.param.nome;
        std::replace(nome.begin(), nome.end(), '-', '_');
        return nome;
    });

TEST(Registro, PadraoComoASimulacaoComeca)
{
    // Ties the simulation's default constructor to the record's defaults; the round trips above
    // rest on this.
    EXPECT_EQ(ParametrosExecucao::de(Simulacao(), parametrosPadrao.dias), parametrosPadrao);
    EXPECT_EQ(parametrosPadrao.nomePadrao(), "Padrão");
}

// The constructor stores what the setters would refuse, so a caller with unchecked values has to
// check them itself. The infected are still derived, here 20 - 12 = 8 from the untouched defaults.
TEST(Registro, SimulacaoDoRegistroNaoTestaValores)
{
    ParametrosExecucao p;
    p.habitantes = -5;
    p.circulacao = 2.0;
    const Simulacao s(p);
    EXPECT_EQ(s.habitantes(), -5);
    EXPECT_EQ(s.circulacao(), 2.0);
    EXPECT_EQ(s.infectados(), p.confirmados - p.recuperados);
}

// A simulation built from a record, and one whose fields are set one by one.
struct CasoRegistro {
    const char* nome;
    ParametrosExecucao parametros;
};

void PrintTo(const CasoRegistro& c, std::ostream* os)
{
    *os << c.nome;
}

class SimulacaoDoRegistro : public ::testing::TestWithParam<CasoRegistro> { };

TEST_P(SimulacaoDoRegistro, MesmaExecucaoQueCampoACampo)
{
    const ParametrosExecucao& p = GetParam().parametros;
    Simulacao doRegistro(p);
    // Starts from the defaults, so a setter missing from the list below would show as a difference
    // wherever the record departs from them.
    Simulacao campoACampo;
    campoACampo.setHabitantes(p.habitantes);
    campoACampo.setConfirmados(p.confirmados);
    campoACampo.setRecuperados(p.recuperados);
    campoACampo.setCirculacao(p.circulacao);
    campoACampo.setTInfeccao(p.tInfeccao);
    campoACampo.setIndiceReproducaoBasal(p.indiceReproducaoBasal);
    campoACampo.setControle(p.controle);
    campoACampo.setInicioControle(p.inicioControle);
    campoACampo.setDeltaT(p.deltaT);
    const Resultados a = doRegistro.execute(p.dias);
    const Resultados b = campoACampo.execute(p.dias);
    // Asserted first, because two empty series would compare equal and prove nothing.
    ASSERT_EQ(a.amostras(), Simulacao::amostrasDe(p.dias));
    // The series are dereferenced: the two runs are separate, so it is the contents that have to
    // match, with no tolerance.
    EXPECT_EQ(*a.periodo, *b.periodo);
    EXPECT_EQ(*a.result, *b.result);
    EXPECT_EQ(*a.casos, *b.casos);
    EXPECT_EQ(*a.circulacao, *b.circulacao);
    EXPECT_EQ(doRegistro.eventos().inicioControle, campoACampo.eventos().inicioControle);
    EXPECT_EQ(doRegistro.eventos().aderencia, campoACampo.eventos().aderencia);
}

// Takes the engine's units, circulation and control as fractions. Neighbouring arguments share a
// type, so two swapped counts would compile without a word; the order is that of the assignments
// below.
CasoRegistro caso(const char* nome, int habitantes, int confirmados, int recuperados,
    double circulacao, double tInfeccao, double r0, double controle, int inicioControle, int deltaT,
    int dias)
{
    ParametrosExecucao p;
    p.habitantes = habitantes;
    p.confirmados = confirmados;
    p.recuperados = recuperados;
    p.circulacao = circulacao;
    p.tInfeccao = tInfeccao;
    p.indiceReproducaoBasal = r0;
    p.controle = controle;
    p.inicioControle = inicioControle;
    p.deltaT = deltaT;
    p.dias = dias;
    return { nome, p };
}

// The rows vary the days of the control's start and its deltaT, with 0 among the latter. Their
// names have no hyphen and serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(Registros, SimulacaoDoRegistro,
    ::testing::Values(CasoRegistro { "padrao", parametrosPadrao },
        caso("aderencia", 211000, 10, 4, 1.0, 5.5, 1.0, 0.0, 28, 5, 80),
        caso("controleLento", 5000, 300, 20, 0.9, 4.0, 1.3, 0.2, 15, 12, 200),
        caso("controleDegrau", 2000000, 30, 0, 0.6, 6.5, 2.6, 0.3, 22, 0, 120)),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
