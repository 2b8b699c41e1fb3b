#include "linhacomando.h"

#include "ajustecomando.h"
#include "arquivocenario.h"
#include "cenario.h"
#include "comparacao.h"
#include "curvafixada.h"
#include "distribuicao.h"
#include "errogravacao.h"
#include "errouso.h"
#include "exportacao.h"
#include "exportacaoincerteza.h"
#include "figura.h"
#include "gravacaoconjunta.h"
#include "incerteza.h"
#include "incertezacomando.h"
#include "leitura.h"
#include "lote.h"
#include "relatoriocomando.h"
#include "resumo.h"
#include "saidadescritor.h"
#include "tabelaexportacao.h"
#include "varredura.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* versao = "vastrel-sim 1.0 - maio/2020";

QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

std::string u(const QString& s)
{
    return s.toStdString();
}

struct Opcoes {
    QCommandLineOption ajuda { { "h", "ajuda", "help" }, "Mostra esta ajuda e termina." };
    QCommandLineOption versao { { "v", "versao", "version" }, "Mostra a versão e termina." };
    QCommandLineOption csv { "csv",
        "Grava os dados (ou a varredura) em texto separado por ponto e vírgula.", "ARQUIVO" };
    QCommandLineOption xlsx { "xlsx", "Grava os dados numa planilha XLSX.", "ARQUIVO" };
    QCommandLineOption jsonl { "jsonl", "Grava os dados em JSON lines.", "ARQUIVO" };
    QCommandLineOption figura { "figura",
        "Salva a figura de uma página (casos, infectados, suscetiveis, circulacao, barras ou "
        "barras@K, "
        "a amostra K) no formato pdf, png, jpg ou svg, a 300 dpi. Pode ser repetida.",
        "PAGINA:FORMATO:ARQUIVO" };
    QCommandLineOption resumo { "resumo", "Mostra um resumo da simulação." };
    QCommandLineOption relatorio { "relatorio",
        "Grava o relatório da simulação em PDF (A4): parâmetros, resumo e figuras, com as "
        "faixas de --incerteza, os dados de --dados e o ajuste de --ajustar quando dados.",
        "ARQUIVO.pdf" };
    QCommandLineOption varrer { "varrer",
        "Executa um cenário para cada valor de um parâmetro, por exemplo controle=0.5:10:0.5, e "
        "escreve uma "
        "linha por valor: valor;pico de infectados;dia do pico;casos no fim.",
        "NOME=INICIO:FIM:PASSO" };
    QCommandLineOption nucleos { "nucleos",
        "Número de núcleos da varredura, do lote ou dos sorteios (padrão: todos; com mpirun, os do "
        "computador divididos pelos processos nele).",
        "N" };
    QCommandLineOption lote { "lote",
        "Executa um lote: uma linha JSON por cenário (\"-\" para a entrada padrão) e uma linha "
        "JSON de resultado por cenário, na ordem da entrada.",
        "ARQUIVO" };
    QCommandLineOption loteSeries { "lote-series",
        "Com --lote, inclui as séries periodo, casos, infectados, suscetiveis e circulacao." };
    QCommandLineOption progresso { "progresso",
        "Com --lote, escreve a cada 10 s na saída de erro quantos cenários foram concluídos e "
        "lidos." };
    QCommandLineOption cenario { "cenario",
        "Lê os parâmetros de um arquivo de cenário (.vastrel); as opções de parâmetro dadas "
        "valem em todos os cenários, por cima dos valores do arquivo. Pode ser repetida; com um "
        "conjunto de comparação ou mais de um arquivo, os cenários são comparados.",
        "ARQUIVO" };
    QCommandLineOption dados { "dados",
        "Lê os casos confirmados acumulados observados de um lugar (\"-\" para a entrada "
        "padrão): dia;casos, data;casos, o painel do Ministério da Saúde ou caso.csv. Os casos "
        "do dia 0 viram --confirmados, --recuperados vira 0 e a população do arquivo vira "
        "--habitantes, a menos que essas opções sejam dadas.",
        "ARQUIVO" };
    QCommandLineOption local { "local",
        "Com --dados, o lugar do arquivo: um nome único nele, \"Nome/UF\", o código do IBGE ou "
        "a UF de um estado (sem diferença de maiúsculas e acentos).",
        "NOME" };
    QCommandLineOption dadosInicio { "dados-inicio",
        "Com --dados, o dia 0 não vem antes desta data (AAAA-MM-DD).", "AAAA-MM-DD" };
    QCommandLineOption dadosMinimo { "dados-minimo",
        "Com --dados, o dia 0 é o primeiro com pelo menos N casos (padrão: 1).", "N" };
    QCommandLineOption ajustar { "ajustar",
        "Com --dados, ajusta aos casos observados os parâmetros da lista (r0, circulacao, "
        "controle, inicio-controle, separados por vírgula) e escreve uma linha JSON com os "
        "valores, os intervalos de 95 % e o erro na saída padrão; --csv, --xlsx, --jsonl, "
        "--figura e --relatorio usam o cenário ajustado.",
        "LISTA" };
    QCommandLineOption incerteza { "incerteza",
        "Dá uma faixa a um parâmetro incerto (r0, tempo-infeccao, circulacao, controle, "
        "inicio-controle ou efetivacao; percentuais em %), que deve conter o valor do cenário. "
        "O cenário é executado com valores sorteados nas faixas por hipercubo latino, e os "
        "dados saem como percentis por amostra. Pode ser repetida, uma vez por parâmetro.",
        "NOME=MIN:MAX" };
    QCommandLineOption amostras { "amostras",
        "Com --incerteza, o número de sorteios, de 2 a 100000 (padrão: 500).", "N" };
    QCommandLineOption semente { "semente",
        "Com --incerteza, a semente dos sorteios (padrão: 1); a mesma semente e as mesmas "
        "faixas dão a mesma saída.",
        "S" };
    std::map<std::string_view, std::unique_ptr<QCommandLineOption>> parametros;

