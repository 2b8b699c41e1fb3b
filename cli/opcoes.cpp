/*
 * Reads the command line into an OpcoesDadas, which keeps texts by option name, and builds the
 * help from the same table of options. The table is rebuilt on each call from the scenario
 * parameters, the bed parameters and the fixed lists here, so parsing, help and the early look for
 * drawing commands agree on the names. QCommandLineParser does the splitting; its errors are
 * reworded in Portuguese, and a value that is itself an option name is refused afterwards. Nothing
 * here checks what a value means: numbers, dates and file names stay text. Failures leave as
 * ErroUso.
 */
#include "opcoes.h"

#include "cenario.h"
#include "errouso.h"
#include "parametrosleitos.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <algorithm>
#include <fmt/format.h>
#include <optional>

// Adds to the option's list instead of replacing it, so a repeated option keeps all its values in
// the order of the calls. A flag is stored with one empty text.
void OpcoesDadas::dar(const std::string& nome, std::string valor)
{
    _valores[nome].push_back(std::move(valor));
}

// The reference points into the map, or to a shared empty list for a name that was not given, so
// callers can loop over it without a check. The lookup uses find because operator[] would add an
// entry, and this method is const.
const std::vector<std::string>& OpcoesDadas::valores(std::string_view nome) const
{
    // Static, because the reference returned must outlive the call.
    static const std::vector<std::string> nenhum;
    const auto achado = _valores.find(nome);
    return achado == _valores.end() ? nenhum : achado->second;
}

// The last value wins: with --r0=2 --r0=3 this gives "3", while valores gives both. An option not
// given and a flag both come out as empty text; valorSeDado tells them apart.
std::string OpcoesDadas::valor(std::string_view nome) const
{
    const auto& todos = valores(nome);
    return todos.empty() ? std::string() : todos.back();
}

// For callers that must know whether the user gave the option at all: an empty value that was
// given comes back as an empty string, not as nullopt.
std::optional<std::string> OpcoesDadas::valorSeDado(std::string_view nome) const
{
    if (!tem(nome))
        return std::nullopt;
    return valor(nome);
}

