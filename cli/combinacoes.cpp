/*
 * Decides whether options that are each valid alone may be given together, and throws ErroUso at
 * the first clash. Repeated options and the bed goal are looked at first. After that the path
 * splits: a batch has its own short check and ends there, and other commands go through the
 * dependency rules and then either the comparison checks or the single-scenario ones. The
 * functions keep no state and write nothing, so the order of the calls alone decides which message
 * the user sees. destinosComparacao also lists the files of a comparison, and the clash check here
 * reads that same list.
 */
#include "combinacoes.h"

#include "comparacao.h"
#include "errouso.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

using Nomes = std::initializer_list<std::string_view>;

// Options that take a single value; the parameters too.
constexpr std::string_view unicas[] = { "csv", "xlsx", "jsonl", "varrer", "nucleos", "relatorio",
    "lote", "dados", "local", "dados-inicio", "dados-minimo", "dados-fim", "ajustar", "amostras",
    "semente", "meta-leitos", "meta-ajustar", "data-inicial", "atraso-notificacao", "notificados" };

// Runs before the other checks, so that each later reading of one of these options deals with a
// single value. Options left out of the list, such as --figura, may be repeated; a new
// single-value option has to be added to unicas to be held to this rule, while a new scenario or
// bed parameter is covered through its table.
void verificarRepetidas(const OpcoesDadas& opcoes)
{
    const auto recusar = [&](std::string_view nome) {
        if (opcoes.vezes(nome) > 1)
            throw ErroUso(fmt::format("A opção --{} foi dada mais de uma vez.", nome));
    };
    for (const std::string_view nome : unicas)
        recusar(nome);
    for (const ParametroCenario& p : parametrosCenario)
        recusar(p.nome);
    for (const ParametroLeitos& p : parametrosLeitos)
        recusar(p.nome);
}

// The bed goal search runs one scenario and writes its JSON line on standard output.
void verificarMetaLeitos(const ComandoLido& comando)
{
    const OpcoesDadas& opcoes = comando.opcoes;
    // This has to come before the early return below: without --meta-leitos the function ends
    // there, and a lone --meta-ajustar would pass unnoticed.
    if (opcoes.tem("meta-ajustar") && !opcoes.tem("meta-leitos"))
        throw ErroUso("A opção --meta-ajustar só vale com --meta-leitos.");
    if (!opcoes.tem("meta-leitos"))
        return;
    const std::string meta = opcoes.valor("meta-leitos");
    if (meta != "uti" && meta != "enfermaria")
        throw ErroUso(fmt::format("--meta-leitos precisa de uti ou enfermaria, não \"{}\".", meta));
    if (opcoes.tem("meta-ajustar")) {
        const std::string ajustar = opcoes.valor("meta-ajustar");
        if (ajustar != "controle" && ajustar != "inicio-controle")
            throw ErroUso(fmt::format(
                "--meta-ajustar precisa de controle ou inicio-controle, não \"{}\".", ajustar));
    }
    // These modes either run something other than one plain scenario or write to standard output
    // themselves, which is kept for the JSON line of the search.
    for (const std::string_view outra :
        Nomes { "lote", "varrer", "incerteza", "ajustar", "resumo" })
        if (opcoes.tem(outra))
            throw ErroUso(fmt::format("Com --meta-leitos não se pode pedir --{}.", outra));
    if (comando.cenarios.comparacao)
        throw ErroUso("Com --meta-leitos dê um só cenário.");
}

// --jsonl is missing from the refused names on purpose, since a batch can send its result lines
// there. This is the last check a batch gets: verificarCombinacoes returns right after it, so a
// rule that must also hold for batches belongs here or earlier.
void verificarLote(const ComandoLido& comando)
{
    for (const std::string_view outra : Nomes { "csv", "xlsx", "figura", "resumo", "varrer",
             "relatorio", "dados", "incerteza", "amostras", "semente", "data-inicial" })
        if (comando.opcoes.tem(outra))
            throw ErroUso(fmt::format("Com --lote não se pode pedir --{}; as linhas de "
                                      "resultado vão para a saída padrão ou para --jsonl.",
                outra));
    if (comando.cenarios.comparacao)
        throw ErroUso("Com --lote, --cenario dá a base de um só cenário; um conjunto de "
                      "comparação (ou mais de um --cenario) não serve.");
}