    Opcoes()
    {
        const Cenario padrao;
        for (const auto& p : parametrosCenario)
            parametros[p.nome] = std::make_unique<QCommandLineOption>(q(p.nome),
                q(fmt::format("{} (padrão: {}).", p.descricao, valorPadrao(p, padrao))), "VALOR");
    }

    static std::string valorPadrao(const ParametroCenario& p, const Cenario& c)
    {
        return textoPainel(p, p.valor(c.simulacao, c.dias));
    }
};

std::string textoAjuda(QCommandLineParser& parser)
{
    QString texto = parser.helpText();
    texto.replace("Usage:", "Uso:");
    texto.replace("Options:", "Opções:");
    texto.replace("[options]", "[opções]");
    texto += "\nSem --csv, --xlsx, --jsonl, --figura, --relatorio ou --resumo, os dados vão para a "
             "saída padrão "
             "em texto separado por ponto e vírgula. \"-\" como nome de arquivo é a saída padrão "
             "(no máximo uma saída). Os números saem com ponto decimal; nos valores dados, vale "
             "ponto ou vírgula.\n"
             "\nCom --cenario, os parâmetros vêm de um arquivo .vastrel, e as opções de "
             "parâmetro dadas valem por cima dele. Com vários cenários (um conjunto de "
             "comparação, ou --cenario mais de uma vez), a saída padrão (ou --resumo) recebe a "
             "tabela de resumo, uma linha por cenário; --csv, --xlsx e --jsonl gravam um arquivo "
             "por cenário, e o nome dado precisa conter {nome}, trocado pelo nome do cenário "
             "(\"/\", \"\\\", caracteres de controle e pontos iniciais viram \"_\"); "
             "--figura desenha todos os cenários numa só figura (barras não tem comparação); "
             "--varrer não é aceita.\n"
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
             "srun, o lote se divide entre os processos.\n"
             "\nCom --dados, o dia 0 é o primeiro dia do lugar com pelo menos --dados-minimo "
             "casos, a partir de --dados-inicio. Com --ajustar, a saída padrão recebe só a "
             "linha JSON do ajuste, {\"ajuste\": {\"r0\": {\"valor\": 2.31, \"ic95\": [2.27, "
             "2.35]}, ...}, \"rmse_log\": 0.041, \"pontos\": 63, \"dia0\": \"2020-03-17\", "
             "\"correcoes\": 0}: as chaves de \"ajuste\" são os nomes dados, os valores nas "
             "unidades do painel (percentual para as circulações, dias inteiros para o início "
             "do controle), [null, null] para um parâmetro que os dados não determinam e null "
             "para uma ponta que chega ao limite; \"dia0\" é null num arquivo de números de "
             "dia e \"correcoes\" conta as quedas aceitas como correções. r0 e circulacao não "
             "se ajustam juntos. --resumo e \"-\" como arquivo não combinam com --ajustar.\n"
             "\nCódigos de saída:\n"
             "  0  sucesso\n"
             "  1  reservado a um lote em que alguma linha falhou\n"
             "  2  algo que o usuário pode corrigir: opção, valor, arquivo, falha de gravação "
             "(uma linha na saída de erro explica)\n"
             "Interrompido por um sinal (Ctrl+C, kill), o programa termina por esse sinal e não "
             "deixa arquivos temporários; cada arquivo fica como estava ou completo.\n";
    return u(texto);
}

// What QCommandLineParser refused, in Portuguese: its own texts are English.
std::string erroDoAnalisador(const QCommandLineParser& parser)
{
    const QStringList desconhecidas = parser.unknownOptionNames();
    if (!desconhecidas.isEmpty())
        return fmt::format("Opção desconhecida: {}{} (veja --ajuda).",
            desconhecidas.first().size() == 1 ? "-" : "--", u(desconhecidas.first()));
    const QString texto = parser.errorText();
    const int aspas = texto.indexOf('\'');
    const int fim = aspas < 0 ? -1 : texto.indexOf('\'', aspas + 1);
    const std::string opcao = fim < 0 ? std::string() : u(texto.mid(aspas + 1, fim - aspas - 1));
    if (texto.startsWith("Missing value after") && !opcao.empty())
        return fmt::format("Falta o valor da opção {} (veja --ajuda).", opcao);
    if (texto.startsWith("Unexpected value after") && !opcao.empty())
        return fmt::format("A opção {} não leva valor (veja --ajuda).", opcao);
    return "Linha de comando inválida (veja --ajuda).";
}