namespace {

// Decodes as UTF-8, which the accented descriptions need. The length is passed because a
// string_view need not end in a null character.
QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// An option with one name; no value name for a flag.
struct DefinicaoOpcao {
    // Without dashes. It is also the key under which lerOpcoes stores the values, so renaming an
    // option here means changing each lookup by that name.
    const char* nome;
    const char* descricao;
    // The placeholder the help shows for the value. It also decides the kind of option: left
    // empty, the parser accepts no value and lerOpcoes records a flag.
    const char* valor = "";
};

// Kept out of the lists below because tabelaDeOpcoes places it before the parameters, while those
// lists come after them.
constexpr DefinicaoOpcao opcaoCenario = { "cenario",
    "Lê os parâmetros de um arquivo de cenário (.vastrel); as opções de parâmetro dadas "
    "valem em todos os cenários, por cima dos valores do arquivo. Pode ser repetida; com um "
    "conjunto de comparação ou mais de um arquivo, os cenários são comparados.",
    "ARQUIVO" };

// The options after the ten parameters, in the order the help lists them.
constexpr DefinicaoOpcao opcoesDepoisDosParametros[] = {
    { "fase",
        "Acrescenta uma fase ao controle (a primeira é a de --controle, --inicio-controle e "
        "--efetivacao): a partir do dia DIA, a circulação vai a CIRCULACAO % (de 0.1 a 100) em "
        "EFETIVACAO dias. Pode ser repetida, em ordem de dia (até 20 fases ao todo), e troca "
        "as fases de um --cenario.",
        "DIA:CIRCULACAO:EFETIVACAO" },
    { "sem-fases", "Descarta as fases de um --cenario: só o controle do painel vale." },
    { "csv", "Grava os dados (ou a varredura) em texto separado por ponto e vírgula.", "ARQUIVO" },
    { "xlsx", "Grava os dados numa planilha XLSX.", "ARQUIVO" },
    { "jsonl", "Grava os dados em JSON lines.", "ARQUIVO" },
    { "figura",
        "Salva a figura de uma página (casos, infectados, suscetiveis, circulacao, barras ou "
        "barras@K, leitos, "
        "a amostra K) no formato pdf, png, jpg ou svg, a 300 dpi. Pode ser repetida.",
        "PAGINA:FORMATO:ARQUIVO" },
    { "resumo", "Mostra um resumo da simulação." },
    { "varrer",
        "Executa um cenário para cada valor de um parâmetro, por exemplo controle=0.5:10:0.5, e "
        "escreve uma "
        "linha por valor: valor;pico de infectados;dia do pico;casos no fim.",
        "NOME=INICIO:FIM:PASSO" },
    { "nucleos",
        "Número de núcleos da varredura, do lote ou dos sorteios (padrão: um por processador "
        "que o processo pode usar, todos a menos que taskset, o Slurm ou o mpirun o prendam a "
        "alguns; com mpirun sem prender, os do computador divididos pelos processos nele).",
        "N" },
    { "lote",
        "Executa um lote: uma linha JSON por cenário (\"-\" para a entrada padrão) e uma linha "
        "JSON de resultado por cenário, na ordem da entrada.",
        "ARQUIVO" },
    { "lote-series",
        "Com --lote, inclui as séries periodo, casos, infectados, suscetiveis e circulacao." },
    { "progresso",
        "Com --lote, escreve a cada 10 s na saída de erro quantos cenários foram concluídos e "
        "lidos; no início, cada processo diz quantos núcleos usa." },
    { "incerteza",
        "Dá uma faixa a um parâmetro incerto (r0, tempo-infeccao, circulacao, controle, "
        "inicio-controle ou efetivacao; percentuais em %), que deve conter o valor do cenário. "
        "O cenário é executado com valores sorteados nas faixas por hipercubo latino, e os "
        "dados saem como percentis por amostra. Pode ser repetida, uma vez por parâmetro.",
        "NOME=MIN:MAX" },
    { "amostras", "Com --incerteza, o número de sorteios, de 2 a 100000 (padrão: 500).", "N" },
    { "semente",
        "Com --incerteza, a semente dos sorteios (padrão: 1); a mesma semente e as mesmas "
        "faixas dão a mesma saída.",
        "S" },
    { "relatorio",
        "Grava o relatório da simulação em PDF (A4): parâmetros, resumo e figuras, com as "
        "faixas de --incerteza, os dados de --dados e o ajuste de --ajustar quando dados.",
        "ARQUIVO.pdf" },
    { "dados",
        "Lê os casos confirmados acumulados observados de um lugar (\"-\" para a entrada "
        "padrão): dia;casos, data;casos, o painel do Ministério da Saúde, o arquivo estadual do "
        "Ministério, caso.csv ou a série por município (totalCases). Os "
        "casos do dia 0 viram --confirmados, --recuperados vira 0 e a população do arquivo vira "
        "--habitantes, a menos que essas opções sejam dadas. O arquivo é UTF-8 ou, se não for, "
        "Windows-1252; uma linha de mais de 1 MiB ou com um byte nulo é recusada.",
        "ARQUIVO" },
    { "local",
        "Com --dados, o lugar do arquivo: um nome único nele, \"Nome/UF\", o código do IBGE ou "
        "a UF de um estado (sem diferença de maiúsculas e acentos).",
        "NOME" },
    { "dados-inicio", "Com --dados, o dia 0 não vem antes desta data (AAAA-MM-DD).", "AAAA-MM-DD" },
    { "dados-minimo", "Com --dados, o dia 0 é o primeiro com pelo menos N casos (padrão: 1).",
        "N" },
    { "dados-fim",
        "Com --dados, o último dia lido, inclusive: uma data (AAAA-MM-DD) num arquivo de datas, "
        "o número do dia num arquivo dia;casos (padrão: o último do arquivo).",
        "DATA|DIA" },
    { "ajustar",
        "Com --dados, ajusta aos casos observados os parâmetros da lista (r0, circulacao, "
        "controle, inicio-controle, separados por vírgula) e escreve uma linha JSON com os "
        "valores, os intervalos de 95 % e o erro na saída padrão; --csv, --xlsx, --jsonl, "
        "--figura e --relatorio usam o cenário ajustado.",
        "LISTA" },
    { "atraso-notificacao",
        "Com --ajustar, os dias do contágio à notificação (padrão: 0): o caso observado no dia d "
        "é um contágio do dia d - N do modelo, e os dias observados antes do dia N não entram "
        "no ajuste.",
        "N" },
    { "notificados",
        "Com --ajustar, o percentual dos contágios que vira caso notificado, acima de 0 e até "
        "100 (padrão: 100); o modelo parte dos casos observados no dia do atraso divididos por "
        "essa fração.",
        "PERCENTUAL" },
    { "data-inicial",
        "A data do dia 0 (AAAA-MM-DD): os eixos de tempo das figuras e o relatório mostram "
        "datas, o resumo dá a data ao lado de cada dia e os dados ganham a última coluna data. "
        "Vale por cima da \"data-inicial\" de um --cenario; não combina com dados observados "
        "com datas.",
        "AAAA-MM-DD" },
    { "datas",
        "Com --dados de um arquivo de datas, a data do dia 0 dos dados é a da simulação, como "
        "em --data-inicial." },
};

// The bed goal search, after the others.
constexpr DefinicaoOpcao opcoesDeLeitos[] = {
    { "meta-leitos",
        "Procura a restrição que mantém a ocupação de leitos de UTI ou de enfermaria dentro de "
        "--leitos-uti ou --leitos durante toda a simulação, e escreve uma linha JSON com o "
        "resultado.",
        "uti|enfermaria" },
    { "meta-ajustar",
        "Com --meta-leitos, o que se procura: controle (a maior circulação de controle, com o "
        "início e a efetivação do cenário; padrão) ou inicio-controle (o último dia de início, "
        "com o controle e a efetivação do cenário).",
        "controle|inicio-controle" },
};

// An empty value name makes QCommandLineOption a flag, so the default of `valor` carries over
// without a special case.
QCommandLineOption opcaoDe(const DefinicaoOpcao& d)
{
    return QCommandLineOption(d.nome, d.descricao, d.valor);
}

// Every option, in the order the help lists them.
std::vector<QCommandLineOption> tabelaDeOpcoes()
{
    // In these two entries the order of the names matters: nomeLongo takes the first with more
    // than one letter, so -h, --ajuda and --help are all stored under "ajuda", and the version
    // names under "versao".
    std::vector<QCommandLineOption> opcoes {
        { { "h", "ajuda", "help" }, "Mostra esta ajuda e termina." },
        { { "v", "versao", "version" }, "Mostra a versão e termina." },
        opcaoDe(opcaoCenario),
    };
    // A scenario built with its defaults supplies the values the help quotes, so the text follows
    // a change of default without an edit here.
    const Cenario padrao;
    // One option per entry of the parameter table: an entry added there is parsed and listed in
    // the help with no change here. The value name is not empty, so each of these options demands
    // a value.
    for (const ParametroCenario& p : parametrosCenario)
        opcoes.emplace_back(q(p.nome),
            q(fmt::format("{} (padrão: {}).", p.descricao,
                textoPainel(p, p.valor(padrao.simulacao, padrao.dias)))),
            "VALOR");
    // The same for the hospital part. The default is read from the default record and then
    // converted by painel, so the help quotes it in the form the user types.
    for (const ParametroLeitos& p : parametrosLeitos)
        opcoes.emplace_back(q(p.nome),
            q(fmt::format("{} (padrão: {}). Qualquer opção de leitos liga o cálculo de "
                          "ocupação.",
                p.descricao, textoPainel(p, p.painel(p.lerRegistro(parametrosLeitosPadrao))))),
            "VALOR");
    for (const DefinicaoOpcao& d : opcoesDepoisDosParametros)
        opcoes.push_back(opcaoDe(d));
    for (const DefinicaoOpcao& d : opcoesDeLeitos)
        opcoes.push_back(opcaoDe(d));
    return opcoes;
}

// "ajuda" of -h, --ajuda, --help.
std::string nomeLongo(const QCommandLineOption& opcao)
{
    // Skips one-letter names, so options with several spellings share one key. The order is the
    // one given in the table.
    for (const QString& nome : opcao.names())
        if (nome.size() > 1)
            return nome.toStdString();
    // Reached when an option has one-letter names only; its first name is then the key.
    return opcao.names().first().toStdString();
}

// Shared by lerOpcoes and textoAjuda, so the help lists exactly the options that are parsed.
void prepararAnalisador(QCommandLineParser& parser, const std::vector<QCommandLineOption>& opcoes)
{
    parser.setApplicationDescription("Vastrel - Simulador da Epidemia Covid-19, sem janela.");
    // Makes -resumo mean --resumo; by default Qt would read it as the one-letter options r, e, s
    // and so on. nomeNoArgumento relies on this when it drops either one dash or two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption& opcao : opcoes)
        parser.addOption(opcao);
}

// What QCommandLineParser refused, in Portuguese: its own texts are English.
std::string erroDoAnalisador(const QCommandLineParser& parser)
{
    // Unknown names come first, and only the first of them is reported, since the runner's errors
    // are one line. The dashes are rebuilt from the length of the name: "x" is shown as -x and
    // "foo" as --foo, even if the user typed -foo.
    const QStringList desconhecidas = parser.unknownOptionNames();
    if (!desconhecidas.isEmpty())
        return fmt::format("Opção desconhecida: {}{} (veja --ajuda).",
            desconhecidas.first().size() == 1 ? "-" : "--", desconhecidas.first().toStdString());
    // For the other errors Qt gives only a sentence, so the option is cut out from between its
    // single quotes. In "Missing value after '--r0'." the quotes are at 20 and 25, and mid(21, 4)
    // gives "--r0", dashes included, which is why the messages below add none.
    const QString texto = parser.errorText();
    const int aspas = texto.indexOf('\'');
    // Without a first quote the second search is skipped: it would start at 0 and has nothing to
    // close. A negative `fim` then leaves `opcao` empty.
    const int fim = aspas < 0 ? -1 : texto.indexOf('\'', aspas + 1);
    const std::string opcao
        = fim < 0 ? std::string() : texto.mid(aspas + 1, fim - aspas - 1).toStdString();
    // Depends on Qt's English wording. If the text differs or no name was found, the general
    // message at the end is used instead.
    if (texto.startsWith("Missing value after") && !opcao.empty())
        return fmt::format("Falta o valor da opção {} (veja --ajuda).", opcao);
    if (texto.startsWith("Unexpected value after") && !opcao.empty())
        return fmt::format("A opção {} não leva valor (veja --ajuda).", opcao);
    // Still a usable message when the sentence is not recognised; Qt's English text is not passed
    // on.
    return "Linha de comando inválida (veja --ajuda).";
}

// The part of the help that follows the option list. Each paragraph opens with a line feed after
// the one that closes the previous paragraph, which leaves a blank line between them. textoAjuda
// joins it by plain concatenation and not through fmt::format, so braces such as those of {nome}
// are written once. Its option names, limits and column names are typed by hand, so a change to
// any of them elsewhere must be repeated here.
constexpr const char* comoCombinam
    = "\nSem --csv, --xlsx, --jsonl, --figura, --relatorio ou --resumo, os dados vão para a "
      "saída padrão "
      "em texto separado por ponto e vírgula. \"-\" como nome de arquivo é a saída padrão "
      "(no máximo uma saída); um nome de arquivo que comece com \"-\" vai depois de "
      "\"./\" (./--resumo). Os números saem com ponto decimal; nos valores dados, vale "
      "ponto ou vírgula.\n"
      "\nCom --cenario, os parâmetros vêm de um arquivo .vastrel, e as opções de "
      "parâmetro dadas valem por cima dele. Com vários cenários (um conjunto de "
      "comparação, ou --cenario mais de uma vez), a saída padrão (ou --resumo) recebe a "
      "tabela de resumo, uma linha por cenário; --csv, --xlsx e --jsonl gravam um arquivo "
      "por cenário, e o nome dado precisa conter {nome}, trocado pelo nome do cenário "
      "(\"/\", \"\\\", caracteres de controle e pontos iniciais viram \"_\"); "
      "--figura desenha todos os cenários numa só figura (barras não tem comparação); "
      "--varrer não é aceita.\n"
      "\nCom --fase, o controle tem várias fases: --fase 90:60:7 --fase 150:10,5:5 aperta no "
      "dia 28 (o controle do painel), relaxa a 60 % a partir do dia 90 e aperta a 10,5 % a "
      "partir do dia 150. Cada fase começa na primeira amostra depois do seu dia, a partir da "
      "circulação dessa amostra, mesmo que a rampa da fase anterior não tenha terminado; "
      "depois da região de aderência nenhuma fase começa. As fases precisam de --controle "
      "maior que 0, e os dias devem crescer de fase em fase. Num --cenario, \"fases\" ao lado "
      "de \"parametros\" dá a lista ([] é nenhuma), e um arquivo com fases é da versão 2 do "
      "formato. --resumo ganha uma linha por fase, e as tabelas de resumo a coluna fases.\n"
      "\nCom --incerteza, o cenário é executado uma vez por sorteio, nos núcleos de "
      "--nucleos, e --csv, --xlsx e --jsonl (ou a saída padrão) recebem, por amostra, "
      "periodo e os percentis 5, 25, 50, 75 e 95 de casos, infectados, suscetiveis e "
      "circulacao (colunas casos_p5 ... circulacao_p95, com cabeçalho; a circulação "
      "como fração). Os percentis de cada amostra interpolam linearmente entre as "
      "estatísticas de ordem dos sorteios (tipo 7). --resumo dá a mediana e o intervalo "
      "de 90 % do pico de infectados, do dia do pico e dos casos no fim, cada um tirado "
      "do resumo de cada sorteio. A mesma semente e as mesmas faixas dão os mesmos bytes "
      "com qualquer --nucleos. --figura desenha as faixas sobre a simulação do cenário, "
      "como a janela, e --relatorio as mostra nas figuras e no resumo. --incerteza não "
      "combina com --varrer, --lote nem com vários cenários.\n"
      "\nCom --lote, cada linha da entrada é um objeto JSON com um \"id\" opcional e "
      "parâmetros com os nomes das opções (ou um cenário com formato, versao, nome e "
      "parametros); o que a linha não dá vem das opções de parâmetro e de um --cenario, "
      "ou do padrão. A saída tem uma linha JSON por cenário com \"id\", \"parametros\" e "
      "\"resumo\" (ou \"erro\" e \"linha\"), na ordem da entrada; só --jsonl, "
      "--lote-series, --progresso e --nucleos combinam com --lote. Lançado por mpirun ou "
      "srun, o lote se divide entre os processos, e cada um usa os núcleos do seu computador "
      "divididos pelos processos nele, ou os processadores a que foi preso (ou --nucleos). "
      "Um processo por computador com todos os "
      "seus núcleos: mpirun --map-by ppr:1:node --bind-to none, ou no Slurm "
      "--ntasks-per-node=1 --cpus-per-task=N com --nucleos N.\n"
      "\nCom --dados, o dia 0 é o primeiro dia do lugar com pelo menos --dados-minimo "
      "casos, a partir de --dados-inicio, e a série vai até --dados-fim. Nesses dias, uma "
      "queda de até 10 casos ou 1 % do valor anterior fica como está; numa queda maior, o dia "
      "é descartado quando o seguinte volta ao valor de antes dela ou o passa, e senão é uma "
      "revisão: os valores anteriores maiores que o novo passam a ele. Com --ajustar, a saída "
      "padrão recebe só a "
      "linha JSON do ajuste, {\"ajuste\": {\"r0\": {\"valor\": 2.31, \"ic95\": [2.27, "
      "2.35]}, ...}, \"fixos\": {\"habitantes\": 2669342, ...}, \"populacao\": {\"valor\": "
      "2669342, \"coluna\": \"estimated_population_2019\"}, \"rmse_log\": 0.041, "
      "\"pontos\": 63, \"dia0\": \"2020-03-17\", "
      "\"correcoes\": 0}: as chaves de \"ajuste\" são os nomes dados, os valores nas "
      "unidades do painel (percentual para as circulações, dias inteiros para o início "
      "do controle), [null, null] para um parâmetro que os dados não determinam e null "
      "para uma ponta que chega ao limite; \"fixos\" traz os parâmetros que o ajuste não "
      "estimou, como ele os usou, e atraso-notificacao e notificados; \"populacao\" a "
      "população usada e a coluna do arquivo de onde veio (null quando não veio do "
      "arquivo; sem população no arquivo nem --habitantes, a saída de erro avisa); "
      "\"dia0\" é null num arquivo de números de "
      "dia e \"correcoes\" conta os dias corrigidos (quedas mantidas, dias descartados e "
      "valores rebaixados). A estimativa é a de máxima verossimilhança quase-Poisson dos "
      "casos novos entre dias observados, e os intervalos, o perfil dessa verossimilhança, "
      "com a dispersão de Pearson (no mínimo 1). Com --atraso-notificacao N e --notificados "
      "S, o acumulado observado no dia d (a partir do dia N) é comparado com S % do "
      "acumulado do modelo no dia d - N, e o modelo parte dos casos observados no dia N "
      "divididos por S %. r0 e circulacao não "
      "se ajustam juntos. --resumo e \"-\" como arquivo não combinam com --ajustar.\n"
      "\nCom uma opção de leitos (--internacao, --uti, --atraso-internacao, --permanencia, "
      "--permanencia-uti, --internados-inicio, --uti-inicio, --leitos, --leitos-uti) ou um "
      "cenário com \"leitos\", calcula-se a ocupação de leitos: os dados ganham as colunas "
      "enfermaria e uti, --resumo e a tabela de resumo os picos de ocupação e o primeiro dia "
      "acima dos leitos dados (colunas pico_enfermaria, dia_pico_enfermaria, pico_uti, "
      "dia_pico_uti, falta_enfermaria, falta_uti), e --figura leitos:FORMATO:ARQUIVO desenha a "
      "ocupação. --meta-leitos uti|enfermaria procura, com --meta-ajustar controle (padrão) ou "
      "inicio-controle, a restrição mais branda que mantém a ocupação dentro dos leitos, e "
      "escreve {\"meta\":\"uti\",\"ajustar\":\"controle\",\"resultado\":\"encontrado\","
      "\"valor\":14.3,\"pico\":59.8,\"leitos\":60}; resultado é encontrado, sem-restricao "
      "ou impossivel, e as saídas pedidas são as do cenário encontrado.\n"
      "\nCom uma data do dia 0 (--data-inicial, a \"data-inicial\" de um --cenario ou, com "
      "--datas, o dia 0 dos dados), o dia t cai na data do dia 0 mais t dias inteiros "
      "(o dia 34.50 de uma simulação que começa em 16/03/2020 é 19/04/2020): --resumo "
      "escreve \"no dia 34.50 (19/04/2020)\", --csv, --xlsx e --jsonl ganham a última "
      "coluna data (AAAA-MM-DD; um texto na planilha, a chave \"data\" em JSON), também "
      "com --incerteza, e as figuras e o relatório mostram datas no eixo do tempo "
      "(dd/mm, com o ano onde ele muda). Com vários cenários, as figuras e o relatório usam "
      "a data do primeiro, e o arquivo de cada cenário, a sua. Sem data, tudo sai como "
      "antes.\n"
      "\nCódigos de saída:\n"
      "  0  sucesso\n"
      "  1  reservado a um lote em que alguma linha falhou\n"
      "  2  algo que o usuário pode corrigir: opção, valor, arquivo, falha de gravação "
      "(uma linha na saída de erro explica)\n"
      "Interrompido por um sinal (Ctrl+C, kill), o programa termina por esse sinal e não "
      "deixa arquivos temporários; cada arquivo fica como estava ou completo.\n";

// The option name an argument gives ("--r0=2": "r0", "-h": "h"); none for "-" and for an
// argument that does not start with "-".
std::optional<QString> nomeNoArgumento(const QString& argumento)
{
    // A lone "-" stands for standard input or output where a file name is expected, so it is a
    // value and not an option.
    if (!argumento.startsWith(QLatin1Char('-')) || argumento == QLatin1String("-"))
        return std::nullopt;
    // Drops one dash or two, as the parser treats both forms alike. "--" alone gives an empty
    // name, which is different from no name.
    const QString nome = argumento.mid(argumento.startsWith(QLatin1String("--")) ? 2 : 1);
    // Cuts at the first "=". Without one, indexOf gives -1, and left with a negative count returns
    // the whole string, so "resumo" stays "resumo" and "r0=2" becomes "r0".
    return nome.left(nome.indexOf(QLatin1Char('=')));
}

// Compares with all the spellings of each option, so "h", "ajuda" and "help" all match. The match
// is exact: case counts and abbreviations do not match.
bool ehOpcaoDaTabela(const QString& nome, const std::vector<QCommandLineOption>& opcoes)
{
    return std::any_of(opcoes.begin(), opcoes.end(),
        [&nome](const QCommandLineOption& opcao) { return opcao.names().contains(nome); });
}

// Whether `valor` is one of the runner's own options ("--resumo", "-h", "--r0=2"): then the
// option before it lacks its value, however QCommandLineParser read it.
bool ehNomeDeOpcao(const QString& valor, const std::vector<QCommandLineOption>& opcoes)
{
    // A leading dash alone does not condemn a value: "-5" gives the name "5", which is refused
    // only if the table has an option called so. This lets negative numbers through to the code
    // that checks ranges.
    const std::optional<QString> nome = nomeNoArgumento(valor);
    return nome && ehOpcaoDaTabela(*nome, opcoes);
}

} // namespace

