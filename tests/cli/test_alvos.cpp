/*
 * Crosses seven export formats with seven kinds of target, 49 cases in all, and checks the exit
 * status, the error text and what reached the target. One table tells how to ask for a format and
 * how to recognise its output, the other names the target and the reason of its failure, if it
 * must fail. The test body turns the target into a path, runs the export and compares the folder
 * before and after. A last test exports to /dev/full.
 */
#include "apoio.h"
#include "exportacao.h"
#include "simulacao.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Put in the file "real" before the run; after a failed export it must still be there unchanged.
const std::string anterior = "conteúdo anterior\n";

// The seven exports, as the runner names them.
struct Formato {
    const char* nome;
    // Plain function pointers, so the lambdas of the table cannot capture and get the path as an
    // argument.
    std::vector<std::string> (*opcoes)(const std::string& arquivo);
    // Checks the bytes written.
    bool (*valido)(const std::string& dados);
};

// compare cuts the range to the length of dados, so a text shorter than inicio gives false.
bool comeca(const std::string& dados, std::string_view inicio)
{
    return dados.compare(0, inicio.size(), inicio) == 0;
}

// The runner gets no scenario options in these tests, so its defaults must match this 80-day run.
// It is simulated once, on first use, and shared by the checks.
const Resultados& execucao()
{
    static const Resultados r = Simulacao().execute(80);
    return r;
}

// CSV, XLSX and JSONL must equal the bytes built in this process, which needs exporters that give
// the same bytes on each call. The figures are recognised by marks near their start and end, so a
// file cut short fails.
const Formato formatos[] = {
    { "Csv",
        [](const std::string& a) {
            return std::vector<std::string> { "--csv", a };
        },
        [](const std::string& d) { return d == textoCsv(execucao()); } },
    { "Xlsx",
        [](const std::string& a) {
            return std::vector<std::string> { "--xlsx", a };
        },
        [](const std::string& d) { return d == bytesXlsx(TabelaExportacao(execucao())); } },
    { "Jsonl",
        [](const std::string& a) {
            return std::vector<std::string> { "--jsonl", a };
        },
        [](const std::string& d) { return d == textoJsonl(TabelaExportacao(execucao())); } },
    { "Pdf",
        [](const std::string& a) {
            return std::vector<std::string> { "--figura", "casos:pdf:" + a };
        },
        [](const std::string& d) {
            return comeca(d, "%PDF") && d.find("%%EOF") != std::string::npos;
        } },
    { "Png",
        [](const std::string& a) {
            return std::vector<std::string> { "--figura", "casos:png:" + a };
        },
        [](const std::string& d) {
            return comeca(d, "\x89PNG\r\n") && d.find("IEND") != std::string::npos;
        } },
    { "Jpg",
        [](const std::string& a) {
            return std::vector<std::string> { "--figura", "infectados:jpg:" + a };
        },
        [](const std::string& d) {
            return comeca(d, "\xff\xd8") && d.size() > 2 && d.substr(d.size() - 2) == "\xff\xd9";
        } },
    { "Svg",
        [](const std::string& a) {
            return std::vector<std::string> { "--figura", "barras:svg:" + a };
        },
        [](const std::string& d) {
            return d.find("<svg") != std::string::npos && d.find("</svg>") != std::string::npos;
        } },
};

enum class Tipo {
    ArquivoExistente,
    LigacaoParaArquivo,
    Fifo,
    DispositivoNulo,
    DiscoCheio,
    PastaInexistente,
    Pasta
};

struct Alvo {
    const char* nome;
    Tipo tipo;
    const char* motivo; // nullptr when the export must succeed
};

const Alvo alvos[] = {
    { "ArquivoExistente", Tipo::ArquivoExistente, nullptr },
    { "LigacaoParaArquivo", Tipo::LigacaoParaArquivo, nullptr },
    { "Fifo", Tipo::Fifo, nullptr },
    { "DispositivoNulo", Tipo::DispositivoNulo, nullptr },
    { "DiscoCheio", Tipo::DiscoCheio,
        "o arquivo passaria do tamanho máximo permitido a este programa" },
    { "PastaInexistente", Tipo::PastaInexistente, "a pasta não existe" },
    { "Pasta", Tipo::Pasta, "já existe uma pasta com esse nome" },
};

