/*
 * Fixes the behaviour of the simulation's parameters, apart from the epidemic's figures: the
 * defaults, what the setters accept and refuse, the infected derived from two fields, and the
 * check of the persons against each other. A setter judges its own value alone, so an impossible
 * set can be built field by field; verificarConjunto refuses it, and so does execute before it
 * starts. Two tables drive most of the cases, one of single assignments and one of sets of three
 * counts. Refusals are expected with their exact message and with the earlier state intact.
 */
#include "simulacao.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

TEST(SimulacaoPadrao, ParametrosEInfectados)
{
    const Simulacao s;
    EXPECT_EQ(s.habitantes(), 211000);
    EXPECT_EQ(s.confirmados(), 20);
    EXPECT_EQ(s.recuperados(), 12);
    // Derived from the two values above, 20 - 12.
    EXPECT_EQ(s.infectados(), 8);
    EXPECT_EQ(s.circulacao(), 1.0);
    EXPECT_EQ(s.tInfeccao(), 5.5);
    EXPECT_EQ(s.indiceReproducaoBasal(), 2.25);
    // A fraction like the circulation: 0.012 stands for 1.2 %.
    EXPECT_EQ(s.controle(), 0.012);
    EXPECT_EQ(s.inicioControle(), 28);
    EXPECT_EQ(s.deltaT(), 5);
}

TEST(SimulacaoPadrao, SemResultadosAntesDaPrimeiraExecucao)
{
    const Simulacao s;
    const Resultados r = s.resultados();
    // The series exist before any run, merely empty, so a reader needs no null test; asserted
    // because the lines below dereference them.
    ASSERT_TRUE(r.periodo && r.result && r.casos && r.circulacao);
    EXPECT_TRUE(r.periodo->empty());
    EXPECT_TRUE(r.casos->empty());
    EXPECT_TRUE(r.circulacao->empty());
    EXPECT_EQ(r.result->rows(), 0);
    // The three columns are there even without rows.
    EXPECT_EQ(r.result->cols(), 3);
    EXPECT_EQ(r.amostras(), 0u);
}

TEST(SimulacaoPadrao, AdotaAExecucaoDeOutraSemCopiarAsSeries)
{
    Simulacao feita(100000, 30, 0, 1.0, 5.5, 2.25, 0.05, 10, 3);
    const Resultados r = feita.execute(40);
    // Without this a run in which the control never started would leave two empty events, and
    // their equality below would say nothing.
    ASSERT_TRUE(feita.eventos().inicioControle);
    Simulacao leitora;
    leitora.adotarResultados(r, feita.eventos());
    // Compares the pointers and not the contents: both simulations have to refer to the same
    // series.
    EXPECT_EQ(leitora.resultados().periodo, r.periodo);
    EXPECT_EQ(leitora.resultados().result, r.result);
    EXPECT_EQ(leitora.resultados().casos, r.casos);
    EXPECT_EQ(leitora.resultados().circulacao, r.circulacao);
    EXPECT_EQ(leitora.eventos().inicioControle, feita.eventos().inicioControle);
    EXPECT_EQ(leitora.eventos().fimControle, feita.eventos().fimControle);
    // The parameters stay its own.
    EXPECT_EQ(leitora.habitantes(), 211000);
}

TEST(SimulacaoPadrao, ConstrutorNaoTestaValores)
{
    // The arguments are taken as they come, though the setters would refuse several of them; the
    // infected follow as 3 - 9 = -6.
    const Simulacao s(-5, 3, 9, 2.0, -1.0, 0.0, 7.0, -2, -3);
    EXPECT_EQ(s.habitantes(), -5);
    EXPECT_EQ(s.infectados(), -6);
    EXPECT_EQ(s.circulacao(), 2.0);
}

// One assignment: the property, how to set it, how to read it back.
struct Atribuicao {
    const char* nome;
    // A std::function and not a plain pointer, since the lambdas made by `caso` capture the setter
    // and the value.
    std::function<void(Simulacao&)> atribuir;
    std::function<double(const Simulacao&)> ler;
    double valor;
    bool aceito;
    // Left empty in accepted rows, where it is not read.
    const char* mensagem;
};

