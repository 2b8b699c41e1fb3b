/*
 * Checks how the three single-run writers treat the destination file, both when they fail and when
 * they succeed. Each failure case prepares a folder and returns a target name; the test records
 * the folder, exports the shared default run, and then compares the error message and the folder
 * with that record. The success tests export over a longer file, through a symbolic link and to a
 * bare file name, and then check contents, permissions and leftovers. Text outputs are compared
 * byte for byte, while a workbook is only checked for being a whole zip archive.
 */
#include "apoioteste.h"
#include "errogravacao.h"
#include "exportacao.h"

#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

using Exportacao = void (*)(const Resultados&, const std::string&);

struct Escritor {
    const char* nome;
    // Points at the overload that takes a Resultados, so building the table is part of the export
    // under test.
    Exportacao exportar;
};

const Escritor escritores[] = {
    { "Csv", static_cast<Exportacao>(&exportarCsv) },
    { "Xlsx", static_cast<Exportacao>(&exportarXlsx) },
    { "Jsonl", static_cast<Exportacao>(&exportarJsonl) },
};

void PrintTo(const Escritor& escritor, std::ostream* saida)
{
    *saida << escritor.nome;
}

bool ehPlanilha(const Escritor& escritor)
{
    return std::string(escritor.nome) == "Xlsx";
}

// The file an export of the default run must leave, for the writers whose bytes are fixed.
std::string conteudoEsperado(const Escritor& escritor)
{
    // Must not be called for the workbook writer: any name other than "Csv" gets the JSON Lines
    // text. verificarConteudo keeps to this by asking ehPlanilha first.
    const Resultados& r = apoio::execucaoPadrao();
    return std::string(escritor.nome) == "Csv" ? textoCsv(r) : textoJsonl(TabelaExportacao(r));
}

// A complete zip archive (an XLSX workbook) ends with its end-of-directory record.
bool zipCompleto(const std::string& dados)
{
    // The end record is 22 bytes when the archive has no comment. The size is tested first so that
    // the subtraction cannot wrap around on short data.
    return dados.size() > 22 && dados.compare(0, 4, "PK\x03\x04") == 0
        && dados.compare(dados.size() - 22, 4, "PK\x05\x06") == 0;
}

struct CasoFalha {
    const char* nome;
    // Prepares the folder and returns the name to export to.
    std::string (*preparar)(const apoio::PastaTemporaria&);
    // The reason expected after the colon; the test builds the rest of the message around the
    // target name.
    const char* motivo;
    // When true, the export runs under a file size limit, which stands in for a disk with no room
    // left.
    bool discoCheio;
};

// The lambdas capture nothing, so they convert to the plain function pointer in CasoFalha and
// receive the test's folder as an argument.
const CasoFalha falhas[] = {
    { "PastaInexistente", [](const apoio::PastaTemporaria& p) { return p / "falta/dados"; },
        "a pasta não existe", false },
    { "CaminhoAtravesDeArquivo",
        [](const apoio::PastaTemporaria& p) {
            apoio::escreverArquivo(p / "arquivo", "anterior\n");
            return p / "arquivo/dados";
        },
        "uma parte do caminho não é uma pasta", false },
    { "DestinoEPasta",
        [](const apoio::PastaTemporaria& p) {
            fs::create_directory(p.caminho() / "dados");
            // A file inside the folder lets the test see that a refused export did not empty or
            // replace the folder.
            apoio::escreverArquivo(p / "dados/dentro", "anterior\n");
            return p / "dados";
        },
        "já existe uma pasta com esse nome", false },
    // Even root may not create files directly under /sys.
    { "PastaSemPermissao",
        [](const apoio::PastaTemporaria&) { return std::string("/sys/vastrel-dados"); },
        "permissão negada", false },
    { "NomeVazio", [](const apoio::PastaTemporaria&) { return std::string(); },
        "o nome do arquivo está vazio", false },
    { "DiscoCheio",
        [](const apoio::PastaTemporaria& p) {
            // An earlier file shows whether a write that fails partway harms what was already
            // there.
            apoio::escreverArquivo(p / "dados", "anterior\n");
            return p / "dados";
        },
        "o arquivo passaria do tamanho máximo permitido a este programa", true },
};