// Options that only mean something beside another, and the observed data's own refusals.
void verificarDependencias(const OpcoesDadas& opcoes)
{
    // Tells of the first name in the list that was given without its partner. The partner's own
    // needs are not followed here; they are met by separate calls.
    const auto soCom = [&](Nomes nomes, std::string_view outra) {
        for (const std::string_view nome : nomes)
            if (opcoes.tem(nome) && !opcoes.tem(outra))
                throw ErroUso(fmt::format("A opção --{} só vale com --{}.", nome, outra));
    };
    // The rules chain: --notificados needs --ajustar, and --ajustar needs --dados, so
    // --notificados with --ajustar but no --dados is refused by this line, before its own rule is
    // reached.
    soCom({ "local", "dados-inicio", "dados-minimo", "dados-fim", "ajustar" }, "dados");
    if (opcoes.tem("dados") && opcoes.tem("varrer"))
        throw ErroUso("Com --dados não se pode pedir --varrer.");
    if (opcoes.tem("ajustar") && opcoes.tem("resumo"))
        throw ErroUso("Com --ajustar não se pode pedir --resumo: a saída padrão recebe a linha "
                      "JSON do ajuste.");
    soCom({ "atraso-notificacao", "notificados" }, "ajustar");
    // A command with --lote has already left verificarCombinacoes by now, so at this point either
    // of these options is an error.
    soCom({ "lote-series", "progresso" }, "lote");
    soCom({ "datas" }, "dados");
    soCom({ "amostras", "semente" }, "incerteza");
}

// Runs after verificarDependencias, which is why three modes are enough here: --ajustar cannot be
// present without --dados, nor --amostras and --semente without --incerteza, so refusing the
// partner refuses them too.
void verificarModosDaComparacao(const ComandoLido& comando)
{
    const OpcoesDadas& opcoes = comando.opcoes;
    for (const std::string_view modo : Nomes { "dados", "varrer", "incerteza" })
        if (opcoes.tem(modo))
            throw ErroUso(fmt::format(
                "Com vários cenários não se pode pedir --{}; dê um só --cenario.", modo));
    for (const PedidoFigura& f : comando.figuras)
        if (f.pagina == "barras")
            throw ErroUso("A página barras não tem figura de comparação; com vários cenários, "
                          "peça casos, infectados, suscetiveis ou circulacao.");
    const std::size_t cenarios = comando.cenarios.cenarios.size();
    // A comparison figure has no current run and draws each scenario as a pinned curve, so the
    // limit on pinned runs is the limit on scenarios. The report allows one more, because its
    // first scenario does not take a pinned place.
    if (!comando.figuras.empty() && cenarios > Estudo::maximoFixadas)
        throw ErroUso(fmt::format("Uma figura de comparação mostra no máximo {} cenários; há {}.",
            Estudo::maximoFixadas, cenarios));
}

// Each data option names one file per scenario through {nome}.
void verificarArquivosDosCenarios(const ComandoLido& comando)
{
    for (const FormatoDados formato : formatosDados) {
        const std::string_view opcao = nomeFormato(formato);
        if (!comando.opcoes.tem(opcao))
            continue;
        const std::string modelo = comando.opcoes.valor(opcao);
        // Without the marker each scenario would expand to the same file name, and each write
        // would replace the one before. With it, "saida-{nome}.csv" and scenarios A and B give
        // saida-A.csv and saida-B.csv.
        if (!temMarcadorNome(modelo))
            throw ErroUso(fmt::format("Com vários cenários, --{} grava um arquivo por cenário: "
                                      "ponha {} no nome do arquivo (por exemplo \"saida-{}.{}\").",
                opcao, marcadorNome, marcadorNome, opcao));
        // Tested on the expanded name, since a template that is not empty can still come out empty
        // for one scenario.
        for (const CenarioNomeado& c : comando.cenarios.cenarios)
            if (arquivoDoCenario(modelo, c.nome).empty())
                throw ErroUso(noCenario(
                    c.nome, fmt::format("o nome de arquivo de --{} ficou vazio.", opcao)));
    }
    const std::size_t cenarios = comando.cenarios.cenarios.size();
    // The first scenario is the report's main run and the others are pinned beside it, hence the
    // one added: with a limit of N, N + 1 scenarios pass and N + 2 are refused.
    if (comando.opcoes.tem("relatorio") && cenarios > Estudo::maximoFixadas + 1)
        throw ErroUso(fmt::format("O relatório compara a primeira simulação com no máximo {} "
                                  "outras; há {} cenários.",
            Estudo::maximoFixadas, cenarios));
}

