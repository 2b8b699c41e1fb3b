#include "comandos.h"
#include "combinacoes.h"
#include "distribuicao.h"
#include "errogravacao.h"
#include "errouso.h"
#include "gravacaoatomica.h"
#include "linhacomando.h"
#include "lote.h"
#include "saidadescritor.h"
#include "saidascomando.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// A batch written to a file as it runs, through its temporary file, which is put in place
// only at the end: the batch's output never waits in memory.
int executarLoteNoArquivo(
    const std::string& destino, const std::function<int(std::ostream&)>& executarNoArquivo)
{
    try {
        GravacaoAtomica gravacao(destino);
        int status = 0;
        {
            SaidaDescritor buffer(gravacao);
            std::ostream arquivo(&buffer);
            status = executarNoArquivo(arquivo);
            arquivo.flush();
            if (!arquivo)
                falhaNaSaidaPadrao(arquivo);
        }
        gravacao.confirmar();
        return status;
    } catch (const ErroGravacao& e) {
        throw ErroUso(e.what());
    }
}

// Rank 0 (or the only process): the command line read and checked, the input opened, the
// lines run and their results written to standard output or --jsonl.
int executarComoRaiz(
    const OpcoesDadas& opcoes, std::ostream& saida, std::ostream& erro, Distribuicao* distribuicao)
{
    const ComandoLido comando = lerComando(opcoes);
    verificarCombinacoes(comando);
    const Cenario base = cenarioDoComando(comando);
    base.verificar();
    const std::string destino = opcoes.tem("jsonl") ? opcoes.valor("jsonl") : "-";
    if (destino.empty())
        throw ErroUso("O nome do arquivo de --jsonl está vazio.");
    EntradaLote entrada(opcoes.valor("lote"));

    const auto& cenarios = comando.cenarios.cenarios;
    const PedidoLote pedido { ParametrosExecucao::de(base.simulacao, base.dias),
        opcoes.tem("lote-series"),
        aplicarOpcoesLeitos(opcoes, cenarios.empty() ? std::nullopt : cenarios.front().leitos) };
    OpcoesLote opcoesLote;
    opcoesLote.nucleos = comando.nucleos;
    opcoesLote.progresso = opcoes.tem("progresso");
    std::unique_ptr<TrabalhadoresRemotos> remotos;
    if (distribuicao) {
        remotos = distribuicao->comecar(pedido, comando.nucleos);
        if (comando.nucleos == 0)
            opcoesLote.nucleos = distribuicao->nucleosPorRank();
    }
    if (opcoesLote.progresso)
        erro << linhaNucleos(nucleosEfetivos(opcoesLote.nucleos),
            distribuicao ? distribuicao->onde() : std::string())
             << std::flush;
    LeitorDescritor leitor(entrada.descritor(), opcoes.valor("lote"));
    if (destino == "-")
        return executarLote(leitor, saida, erro, pedido, opcoesLote, remotos.get());
    return executarLoteNoArquivo(destino, [&](std::ostream& arquivo) {
        return executarLote(leitor, arquivo, erro, pedido, opcoesLote, remotos.get());
    });
}

} // namespace

int executarModoLote(const OpcoesDadas& opcoes, std::ostream& saida, std::ostream& erro)
{
    const std::unique_ptr<Distribuicao> distribuicao = Distribuicao::iniciar();
    if (distribuicao && distribuicao->rank() != 0)
        return distribuicao->trabalhar(opcoes.tem("progresso") ? &erro : nullptr);
    try {
        const int status = executarComoRaiz(opcoes, saida, erro, distribuicao.get());
        if (distribuicao)
            distribuicao->encerrar(status);
        return status;
    } catch (const std::exception&) {
        if (!distribuicao)
            throw;
        // Under MPI the line goes out before the ranks are released: written after the end of
        // MPI, the starter may drop it.
        const int status = comunicarFalha(erro);
        erro.flush();
        distribuicao->encerrar(status);
        return status;
    } catch (...) {
        if (distribuicao)
            distribuicao->encerrar(2);
        throw;
    }
}
