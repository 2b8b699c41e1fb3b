#include "apoiocomum.h"
#include "leitorlinhas.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A line as the test expects it: its number and text, "<longa>" for one too long.
using Linhas = std::vector<std::pair<std::uint64_t, std::string>>;
const std::string longa = "<longa>";

Linhas todas(LeitorLinhas& leitor)
{
    Linhas saida;
    while (const auto linha = leitor.proxima())
        saida.emplace_back(linha->numero, linha->longaDemais ? longa : std::string(linha->texto));
    return saida;
}

// How the bytes reach the reader.
enum class Fonte { Texto, Arquivo, Tubo };

struct CasoLinhas {
    const char* nome;
    std::string bytes;
    std::size_t maximo;
    Linhas linhas;
};

void PrintTo(const CasoLinhas& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

// The bytes written into a pipe by a thread, in small pieces, while the reader reads the other
// end: lines and limits cross the blocks of every read.
class Tubo {
public:
    explicit Tubo(std::string bytes)
    {
        if (::pipe(_pontas) != 0)
            throw std::runtime_error("pipe falhou");
        _escritor = std::thread([this, bytes = std::move(bytes)] {
            for (std::size_t k = 0; k < bytes.size(); k += 3000)
                if (::write(
                        _pontas[1], bytes.data() + k, std::min<std::size_t>(3000, bytes.size() - k))
                    < 0)
                    break;
            ::close(_pontas[1]);
        });
    }
    ~Tubo()
    {
        _escritor.join();
        ::close(_pontas[0]);
    }
    int leitura() const { return _pontas[0]; }

private:
    int _pontas[2] {};
    std::thread _escritor;
};

class Leitor : public ::testing::TestWithParam<std::tuple<CasoLinhas, Fonte>> { };

TEST_P(Leitor, LinhasNumeradasELongasDitas)
{
    const auto& [caso, fonte] = GetParam();
    const OpcoesLeitor opcoes { caso.maximo, true };
    Linhas lidas;
    if (fonte == Fonte::Texto) {
        LeitorLinhas leitor = LeitorLinhas::deTexto(caso.bytes, opcoes);
        lidas = todas(leitor);
    } else if (fonte == Fonte::Arquivo) {
        apoio::PastaTemporaria pasta;
        apoio::escreverArquivo(pasta / "linhas.txt", caso.bytes);
        LeitorLinhas leitor(pasta / "linhas.txt", opcoes);
        EXPECT_TRUE(leitor.arquivoComum());
        lidas = todas(leitor);
    } else {
        Tubo tubo(caso.bytes);
        LeitorLinhas leitor(tubo.leitura(), opcoes);
        EXPECT_FALSE(leitor.arquivoComum());
        lidas = todas(leitor);
    }
    EXPECT_EQ(lidas.size(), caso.linhas.size());
    for (std::size_t k = 0; k < std::min(lidas.size(), caso.linhas.size()); ++k) {
        EXPECT_EQ(lidas[k].first, caso.linhas[k].first) << k;
        // Compared by size first: a long line printed whole would drown the report.
        ASSERT_EQ(lidas[k].second.size(), caso.linhas[k].second.size()) << k;
        EXPECT_EQ(lidas[k].second, caso.linhas[k].second) << k;
    }
}

const std::string grande(200000, 'x');

std::string nomeDoCaso(const ::testing::TestParamInfo<std::tuple<CasoLinhas, Fonte>>& info)
{
    static const char* const fontes[] = { "Texto", "Arquivo", "Tubo" };
    return std::string(std::get<0>(info.param).nome) + fontes[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Casos, Leitor,
    ::testing::Combine(
        ::testing::Values(CasoLinhas { "vazio", "", 0, {} },
            CasoLinhas { "soUmaQuebra", "\n", 0, { { 1, "" } } },
            CasoLinhas { "semQuebraNoFim", "a\nb", 0, { { 1, "a" }, { 2, "b" } } },
            CasoLinhas { "brancasContadas", "a\n\n \nb\n", 0,
                { { 1, "a" }, { 2, "" }, { 3, " " }, { 4, "b" } } },
            CasoLinhas { "crFica", "a\r\nb\r\n", 0, { { 1, "a\r" }, { 2, "b\r" } } },
            CasoLinhas { "bytesNulosSaoTexto", std::string("a\0b\n", 4), 0,
                { { 1, std::string("a\0b", 3) } } },
            // A line of exactly the limit is held; one byte more is too long, and the lines
            // after it are read.
            CasoLinhas { "noLimite", "12345678\n123456789\nfim\n", 8,
                { { 1, "12345678" }, { 2, longa }, { 3, "fim" } } },
            CasoLinhas { "longaNoFimSemQuebra", "ok\n123456789", 8, { { 1, "ok" }, { 2, longa } } },
            CasoLinhas {
                "duasLongasSeguidas", "123456789\n123456789\n", 8, { { 1, longa }, { 2, longa } } },
            // Lines far longer than a block of a read.
            CasoLinhas { "maioresQueUmBloco", grande + "\n" + grande + "y\n" + grande + "\nfim",
                200000, { { 1, grande }, { 2, longa }, { 3, grande }, { 4, "fim" } } },
            CasoLinhas { "semLimite", grande + grande + "\n", 0, { { 1, grande + grande } } }),
        ::testing::Values(Fonte::Texto, Fonte::Arquivo, Fonte::Tubo)),
    nomeDoCaso);

TEST(Leitor, RestoAteOMaximo)
{
    for (const std::size_t tamanho : { std::size_t(10), std::size_t(300000) }) {
        apoio::PastaTemporaria pasta;
        const std::string bytes(tamanho, 'z');
        apoio::escreverArquivo(pasta / "inteiro", bytes);
        EXPECT_EQ(LeitorLinhas(pasta / "inteiro").resto(tamanho), bytes);
        EXPECT_FALSE(LeitorLinhas(pasta / "inteiro").resto(tamanho - 1));
    }
    // A device that never ends stops at the limit.
    EXPECT_FALSE(LeitorLinhas("/dev/zero").resto(1 << 20));
    // One that never ends a line is told too long as soon as it passes the limit.
    LeitorLinhas zeros("/dev/zero", { 1000, true });
    const auto primeira = zeros.proxima();
    ASSERT_TRUE(primeira);
    EXPECT_TRUE(primeira->longaDemais);
    EXPECT_EQ(primeira->numero, 1u);
}

TEST(Leitor, CaminhoQueNaoSeLe)
{
    apoio::PastaTemporaria pasta;
    const auto tipo = [](const std::string& caminho) {
        try {
            LeitorLinhas leitor(caminho);
        } catch (const ErroLeitura& e) {
            return std::make_pair(e.tipo(), std::string(e.what()));
        }
        return std::make_pair(ErroLeitura::Tipo::Leitura, std::string("lido"));
    };
    EXPECT_EQ(tipo(pasta / "nada"),
        std::make_pair(ErroLeitura::Tipo::NaoExiste, std::string("o arquivo não existe")));
    EXPECT_EQ(tipo(pasta.caminho().string()),
        std::make_pair(ErroLeitura::Tipo::Pasta, std::string("é uma pasta, não um arquivo")));
    if (::geteuid() != 0) {
        apoio::escreverArquivo(pasta / "fechado", "x");
        ::chmod((pasta / "fechado").c_str(), 0);
        EXPECT_EQ(tipo(pasta / "fechado"),
            std::make_pair(ErroLeitura::Tipo::Abertura, std::string("permissão negada")));
    }
}

// A FIFO opened as a pipe's reader waits for its writer; opened without waiting, one that has
// no writer reads as empty.
TEST(Leitor, Fifo)
{
    apoio::PastaTemporaria pasta;
    const std::string canal = pasta / "canal";
    ASSERT_EQ(::mkfifo(canal.c_str(), 0600), 0);
    EXPECT_EQ(LeitorLinhas(canal, { 0, false }).resto(100), "");
    std::thread escritor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        apoio::escreverArquivo(canal, "um\ndois\n");
    });
    LeitorLinhas leitor(canal);
    EXPECT_FALSE(leitor.arquivoComum());
    EXPECT_EQ(todas(leitor), (Linhas { { 1, "um" }, { 2, "dois" } }));
    escritor.join();
}

// A pipe that stays silent holds the reader only until it is told to stop.
TEST(Leitor, PararNumTuboEmSilencio)
{
    int pontas[2];
    ASSERT_EQ(::pipe(pontas), 0);
    ASSERT_EQ(::write(pontas[1], "a\nb", 3), 3);
    LeitorLinhas leitor(pontas[0], {});
    std::atomic<bool> parar { false };
    const auto primeira = leitor.proxima(&parar);
    ASSERT_TRUE(primeira);
    EXPECT_EQ(primeira->texto, "a");
    std::thread parador([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        parar = true;
    });
    EXPECT_FALSE(leitor.proxima(&parar));
    parador.join();
    ::close(pontas[1]);
    ::close(pontas[0]);
}

} // namespace
