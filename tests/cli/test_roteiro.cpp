// The README's walkthrough on Fortaleza's first wave, run as it is written: every command of
// its section from a scratch folder holding a copy of examples/ and the runner at
// ./build/cli/vastrel-sim, each checked against what the text says of it.
#include "apoio.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The comment that opens the walkthrough's section of the README.
constexpr std::string_view marcador = "<!-- walkthrough:";
constexpr std::string_view prefixoComando = "./build/cli/vastrel-sim";

struct ComandoRoteiro {
    // The command as the shell reads it, its continued lines joined.
    std::string linha;
    // The "# " lines after it, "#  " lines joined to the one before: its standard output.
    std::vector<std::string> saida;
};

bool comeca(std::string_view texto, std::string_view prefixo)
{
    return texto.substr(0, prefixo.size()) == prefixo;
}

std::string_view semEspacosIniciais(std::string_view texto)
{
    const auto primeiro = texto.find_first_not_of(' ');
    return primeiro == std::string_view::npos ? std::string_view() : texto.substr(primeiro);
}

std::vector<std::string> linhasDe(const std::string& texto)
{
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        const std::size_t fim = texto.find('\n', inicio);
        linhas.push_back(texto.substr(inicio, fim == std::string::npos ? fim : fim - inicio));
        if (fim == std::string::npos)
            break;
        inicio = fim + 1;
    }
    return linhas;
}

// The commands of the walkthrough's section: from the marker to the next heading outside a
// code block. A line of a code block there that is neither a command nor its output fails.
std::vector<ComandoRoteiro> comandosDoRoteiro(const std::string& readme)
{
    const std::vector<std::string> linhas = linhasDe(readme);
    std::size_t i = 0;
    while (i < linhas.size() && !comeca(linhas[i], marcador))
        ++i;
    if (i == linhas.size())
        throw std::runtime_error("o README não tem o marcador do roteiro");
    std::vector<ComandoRoteiro> comandos;
    bool emBloco = false;
    for (++i; i < linhas.size(); ++i) {
        const std::string& linha = linhas[i];
        if (comeca(linha, "```")) {
            emBloco = !emBloco;
            continue;
        }
        if (!emBloco) {
            if (comeca(linha, "## ") || comeca(linha, "### "))
                break;
            continue;
        }
        const std::string_view texto = semEspacosIniciais(linha);
        if (comeca(texto, prefixoComando)) {
            std::string comando(texto);
            while (!comando.empty() && comando.back() == '\\' && i + 1 < linhas.size()) {
                comando.pop_back();
                comando += semEspacosIniciais(linhas[++i]);
            }
            comandos.push_back({ comando, {} });
        } else if (comeca(texto, "#  ") && !comandos.empty() && !comandos.back().saida.empty()) {
            comandos.back().saida.back() += texto.substr(3);
        } else if (comeca(texto, "# ") && !comandos.empty()) {
            comandos.back().saida.emplace_back(texto.substr(2));
        } else if (!texto.empty()) {
            throw std::runtime_error("linha inesperada num bloco do roteiro: " + linha);
        }
    }
    return comandos;
}

// The words of a command as the shell splits them (no quotes are needed in the walkthrough, and
// none is accepted, so that the words read here are the ones the shell reads).
std::vector<std::string> palavras(const std::string& linha)
{
    if (linha.find_first_of("'\"$`;&|<>") != std::string::npos)
        throw std::runtime_error("o roteiro usa só palavras simples: " + linha);
    std::vector<std::string> resultado;
    std::size_t inicio = 0;
    while ((inicio = linha.find_first_not_of(' ', inicio)) != std::string::npos) {
        const std::size_t fim = linha.find(' ', inicio);
        resultado.push_back(linha.substr(inicio, fim == std::string::npos ? fim : fim - inicio));
        inicio = fim;
    }
    return resultado;
}

// Every value given to `opcao`, in order.
std::vector<std::string> valores(const std::vector<std::string>& p, std::string_view opcao)
{
    std::vector<std::string> achados;
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        if (p[i] == opcao)
            achados.push_back(p[i + 1]);
    return achados;
}

bool tem(const std::vector<std::string>& p, std::string_view opcao)
{
    return std::find(p.begin(), p.end(), opcao) != p.end();
}

// Whether `opcao` is given once, with `valor`.
bool dada(const std::vector<std::string>& p, std::string_view opcao, const std::string& valor)
{
    return valores(p, opcao) == std::vector<std::string> { valor };
}