void PrintTo(const Atribuicao& a, std::ostream* os)
{
    *os << a.nome;
}

class SimulacaoSetters : public ::testing::TestWithParam<Atribuicao> { };

TEST_P(SimulacaoSetters, AceitaOuRecusaComAMensagemFixa)
{
    const Atribuicao& caso = GetParam();
    Simulacao s;
    const double antes = caso.ler(s);
    // The infected are derived from other fields, so they are kept apart to show that a refusal
    // does not disturb them either.
    const int infectadosAntes = s.infectados();
    if (caso.aceito) {
        EXPECT_NO_THROW(caso.atribuir(s));
        EXPECT_EQ(caso.ler(s), caso.valor);
    } else {
        try {
            caso.atribuir(s);
            // Ends the test, so the comparisons after the catch run only for a refused value.
            FAIL() << "value was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), caso.mensagem);
        }
        EXPECT_EQ(caso.ler(s), antes);
        EXPECT_EQ(s.infectados(), infectadosAntes);
    }
}

// A row of the table: the setter and getter of one property, the value and the outcome.
template <class T>
Atribuicao caso(const char* nome, void (Simulacao::*set)(T), T (Simulacao::*get)() const,
    double valor, bool aceito, const char* msg)
{
    // T is deduced from both member pointers, so setter and getter have to agree on int or double.
    // The table gives values as double; the rows of int properties use whole numbers, which the
    // cast keeps.
    return { nome, [set, valor](Simulacao& s) { (s.*set)(static_cast<T>(valor)); },
        [get](const Simulacao& s) { return static_cast<double>((s.*get)()); }, valor, aceito, msg };
}

// Compared in full, spelling included, so a change to one of the engine's texts has to be repeated
// here.
const char* const mHab = "O número de habitantes deve ser maior que zero";
const char* const mConf = "O número de casos confirmados deve maior ou igual a zero";
const char* const mRec = "O número de recuperados deve ser maior que zero";
const char* const mCirc = "O percentual de circulação deve estar no intervalo [0,1)";
const char* const mTi = "O tempo de infecção deve ser maior que zero";
const char* const mR0 = "O índice de reprodução basal deve ser maior que zero";
const char* const mCtrl = "O percental de circulação deve estar no intervalo [0,1)";
const char* const mIni = "O dia inicial das novas medidas de circulação deve ser maior que zero";
const char* const mDt = "O tempo de efetivação das mudanças deve ser maior que zero";

