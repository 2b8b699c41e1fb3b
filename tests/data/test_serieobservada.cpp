#include "serieobservada.h"

#include <gtest/gtest.h>

namespace {

using Pontos = std::vector<std::pair<int, double>>;

const std::string exemplos = VASTREL_EXEMPLOS;

const char* painelCabecalho
    = "regiao;estado;municipio;coduf;codmun;codRegiaoSaude;nomeRegiaoSaude;data;semanaEpi;"
      "populacaoTCU2019;casosAcumulado;casosNovos;obitosAcumulado;obitosNovos\n";
const char* casoCabecalho = "date,state,city,place_type,confirmed,deaths,order_for_place,is_last,"
                            "estimated_population_2019,estimated_population,city_ibge_code,"
                            "confirmed_per_100k_inhabitants,death_rate\n";

std::string painel(const std::string& linhas)
{
    return painelCabecalho + linhas;
}
std::string caso(const std::string& linhas)
{
    return casoCabecalho + linhas;
}

SerieObservada serieDe(const std::string& texto, const std::optional<std::string>& local = {},
    const OpcoesDia0& opcoes = {})
{
    return serieObservada(lerTextoObservado(texto, "casos.csv"), local, opcoes);
}

// The message of the error a file raises; empty when it raises none.
std::string mensagem(const std::string& texto, const std::optional<std::string>& local = {},
    const OpcoesDia0& opcoes = {})
{
    try {
        serieDe(texto, local, opcoes);
    } catch (const ErroDadosObservados& e) {
        return e.what();
    }
    return {};
}

// ---- Each layout read into the same kind of series ------------------------------------------

struct CasoLeitura {
    const char* nome;
    std::string texto;
    std::optional<std::string> local;
    std::optional<std::string> dia0;
    Pontos pontos;
    std::optional<int> habitantes;
    std::string rotulo;
};

class Leitura : public ::testing::TestWithParam<CasoLeitura> { };

TEST_P(Leitura, DaASerie)
{
    const CasoLeitura& c = GetParam();
    const SerieObservada serie = serieDe(c.texto, c.local);
    EXPECT_EQ(serie.dia0, c.dia0);
    EXPECT_EQ(serie.pontos, c.pontos);
    EXPECT_EQ(serie.habitantes, c.habitantes);
    EXPECT_EQ(serie.local, c.rotulo);
    EXPECT_EQ(serie.correcoes, 0);
}

INSTANTIATE_TEST_SUITE_P(Formatos, Leitura,
    ::testing::Values(
        // Day 0 is the first day with a case; day 4 has no row and stays a gap.
        CasoLeitura { "dias", "dia;casos\n0;0\n1;2\n2;5\n4;9\n", {}, {},
            { { 0, 2 }, { 1, 5 }, { 3, 9 } }, {}, "" },
        CasoLeitura { "datasComVirgula", "data,casos\n2020-03-01,1\n2020-03-02,4\n", {},
            "2020-03-01", { { 0, 1 }, { 1, 4 } }, {}, "" },
        CasoLeitura { "datasBrasileirasComTab", "data\tcasos\n28/02/2020\t3\n01/03/2020\t7\n", {},
            "2020-02-28", { { 0, 3 }, { 2, 7 } }, {}, "" },
        CasoLeitura { "colunasEmOutraOrdemEMaiusculas",
            "Obs;CASOS;Data\nx;5;2021-12-31\ny;8;2022-01-01\n", {}, "2021-12-31",
            { { 0, 5 }, { 1, 8 } }, {}, "" },
        CasoLeitura { "fimDeLinhaWindowsEAspas",
            "\"data\";\"casos\"\r\n\"2020-04-01\";\"1\"\r\n\"2020-04-03\";\"2\"\r\n\r\n", {},
            "2020-04-01", { { 0, 1 }, { 2, 2 } }, {}, "" },
        CasoLeitura { "comBom",
            "\xEF\xBB\xBF"
            "dia;casos\n0;1\n1;2\n",
            {}, {}, { { 0, 1 }, { 1, 2 } }, {}, "" },
        CasoLeitura { "milhares", "dia;casos\n0;999\n1;1.000\n2;12.345\n3;1.234.567\n", {}, {},
            { { 0, 999 }, { 1, 1000 }, { 2, 12345 }, { 3, 1234567 } }, {}, "" },
        CasoLeitura { "painel",
            painel("Sudeste;SP;Campinas;35;350950;35071;CAMPINAS;2020-03-17;12;1204073;3;1;0;0\n"
                   "Sudeste;SP;Campinas;35;350950;35071;CAMPINAS;2020-03-18;12;1204073;5;2;0;0\n"
                   "Sudeste;SP;Santos;35;354850;35041;BAIXADA;2020-03-18;12;433656;1;1;0;0\n"),
            "Campinas", "2020-03-17", { { 0, 3 }, { 1, 5 } }, 1204073, "Campinas/SP" },
        // Newest first, as caso.csv comes.
        CasoLeitura { "casoCsv",
            caso("2020-03-20,RJ,Niterói,city,15,0,3,True,513584,515317,3303302,2.9,0.0\n"
                 "2020-03-19,RJ,Niterói,city,12,0,2,False,513584,515317,3303302,2.3,0.0\n"
                 "2020-03-17,RJ,Niterói,city,5,0,1,False,513584,515317,3303302,1.0,0.0\n"),
            {}, "2020-03-17", { { 0, 5 }, { 2, 12 }, { 3, 15 } }, 515317, "Niterói/RJ" },
        // "São Paulo" in Latin-1 bytes, chosen without its accent and read back in UTF-8.
        CasoLeitura { "latin1",
            painel("Sudeste;SP;S\xE3o Paulo;35;355030;35016;S\xC3O PAULO;2020-03-16;12;12252023;"
                   "136;136;0;0\n"
                   "Sudeste;SP;Campinas;35;350950;35071;CAMPINAS;2020-03-16;12;1204073;2;2;0;0\n"),
            "sao paulo", "2020-03-16", { { 0, 136 } }, 12252023, "São Paulo/SP" }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Leitura, ArquivosDeExemplo)
{
    const SerieObservada dias
        = serieObservada(lerDadosObservados(exemplos + "/observados-dias.csv"), std::nullopt);
    EXPECT_FALSE(dias.dia0);
    ASSERT_FALSE(dias.pontos.empty());
    EXPECT_EQ(dias.pontos.front(), std::make_pair(0, 1.0));
    EXPECT_EQ(dias.pontos.back(), std::make_pair(9, 80.0));

    const DadosObservados painel = lerDadosObservados(exemplos + "/observados-painel.csv");
    const SerieObservada campinas = serieObservada(painel, std::string("Campinas"));
    EXPECT_EQ(campinas.dia0, "2020-03-16");
    EXPECT_EQ(campinas.pontos.size(), 5u);
    EXPECT_EQ(campinas.habitantes, 1204073);

    const DadosObservados casoCsv = lerDadosObservados(exemplos + "/observados-caso.csv");
    const SerieObservada rio = serieObservada(casoCsv, std::string("3304557"));
    EXPECT_EQ(rio.local, "Rio de Janeiro/RJ");
    EXPECT_EQ(rio.pontos.front(), std::make_pair(0, 24.0));
    EXPECT_EQ(rio.pontos.back(), std::make_pair(4, 89.0));
}

TEST(Leitura, ArquivoQueNaoSeAbre)
{
    for (const auto& [arquivo, esperada] : {
             std::make_pair(exemplos + "/nao-existe.csv",
                 "Dados observados \"" + exemplos + "/nao-existe.csv\": o arquivo não existe."),
             std::make_pair(
                 exemplos, "Dados observados \"" + exemplos + "\": é uma pasta, não um arquivo."),
         }) {
        try {
            lerDadosObservados(arquivo);
            ADD_FAILURE() << arquivo << " foi lido";
        } catch (const ErroDadosObservados& e) {
            EXPECT_EQ(e.what(), esperada);
        }
    }
}

// ---- Places: the list, and a choice by name, Nome/UF, IBGE code or UF ----------------------

TEST(Locais, ListaOsLocaisDoArquivo)
{
    const DadosObservados painel = lerDadosObservados(exemplos + "/observados-painel.csv");
    std::vector<std::string> rotulos;
    for (const LocalObservado& l : painel.locais)
        rotulos.push_back(l.rotulo);
    EXPECT_EQ(rotulos,
        (std::vector<std::string> {
            "Brasil", "SP", "São Paulo/SP", "Campinas/SP", "Bom Jesus/PI", "Bom Jesus/RS" }));
    EXPECT_EQ(painel.locais[1].codigoIbge, "35");
    EXPECT_EQ(painel.locais[3].codigoIbge, "350950");

    const DadosObservados casoCsv = lerDadosObservados(exemplos + "/observados-caso.csv");
    ASSERT_EQ(casoCsv.locais.size(), 4u);
    EXPECT_EQ(casoCsv.locais[3].rotulo, "RJ");
    EXPECT_EQ(casoCsv.locais[3].codigoIbge, "33");
    EXPECT_EQ(casoCsv.locais[2].rotulo, "Importados/Indefinidos/RJ");
}

struct CasoEscolha {
    const char* nome;
    const char* arquivo;
    std::string procurado;
    std::string rotulo; // the place chosen, or empty for an error
    std::string erro;
};

class Escolha : public ::testing::TestWithParam<CasoEscolha> { };

TEST_P(Escolha, AchaOLocalOuDizPorQueNao)
{
    const CasoEscolha& c = GetParam();
    const DadosObservados dados = lerDadosObservados(exemplos + "/" + c.arquivo);
    try {
        const std::size_t k = escolherLocal(dados, c.procurado);
        EXPECT_EQ(dados.locais[k].rotulo, c.rotulo);
        EXPECT_TRUE(c.erro.empty()) << "esperava o erro: " << c.erro;
    } catch (const ErroDadosObservados& e) {
        EXPECT_EQ(e.what(), "Dados observados \"" + exemplos + "/" + c.arquivo + "\": " + c.erro);
        EXPECT_TRUE(c.rotulo.empty()) << "esperava " << c.rotulo;
    }
}

INSTANTIATE_TEST_SUITE_P(Locais, Escolha,
    ::testing::Values(
        CasoEscolha { "unico", "observados-painel.csv", "Campinas", "Campinas/SP", "" },
        CasoEscolha {
            "semCaixaNemAcento", "observados-painel.csv", "  SAO PAULO ", "São Paulo/SP", "" },
        CasoEscolha { "nomeUf", "observados-painel.csv", "bom jesus/rs", "Bom Jesus/RS", "" },
        CasoEscolha { "codigoDoPainel", "observados-painel.csv", "220190", "Bom Jesus/PI", "" },
        // caso.csv's 7 digits find the panel's 6.
        CasoEscolha {
            "codigoDeSeteDigitos", "observados-painel.csv", "2201905", "Bom Jesus/PI", "" },
        CasoEscolha { "estadoPelaUf", "observados-painel.csv", "sp", "SP", "" },
        CasoEscolha { "pais", "observados-painel.csv", "Brasil", "Brasil", "" },
        CasoEscolha { "codigoDoCasoCsv", "observados-caso.csv", "3303302", "Niterói/RJ", "" },
        CasoEscolha { "estadoDoCasoCsv", "observados-caso.csv", "RJ", "RJ", "" },
        CasoEscolha { "nomeComBarra", "observados-caso.csv", "Importados/Indefinidos/RJ",
            "Importados/Indefinidos/RJ", "" },
        CasoEscolha { "semAcentoNoCasoCsv", "observados-caso.csv", "niteroi", "Niterói/RJ", "" },
        CasoEscolha { "ambiguo", "observados-painel.csv", "Bom Jesus", "",
            "há 2 locais chamados \"Bom Jesus\"; escolha um com \"Nome/UF\" ou o código do IBGE: "
            "Bom Jesus/PI, Bom Jesus/RS." },
        CasoEscolha { "desconhecido", "observados-painel.csv", "Campina", "",
            "não há local \"Campina\" no arquivo; os mais parecidos dos 6: Campinas/SP, Brasil, "
            "SP, São Paulo/SP, Bom Jesus/PI e mais 1." },
        CasoEscolha { "ufErrada", "observados-painel.csv", "Campinas/RJ", "",
            "não há local \"Campinas/RJ\" no arquivo; os mais parecidos dos 6: Campinas/SP, "
            "Bom Jesus/RS, Brasil, São Paulo/SP, Bom Jesus/PI e mais 1." }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Locais, SemNomeNumArquivoDeVarios)
{
    const std::string texto
        = painel("Sudeste;SP;Campinas;35;350950;35071;CAMPINAS;2020-03-17;12;1204073;3;1;0;0\n"
                 "Sudeste;SP;Santos;35;354850;35041;BAIXADA;2020-03-18;12;433656;1;1;0;0\n");
    EXPECT_EQ(mensagem(texto),
        "Dados observados \"casos.csv\": o arquivo tem 2 locais; escolha um: Campinas/SP, "
        "Santos/SP.");
    EXPECT_EQ(mensagem("dia;casos\n0;1\n", std::string("Campinas")),
        "Dados observados \"casos.csv\": o arquivo tem uma só série, sem coluna de local para "
        "escolher \"Campinas\".");
    // A file of one place needs no name.
    EXPECT_EQ(
        serieDe(painel("Sudeste;SP;Santos;35;354850;35041;B;2020-03-18;12;433656;1;1;0;0\n")).local,
        "Santos/SP");
}

// ---- Population ------------------------------------------------------------------------------

TEST(Populacao, MaisDeOitoDigitosRecusada)
{
    const DadosObservados painel = lerDadosObservados(exemplos + "/observados-painel.csv");
    EXPECT_EQ(serieObservada(painel, std::string("SP")).habitantes, 45919049);
    try {
        serieObservada(painel, std::string("Brasil"));
        ADD_FAILURE() << "a população do Brasil coube";
    } catch (const ErroDadosObservados& e) {
        EXPECT_EQ(e.linha(), 6);
        EXPECT_EQ(e.what(),
            "Dados observados \"" + exemplos
                + "/observados-painel.csv\", linha 6: a população de Brasil (210147125) tem mais "
                  "de 8 dígitos, o que cabe em \"Nº de habitantes\".");
    }
    // The most recent row that gives it; a place without one has none.
    const SerieObservada ultima
        = serieDe(caso("2020-03-20,RJ,Niterói,city,15,0,3,True,1,99999999,3303302,,\n"
                       "2020-03-19,RJ,Niterói,city,12,0,2,False,1,515317,3303302,,\n"));
    EXPECT_EQ(ultima.habitantes, 99999999);
    EXPECT_FALSE(
        serieDe(caso("2020-03-20,RJ,Importados/Indefinidos,city,2,0,3,True,,,,,\n")).habitantes);
}

// ---- Day 0 -----------------------------------------------------------------------------------

struct CasoDia0 {
    const char* nome;
    const char* inicio; // none when null
    long long minimoCasos;
    std::string dia0;
    Pontos pontos;
};

class Dia0 : public ::testing::TestWithParam<CasoDia0> { };

TEST_P(Dia0, PrimeiraDataQueServe)
{
    const std::string texto = "data;casos\n2020-03-01;0\n2020-03-02;0\n2020-03-03;2\n"
                              "2020-03-04;6\n2020-03-06;15\n2020-03-07;40\n";
    OpcoesDia0 opcoes;
    if (GetParam().inicio)
        opcoes.inicio = GetParam().inicio;
    opcoes.minimoCasos = GetParam().minimoCasos;
    const SerieObservada serie = serieDe(texto, {}, opcoes);
    EXPECT_EQ(serie.dia0, GetParam().dia0);
    EXPECT_EQ(serie.pontos, GetParam().pontos);
}

INSTANTIATE_TEST_SUITE_P(Opcoes, Dia0,
    ::testing::Values(CasoDia0 { "primeiroCaso", nullptr, 1, "2020-03-03",
                          { { 0, 2 }, { 1, 6 }, { 3, 15 }, { 4, 40 } } },
        CasoDia0 { "zeroCasosMinimo", nullptr, 0, "2020-03-01",
            { { 0, 0 }, { 1, 0 }, { 2, 2 }, { 3, 6 }, { 5, 15 }, { 6, 40 } } },
        CasoDia0 {
            "dataDeInicio", "2020-03-04", 1, "2020-03-04", { { 0, 6 }, { 2, 15 }, { 3, 40 } } },
        // A start on a gap begins at the next row.
        CasoDia0 { "inicioNumaLacuna", "05/03/2020", 1, "2020-03-06", { { 0, 15 }, { 1, 40 } } },
        CasoDia0 { "minimoDeCasos", nullptr, 10, "2020-03-06", { { 0, 15 }, { 1, 40 } } },
        CasoDia0 { "osDois", "2020-03-04", 20, "2020-03-07", { { 0, 40 } } }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Dia0, NenhumDiaServe)
{
    EXPECT_EQ(mensagem("data;casos\n2020-03-01;0\n2020-03-02;5\n", {}, { "2020-03-03", 1 }),
        "Dados observados \"casos.csv\": nenhum dia a partir de 2020-03-03 tem 1 caso ou mais; não "
        "há dia 0 para a série.");
    EXPECT_EQ(mensagem("dia;casos\n0;0\n1;0\n"),
        "Dados observados \"casos.csv\": nenhum dia tem 1 caso ou mais; não há dia 0 para a "
        "série.");
    EXPECT_EQ(mensagem("dia;casos\n0;3\n", {}, { "2020-03-03", 1 }),
        "Dados observados \"casos.csv\": o arquivo dá números de dias, não datas; uma data de "
        "início não se aplica.");
    EXPECT_EQ(mensagem("data;casos\n2020-03-01;3\n", {}, { "2020-02-30", 1 }),
        "A data de início \"2020-02-30\" não é uma data válida (AAAA-MM-DD).");
}

// ---- Reporting corrections: small decreases kept and counted --------------------------------

struct CasoCorrecao {
    const char* nome;
    std::string casos; // one value a day from day 0
    int correcoes;
    int linhaDoErro; // 0 when accepted
};

class Correcao : public ::testing::TestWithParam<CasoCorrecao> { };

TEST_P(Correcao, QuedaPequenaAceitaGrandeRecusada)
{
    const CasoCorrecao& c = GetParam();
    std::string texto = "dia;casos\n";
    int dia = 0;
    for (std::size_t inicio = 0; inicio < c.casos.size();) {
        const auto fim = std::min(c.casos.find(' ', inicio), c.casos.size());
        texto += std::to_string(dia++) + ';' + c.casos.substr(inicio, fim - inicio) + '\n';
        inicio = fim + 1;
    }
    try {
        const SerieObservada serie = serieDe(texto);
        EXPECT_EQ(serie.correcoes, c.correcoes);
        EXPECT_EQ(c.linhaDoErro, 0) << "a queda foi aceita";
        EXPECT_EQ(serie.pontos.size(), static_cast<std::size_t>(dia));
    } catch (const ErroDadosObservados& e) {
        EXPECT_EQ(e.linha(), c.linhaDoErro) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Quedas, Correcao,
    ::testing::Values(CasoCorrecao { "dezDePoucos", "20 30 20 25", 1, 0 },
        CasoCorrecao { "onzeDePoucos", "20 31 20 25", 0, 4 },
        CasoCorrecao { "umPorCento", "5000 5000 4950 4960 4911", 2, 0 },
        CasoCorrecao { "maisQueUmPorCento", "5000 4949", 0, 3 },
        CasoCorrecao { "depoisDeUmaCorrecao", "1000 990 980 969", 0, 5 }),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- Bad files: one message with the line and the reason -------------------------------------

struct CasoRuim {
    const char* nome;
    std::string texto;
    std::string mensagem;
};

class ArquivoRuim : public ::testing::TestWithParam<CasoRuim> { };

TEST_P(ArquivoRuim, UmaMensagemComALinha)
{
    EXPECT_EQ(mensagem(GetParam().texto), "Dados observados \"casos.csv\"" + GetParam().mensagem);
}

INSTANTIATE_TEST_SUITE_P(Mensagens, ArquivoRuim,
    ::testing::Values(CasoRuim { "vazio", "", ": o arquivo está vazio." },
        CasoRuim { "soCabecalho", "\n\ndata;casos\n\n",
            ", linha 3: o arquivo só tem o cabeçalho, sem casos." },
        CasoRuim { "semCabecalho", "2020-03-01;1\n2020-03-02;3\n",
            ", linha 1: o cabeçalho não tem as colunas de um formato conhecido (dia;casos, "
            "data;casos, o painel do Ministério da Saúde ou o caso.csv)." },
        // The separator is the one that splits the header into the names.
        CasoRuim { "separadorQueNaoSepara", "data;casos\n2020-03-01,1\n",
            ", linha 2: faltam colunas: a linha tem 1 e o cabeçalho pede 2." },
        CasoRuim { "dataMalFormada", "data;casos\n2020-03-01;1\n2020-3-2;3\n",
            ", linha 3: a data \"2020-3-2\" não está na forma AAAA-MM-DD nem DD/MM/AAAA." },
        CasoRuim { "dataQueNaoExiste", "data;casos\n29/02/2020;1\n29/02/2021;3\n",
            ", linha 3: a data \"29/02/2021\" não existe." },
        CasoRuim { "mesTreze", "data;casos\n2020-13-01;1\n",
            ", linha 2: a data \"2020-13-01\" não existe." },
        CasoRuim { "semData", "data;casos\n;1\n", ", linha 2: falta a data." },
        CasoRuim { "diaNegativo", "dia;casos\n-1;1\n",
            ", linha 2: o dia \"-1\" não é um número inteiro a partir de 0." },
        CasoRuim { "fracao", "dia;casos\n0;1\n1;2.5\n",
            ", linha 3: o número de casos \"2.5\" tem fração; deve ser um número inteiro." },
        CasoRuim { "fracaoDeDoisDigitos", "dia;casos\n0;1.00\n",
            ", linha 2: o número de casos \"1.00\" tem fração; deve ser um número inteiro." },
        CasoRuim { "grupoDeQuatro", "dia;casos\n0;1.0000\n",
            ", linha 2: o número de casos \"1.0000\" tem fração; deve ser um número inteiro." },
        CasoRuim { "milharesMalAgrupados", "dia;casos\n0;1.234.56\n",
            ", linha 2: o número de casos \"1.234.56\" não é um número inteiro." },
        CasoRuim { "virgula", "dia;casos\n0;3,0\n",
            ", linha 2: o número de casos \"3,0\" não é um número inteiro." },
        CasoRuim {
            "negativo", "dia;casos\n0;-4\n", ", linha 2: o número de casos \"-4\" é negativo." },
        CasoRuim { "semCasos", "dia;casos\n0;\n", ", linha 2: falta o número de casos." },
        CasoRuim { "texto", "dia;casos\n0;muitos\n",
            ", linha 2: o número de casos \"muitos\" não é um número inteiro." },
        CasoRuim { "populacaoMalFormada",
            painel("Sul;RS;Bom Jesus;43;430230;43005;R;2020-03-17;12;12,029;1;1;0;0\n"),
            ", linha 2: o número de habitantes \"12,029\" não é um número inteiro." },
        // Listed newest first: the lines are named in the file's order.
        CasoRuim { "mesmaData", "data;casos\n2020-03-03;5\n2020-03-02;4\n2020-03-03;6\n",
            ", linhas 2 e 4: duas linhas com a mesma data, 2020-03-03." },
        CasoRuim { "mesmoDia", "dia;casos\n0;1\n1;2\n1;2\n",
            ", linhas 3 e 4: duas linhas com o mesmo dia, 1." },
        CasoRuim { "mesmaDataNumLocal",
            caso("2020-03-20,RJ,Niterói,city,15,0,3,True,1,515317,3303302,,\n"
                 "2020-03-20,RJ,Niterói,city,16,0,3,True,1,515317,3303302,,\n"),
            ", linhas 2 e 3: duas linhas de Niterói/RJ com a mesma data, 2020-03-20." },
        CasoRuim { "quedaGrande", "data;casos\n2020-03-01;500\n2020-03-02;400\n",
            ", linha 3: os casos caem de 500 (linha 2) para 400, uma queda de 100, maior que uma "
            "correção de notificação (até 10)." },
        CasoRuim { "quedaGrandeNumLocal",
            caso("2020-03-20,RJ,Niterói,city,1000,0,3,True,1,515317,3303302,,\n"
                 "2020-03-19,RJ,Niterói,city,1011,0,3,True,1,515317,3303302,,\n"),
            ", linha 2: os casos de Niterói/RJ caem de 1011 (linha 3) para 1000, uma queda de 11, "
            "maior que uma correção de notificação (até 10)." },
        CasoRuim { "linhaSemLocal", painel(";;;;;;;2020-03-17;12;1;1;1;0;0\n"),
            ", linha 2: a linha não diz de que local é." }),
    [](const auto& info) { return std::string(info.param.nome); });

// A bad row in a place not chosen still makes the file bad when it cannot be read at all.
TEST(ArquivoRuim, LinhaIlegivelDeOutroLocal)
{
    const std::string texto
        = painel("Sudeste;SP;Campinas;35;350950;35071;CAMPINAS;2020-03-17;12;1204073;3;1;0;0\n"
                 "Sudeste;SP;Santos;35;354850;35041;BAIXADA;2020-03-32;12;433656;1;1;0;0\n");
    EXPECT_EQ(mensagem(texto, std::string("Campinas")),
        "Dados observados \"casos.csv\", linha 3: a data \"2020-03-32\" não existe.");
}

TEST(NomeComparavel, SemCaixaNemAcento)
{
    EXPECT_EQ(nomeComparavel(" São João do Piauí "), "sao joao do piaui");
    EXPECT_EQ(nomeComparavel("AÇAILÂNDIA"), "acailandia");
    EXPECT_EQ(nomeComparavel("Itaú de Minas"), nomeComparavel("ITAU DE MINAS"));
    EXPECT_NE(nomeComparavel("Itaú"), nomeComparavel("Itu"));
}

} // namespace
