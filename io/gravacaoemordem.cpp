#include "gravacaoemordem.h"

#include <stdexcept>
#include <utility>

namespace {

// How much is written before the system is asked to start sending it to the disk: the sync
// at the end then waits only for the last of it, and the asking costs little.
constexpr std::size_t bytesPorAdiantamento = std::size_t { 1 } << 20;

} // namespace

GravacaoEmOrdem::GravacaoEmOrdem(
    std::function<std::unique_ptr<GravacaoAtomica>()> abrir, std::size_t unidades)
    : _abrir(std::move(abrir))
    , _unidades(unidades)
{ }

void GravacaoEmOrdem::entregar(std::size_t de, std::size_t ate, std::string dados)
{
    std::unique_lock<std::mutex> trava(_guarda);
    if (_erro)
        std::rethrow_exception(_erro);
    if (ate < de || de < _proxima || ate > _unidades
        || !_esperando.emplace(de, std::make_pair(ate, std::move(dados))).second)
        throw std::logic_error("peça repetida numa gravação em ordem");
    // Another thread is writing: it takes this piece too when its turn comes.
    if (_gravando)
        return;
    _gravando = true;
    try {
        gravarSeguintes(trava);
    } catch (...) {
        if (!trava.owns_lock())
            trava.lock();
        _erro = std::current_exception();
        _gravando = false;
        throw;
    }
    _gravando = false;
}

void GravacaoEmOrdem::gravarSeguintes(std::unique_lock<std::mutex>& trava)
{
    for (auto seguinte = _esperando.find(_proxima); seguinte != _esperando.end();
         seguinte = _esperando.find(_proxima)) {
        const std::size_t ate = seguinte->second.first;
        const std::string dados = std::move(seguinte->second.second);
        _esperando.erase(seguinte);
        trava.unlock();
        if (!_gravacao)
            _gravacao = _abrir();
        _gravacao->gravar(dados);
        _desdeAdiantar += dados.size();
        if (ate == _unidades) {
            _gravacao->concluir();
        } else if (_desdeAdiantar >= bytesPorAdiantamento) {
            _gravacao->adiantar();
            _desdeAdiantar = 0;
        }
        trava.lock();
        _proxima = ate;
    }
}

std::unique_ptr<GravacaoAtomica> GravacaoEmOrdem::concluida()
{
    const std::lock_guard<std::mutex> trava(_guarda);
    if (_erro)
        std::rethrow_exception(_erro);
    if (_gravando || _proxima != _unidades || !_esperando.empty())
        throw std::logic_error("gravação em ordem sem todas as peças");
    if (!_gravacao)
        _gravacao = _abrir();
    _gravacao->concluir();
    return std::move(_gravacao);
}