void PrintTo(const CasoFalha& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class FalhaDeGravacao : public ::testing::TestWithParam<std::tuple<Escritor, CasoFalha>> { };

TEST_P(FalhaDeGravacao, ErroEmPortuguesEArquivoIntacto)
{
    const auto& [escritor, caso] = GetParam();
    const Resultados& resultados = apoio::execucaoPadrao();
    apoio::PastaTemporaria pasta;
    const std::string alvo = caso.preparar(pasta);
    // Taken after preparar and before the export, so the files the case itself made are not
    // mistaken for leftovers.
    const auto antes = pasta.conteudo();
    const bool alvoEraArquivo = fs::is_regular_file(alvo);
    const std::string anterior = alvoEraArquivo ? apoio::lerArquivo(alvo) : std::string();

    std::string mensagem;
    {
        // The optional lets only some cases set the limit, and the block ends its life before the
        // files are read back.
        std::optional<apoio::LimiteDeTamanho> limite;
        if (caso.discoCheio) {
            // 1024 bytes is far below the text export, whose 321 lines take about 40 bytes each,
            // so the limit is met during the write.
            limite.emplace(1024);
            ASSERT_TRUE(limite->ativo());
        }
        try {
            escritor.exportar(resultados, alvo);
        } catch (const ErroGravacao& erro) {
            mensagem = erro.what();
            EXPECT_EQ(erro.arquivo(), alvo);
        }
    }
    const char* motivo = caso.motivo;
    // If nothing was thrown, mensagem is still empty and this comparison fails, so no separate
    // check for a missing exception is needed.
    EXPECT_EQ(mensagem, "Não foi possível gravar o arquivo \"" + alvo + "\": " + motivo);

    EXPECT_EQ(pasta.conteudo(), antes) << "sobrou um arquivo temporário";
    if (alvoEraArquivo) {
        EXPECT_EQ(apoio::lerArquivo(alvo), anterior);
    }
    // rfind with position 0 tests for a prefix, so only a target folder inside the temporary
    // folder is looked into.
    if (fs::is_directory(alvo) && alvo.rfind(pasta.caminho().string(), 0) == 0) {
        EXPECT_EQ(apoio::lerArquivo(alvo + "/dentro"), "anterior\n");
    }
    // This target lies outside the temporary folder, so the comparison of the folder's contents
    // cannot notice it.
    if (std::string(caso.nome) == "PastaSemPermissao") {
        EXPECT_FALSE(fs::exists(alvo));
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, FalhaDeGravacao,
    ::testing::Combine(::testing::ValuesIn(escritores), ::testing::ValuesIn(falhas)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).nome) + std::get<1>(info.param).nome;
    });

class GravacaoBemSucedida : public ::testing::TestWithParam<Escritor> {
protected:
    void verificarConteudo(const std::string& arquivo) const
    {
        const std::string dados = apoio::lerArquivo(arquivo);
        if (ehPlanilha(GetParam()))
            EXPECT_TRUE(zipCompleto(dados));
        else
            EXPECT_EQ(dados, conteudoEsperado(GetParam()));
    }

    apoio::PastaTemporaria pasta;
};

TEST_P(GravacaoBemSucedida, SubstituiArquivoMaiorPorInteiroEMantemPermissoes)
{
    const std::string alvo = pasta / "dados";
    // Longer than the new export, so a file overwritten in place without being shortened would
    // keep a tail of x characters.
    apoio::escreverArquivo(alvo, std::string(200000, 'x'));
    // Mode 0640 is an unusual default for a new file, so finding it afterwards means the
    // permissions were carried over.
    fs::permissions(alvo, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    GetParam().exportar(apoio::execucaoPadrao(), alvo);

    verificarConteudo(alvo);
    EXPECT_LT(fs::file_size(alvo), 200000u);
    EXPECT_EQ(fs::status(alvo).permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(pasta.conteudo(), std::set<std::string> { "dados" });
}

TEST_P(GravacaoBemSucedida, LigacaoSimbolicaContinuaLigacao)
{
    apoio::escreverArquivo(pasta / "real", "anterior\n");
    // The link's target is relative and is resolved from the folder that holds the link, not from
    // the current directory.
    fs::create_symlink("real", pasta.caminho() / "atalho");

    GetParam().exportar(apoio::execucaoPadrao(), pasta / "atalho");

    // Replacing the name "atalho" itself would turn the link into a plain file and leave "real"
    // with its old text; this and the next check catch both.
    EXPECT_TRUE(fs::is_symlink(pasta.caminho() / "atalho"));
    verificarConteudo(pasta / "real");
    EXPECT_EQ(pasta.conteudo(), (std::set<std::string> { "atalho", "real" }));
}

TEST_P(GravacaoBemSucedida, ArquivoNovoNaPastaAtual)
{
    const fs::path anterior = fs::current_path();
    // A name without a folder part must work too, so the process moves into the temporary folder.
    // The current directory belongs to the whole process and is put back before the checks.
    fs::current_path(pasta.caminho());
    GetParam().exportar(apoio::execucaoPadrao(), "novo");
    fs::current_path(anterior);

    verificarConteudo(pasta / "novo");
    EXPECT_EQ(pasta.conteudo(), std::set<std::string> { "novo" });
}

INSTANTIATE_TEST_SUITE_P(Escritores, GravacaoBemSucedida, ::testing::ValuesIn(escritores),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