// One output of the command: a file, or standard output for "-".
struct Saida {
    std::string arquivo;
    std::string dados;
};

// Writes every output or none: files to their temporaries first, then standard output, and
// only then are the files put in place.
void gravarSaidas(std::vector<Saida> saidas, std::ostream& saida)
{
    GravacaoConjunta conjunta;
    const Saida* padrao = nullptr;
    try {
        for (Saida& s : saidas) {
            if (s.arquivo == "-")
                padrao = &s;
            else
                conjunta.adicionar(s.arquivo, std::move(s.dados));
        }
        if (padrao) {
            saida.write(padrao->dados.data(), static_cast<std::streamsize>(padrao->dados.size()));
            saida.flush();
            if (!saida)
                falhaNaSaidaPadrao(saida);
        }
        conjunta.confirmar();
    } catch (const ErroGravacao& e) {
        throw ErroUso(e.what());
    }
}

// Bytes of an export, with a table the exports refuse (values JSON cannot hold) reported
// for the file it was meant for.
std::string bytesDe(const std::string& arquivo, const std::function<std::string()>& gerar)
{
    try {
        return gerar();
    } catch (const ErroGravacao& e) {
        throw ErroUso(e.what());
    } catch (const std::domain_error& e) {
        throw ErroUso(ErroGravacao(arquivo, e.what()).what());
    }
}

// The data files asked for with --csv, --xlsx and --jsonl, in that order, each made by its
// writer (text, workbook, JSON lines).
void saidasDeDados(const QCommandLineParser& parser, const Opcoes& opcoes,
    const std::array<std::function<std::string()>, 3>& gerar, std::vector<Saida>& saidas)
{
    const QCommandLineOption* const opcao[] = { &opcoes.csv, &opcoes.xlsx, &opcoes.jsonl };
    for (std::size_t k = 0; k < gerar.size(); ++k) {
        if (!parser.isSet(*opcao[k]))
            continue;
        const std::string arquivo = u(parser.value(*opcao[k]));
        saidas.push_back({ arquivo, bytesDe(arquivo, gerar[k]) });
    }
}

// --nucleos, or 0 (every core) when it is not given.
unsigned lerNucleos(const QCommandLineParser& parser, const QCommandLineOption& opcao)
{
    if (!parser.isSet(opcao))
        return 0;
    const auto n = lerInteiro(u(parser.value(opcao)));
    if (!n || *n < 1)
        throw ErroUso("--nucleos precisa de um número inteiro maior que zero.");
    return static_cast<unsigned>(*n);
}

// The scenarios of every --cenario, in the order given; a name that an earlier file already
// used gets " (2)", " (3)", as pinned runs do in the window.
struct CenariosLidos {
    std::vector<CenarioNomeado> cenarios;
    bool comparacao = false; // a comparison set, or more than one file
};

CenariosLidos lerCenarios(const QStringList& arquivos)
{
    CenariosLidos lidos;
    for (const QString& arquivo : arquivos) {
        ArquivoCenario arquivoLido;
        try {
            arquivoLido = lerArquivoCenario(u(arquivo));
        } catch (const ErroCenario& e) {
            throw ErroUso(e.what());
        }
        lidos.comparacao = lidos.comparacao || arquivoLido.conjunto;
        for (CenarioNomeado& c : arquivoLido.cenarios) {
            c.nome = nomeUnico(c.nome, [&](const std::string& nome) {
                return std::any_of(lidos.cenarios.begin(), lidos.cenarios.end(),
                    [&](const CenarioNomeado& outro) { return outro.nome == nome; });
            });
            lidos.cenarios.push_back(std::move(c));
        }
    }
    lidos.comparacao = lidos.comparacao || lidos.cenarios.size() > 1;
    return lidos;
}

// The figure of a request with every scenario drawn in its palette colour, in file order.
QByteArray figuraDaComparacao(const std::vector<CenarioNomeado>& nomeados,
    const std::vector<Resultados>& resultados, const PedidoFigura& pedido)
{
    std::vector<CurvaFixada> curvas;
    for (std::size_t k = 0; k < nomeados.size(); ++k)
        curvas.push_back({ q(nomeados[k].nome), paletaComparacao()[k], resultados[k] });
    return renderizarComparacao(curvas, pedido);
}

// A message about one scenario of a comparison.
std::string noCenario(const std::string& nome, const std::string& mensagem)
{
    return fmt::format("No cenário \"{}\": {}", nome, mensagem);
}