// Names an output as the user asked for it, for the message about two outputs in one file. Only a
// data file needs its scenario named, and only there does indice point into the scenarios; for a
// figure it counts figures, so it must not be used to look up a scenario.
std::string descrever(const ComandoLido& comando, const DestinoComparacao& d)
{
    switch (d.tipo) {
    case DestinoComparacao::Tipo::Figura:
        return "--figura";
    case DestinoComparacao::Tipo::Relatorio:
        return "--relatorio";
    case DestinoComparacao::Tipo::Dados:
        break;
    }
    return fmt::format(
        "--{} do cenário \"{}\"", nomeFormato(d.formato), comando.cenarios.cenarios[d.indice].nome);
}

// No two outputs in one file; standard output for one of them at most, the table included.
void verificarDestinosDaComparacao(const ComandoLido& comando)
{
    // Works on the expanded names, because different scenarios can meet in one file: "a/b" and
    // "a_b" both become "a_b" once the slash is replaced. Each pair is compared once, and "-" is
    // left out since standard output has its own count and message below.
    const std::vector<DestinoComparacao> destinos = destinosComparacao(comando);
    for (std::size_t a = 0; a < destinos.size(); ++a)
        for (std::size_t b = a + 1; b < destinos.size(); ++b)
            if (destinos[a].arquivo == destinos[b].arquivo && destinos[a].arquivo != "-")
                throw ErroUso(fmt::format("Duas saídas dariam o mesmo arquivo \"{}\": {} e {}.",
                    destinos[a].arquivo, descrever(comando, destinos[a]),
                    descrever(comando, destinos[b])));
    // The summary table goes to standard output when asked for, and also when nothing else is to
    // be written, so that a comparison always shows something. It then counts as one more user of
    // standard output.
    const bool tabelaNaSaida = comando.opcoes.tem("resumo") || destinos.empty();
    const auto padrao = std::count_if(destinos.begin(), destinos.end(),
        [](const DestinoComparacao& d) { return d.arquivo == "-"; });
    if (padrao > 1)
        throw ErroUso("Só uma saída pode ser a saída padrão (\"-\").");
    if (padrao > 0 && tabelaNaSaida)
        throw ErroUso("Só uma saída pode ser a saída padrão (\"-\"); a tabela de resumo já "
                      "escreve nela.");
}

// A single scenario: its files, and standard output for one output at most.
void verificarSaidaPadrao(const ComandoLido& comando)
{
    // Counts the outputs sent to "-", then checks the one that is left against the options that
    // write to standard output themselves. Each has its own message, so a new option that prints
    // there needs a test here as well.
    const OpcoesDadas& opcoes = comando.opcoes;
    std::vector<std::string> arquivos;
    for (const std::string_view opcao : Nomes { "csv", "xlsx", "jsonl", "relatorio" })
        if (opcoes.tem(opcao))
            arquivos.push_back(opcoes.valor(opcao));
    for (const PedidoFigura& f : comando.figuras)
        arquivos.push_back(f.arquivo);
    const auto padrao = std::count(arquivos.begin(), arquivos.end(), "-");
    if (padrao > 1)
        throw ErroUso("Só uma saída pode ser a saída padrão (\"-\").");
    if (padrao > 0 && opcoes.tem("resumo"))
        throw ErroUso("Só uma saída pode ser a saída padrão (\"-\"); --resumo já escreve nela.");
    if (padrao > 0 && opcoes.tem("meta-leitos"))
        throw ErroUso("Com --meta-leitos a saída padrão recebe a linha JSON da procura; dê um "
                      "nome de arquivo em vez de \"-\".");
    if (padrao > 0 && opcoes.tem("ajustar"))
        throw ErroUso("Com --ajustar a saída padrão recebe só a linha JSON do ajuste; dê um "
                      "nome de arquivo em vez de \"-\".");
}