// The rows stand close to the ends of each range. The two fractions end differently: the
// circulation accepts 1.00001 and refuses 1.0001, while the control accepts 1.0 and already
// refuses 1.00001.
INSTANTIATE_TEST_SUITE_P(Tabela, SimulacaoSetters,
    ::testing::Values(
        caso("habitantes_1", &Simulacao::setHabitantes, &Simulacao::habitantes, 1, true, ""),
        caso("habitantes_0", &Simulacao::setHabitantes, &Simulacao::habitantes, 0, false, mHab),
        caso("habitantes_neg", &Simulacao::setHabitantes, &Simulacao::habitantes, -1, false, mHab),
        caso("confirmados_0", &Simulacao::setConfirmados, &Simulacao::confirmados, 0, true, ""),
        caso("confirmados_neg", &Simulacao::setConfirmados, &Simulacao::confirmados, -1, false,
            mConf),
        caso("recuperados_0", &Simulacao::setRecuperados, &Simulacao::recuperados, 0, true, ""),
        caso("recuperados_neg", &Simulacao::setRecuperados, &Simulacao::recuperados, -3, false,
            mRec),
        caso("circulacao_0", &Simulacao::setCirculacao, &Simulacao::circulacao, 0.0, true, ""),
        caso("circulacao_1_00001", &Simulacao::setCirculacao, &Simulacao::circulacao, 1.00001, true,
            ""),
        caso("circulacao_1_0001", &Simulacao::setCirculacao, &Simulacao::circulacao, 1.0001, false,
            mCirc),
        caso("circulacao_1_001", &Simulacao::setCirculacao, &Simulacao::circulacao, 1.001, false,
            mCirc),
        caso("circulacao_neg", &Simulacao::setCirculacao, &Simulacao::circulacao, -0.001, false,
            mCirc),
        caso("tInfeccao_0_01", &Simulacao::setTInfeccao, &Simulacao::tInfeccao, 0.01, true, ""),
        caso("tInfeccao_0", &Simulacao::setTInfeccao, &Simulacao::tInfeccao, 0.0, false, mTi),
        caso("tInfeccao_neg", &Simulacao::setTInfeccao, &Simulacao::tInfeccao, -5.5, false, mTi),
        caso("r0_0_001", &Simulacao::setIndiceReproducaoBasal, &Simulacao::indiceReproducaoBasal,
            0.001, true, ""),
        caso("r0_0", &Simulacao::setIndiceReproducaoBasal, &Simulacao::indiceReproducaoBasal, 0.0,
            false, mR0),
        caso("r0_neg", &Simulacao::setIndiceReproducaoBasal, &Simulacao::indiceReproducaoBasal,
            -2.0, false, mR0),
        caso("controle_0", &Simulacao::setControle, &Simulacao::controle, 0.0, true, ""),
        caso("controle_1", &Simulacao::setControle, &Simulacao::controle, 1.0, true, ""),
        caso("controle_1_00001", &Simulacao::setControle, &Simulacao::controle, 1.00001, false,
            mCtrl),
        caso("controle_neg", &Simulacao::setControle, &Simulacao::controle, -0.1, false, mCtrl),
        caso("inicio_0", &Simulacao::setInicioControle, &Simulacao::inicioControle, 0, true, ""),
        caso("inicio_neg", &Simulacao::setInicioControle, &Simulacao::inicioControle, -1, false,
            mIni),
        caso("deltaT_0", &Simulacao::setDeltaT, &Simulacao::deltaT, 0, true, ""),
        caso("deltaT_neg", &Simulacao::setDeltaT, &Simulacao::deltaT, -1, false, mDt)),
    [](const auto& info) { return std::string(info.param.nome); });

// The infected are updated by either setter. In the second order they pass through 20 - 30 = -10
// before the confirmed arrive and make them 70, so a setter must not reject that state on the way.
TEST(SimulacaoInfectados, SegueConfirmadosMenosRecuperadosEmQualquerOrdem)
{
    Simulacao a;
    a.setConfirmados(100);
    a.setRecuperados(30);
    Simulacao b;
    b.setRecuperados(30);
    b.setConfirmados(100);
    EXPECT_EQ(a.infectados(), 70);
    EXPECT_EQ(b.infectados(), 70);
}

// With the default 20 confirmed, 50 recovered give -30 infected, and 500000 confirmed exceed the
// default 211000 inhabitants; both are accepted here and left to verificarConjunto.
TEST(SimulacaoInfectados, SemTesteEntreCampos)
{
    Simulacao s;
    s.setRecuperados(50);
    EXPECT_EQ(s.infectados(), -30);
    s.setConfirmados(500000);
    EXPECT_EQ(s.confirmados(), 500000);
}

TEST(SimulacaoInfectados, RecusaNaoMudaOutrosCampos)
{
    Simulacao s;
    s.setConfirmados(50);
    EXPECT_THROW(s.setRecuperados(-1), std::invalid_argument);
    EXPECT_EQ(s.confirmados(), 50);
    EXPECT_EQ(s.recuperados(), 12);
    // Still the result of the accepted call: 50 - 12.
    EXPECT_EQ(s.infectados(), 38);
}

// Inhabitants, confirmed and recovered persons checked against each other once all are set.
struct Conjunto {
    const char* nome;
    int habitantes;
    int confirmados;
    int recuperados;
    const char* mensagem; // empty: the set is possible
    const char* parametro; // the field the message names first
};

void PrintTo(const Conjunto& c, std::ostream* os)
{
    *os << c.nome;
}

class SimulacaoConjunto : public ::testing::TestWithParam<Conjunto> {
protected:
    // The three values set in an order in which every setter accepts its own.
    static void montar(Simulacao& s, const Conjunto& c)
    {
        // The set may be impossible between these calls and after them; that raises nothing,
        // because no setter looks at another field.
        s.setRecuperados(c.recuperados);
        s.setConfirmados(c.confirmados);
        s.setHabitantes(c.habitantes);
    }
};