// Several scenarios: the summary table on standard output (or with --resumo), one data file
// per scenario where the name given holds {nome}, and figures with every scenario drawn.
int executarComparacao(const QCommandLineParser& parser, const Opcoes& opcoes,
    const std::vector<CenarioNomeado>& nomeados, const std::function<Cenario(Cenario)>& comOpcoes,
    const std::vector<PedidoFigura>& figuras, std::ostream& saida)
{
    if (parser.isSet(opcoes.varrer))
        throw ErroUso("Com vários cenários não se pode pedir --varrer; dê um só --cenario.");
    if (parser.isSet(opcoes.incerteza))
        throw ErroUso("Com vários cenários não se pode pedir --incerteza; dê um só --cenario.");
    for (const PedidoFigura& f : figuras) {
        if (f.pagina == "barras")
            throw ErroUso("A página barras não tem figura de comparação; com vários cenários, "
                          "peça casos, infectados, suscetiveis ou circulacao.");
    }
    if (!figuras.empty() && nomeados.size() > paletaComparacao().size())
        throw ErroUso(fmt::format("Uma figura de comparação mostra no máximo {} cenários; "
                                  "há {}.",
            paletaComparacao().size(), nomeados.size()));

    // Every file named before anything runs: one per scenario for each data option.
    struct Destino {
        std::string arquivo;
        std::string opcao;
        std::size_t cenario; // index into nomeados; npos for a figure
    };
    std::vector<Destino> destinos;
    for (const QCommandLineOption* opcao : { &opcoes.csv, &opcoes.xlsx, &opcoes.jsonl }) {
        if (!parser.isSet(*opcao))
            continue;
        const std::string nomeOpcao = "--" + u(opcao->names().first());
        const std::string modelo = u(parser.value(*opcao));
        if (!temMarcadorNome(modelo))
            throw ErroUso(fmt::format("Com vários cenários, {} grava um arquivo por cenário: "
                                      "ponha {} no nome do arquivo (por exemplo \"saida-{}.{}\").",
                nomeOpcao, marcadorNome, marcadorNome, nomeOpcao.substr(2)));
        for (std::size_t k = 0; k < nomeados.size(); ++k) {
            std::string arquivo = arquivoDoCenario(modelo, nomeados[k].nome);
            if (arquivo.empty())
                throw ErroUso(noCenario(nomeados[k].nome,
                    fmt::format("o nome de arquivo de {} ficou vazio.", nomeOpcao)));
            destinos.push_back({ std::move(arquivo), nomeOpcao, k });
        }
    }
    for (const PedidoFigura& f : figuras)
        destinos.push_back({ f.arquivo, "--figura", std::string::npos });
    if (parser.isSet(opcoes.relatorio)) {
        if (nomeados.size() > paletaComparacao().size() + 1)
            throw ErroUso(fmt::format("O relatório compara a primeira simulação com no máximo {} "
                                      "outras; há {} cenários.",
                paletaComparacao().size(), nomeados.size()));
        destinos.push_back({ u(parser.value(opcoes.relatorio)), "--relatorio", std::string::npos });
    }
    const auto descrever = [&](const Destino& d) {
        return d.cenario == std::string::npos
            ? d.opcao
            : fmt::format("{} do cenário \"{}\"", d.opcao, nomeados[d.cenario].nome);
    };
    for (std::size_t a = 0; a < destinos.size(); ++a)
        for (std::size_t b = a + 1; b < destinos.size(); ++b)
            if (destinos[a].arquivo == destinos[b].arquivo && destinos[a].arquivo != "-")
                throw ErroUso(fmt::format("Duas saídas dariam o mesmo arquivo \"{}\": {} e {}.",
                    destinos[a].arquivo, descrever(destinos[a]), descrever(destinos[b])));
    const bool resumoNaSaida = parser.isSet(opcoes.resumo) || destinos.empty();
    const auto padrao = std::count_if(
        destinos.begin(), destinos.end(), [](const Destino& d) { return d.arquivo == "-"; });
    if (padrao + (resumoNaSaida ? 1 : 0) > 1)
        throw ErroUso(padrao > 1
                ? "Só uma saída pode ser a saída padrão (\"-\")."
                : "Só uma saída pode ser a saída padrão (\"-\"); a tabela de resumo já escreve "
                  "nela.");

    // Every scenario checked, then run.
    std::vector<Cenario> cenarios;
    for (const CenarioNomeado& c : nomeados) {
        cenarios.push_back(comOpcoes(Cenario::de(c.parametros)));
        try {
            cenarios.back().verificar();
        } catch (const ErroUso& e) {
            throw ErroUso(noCenario(c.nome, e.what()));
        }
    }
    std::vector<LinhaResumo> linhas;
    std::vector<Resultados> resultados;
    for (std::size_t k = 0; k < cenarios.size(); ++k) {
        try {
            cenarios[k].simulacao.execute(cenarios[k].dias);
        } catch (const std::runtime_error& e) {
            throw ErroUso(noCenario(nomeados[k].nome, e.what()));
        }
        resultados.push_back(cenarios[k].simulacao.resultados());
        linhas.push_back({ nomeados[k].nome, resumir(cenarios[k].simulacao) });
    }

    // Everything is made in memory first; nothing is written unless all of it was made.
    std::vector<Saida> saidas;
    std::size_t proximaFigura = 0;
    for (const Destino& d : destinos) {
        if (d.opcao == "--relatorio") {
            // As the window's report after opening the set: the first scenario is the run,
            // the others are pinned beside it.
            Estudo estudo = estudoDoCenario(cenarios.front());
            for (std::size_t k = 1; k < cenarios.size(); ++k)
                estudo.fixar(nomeados[k].nome, execucaoDoCenario(cenarios[k]));
            saidas.push_back({ d.arquivo, bytesDoRelatorio(estudo) });
            continue;
        }
        if (d.cenario == std::string::npos) {
            const QByteArray bytes
                = figuraDaComparacao(nomeados, resultados, figuras[proximaFigura++]);
            saidas.push_back({ d.arquivo, bytes.toStdString() });
            continue;
        }
        saidas.push_back({ d.arquivo, bytesDe(d.arquivo, [&] {
                              const TabelaExportacao tabela(resultados[d.cenario]);
                              if (d.opcao == "--csv")
                                  return textoCsv(tabela);
                              if (d.opcao == "--xlsx")
                                  return bytesXlsx(tabela);
                              return textoJsonl(tabela);
                          }) });
    }
    if (resumoNaSaida)
        saidas.push_back({ "-", textoTabelaResumo(linhas) });
    gravarSaidas(std::move(saidas), saida);
    return 0;
}