// Bands and sweeps, each with what it can write.
void verificarModos(const OpcoesDadas& opcoes)
{
    // The bands settle their clashes and return, so the sweep rules below only see commands
    // without --incerteza.
    if (opcoes.tem("incerteza")) {
        if (opcoes.tem("ajustar"))
            throw ErroUso("Com --ajustar não se pode pedir --incerteza: ajuste primeiro e dê as "
                          "faixas em torno dos valores ajustados.");
        if (opcoes.tem("varrer"))
            throw ErroUso("Com --incerteza não se pode pedir --varrer.");
        return;
    }
    // Comes before the general sweep refusal because it has a reason of its own to tell: a sweep
    // writes day numbers, with no calendar date for the start to fix.
    if (opcoes.tem("varrer") && opcoes.tem("data-inicial"))
        throw ErroUso("Com --varrer não se pode pedir --data-inicial: a varredura escreve só os "
                      "dias.");
    if (opcoes.tem("varrer"))
        for (const std::string_view outra :
            Nomes { "xlsx", "jsonl", "figura", "resumo", "relatorio" })
            if (opcoes.tem(outra))
                throw ErroUso("Com --varrer só se pode pedir --csv.");
}

} // namespace

void verificarCombinacoes(const ComandoLido& comando)
{
    verificarRepetidas(comando.opcoes);
    verificarMetaLeitos(comando);
    // A batch takes its scenarios from its input lines, so the rules about data, figures and files
    // per scenario are left aside.
    if (comando.opcoes.tem("lote")) {
        verificarLote(comando);
        return;
    }
    verificarDependencias(comando.opcoes);
    if (comando.cenarios.comparacao) {
        verificarModosDaComparacao(comando);
        // Must come before the destinations are compared: it makes sure that each data template
        // has its marker and expands to a name.
        verificarArquivosDosCenarios(comando);
        verificarDestinosDaComparacao(comando);
        return;
    }
    verificarSaidaPadrao(comando);
    verificarModos(comando.opcoes);
}

// Goes format by format with the scenarios inside: two data options and three scenarios give six
// entries, then one for each figure and at most one for the report. An option that was not given
// adds nothing, so the list can be empty.
std::vector<DestinoComparacao> destinosComparacao(const ComandoLido& comando)
{
    using Tipo = DestinoComparacao::Tipo;
    std::vector<DestinoComparacao> destinos;
    for (const FormatoDados formato : formatosDados) {
        const std::string_view opcao = nomeFormato(formato);
        if (!comando.opcoes.tem(opcao))
            continue;
        const std::string modelo = comando.opcoes.valor(opcao);
        for (std::size_t k = 0; k < comando.cenarios.cenarios.size(); ++k)
            destinos.push_back({ Tipo::Dados,
                arquivoDoCenario(modelo, comando.cenarios.cenarios[k].nome), formato, k });
    }
    // Here k counts figures, not scenarios. The format of a figure or report entry is only a
    // filler and should be read for Tipo::Dados alone.
    for (std::size_t k = 0; k < comando.figuras.size(); ++k)
        destinos.push_back({ Tipo::Figura, comando.figuras[k].arquivo, FormatoDados::Csv, k });
    if (comando.opcoes.tem("relatorio"))
        destinos.push_back(
            { Tipo::Relatorio, comando.opcoes.valor("relatorio"), FormatoDados::Csv, 0 });
    return destinos;
}

std::string noCenario(const std::string& nome, const std::string& mensagem)
{
    return fmt::format("No cenário \"{}\": {}", nome, mensagem);
}
