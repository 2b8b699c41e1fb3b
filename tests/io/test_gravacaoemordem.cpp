#include "apoiocomum.h"
#include "errogravacao.h"
#include "gravacaoconjunta.h"
#include "gravacaoemordem.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// Piece k holds units [k * 10, k * 10 + 10): a text that names its units, of a size that
// differs from piece to piece.
std::string peca(std::size_t k)
{
    std::string texto;
    for (std::size_t u = k * 10; u < k * 10 + 10; ++u)
        texto += std::string(u % 7 + 1, static_cast<char>('a' + u % 26)) + std::to_string(u) + '\n';
    return texto;
}

std::string todas(std::size_t pecas)
{
    std::string texto;
    for (std::size_t k = 0; k < pecas; ++k)
        texto += peca(k);
    return texto;
}

struct OrdemDasPecas {
    const char* nome;
    unsigned threads;
    bool embaralhar; // else in reverse order
};

class PecasFora : public ::testing::TestWithParam<OrdemDasPecas> { };

// Pieces given out of order on several threads: the file holds them joined in order, and is
// opened once, only when the first piece is there.
TEST_P(PecasFora, TheFileHoldsThePiecesInOrder)
{
    apoio::PastaTemporaria pasta;
    const std::string alvo = pasta / "saida.csv";
    apoio::escreverArquivo(alvo, "anterior\n");
    ASSERT_EQ(::chmod(alvo.c_str(), 0640), 0);
    constexpr std::size_t pecas = 300;
    std::vector<std::size_t> ordem(pecas);
    std::iota(ordem.begin(), ordem.end(), std::size_t { 0 });
    if (GetParam().embaralhar)
        std::shuffle(ordem.begin(), ordem.end(), std::mt19937(7));
    else
        std::reverse(ordem.begin(), ordem.end());

    std::atomic<int> aberturas { 0 };
    GravacaoEmOrdem gravacao(
        [&] {
            ++aberturas;
            return std::make_unique<GravacaoAtomica>(alvo);
        },
        pecas * 10);
    std::atomic<std::size_t> proxima { 0 };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < GetParam().threads; ++t)
        threads.emplace_back([&] {
            for (std::size_t i = proxima++; i < pecas; i = proxima++)
                gravacao.entregar(ordem[i] * 10, ordem[i] * 10 + 10, peca(ordem[i]));
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(aberturas.load(), 1);
    EXPECT_EQ(apoio::lerArquivo(alvo), "anterior\n") << "the target changes only when confirmed";

    GravacaoConjunta conjunta;
    conjunta.adicionar(gravacao.concluida());
    conjunta.confirmar();
    EXPECT_EQ(apoio::lerArquivo(alvo), todas(pecas));
    struct stat depois { };
    ASSERT_EQ(::stat(alvo.c_str(), &depois), 0);
    EXPECT_EQ(depois.st_mode & 07777, 0640u);
    EXPECT_EQ(pasta.conteudo(), (std::set<std::string> { "saida.csv" }));
}

INSTANTIATE_TEST_SUITE_P(Casos, PecasFora,
    ::testing::Values(OrdemDasPecas { "UmaThreadAoContrario", 1, false },
        OrdemDasPecas { "UmaThreadEmbaralhadas", 1, true },
        OrdemDasPecas { "OitoThreadsAoContrario", 8, false },
        OrdemDasPecas { "OitoThreadsEmbaralhadas", 8, true }),
    [](const auto& info) { return std::string(info.param.nome); });

// A target that cannot be written fails on the piece that would open it and on every call
// after it; nothing is left in the folder.
TEST(GravacaoEmOrdem, AFailedOpeningIsRaisedAgainAndLeavesNothing)
{
    apoio::PastaTemporaria pasta;
    const std::string alvo = pasta / "falta/saida.csv";
    GravacaoEmOrdem gravacao([&] { return std::make_unique<GravacaoAtomica>(alvo); }, 30);
    const std::string esperada
        = "Não foi possível gravar o arquivo \"" + alvo + "\": a pasta não existe";
    // Piece 1 waits for piece 0: nothing is opened yet.
    EXPECT_NO_THROW(gravacao.entregar(10, 20, peca(1)));
    for (int vez = 0; vez < 2; ++vez) {
        try {
            gravacao.entregar(vez == 0 ? 0 : 20, vez == 0 ? 10 : 30, peca(vez == 0 ? 0 : 2));
            ADD_FAILURE() << "nothing raised";
        } catch (const ErroGravacao& e) {
            EXPECT_EQ(e.what(), esperada);
        }
    }
    EXPECT_THROW(gravacao.concluida(), ErroGravacao);
    EXPECT_TRUE(pasta.conteudo().empty());
}

// Concluding with a piece missing, or giving a piece twice, is a mistake of the caller; the
// temporary file goes with the write.
TEST(GravacaoEmOrdem, MissingOrRepeatedPiecesAreRefused)
{
    apoio::PastaTemporaria pasta;
    {
        GravacaoEmOrdem gravacao(
            [&] { return std::make_unique<GravacaoAtomica>(pasta / "saida.csv"); }, 30);
        gravacao.entregar(0, 10, peca(0));
        gravacao.entregar(20, 30, peca(2));
        EXPECT_THROW(gravacao.entregar(0, 10, peca(0)), std::logic_error);
        EXPECT_THROW(gravacao.entregar(20, 30, peca(2)), std::logic_error);
        EXPECT_THROW(gravacao.entregar(30, 40, peca(3)), std::logic_error) << "beyond the end";
        EXPECT_THROW(gravacao.concluida(), std::logic_error);
    }
    EXPECT_TRUE(pasta.conteudo().empty());
}

} // namespace