// The command line's own values, read in the order of the parameter panel; they hold in
// every scenario, over a file's values.
Cenario aplicarOpcoes(const QCommandLineParser& parser, const Opcoes& opcoes, Cenario cenario)
{
    for (const auto& p : parametrosCenario) {
        const QCommandLineOption& opcao = *opcoes.parametros.at(p.nome);
        if (parser.isSet(opcao))
            cenario.atribuir(p.nome, u(parser.value(opcao)));
    }
    return cenario;
}

// The input of a batch: standard input for "-", else the file, opened before anything runs.
class EntradaLote {
public:
    explicit EntradaLote(const std::string& arquivo)
    {
        if (arquivo == "-")
            return;
        _descritor = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
        if (_descritor < 0) {
            const int codigo = errno;
            throw ErroUso(fmt::format("O lote \"{}\" não pôde ser lido: {}.", arquivo,
                codigo == ENOENT ? std::string("o arquivo não existe")
                                 : ErroGravacao::motivoDoSistema(codigo)));
        }
        struct stat estado { };
        if (::fstat(_descritor, &estado) == 0 && S_ISDIR(estado.st_mode)) {
            ::close(_descritor);
            throw ErroUso(fmt::format(
                "O lote \"{}\" não pôde ser lido: é uma pasta, não um arquivo.", arquivo));
        }
    }
    ~EntradaLote()
    {
        if (_descritor != STDIN_FILENO)
            ::close(_descritor);
    }
    EntradaLote(const EntradaLote&) = delete;
    EntradaLote& operator=(const EntradaLote&) = delete;
    int descritor() const { return _descritor; }

private:
    int _descritor = STDIN_FILENO;
};

// --lote: the base from the command line, every line run on the threads (and the other
// ranks when launched by mpirun or srun), the output lines in input order.
int executarModoLote(
    const QCommandLineParser& parser, const Opcoes& opcoes, std::ostream& saida, std::ostream& erro)
{
    const std::unique_ptr<Distribuicao> distribuicao = Distribuicao::iniciar();
    if (distribuicao && distribuicao->rank() != 0)
        return distribuicao->trabalhar();
    try {
        for (const QCommandLineOption* outra : { &opcoes.csv, &opcoes.xlsx, &opcoes.figura,
                 &opcoes.resumo, &opcoes.varrer, &opcoes.relatorio, &opcoes.dados,
                 &opcoes.incerteza, &opcoes.amostras, &opcoes.semente })
            if (parser.isSet(*outra))
                throw ErroUso(fmt::format("Com --lote não se pode pedir --{}; as linhas de "
                                          "resultado vão para a saída padrão ou para --jsonl.",
                    u(outra->names().first())));
        const unsigned nucleos = lerNucleos(parser, opcoes.nucleos);
        const CenariosLidos lidos = lerCenarios(parser.values(opcoes.cenario));
        if (lidos.comparacao)
            throw ErroUso("Com --lote, --cenario dá a base de um só cenário; um conjunto de "
                          "comparação (ou mais de um --cenario) não serve.");
        const Cenario base = aplicarOpcoes(parser, opcoes,
            lidos.cenarios.empty() ? Cenario() : Cenario::de(lidos.cenarios.front().parametros));
        base.verificar();
        const std::string destino
            = parser.isSet(opcoes.jsonl) ? u(parser.value(opcoes.jsonl)) : "-";
        if (destino.empty())
            throw ErroUso("O nome do arquivo de --jsonl está vazio.");
        EntradaLote entrada(u(parser.value(opcoes.lote)));

        PedidoLote pedido { ParametrosExecucao::de(base.simulacao, base.dias),
            parser.isSet(opcoes.loteSeries) };
        OpcoesLote opcoesLote;
        opcoesLote.nucleos = nucleos;
        opcoesLote.progresso = parser.isSet(opcoes.progresso);
        std::unique_ptr<TrabalhadoresRemotos> remotos;
        if (distribuicao) {
            remotos = distribuicao->comecar(pedido, nucleos);
            if (nucleos == 0)
                opcoesLote.nucleos = distribuicao->nucleosPorRank();
        }
        LeitorDescritor leitor(entrada.descritor(), u(parser.value(opcoes.lote)));
        int status = 0;
        if (destino == "-") {
            status = executarLote(leitor, saida, erro, pedido, opcoesLote, remotos.get());
        } else {
            // Through the one write: the file appears whole at the end.
            std::ostringstream texto;
            status = executarLote(leitor, texto, erro, pedido, opcoesLote, remotos.get());
            gravarSaidas({ { destino, texto.str() } }, saida);
        }
        if (distribuicao)
            distribuicao->encerrar(status);
        return status;
    } catch (...) {
        if (distribuicao)
            distribuicao->encerrar(2);
        throw;
    }
}

