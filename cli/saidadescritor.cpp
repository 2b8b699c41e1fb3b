/*
 * Buffers stream output in one block and sends it to a descriptor or an atomic file write,
 * remembering the first failure. overflow, sync and large writes all pass through esvaziar, and
 * falhaNaSaidaPadrao later turns the stored reason into an exception.
 */
#include "saidadescritor.h"

#include "errogravacao.h"
#include "errouso.h"
#include "gravacaoatomica.h"

#include <cerrno>
#include <fmt/format.h>
#include <string_view>

bool SaidaDescritor::esvaziar()
{
    const std::string_view pendente(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // Only the pointers are reset; pendente still views the same bytes, so they must be written
    // before anything new is buffered.
    setp(_bloco.data(), _bloco.data() + _bloco.size());
    // After a failure pending bytes are dropped, which keeps the first code.
    if (_codigo != 0)
        return false;
    _codigo = gravar(pendente);
    return _codigo == 0;
}

int SaidaDescritor::gravar(std::string_view dados)
{
    if (!_gravacao)
        return gravarDescritor(_descritor, dados);
    try {
        _gravacao->gravar(dados);
        return 0;
    } catch (const ErroGravacao& e) {
        _falhaDoArquivo = e.what();
        // Just a nonzero mark of failure; the real reason is the message kept above.
        return EIO;
    }
}

SaidaDescritor::int_type SaidaDescritor::overflow(int_type c)
{
    if (!esvaziar())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int SaidaDescritor::sync()
{
    return esvaziar() ? 0 : -1;
}

std::streamsize SaidaDescritor::xsputn(const char* dados, std::streamsize tamanho)
{
    // Large blocks (a workbook, a figure) go straight to the descriptor.
    if (tamanho > static_cast<std::streamsize>(_bloco.size())) {
        // Earlier bytes go out first, or the large block would overtake them.
        if (!esvaziar())
            return 0;
        _codigo = gravar(std::string_view(dados, static_cast<std::size_t>(tamanho)));
        return _codigo == 0 ? tamanho : 0;
    }
    return std::streambuf::xsputn(dados, tamanho);
}

void falhaNaSaidaPadrao(std::ostream& saida)
{
    const auto* descritor = dynamic_cast<const SaidaDescritor*>(saida.rdbuf());
    if (descritor && !descritor->falhaDoArquivo().empty())
        throw ErroUso(descritor->falhaDoArquivo());
    const int codigo = descritor ? descritor->codigo() : EIO;
    if (codigo == EPIPE)
        throw SaidaFechada();
    throw ErroUso(fmt::format(
        "Não foi possível escrever na saída padrão: {}", ErroGravacao::motivoDoSistema(codigo)));
}