// The files a command names, each with the first bytes its format begins with (none for text).
std::vector<std::pair<std::string, std::string>> arquivosNomeados(const std::vector<std::string>& p)
{
    std::vector<std::pair<std::string, std::string>> arquivos;
    for (const std::string_view opcao : { "--csv", "--jsonl" })
        for (const std::string& a : valores(p, opcao))
            arquivos.emplace_back(a, "");
    for (const std::string& a : valores(p, "--xlsx"))
        arquivos.emplace_back(a, "PK");
    for (const std::string& a : valores(p, "--relatorio"))
        arquivos.emplace_back(a, "%PDF");
    for (const std::string& pedido : valores(p, "--figura")) {
        const std::size_t primeiro = pedido.find(':');
        const std::size_t segundo = pedido.find(':', primeiro + 1);
        const std::string formato = pedido.substr(primeiro + 1, segundo - primeiro - 1);
        const std::string assinatura = formato == "png" ? "\x89PNG"
            : formato == "pdf"                          ? "%PDF"
            : formato == "jpg"                          ? "\xFF\xD8\xFF"
                                                        : "";
        arquivos.emplace_back(pedido.substr(segundo + 1), assinatura);
    }
    return arquivos;
}

// The text of a PDF as a reader reads it: ligatures as their letters, every run of white space
// (no-break spaces too) as one space.
std::string textoDoPdf(const std::string& arquivo)
{
    const std::string texto = apoio::saidaDoComando("pdftotext '" + arquivo + "' -");
    return QString::fromStdString(texto)
        .normalized(QString::NormalizationForm_KC)
        .simplified()
        .toStdString();
}

// The fit's JSON line: its keys are the names given to --ajustar, in order, and each estimate
// lies within its 95 % interval (null for an end at the search's bound), which has at least one
// end, as the text quotes an interval for each.
void verificarAjuste(const std::string& saida, const std::string& lista)
{
    const Json linha = Json::parse(saida.substr(0, saida.find('\n')));
    std::vector<std::string> nomes;
    for (const auto& [nome, ajustado] : linha.at("ajuste").items()) {
        nomes.push_back(nome);
        const double valor = ajustado.at("valor").get<double>();
        const Json& ic = ajustado.at("ic95");
        ASSERT_EQ(ic.size(), 2u) << nome;
        EXPECT_FALSE(ic[0].is_null() && ic[1].is_null())
            << nome << ": os dados não o determinam, mas o texto dá um intervalo";
        if (!ic[0].is_null()) {
            EXPECT_LE(ic[0].get<double>(), valor) << nome;
        }
        if (!ic[1].is_null()) {
            EXPECT_GE(ic[1].get<double>(), valor) << nome;
        }
    }
    std::vector<std::string> pedidos;
    for (std::size_t inicio = 0; inicio <= lista.size();) {
        const std::size_t virgula = std::min(lista.find(',', inicio), lista.size());
        pedidos.push_back(lista.substr(inicio, virgula - inicio));
        inicio = virgula + 1;
    }
    EXPECT_EQ(nomes, pedidos);
    EXPECT_GT(linha.at("pontos").get<int>(), 0);
}

// A scratch folder as the repository's root looks to the walkthrough.
class PastaDoRoteiro {
public:
    PastaDoRoteiro()
    {
        fs::copy(VASTREL_EXEMPLOS, _pasta.caminho() / "examples", fs::copy_options::recursive);
        fs::create_directories(_pasta.caminho() / "build" / "cli");
        fs::create_symlink(VASTREL_SIM, _pasta.caminho() / "build" / "cli" / "vastrel-sim");
    }

    const fs::path& caminho() const { return _pasta.caminho(); }

    Execucao rodar(const std::string& linha)
    {
        const std::string erro = _erros / fmt::format("{}.txt", ++_comandos);
        int status = -1;
        const std::string saida = apoio::saidaDoComando(
            "cd '" + _pasta.caminho().string() + "' && " + linha + " 2>'" + erro + "'", &status);
        return { status, saida, apoio::lerArquivo(erro) };
    }

private:
    apoio::PastaTemporaria _pasta;
    apoio::PastaTemporaria _erros;
    int _comandos = 0;
};

std::vector<ComandoRoteiro> roteiro()
{
    return comandosDoRoteiro(apoio::lerArquivo(VASTREL_README));
}

TEST(Roteiro, CadaComandoDoReadmeFazOQueOTextoDiz)
{
    const std::vector<ComandoRoteiro> comandos = roteiro();
    PastaDoRoteiro pasta;
    for (const ComandoRoteiro& comando : comandos) {
        SCOPED_TRACE(comando.linha);
        const std::vector<std::string> p = palavras(comando.linha);
        const Execucao r = pasta.rodar(comando.linha);
        ASSERT_EQ(r.status, 0) << r.erro;
        if (!comando.saida.empty()) {
            std::string esperada;
            for (const std::string& linha : comando.saida)
                esperada += linha + "\n";
            EXPECT_EQ(r.saida, esperada);
        }
        if (tem(p, "--ajustar"))
            verificarAjuste(r.saida, valores(p, "--ajustar").back());
        for (const auto& [arquivo, assinatura] : arquivosNomeados(p)) {
            const fs::path caminho = pasta.caminho() / arquivo;
            ASSERT_TRUE(fs::is_regular_file(caminho)) << arquivo;
            const std::string bytes = apoio::lerArquivo(caminho.string());
            EXPECT_FALSE(bytes.empty()) << arquivo;
            EXPECT_EQ(bytes.substr(0, assinatura.size()), assinatura) << arquivo;
        }
        for (const std::string& relatorio : valores(p, "--relatorio")) {
            const std::string texto = textoDoPdf((pasta.caminho() / relatorio).string());
            if (tem(p, "--dados")) {
                EXPECT_NE(texto.find("Ajuste aos dados"), std::string::npos) << relatorio;
                const bool semAjuste = texto.find("Nenhum ajuste foi feito") != std::string::npos;
                EXPECT_EQ(semAjuste, !tem(p, "--ajustar")) << relatorio;
            }
            for (const char* legenda : { "Faixa de 90 %", "Faixa de 50 %", "Mediana" })
                EXPECT_EQ(texto.find(legenda) != std::string::npos, tem(p, "--incerteza"))
                    << relatorio << ": " << legenda;
        }
    }
}