// --incerteza: the scenario run once per draw on the pool, the percentile series to the data
// outputs (standard output by default) and the intervals of the summary with --resumo.
int executarComFaixas(const QCommandLineParser& parser, const Opcoes& opcoes, Cenario cenario,
    const std::vector<PedidoFigura>& figuras, unsigned nucleos, std::ostream& saida,
    const std::optional<SerieObservada>& serie)
{
    if (parser.isSet(opcoes.varrer))
        throw ErroUso("Com --incerteza não se pode pedir --varrer.");
    const auto observados = serie ? serie->pontos : decltype(serie->pontos) {};
    cenario.verificar();
    PedidoIncerteza pedido;
    pedido.base = ParametrosExecucao::de(cenario.simulacao, cenario.dias);
    for (const QString& faixa : parser.values(opcoes.incerteza))
        pedido.faixas.push_back(lerFaixaIncerteza(u(faixa)));
    if (parser.isSet(opcoes.amostras))
        pedido.sorteios = lerSorteios(u(parser.value(opcoes.amostras)));
    if (parser.isSet(opcoes.semente))
        pedido.semente = lerSemente(u(parser.value(opcoes.semente)));
    verificarIncerteza(pedido);
    // The figures and the report show the scenario's own run over the bands, as the window's
    // pages do.
    if (!figuras.empty() || parser.isSet(opcoes.relatorio)) {
        try {
            cenario.simulacao.execute(cenario.dias);
        } catch (const std::runtime_error& e) {
            throw ErroUso(e.what());
        }
        for (const PedidoFigura& f : figuras)
            verificarPedidoFigura(cenario.simulacao.resultados(), f);
    }

    std::shared_ptr<const ResultadoIncerteza> bandas;
    try {
        if (auto feitas = executarIncerteza(pedido, PoolTrabalho(nucleos)))
            bandas = std::make_shared<const ResultadoIncerteza>(std::move(*feitas));
    } catch (const std::runtime_error& e) {
        throw ErroUso(e.what());
    }
    if (!bandas)
        throw std::logic_error("conjunto de sorteios interrompido sem pedido");

    // Everything is made in memory first; nothing is written unless all of it was made.
    std::vector<Saida> saidas;
    saidasDeDados(parser, opcoes,
        { [&] { return textoCsvIncerteza(*bandas); }, [&] { return bytesXlsxIncerteza(*bandas); },
            [&] { return textoJsonlIncerteza(*bandas); } },
        saidas);
    for (const PedidoFigura& f : figuras)
        saidas.push_back({ f.arquivo,
            renderizarFigura(cenario.simulacao, f, bandas, observados).toStdString() });
    if (parser.isSet(opcoes.relatorio)) {
        Estudo estudo = estudoDoCenario(cenario, serie);
        estudo.definirIncerteza(pedido);
        estudo.definirFaixas(bandas);
        saidas.push_back({ u(parser.value(opcoes.relatorio)), bytesDoRelatorio(estudo) });
    }
    const bool comArquivos = !saidas.empty();
    if (parser.isSet(opcoes.resumo))
        saidas.push_back({ "-", textoResumoIncerteza(*bandas, pedido.semente) });
    else if (!comArquivos)
        saidas.push_back({ "-", textoCsvIncerteza(*bandas) });
    gravarSaidas(std::move(saidas), saida);
    return 0;
}

