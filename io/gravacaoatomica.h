#pragma once

#include <string>
#include <string_view>

// Writes one file so that it is either replaced whole or left as it was: the data go to a
// new temporary file in the target's folder, which is flushed to disk, closed and then
// renamed over the target. Every failure raises ErroGravacao naming the target; the
// temporary file is removed unless confirmar() succeeded.
class GravacaoAtomica {
public:
    explicit GravacaoAtomica(const std::string& arquivo);
    ~GravacaoAtomica();
    GravacaoAtomica(const GravacaoAtomica&) = delete;
    GravacaoAtomica& operator=(const GravacaoAtomica&) = delete;

    // The target as the caller named it.
    const std::string& arquivo() const { return _arquivo; }
    // The temporary file, already created and empty, for writers that open files by name.
    const std::string& temporario() const { return _temporario; }

    // Appends to the temporary file.
    void gravar(std::string_view dados);
    // Flushes and closes the temporary file and puts it in the target's place.
    void confirmar();

    // Raises ErroGravacao for the target with the given reason.
    [[noreturn]] void falhar(const std::string& motivo) const;

private:
    [[noreturn]] void falharDoSistema(int codigo) const;

    std::string _arquivo;
    std::string _destino; // the target with a symbolic link resolved
    std::string _temporario;
    int _descritor = -1;
    bool _confirmada = false;
};

// Replaces `arquivo` with exactly `dados`, through a GravacaoAtomica.
void gravarArquivo(const std::string& arquivo, std::string_view dados);