TEST_P(SimulacaoConjunto, RecusaPessoasQueNaoExistem)
{
    const Conjunto& c = GetParam();
    Simulacao s;
    montar(s, c);
    // An empty message marks a possible set, for which the rest of the test does not apply.
    if (*c.mensagem == '\0') {
        EXPECT_NO_THROW(s.verificarConjunto());
        return;
    }
    try {
        s.verificarConjunto();
        FAIL() << "the set was accepted";
    } catch (const ConjuntoImpossivel& e) {
        EXPECT_STREQ(e.what(), c.mensagem);
        // Tells which field to point at, beside the text meant for the user.
        EXPECT_EQ(e.parametro(), c.parametro);
    }
    // The check changes nothing.
    EXPECT_EQ(s.habitantes(), c.habitantes);
    EXPECT_EQ(s.confirmados(), c.confirmados);
    EXPECT_EQ(s.recuperados(), c.recuperados);
}

TEST_P(SimulacaoConjunto, ExecuteRecusaAntesDeComecar)
{
    const Conjunto& c = GetParam();
    Simulacao s;
    // A first run with the defaults, so that there are results a refused run could wrongly replace
    // or clear.
    s.execute(5);
    montar(s, c);
    // Keeps the pointers to that run's series for the comparison at the end.
    const Resultados depois = s.resultados();
    bool chamou = false;
    const auto receptor = [&chamou](int) { chamou = true; };
    if (*c.mensagem == '\0') {
        const Resultados r = s.execute(5, 35, 1.4, 10, 0.25, receptor);
        EXPECT_EQ(r.amostras(), 21u);
        // Shows that the receiver is called in a run that starts, which gives its silence in the
        // refused case a meaning.
        EXPECT_TRUE(chamou);
        return;
    }
    try {
        s.execute(5, 35, 1.4, 10, 0.25, receptor);
        FAIL() << "the run started";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), c.mensagem);
    }
    // The refusal has to come before any progress is reported.
    EXPECT_FALSE(chamou);
    // The same pointers as before: the earlier results were neither cleared nor replaced by equal
    // ones.
    EXPECT_EQ(s.resultados().periodo, depois.periodo);
    EXPECT_EQ(s.resultados().result, depois.result);
}

// Equal counts are possible, such as 100 confirmed of 100 inhabitants, and one more is not, as 21
// recovered of 20 confirmed. In the last row both rules are broken, 500 over 100 and 600 over 500,
// and the message about the inhabitants has to win. The row with 100000000 confirmed goes beyond
// the panel's maximum, which the setter does not know.
INSTANTIATE_TEST_SUITE_P(Tabela, SimulacaoConjunto,
    ::testing::Values(Conjunto { "padrao", 211000, 20, 12, "", "" },
        Conjunto { "confirmadosIguaisAosHabitantes", 100, 100, 0, "", "" },
        Conjunto { "recuperadosIguaisAosConfirmados", 211000, 20, 20, "", "" },
        Conjunto { "todosIguais", 1, 1, 1, "", "" }, Conjunto { "ninguem", 1, 0, 0, "", "" },
        Conjunto { "recuperadosAcima", 211000, 20, 50,
            "O número de recuperados (50) não pode ser maior que o número de casos "
            "confirmados (20).",
            "recuperados" },
        Conjunto { "recuperadosUmAcima", 211000, 20, 21,
            "O número de recuperados (21) não pode ser maior que o número de casos "
            "confirmados (20).",
            "recuperados" },
        Conjunto { "confirmadosAcima", 100, 500, 0,
            "O número de casos confirmados (500) não pode ser maior que o número de "
            "habitantes (100).",
            "confirmados" },
        Conjunto { "confirmadosUmAcima", 99999999, 100000000, 12,
            "O número de casos confirmados (100000000) não pode ser maior que o número de "
            "habitantes (99999999).",
            "confirmados" },
        Conjunto { "ambosAcimaNomeiaOsHabitantesPrimeiro", 100, 500, 600,
            "O número de casos confirmados (500) não pode ser maior que o número de "
            "habitantes (100).",
            "confirmados" }),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