// Parses, then copies the result into an OpcoesDadas under the long names. The parser stops only
// at unknown options and at values missing or unexpected; an option followed by another option's
// name needs the extra check in the loop.
OpcoesDadas lerOpcoes(const QStringList& argumentos)
{
    // Kept in a variable because the loop below and ehNomeDeOpcao need the same list that the
    // parser was given.
    const std::vector<QCommandLineOption> opcoes = tabelaDeOpcoes();
    QCommandLineParser parser;
    prepararAnalisador(parser, opcoes);
    if (!parser.parse(argumentos))
        throw ErroUso(erroDoAnalisador(parser));
    OpcoesDadas dadas;
    // Goes through the table and not the command line, so the order between different options is
    // lost, while the values of one option keep the order in which they were typed. --fase 90:60:7
    // --fase 150:10:5 therefore gives the phases in that order.
    for (const QCommandLineOption& opcao : opcoes) {
        if (!parser.isSet(opcao))
            continue;
        const std::string nome = nomeLongo(opcao);
        // A flag has no values, so the loop below does nothing for it; this empty entry is what
        // records that it was given. A flag typed twice is still recorded once.
        if (opcao.valueName().isEmpty())
            dadas.dar(nome, std::string());
        for (const QString& valor : parser.values(opcao)) {
            // QCommandLineParser takes the next argument as the value whatever it looks like:
            // --csv --resumo would write to a file called "--resumo" and lose the summary. The
            // form --csv=--resumo is refused too; ./--resumo is accepted, since it does not start
            // with a dash.
            if (ehNomeDeOpcao(valor, opcoes))
                throw ErroUso(fmt::format("Falta o valor da opção --{} (veja --ajuda).", nome));
            dadas.dar(nome, valor.toStdString());
        }
    }
    // Arguments that belong to no option are kept as they are and raise no error here; what they
    // mean is left to the caller.
    for (const QString& argumento : parser.positionalArguments())
        dadas.posicionais.push_back(argumento.toStdString());
    return dadas;
}