void PrintTo(const Formato& f, std::ostream* saida)
{
    *saida << f.nome;
}
void PrintTo(const Alvo& a, std::ostream* saida)
{
    *saida << a.nome;
}

class AlvosDasExportacoes : public ::testing::TestWithParam<std::tuple<Formato, Alvo>> { };

TEST_P(AlvosDasExportacoes, ResultadoEArquivoAnterior)
{
    const auto& [formato, alvo] = GetParam();
    apoio::PastaTemporaria pasta;
    apoio::escreverArquivo(pasta / "real", anterior);
    std::string nome = pasta / "real";
    std::optional<apoio::FifoComLeitor> fifo;
    switch (alvo.tipo) {
    case Tipo::ArquivoExistente:
    case Tipo::DiscoCheio:
        break;
    case Tipo::LigacaoParaArquivo:
        // The relative target resolves inside the folder. The export has to write through the link
        // and leave the link itself in place.
        fs::create_symlink("real", pasta.caminho() / "atalho");
        nome = pasta / "atalho";
        break;
    case Tipo::Fifo:
        nome = pasta / "canal";
        // Opening a FIFO for writing waits for a reader, so the reader must be set up before the
        // run.
        fifo.emplace(nome);
        break;
    case Tipo::DispositivoNulo:
        nome = "/dev/null";
        break;
    case Tipo::PastaInexistente:
        nome = pasta / "falta/dados";
        break;
    case Tipo::Pasta:
        fs::create_directory(pasta.caminho() / "pasta");
        nome = pasta / "pasta";
        break;
    }
    // Taken after the target is made, so that the link, FIFO or folder counts as already there.
    const auto antes = pasta.conteudo();

    Execucao r;
    {
        // The runner works in the test's own process, so the limit lives only in this block and is
        // gone before the checks. At 1024 bytes it makes an export fail partway, in place of a
        // really full disk.
        std::optional<apoio::LimiteDeTamanho> limite;
        if (alvo.tipo == Tipo::DiscoCheio)
            limite.emplace(1024);
        r = rodar(formato.opcoes(nome));
    }

    EXPECT_EQ(pasta.conteudo(), antes) << "a pasta ganhou ou perdeu um arquivo";
    if (alvo.motivo) {
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.erro,
            "vastrel-sim: Não foi possível gravar o arquivo \"" + nome + "\": " + alvo.motivo
                + "\n");
        // Matters most for DiscoCheio, where "real" is the target itself: a write that breaks off
        // must not cost the old content.
        EXPECT_EQ(apoio::lerArquivo(pasta / "real"), anterior);
        return;
    }
    EXPECT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    if (alvo.tipo == Tipo::Fifo) {
        EXPECT_TRUE(formato.valido(fifo->terminar()));
        // The name must still be a FIFO; an export that moved a finished file over it would leave
        // a regular file.
        struct stat depois { };
        ASSERT_EQ(::stat(nome.c_str(), &depois), 0);
        EXPECT_TRUE(S_ISFIFO(depois.st_mode));
    } else if (alvo.tipo == Tipo::DispositivoNulo) {
        struct stat depois { };
        ASSERT_EQ(::stat("/dev/null", &depois), 0);
        EXPECT_TRUE(S_ISCHR(depois.st_mode));
    } else {
        // Reads "real" for the link as well, so the new bytes must have arrived in the file it
        // points to.
        EXPECT_TRUE(formato.valido(apoio::lerArquivo(pasta / "real")));
    }
    if (alvo.tipo == Tipo::LigacaoParaArquivo) {
        EXPECT_TRUE(fs::is_symlink(nome));
    }
}

INSTANTIATE_TEST_SUITE_P(Tabela, AlvosDasExportacoes,
    ::testing::Combine(::testing::ValuesIn(formatos), ::testing::ValuesIn(alvos)),
    [](const auto& info) {
        // Joins both names, as in CsvFifo, which keeps the 49 names distinct.
        return std::string(std::get<0>(info.param).nome) + std::get<1>(info.param).nome;
    });

TEST(AlvosDasExportacoes, DispositivoCheioEFalha)
{
    // On Linux this device can be opened but refuses writes for lack of space, so the error
    // appears after a successful open.
    const auto r = rodar({ "--csv", "/dev/full" });
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.erro,
        "vastrel-sim: Não foi possível gravar o arquivo \"/dev/full\": não há espaço livre no "
        "disco\n");
}

} // namespace
