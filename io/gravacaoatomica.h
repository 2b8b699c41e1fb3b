#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// Writes one file so that it is either replaced whole or left as it was. The target is
// resolved first, every symbolic link followed:
// - a regular file, or a name that does not exist yet (a dangling link names the file it
//   points to), gets a new temporary file beside it, which is written, synced, closed and
//   renamed over it with the old file's permissions (and, as root, its owner);
// - a FIFO or a character device (/dev/null, a terminal) is written in place, opened
//   without blocking, so a FIFO that nobody reads is a failure and never a wait;
// - a folder, a block device, a socket or a loop of links is refused, and so is a link in a
//   sticky world-writable folder (/tmp) that belongs neither to the caller nor to the folder's
//   owner (the rule of Linux's protected_symlinks).
// Every failure raises ErroGravacao naming the target as the caller wrote it; a temporary
// file that was not put in place is removed, also when the process is interrupted by a
// signal after instalarLimpezaAoInterromper().
class GravacaoAtomica {
public:
    explicit GravacaoAtomica(const std::string& arquivo);
    ~GravacaoAtomica();
    GravacaoAtomica(const GravacaoAtomica&) = delete;
    GravacaoAtomica& operator=(const GravacaoAtomica&) = delete;

    // The target as the caller named it.
    const std::string& arquivo() const { return _arquivo; }
    // The file that is replaced: the target with every link resolved.
    const std::string& destino() const { return _destino; }
    // Whether the target is a FIFO or a character device, written in place.
    bool noLugar() const { return _noLugar; }

    // Appends to the temporary file (or to the FIFO or device).
    void gravar(std::string_view dados);
    // Starts sending what was written so far to the disk, without waiting for it, so that
    // concluir() has less left to wait for. Nothing for a FIFO or device.
    void adiantar();
    // Syncs and closes the temporary file; after it only confirmar() or the destructor.
    void concluir();
    // Concludes if needed and puts the temporary file in the target's place.
    void confirmar();

    // Raises ErroGravacao for the target with the given reason.
    [[noreturn]] void falhar(const std::string& motivo) const;

private:
    // Refuses a link that another user planted in a shared folder such as /tmp.
    void verificarLigacoes() const;
    void abrirNoLugar();
    void criarTemporario(const struct stat* anterior);
    [[noreturn]] void falharDoSistema(int codigo) const;

    std::string _arquivo;
    std::string _destino;
    std::string _temporario;
    int _descritor = -1;
    bool _noLugar = false;
    bool _concluida = false;
    bool _confirmada = false;
};

// Replaces `arquivo` with exactly `dados`, through a GravacaoAtomica.
void gravarArquivo(const std::string& arquivo, std::string_view dados);

// Writes all of `dados` to an open descriptor (standard output, say), waiting while a pipe
// or terminal is full; a reader that went away is EPIPE, never a SIGPIPE, and a file-size limit
// (ulimit -f) is EFBIG, never a SIGXFSZ. Returns 0, or the
// errno value of the failure.
int gravarDescritor(int descritor, std::string_view dados);

// From now on SIGINT and SIGTERM first remove the temporary files of the writes in progress,
// then end the process by the signal's default action.
void instalarLimpezaAoInterromper();