// Runs before the application object exists, as its answer decides which kind main creates. It
// therefore looks at the raw arguments one by one and raises no error; lerOpcoes reports mistakes
// later. When unsure it answers true, which costs only a slower start, while a drawing command
// without QApplication could not work.
bool precisaDeAplicacaoGrafica(const QStringList& argumentos)
{
    const std::vector<QCommandLineOption> opcoes = tabelaDeOpcoes();
    // Starts at 1 to skip the program's own name.
    for (int i = 1; i < argumentos.size(); ++i) {
        const std::optional<QString> nome = nomeNoArgumento(argumentos[i]);
        // A name outside the table may be an argument that QApplication itself takes, such as
        // -platform, so it also asks for the graphical object. With --lote a.jsonl the first name
        // is in the table and the second argument gives no name, so the answer is false. The value
        // of an option is examined like any other argument: --r0 -1 gives the unknown name "1" and
        // thus true.
        if (nome
            && (*nome == QLatin1String("figura") || *nome == QLatin1String("relatorio")
                || !ehOpcaoDaTabela(*nome, opcoes)))
            return true;
    }
    return false;
}

std::string textoAjuda()
{
    // A fresh parser that parses nothing, so the help is the same whatever the user typed.
    // helpText takes the program's name for the usage line from the application object, which must
    // exist by then.
    QCommandLineParser parser;
    prepararAnalisador(parser, tabelaDeOpcoes());
    QString texto = parser.helpText();
    // Qt writes these headings in English, and they are replaced by exact text; a heading worded
    // otherwise would simply stay as it is. The replacement covers the whole text, option
    // descriptions included, so a description must not contain these words. comoCombinam is added
    // afterwards and is not touched.
    texto.replace("Usage:", "Uso:");
    texto.replace("Options:", "Opções:");
    texto.replace("[options]", "[opções]");
    return texto.toStdString() + comoCombinam;
}