int executar(const QStringList& argumentos, std::ostream& saida, std::ostream& erro)
{
    Opcoes opcoes;
    QCommandLineParser parser;
    parser.setApplicationDescription("Vastrel - Simulador da Epidemia Covid-19, sem janela.");
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({ opcoes.ajuda, opcoes.versao, opcoes.cenario });
    for (const auto& p : parametrosCenario)
        parser.addOption(*opcoes.parametros[p.nome]);
    parser.addOptions({ opcoes.csv, opcoes.xlsx, opcoes.jsonl, opcoes.figura, opcoes.resumo,
        opcoes.varrer, opcoes.nucleos, opcoes.lote, opcoes.loteSeries, opcoes.progresso,
        opcoes.incerteza, opcoes.amostras, opcoes.semente });
    parser.addOption(opcoes.relatorio);
    parser.addOptions(
        { opcoes.dados, opcoes.local, opcoes.dadosInicio, opcoes.dadosMinimo, opcoes.ajustar });

    if (!parser.parse(argumentos))
        throw ErroUso(erroDoAnalisador(parser));
    if (parser.isSet(opcoes.ajuda) || parser.isSet(opcoes.versao)) {
        const std::string texto
            = parser.isSet(opcoes.ajuda) ? textoAjuda(parser) : std::string(versao) + '\n';
        gravarSaidas({ { "-", texto } }, saida);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        throw ErroUso(fmt::format("Argumento inesperado: \"{}\" (veja --ajuda).",
            u(parser.positionalArguments().first())));
    for (const QCommandLineOption* unica :
        { &opcoes.csv, &opcoes.xlsx, &opcoes.jsonl, &opcoes.varrer, &opcoes.nucleos,
            &opcoes.relatorio, &opcoes.lote, &opcoes.dados, &opcoes.local, &opcoes.dadosInicio,
            &opcoes.dadosMinimo, &opcoes.ajustar, &opcoes.amostras, &opcoes.semente })
        if (parser.values(*unica).size() > 1)
            throw ErroUso(
                fmt::format("A opção --{} foi dada mais de uma vez.", u(unica->names().first())));
    for (const auto& p : parametrosCenario)
        if (parser.values(*opcoes.parametros[p.nome]).size() > 1)
            throw ErroUso(fmt::format("A opção --{} foi dada mais de uma vez.", p.nome));
    if (parser.isSet(opcoes.lote))
        return executarModoLote(parser, opcoes, saida, erro);
    if (!parser.isSet(opcoes.dados))
        for (const QCommandLineOption* soComDados :
            { &opcoes.local, &opcoes.dadosInicio, &opcoes.dadosMinimo, &opcoes.ajustar })
            if (parser.isSet(*soComDados))
                throw ErroUso(fmt::format(
                    "A opção --{} só vale com --dados.", u(soComDados->names().first())));
    const bool comAjuste = parser.isSet(opcoes.ajustar);
    if (parser.isSet(opcoes.dados) && parser.isSet(opcoes.varrer))
        throw ErroUso("Com --dados não se pode pedir --varrer.");
    if (comAjuste && parser.isSet(opcoes.resumo))
        throw ErroUso("Com --ajustar não se pode pedir --resumo: a saída padrão recebe a linha "
                      "JSON do ajuste.");
    for (const QCommandLineOption* soNoLote : { &opcoes.loteSeries, &opcoes.progresso })
        if (parser.isSet(*soNoLote))
            throw ErroUso(
                fmt::format("A opção --{} só vale com --lote.", u(soNoLote->names().first())));
    for (const QCommandLineOption* soComFaixas : { &opcoes.amostras, &opcoes.semente })
        if (parser.isSet(*soComFaixas) && !parser.isSet(opcoes.incerteza))
            throw ErroUso(fmt::format(
                "A opção --{} só vale com --incerteza.", u(soComFaixas->names().first())));
    const unsigned nucleos = lerNucleos(parser, opcoes.nucleos);

    // The command line's own values, read in the order of the parameter panel; they hold in
    // every scenario, over a file's values.
    const auto comOpcoes
        = [&](Cenario cenario) { return aplicarOpcoes(parser, opcoes, std::move(cenario)); };
    Cenario cenario = comOpcoes(Cenario());

    std::vector<PedidoFigura> figuras;
    for (const QString& f : parser.values(opcoes.figura))
        figuras.push_back(lerPedidoFigura(u(f)));

    const CenariosLidos lidos = lerCenarios(parser.values(opcoes.cenario));
    if (lidos.comparacao && parser.isSet(opcoes.dados))
        throw ErroUso("Com vários cenários não se pode pedir --dados; dê um só --cenario.");
    if (lidos.comparacao)
        return executarComparacao(parser, opcoes, lidos.cenarios, comOpcoes, figuras, saida);
    if (!lidos.cenarios.empty())
        cenario = comOpcoes(Cenario::de(lidos.cenarios.front().parametros));

    // Every output named, before anything runs: at most one may be standard output.
    std::vector<std::string> arquivos;
    for (const QCommandLineOption* opcao :
        { &opcoes.csv, &opcoes.xlsx, &opcoes.jsonl, &opcoes.relatorio })
        if (parser.isSet(*opcao))
            arquivos.push_back(u(parser.value(*opcao)));
    for (const PedidoFigura& f : figuras)
        arquivos.push_back(f.arquivo);
    const auto padrao = std::count(arquivos.begin(), arquivos.end(), "-");
    if (padrao > 1)
        throw ErroUso("Só uma saída pode ser a saída padrão (\"-\").");
    if (padrao > 0 && parser.isSet(opcoes.resumo))
        throw ErroUso("Só uma saída pode ser a saída padrão (\"-\"); --resumo já escreve nela.");
    if (comAjuste && std::count(arquivos.begin(), arquivos.end(), "-") > 0)
        throw ErroUso("Com --ajustar a saída padrão recebe só a linha JSON do ajuste; dê um "
                      "nome de arquivo em vez de \"-\".");

    // The observed series fills the panel's fields that the command line does not give.
    std::optional<SerieObservada> serie;
    if (parser.isSet(opcoes.dados)) {
        const auto valor = [&](const QCommandLineOption& opcao) {
            return parser.isSet(opcao) ? std::optional<std::string>(u(parser.value(opcao)))
                                       : std::nullopt;
        };
        serie = lerDadosDoComando(u(parser.value(opcoes.dados)), valor(opcoes.local),
            valor(opcoes.dadosInicio), valor(opcoes.dadosMinimo));
        const auto dado
            = [&](std::string_view nome) { return !parser.isSet(*opcoes.parametros.at(nome)); };
        if (serie->habitantes && dado("habitantes"))
            cenario.atribuir("habitantes", std::to_string(*serie->habitantes));
        if (dado("confirmados"))
            cenario.atribuir(
                "confirmados", std::to_string(std::llround(serie->pontos.front().second)));
        if (dado("recuperados"))
            cenario.atribuir("recuperados", "0");
    }

    if (parser.isSet(opcoes.incerteza)) {
        if (comAjuste)
            throw ErroUso("Com --ajustar não se pode pedir --incerteza: ajuste primeiro e dê as "
                          "faixas em torno dos valores ajustados.");
        return executarComFaixas(parser, opcoes, cenario, figuras, nucleos, saida, serie);
    }

    if (parser.isSet(opcoes.varrer)) {
        if (parser.isSet(opcoes.xlsx) || parser.isSet(opcoes.jsonl) || !figuras.empty()
            || parser.isSet(opcoes.resumo) || parser.isSet(opcoes.relatorio))
            throw ErroUso("Com --varrer só se pode pedir --csv.");
        const Varredura varredura = lerVarredura(u(parser.value(opcoes.varrer)));
        const std::string texto = textoVarredura(varrer(cenario, varredura, nucleos));
        gravarSaidas(
            { { parser.isSet(opcoes.csv) ? u(parser.value(opcoes.csv)) : "-", texto } }, saida);
        return 0;
    }

    cenario.verificar();
    // --ajustar: the fit first, then every output of the fitted scenario rounded to the panel's
    // places, as the window's "Aplicar" runs it.
    std::string linhaAjuste;
    std::optional<AjusteEstudo> ajusteFeito;
    if (comAjuste) {
        PedidoAjuste pedido;
        pedido.base = ParametrosExecucao::de(cenario.simulacao, cenario.dias);
        pedido.pontos = serie->pontos;
        pedido.parametros
            = lerListaAjuste(u(parser.value(opcoes.ajustar)), serie->pontos.back().first);
        const PoolTrabalho pool(nucleos);
        std::optional<ResultadoAjuste> resultado;
        try {
            resultado = ajustar(pedido, {}, &pool);
        } catch (const ErroAjuste& e) {
            throw ErroUso(e.what());
        }
        linhaAjuste = linhaJsonAjuste(*resultado, *serie);
        ajusteFeito = AjusteEstudo { pedido, *resultado };
        cenario = Cenario::de(aplicarAjuste(*resultado, pedido));
        cenario.verificar();
    }
    try {
        cenario.simulacao.execute(cenario.dias);
    } catch (const std::runtime_error& e) {
        throw ErroUso(e.what());
    }
    const Resultados r = cenario.simulacao.resultados();
    for (const PedidoFigura& f : figuras)
        verificarPedidoFigura(r, f);

    // Everything is made in memory first; nothing is written unless all of it was made.
    std::vector<Saida> saidas;
    std::optional<TabelaExportacao> tabela;
    const auto tabelaDaExecucao = [&]() -> const TabelaExportacao& {
        if (!tabela)
            tabela.emplace(r);
        return *tabela;
    };
    saidasDeDados(parser, opcoes,
        { [&] { return textoCsv(tabelaDaExecucao()); },
            [&] { return bytesXlsx(tabelaDaExecucao()); },
            [&] { return textoJsonl(tabelaDaExecucao()); } },
        saidas);
    // The observed points, when given, are drawn on "casos" as the window draws them.
    for (const PedidoFigura& f : figuras) {
        const QByteArray bytes = renderizarFigura(
            cenario.simulacao, f, nullptr, serie ? serie->pontos : decltype(serie->pontos) {});
        saidas.push_back({ f.arquivo, bytes.toStdString() });
    }
    if (parser.isSet(opcoes.relatorio)) {
        // The window's report of the same study, apart from the date and time.
        Estudo estudo = estudoDoCenario(cenario, serie);
        if (ajusteFeito)
            estudo.definirAjuste(*ajusteFeito);
        saidas.push_back({ u(parser.value(opcoes.relatorio)), bytesDoRelatorio(estudo) });
    }
    const bool comArquivos = !saidas.empty();
    if (comAjuste)
        saidas.push_back({ "-", linhaAjuste });
    else if (parser.isSet(opcoes.resumo))
        saidas.push_back({ "-", textoResumo(resumir(cenario.simulacao)) });
    else if (!comArquivos)
        saidas.push_back({ "-", textoCsv(tabelaDaExecucao()) });
    gravarSaidas(std::move(saidas), saida);
    return 0;
}

// A message on one line whatever the values it quotes: control characters are escaped.
std::string emUmaLinha(std::string_view texto)
{
    std::string linha;
    linha.reserve(texto.size());
    for (const char c : texto) {
        switch (c) {
        case '\n':
            linha += "\\n";
            break;
        case '\r':
            linha += "\\r";
            break;
        case '\t':
            linha += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                linha += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
            else
                linha += c;
        }
    }
    return linha;
}

} // namespace

int executarLinhaComando(const QStringList& argumentos, std::ostream& saida, std::ostream& erro)
{
    try {
        return executar(argumentos, saida, erro);
    } catch (const std::bad_alloc&) {
        erro << "vastrel-sim: memória insuficiente para esta simulação.\n";
        return 2;
    } catch (const SaidaFechada&) {
        return 2;
    } catch (const std::exception& e) {
        // ErroUso, a setter's std::invalid_argument, a failed run or export.
        erro << "vastrel-sim: " << emUmaLinha(e.what()) << '\n';
        return 2;
    }
}
