/*
 * Builds the exception for a failed write, keeping file and reason apart as well as joined in the
 * message. GravacaoAtomica passes errno values through motivoDoSistema to obtain that reason.
 */
#include "errogravacao.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>

// The base class is initialised before the members, so the message is formatted from the
// parameters.
ErroGravacao::ErroGravacao(const std::string& arquivo, const std::string& motivo)
    : std::runtime_error(
        fmt::format("Não foi possível gravar o arquivo \"{}\": {}", arquivo, motivo))
    , _arquivo(arquivo)
    , _motivo(motivo)
{ }

std::string ErroGravacao::motivoDoSistema(int codigo)
{
    switch (codigo) {
    case ENOENT:
        return "a pasta não existe";
    case ENOTDIR:
        return "uma parte do caminho não é uma pasta";
    case EISDIR:
        return "já existe uma pasta com esse nome";
    case EACCES:
    case EPERM:
        return "permissão negada";
    case EROFS:
        return "o sistema de arquivos é somente para leitura";
    case ENOSPC:
        return "não há espaço livre no disco";
    case EDQUOT:
        return "a cota de disco foi excedida";
    case EFBIG:
        return "o arquivo passaria do tamanho máximo permitido a este programa";
    case ENAMETOOLONG:
        return "o nome do arquivo é longo demais";
    case EIO:
        return "erro de leitura ou gravação no disco";
    case EXDEV:
        return "o arquivo não pode ser substituído: ele está montado de outro lugar";
    case ENOMEM:
        return "memória insuficiente";
    case ELOOP:
        return "as ligações simbólicas do caminho formam um ciclo";
    // Opening a FIFO for writing with O_NONBLOCK gives this code when it has no reader.
    case ENXIO:
        return "nenhum programa está lendo esse canal (FIFO)";
    case EPIPE:
        return "quem lia o canal fechou-o antes do fim";
    case ENODEV:
    case ENOTSUP:
        return "o dispositivo não aceita gravação";
    case EBUSY:
    case ETXTBSY:
        return "o arquivo está em uso";
    // An existing target is simply replaced; this code comes from criarTemporario when each of its
    // 100 random names was taken.
    case EEXIST:
        return "não foi possível criar um arquivo temporário na pasta";
    // Unlisted codes keep their number beside the system's text, so the failure can still be
    // identified.
    default:
        return fmt::format("erro do sistema {} ({})", codigo, std::strerror(codigo));
    }
}