// The steps the text walks through are all there to be run, so that a section cut short or a
// marker lost is not a pass.
TEST(Roteiro, OReadmeTemTodosOsPassos)
{
    const std::vector<ComandoRoteiro> comandos = roteiro();
    const auto algum = [&comandos](auto condicao) {
        return std::any_of(comandos.begin(), comandos.end(),
            [&condicao](const ComandoRoteiro& c) { return condicao(palavras(c.linha)); });
    };
    ASSERT_GE(comandos.size(), 7u);
    EXPECT_TRUE(algum([](const auto& p) {
        return dada(p, "--local", "Fortaleza")
            && dada(p, "--dados", "examples/fortaleza-ceara-2020.csv");
    }));
    EXPECT_TRUE(algum([](const auto& p) {
        return dada(p, "--ajustar", "r0") && tem(p, "--dados-minimo") && tem(p, "--dados-fim")
            && dada(p, "--controle", "0");
    }));
    EXPECT_TRUE(algum([](const auto& p) {
        return dada(p, "--ajustar", "r0,controle,inicio-controle") && !tem(p, "--dados-fim");
    }));
    EXPECT_TRUE(algum([](const auto& p) { return valores(p, "--cenario").size() >= 3; }));
    EXPECT_TRUE(algum([](const auto& p) { return tem(p, "--incerteza") && tem(p, "--dados"); }));
    EXPECT_TRUE(algum([](const auto& p) { return tem(p, "--relatorio") && tem(p, "--ajustar"); }));
    EXPECT_TRUE(
        algum([](const auto& p) { return tem(p, "--relatorio") && tem(p, "--incerteza"); }));
    for (const ComandoRoteiro& c : comandos) {
        if (tem(palavras(c.linha), "--ajustar")) {
            EXPECT_FALSE(c.saida.empty()) << "o texto mostra a linha do ajuste: " << c.linha;
        }
    }
}

Json parametrosDoCenario(const std::string& arquivo)
{
    return Json::parse(apoio::lerArquivo(std::string(VASTREL_EXEMPLOS) + "/" + arquivo))
        .at("parametros");
}

// examples/fortaleza-ajustado.vastrel is the scenario the walkthrough's fit applies, rounded as
// the panel writes it: its run's data are those the fit's --csv writes, byte for byte. The
// stronger and the earlier control change that scenario in that parameter alone.
TEST(Roteiro, OCenarioAjustadoEOQueOAjusteAplica)
{
    const std::vector<ComandoRoteiro> comandos = roteiro();
    const auto aplicado = std::find_if(comandos.begin(), comandos.end(), [](const auto& c) {
        const auto p = palavras(c.linha);
        return tem(p, "--ajustar") && tem(p, "--csv");
    });
    ASSERT_NE(aplicado, comandos.end());
    PastaDoRoteiro pasta;
    ASSERT_EQ(pasta.rodar(aplicado->linha).status, 0);
    const Execucao cenario = pasta.rodar(std::string(prefixoComando)
        + " --cenario examples/fortaleza-ajustado.vastrel --csv cenario-ajustado.csv");
    ASSERT_EQ(cenario.status, 0) << cenario.erro;
    const std::string csvDoAjuste = valores(palavras(aplicado->linha), "--csv").back();
    EXPECT_EQ(apoio::lerArquivo(pasta.caminho() / "cenario-ajustado.csv"),
        apoio::lerArquivo(pasta.caminho() / csvDoAjuste));

    const Json base = parametrosDoCenario("fortaleza-ajustado.vastrel");
    const Json forte = parametrosDoCenario("fortaleza-controle-forte.vastrel");
    const Json cedo = parametrosDoCenario("fortaleza-controle-cedo.vastrel");
    for (const auto& [nome, valor] : base.items()) {
        if (nome != "controle") {
            EXPECT_EQ(forte.at(nome), valor) << nome;
        }
        if (nome != "inicio-controle") {
            EXPECT_EQ(cedo.at(nome), valor) << nome;
        }
    }
    EXPECT_LT(forte.at("controle").get<double>(), base.at("controle").get<double>());
    EXPECT_LT(cedo.at("inicio-controle").get<int>(), base.at("inicio-controle").get<int>());
}

} // namespace
