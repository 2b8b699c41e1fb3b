#include "linhacomando.h"

#include "cenario.h"
#include "errogravacao.h"
#include "errouso.h"
#include "exportacao.h"
#include "figura.h"
#include "gravacaoatomica.h"
#include "leitura.h"
#include "resumo.h"
#include "varredura.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <fmt/format.h>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>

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
    QCommandLineOption varrer { "varrer",
        "Executa um cenário para cada valor de um parâmetro, por exemplo controle=0.5:10:0.5, e "
        "escreve uma "
        "linha por valor: valor;pico de infectados;dia do pico;casos no fim.",
        "NOME=INICIO:FIM:PASSO" };
    QCommandLineOption nucleos { "nucleos", "Número de núcleos da varredura (padrão: todos).",
        "N" };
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
        const double valor = p.valor(c.simulacao, c.dias);
        switch (p.tipo) {
        case ParametroCenario::Tipo::Inteiro:
            return fmt::format("{:.0f}", valor);
        case ParametroCenario::Tipo::Percentual:
            return fmt::format("{:.1f}", valor);
        default:
            return fmt::format("{}", valor);
        }
    }
};

std::string textoAjuda(QCommandLineParser& parser)
{
    QString texto = parser.helpText();
    texto.replace("Usage:", "Uso:");
    texto.replace("Options:", "Opções:");
    texto.replace("[options]", "[opções]");
    texto += "\nSem --csv, --xlsx, --jsonl, --figura ou --resumo, os dados vão para a saída padrão "
             "em "
             "texto separado por ponto e vírgula.\nNúmeros usam o ponto como separador decimal. Em "
             "caso de "
             "erro o programa escreve uma linha e termina com o código 2.\n";
    return u(texto);
}

void gravarOuErro(const std::function<void()>& gravar)
{
    try {
        gravar();
    } catch (const ErroGravacao& e) {
        throw ErroUso(e.what());
    }
}

int executar(const QStringList& argumentos, std::ostream& saida)
{
    Opcoes opcoes;
    QCommandLineParser parser;
    parser.setApplicationDescription("Vastrel - Simulador da Epidemia Covid-19, sem janela.");
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({ opcoes.ajuda, opcoes.versao });
    for (const auto& p : parametrosCenario)
        parser.addOption(*opcoes.parametros[p.nome]);
    parser.addOptions({ opcoes.csv, opcoes.xlsx, opcoes.jsonl, opcoes.figura, opcoes.resumo,
        opcoes.varrer, opcoes.nucleos });

    if (!parser.parse(argumentos)) {
        const QStringList desconhecidas = parser.unknownOptionNames();
        if (!desconhecidas.isEmpty())
            throw ErroUso(fmt::format("Opção desconhecida: {}{} (veja --ajuda).",
                desconhecidas.first().size() == 1 ? "-" : "--", u(desconhecidas.first())));
        throw ErroUso(
            fmt::format("Linha de comando inválida: {} (veja --ajuda).", u(parser.errorText())));
    }
    if (parser.isSet(opcoes.ajuda)) {
        saida << textoAjuda(parser);
        return 0;
    }
    if (parser.isSet(opcoes.versao)) {
        saida << versao << '\n';
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        throw ErroUso(fmt::format("Argumento inesperado: \"{}\" (veja --ajuda).",
            u(parser.positionalArguments().first())));
    for (const QCommandLineOption* unica :
        { &opcoes.csv, &opcoes.xlsx, &opcoes.jsonl, &opcoes.varrer, &opcoes.nucleos })
        if (parser.values(*unica).size() > 1)
            throw ErroUso(
                fmt::format("A opção --{} foi dada mais de uma vez.", u(unica->names().first())));
    for (const auto& p : parametrosCenario)
        if (parser.values(*opcoes.parametros[p.nome]).size() > 1)
            throw ErroUso(fmt::format("A opção --{} foi dada mais de uma vez.", p.nome));

    // The scenario, read in the order of the parameter panel.
    Cenario cenario;
    for (const auto& p : parametrosCenario)
        if (parser.isSet(*opcoes.parametros[p.nome]))
            cenario.atribuir(p.nome, u(parser.value(*opcoes.parametros[p.nome])));

    std::vector<PedidoFigura> figuras;
    for (const QString& f : parser.values(opcoes.figura))
        figuras.push_back(lerPedidoFigura(u(f)));

    if (parser.isSet(opcoes.varrer)) {
        if (parser.isSet(opcoes.xlsx) || parser.isSet(opcoes.jsonl) || !figuras.empty()
            || parser.isSet(opcoes.resumo))
            throw ErroUso("Com --varrer só se pode pedir --csv.");
        unsigned nucleos = 0;
        if (parser.isSet(opcoes.nucleos)) {
            const auto n = lerInteiro(u(parser.value(opcoes.nucleos)));
            if (!n || *n < 1)
                throw ErroUso("--nucleos precisa de um número inteiro maior que zero.");
            nucleos = static_cast<unsigned>(*n);
        }
        const Varredura varredura = lerVarredura(u(parser.value(opcoes.varrer)));
        const std::string texto = textoVarredura(varrer(cenario, varredura, nucleos));
        if (parser.isSet(opcoes.csv))
            gravarOuErro([&] { gravarArquivo(u(parser.value(opcoes.csv)), texto); });
        else
            saida << texto;
        return 0;
    }

    try {
        cenario.simulacao.execute(cenario.dias);
    } catch (const std::runtime_error& e) {
        throw ErroUso(e.what());
    }
    const Resultados r = cenario.simulacao.resultados();
    bool arquivos = false;
    if (parser.isSet(opcoes.csv)) {
        gravarOuErro([&] { exportarCsv(r, u(parser.value(opcoes.csv))); });
        arquivos = true;
    }
    if (parser.isSet(opcoes.xlsx)) {
        gravarOuErro([&] { exportarXlsx(r, u(parser.value(opcoes.xlsx))); });
        arquivos = true;
    }
    if (parser.isSet(opcoes.jsonl)) {
        gravarOuErro([&] { exportarJsonl(r, u(parser.value(opcoes.jsonl))); });
        arquivos = true;
    }
    for (const PedidoFigura& f : figuras) {
        salvarFigura(cenario.simulacao, f);
        arquivos = true;
    }
    if (parser.isSet(opcoes.resumo))
        saida << textoResumo(resumir(cenario.simulacao));
    else if (!arquivos)
        saida << textoCsv(r);
    return 0;
}

} // namespace

int executarLinhaComando(const QStringList& argumentos, std::ostream& saida, std::ostream& erro)
{
    try {
        return executar(argumentos, saida);
    } catch (const std::bad_alloc&) {
        erro << "vastrel-sim: memória insuficiente para esta simulação.\n";
        return 2;
    } catch (const std::exception& e) {
        // ErroUso, a setter's std::invalid_argument, a failed run or export.
        erro << "vastrel-sim: " << e.what() << '\n';
        return 2;
    }
}
