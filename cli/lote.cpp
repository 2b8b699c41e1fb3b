/*
 * Runs a batch of scenarios, one JSON line in and one JSON line out, in the order of the input. A
 * reader thread admits lines to a window, workers (and a remote server, if given) take them,
 * simulate and hand back text, and the calling thread writes it. The window's mutex guards the
 * queue, the finished results and the counters; three condition variables wake reader, workers and
 * writer. A line that fails becomes an error record and the batch goes on, while a failed read
 * ends it once the admitted lines are written. The window must be stopped before the threads are
 * joined.
 */
#include "lote.h"

#include "arquivocenario.h"
#include "errouso.h"
#include "estudo.h"
#include "exportacao.h"
#include "leitura.h"
#include "leiturajson.h"
#include "parametrocenario.h"
#include "parametrosjson.h"
#include "parametrosleitos.h"
#include "pooltrabalho.h"
#include "resumo.h"
#include "saidadescritor.h"
#include "simulacao.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <fmt/format.h>
#include <new>
#include <nlohmann/json.hpp>
#include <sched.h>
#include <thread>

namespace {

using JsonOrdenado = nlohmann::ordered_json;

// A reason in lower case without a final period, as a sentence.
std::string frase(std::string motivo)
{
    if (!motivo.empty() && motivo.front() >= 'a' && motivo.front() <= 'z')
        motivo.front() = static_cast<char>(motivo.front() - 'a' + 'A');
    if (!motivo.empty() && motivo.back() != '.')
        motivo += '.';
    return motivo;
}

class ErroLinha : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string linhaDeErro(const JsonOrdenado& id, const std::string& mensagem, std::uint64_t numero)
{
    JsonOrdenado objeto = JsonOrdenado::object();
    objeto["id"] = id;
    objeto["erro"] = mensagem;
    objeto["linha"] = numero;
    return objeto.dump() + '\n';
}

bool ehIdValido(const JsonOrdenado& id)
{
    return id.is_string() || id.is_number();
}

// The hospital keys of a flat line over the base's hospital part; any of them turns it on.
std::optional<ParametrosLeitos> lerLeitosPlanos(
    const JsonOrdenado& objeto, std::optional<ParametrosLeitos> base)
{
    // Without a hospital key the base is returned untouched, on or off. With one, the line is read
    // over the base's hospital part, or over the defaults when the base has none.
    if (std::none_of(parametrosLeitos.begin(), parametrosLeitos.end(),
            [&objeto](const ParametroLeitos& p) { return objeto.contains(std::string(p.nome)); }))
        return base;
    // lerLeitos passes over the line's other keys.
    try {
        return lerLeitos(objeto, base.value_or(ParametrosLeitos {}));
    } catch (const ErroParametros& e) {
        throw ErroLinha(frase(e.what()));
    }
}

// The ten parameters of a flat line over the base, by the runner's reading.
ParametrosExecucao lerLinhaPlana(const JsonOrdenado& objeto, const ParametrosExecucao& base)
{
    for (const auto& [chave, valor] : objeto.items()) {
        (void)valor;
        if (chave == "id" || chave == "fases" || parametroLeitos(chave))
            continue;
        if (!parametroCenario(chave))
            throw ErroLinha(fmt::format("A chave \"{}\" não é conhecida; uma linha tem \"id\" e "
                                        "os parâmetros com os nomes das opções.",
                chave));
    }
    const auto id = objeto.find("id");
    if (id != objeto.end() && !ehIdValido(*id))
        throw ErroLinha("O \"id\" deve ser um texto ou um número.");
    try {
        ParametrosExecucao lidos = lerParametros(objeto, base, RegrasParametros { false, false });
        const auto fases = objeto.find("fases");
        if (fases != objeto.end())
            lidos.fases = lerFases(*fases, RegrasParametros { false, false });
        verificarFases(lidos);
        return lidos;
    } catch (const ErroParametros& e) {
        throw ErroLinha(frase(e.what()));
    } catch (const FasesInvalidas& e) {
        throw ErroLinha(frase(e.what()));
    }
}

JsonOrdenado serie(const std::vector<double>& valores)
{
    JsonOrdenado lista = JsonOrdenado::array();
    lista.get_ref<JsonOrdenado::array_t&>().reserve(valores.size());
    for (const double v : valores)
        lista.push_back(arredondadoJson(v));
    return lista;
}

JsonOrdenado colunaEstado(const Resultados& r, Eigen::Index coluna)
{
    JsonOrdenado lista = JsonOrdenado::array();
    lista.get_ref<JsonOrdenado::array_t&>().reserve(r.amostras());
    for (Eigen::Index k = 0; k < r.result->rows(); ++k)
        lista.push_back(arredondadoJson((*r.result)(k, coluna)));
    return lista;
}

// A share as it ran, in percent: the shortest decimal that the panel's reading turns back into
// the very fraction that ran.
double percentualEfetivo(double fracao)
{
    // The product alone can show rounding noise: 0.07 * 100.0 gives 7.000000000000001. One digit
    // gives "7", which reads back as 0.07, so 7 is returned. Digits are added until the reading
    // equals the fraction, up to the 17 that tell any two doubles apart. The text is made from the
    // absolute value and the sign is put back by signbit, which also keeps -0.0.
    const double valor = fracao * 100.0;
    for (int digitos = 1; digitos <= 17; ++digitos) {
        const std::string curto = fmt::format("{:.{}g}", std::fabs(valor), digitos);
        double arredondado = 0.0;
        std::from_chars(curto.data(), curto.data() + curto.size(), arredondado);
        const std::string texto = textoDecimalCurto(arredondado);
        const auto lido = lerDecimal(texto, 2);
        if (lido && (std::signbit(fracao) ? -*lido : *lido) == fracao)
            return std::signbit(fracao) ? -arredondado : arredondado;
    }
    return valor;
}

// The ten as they ran, in the panel's order and units: a percentage as the shortest decimal
// that the panel's reading turns back into the very fraction that ran.
JsonOrdenado parametrosEfetivos(const ParametrosExecucao& parametros)
{
    JsonOrdenado objeto = JsonOrdenado::object();
    for (std::size_t i = 0; i < parametrosCenario.size(); ++i) {
        const ParametroCenario& p = parametrosCenario[i];
        const std::string nome(p.nome);
        const double valor = parametros.valorPainel(i);
        if (p.tipo == ParametroCenario::Tipo::Inteiro) {
            objeto[nome] = static_cast<std::int64_t>(std::llround(valor));
        } else if (p.tipo == ParametroCenario::Tipo::Decimal) {
            objeto[nome] = valor;
        } else {
            objeto[nome] = percentualEfetivo(parametros.valorMotor(i));
        }
    }
    return objeto;
}

// A plan's phases 2..m as they ran, their circulations as percentualEfetivo writes them.
JsonOrdenado fasesEfetivas(const std::vector<FaseControle>& fases)
{
    JsonOrdenado lista = JsonOrdenado::array();
    for (const FaseControle& fase : fases)
        lista.push_back({ { "inicio-controle", fase.inicio },
            { "controle", percentualEfetivo(fase.controle) }, { "efetivacao", fase.efetivacao } });
    return lista;
}

std::string linhaDeResultado(const JsonOrdenado& id, const ParametrosExecucao& parametros,
    const std::optional<ParametrosLeitos>& leitos, bool series)
{
    const ExecucaoEstudo execucao = Estudo::executarCenario(parametros, leitos);
    const Resumo resumo = resumir(execucao);

    JsonOrdenado objeto = JsonOrdenado::object();
    objeto["id"] = id;
    objeto["parametros"] = parametrosEfetivos(parametros);
    if (!parametros.fases.empty())
        objeto["fases"] = fasesEfetivas(parametros.fases);
    if (leitos)
        objeto["leitos"] = jsonLeitos(*leitos);
    JsonOrdenado quadro = JsonOrdenado::object();
    // Names and values are paired by the same index c, and column 0 is passed over. A value the
    // summary lacks is written as null, so its key is present in the record all the same.
    const std::vector<std::string_view> colunas = colunasTabelaResumo({ { "", resumo } });
    for (std::size_t c = 1; c < colunas.size(); ++c) {
        const std::optional<double> valor = valorResumo(resumo, c);
        quadro[std::string(colunas[c])]
            = valor ? JsonOrdenado(arredondadoJson(*valor)) : JsonOrdenado(nullptr);
    }
    // The list holds phases 2 onward, so the first is added back: two entries mean three phases.
    if (!parametros.fases.empty())
        quadro[std::string(colunaFases)] = parametros.fases.size() + 1;
    objeto["resumo"] = std::move(quadro);
    if (series) {
        const Resultados& r = execucao.resultados;
        objeto["periodo"] = serie(*r.periodo);
        objeto["casos"] = serie(*r.casos);
        // Column 1 of the state matrix is the infected and column 0 the susceptible; swapping the
        // indices would swap the two series without an error.
        objeto["infectados"] = colunaEstado(r, 1);
        objeto["suscetiveis"] = colunaEstado(r, 0);
        objeto["circulacao"] = serie(*r.circulacao);
        if (leitos) {
            objeto["enfermaria"] = serie(*execucao.ocupacao.enfermaria);
            objeto["uti"] = serie(*execucao.ocupacao.uti);
        }
    }
    return objeto.dump() + '\n';
}

// The id a line gives: a scenario object's name, or a flat line's "id".
std::optional<JsonOrdenado> idDaLinha(const JsonOrdenado& objeto)
{
    if (!objeto.is_object())
        return std::nullopt;
    // The presence of "formato" decides which key names the line, as it also decides the reader in
    // processarLinha. A blank name, or an id that is neither text nor number, gives nothing, and
    // the caller keeps the line number.
    if (objeto.contains("formato")) {
        const auto nome = objeto.find("nome");
        if (nome != objeto.end() && nome->is_string()
            && nome->get_ref<const std::string&>().find_first_not_of(" \t") != std::string::npos)
            return *nome;
        return std::nullopt;
    }
    const auto valor = objeto.find("id");
    if (valor != objeto.end() && ehIdValido(*valor))
        return *valor;
    return std::nullopt;
}

} // namespace

ResultadoLinha processarLinha(
    std::string_view linha, std::uint64_t numero, const PedidoLote& pedido)
{
    // The line number stands in as id until the line gives one, so a failure at any step has an id
    // to report.
    JsonOrdenado id = numero;
    try {
        // A NUL byte is named, not left to cut the message short.
        if (const auto nulo = linha.find('\0'); nulo != std::string_view::npos)
            throw ErroLinha(fmt::format("A linha tem um byte nulo (coluna {}).", nulo + 1));
        // Declared outside the inner try because a handler below still reads it: the parser also
        // fills it through the pointer, while the assignment never happens when the call throws.
        JsonOrdenado objeto;
        try {
            objeto = analisarJson<JsonOrdenado>(linha, &objeto);
        } catch (const JsonOrdenado::parse_error& e) {
            throw ErroLinha(fmt::format(
                "A linha não é JSON válido (coluna {}).", e.byte > 0 ? e.byte : std::size_t(1)));
        } catch (const NumeroForaDoIntervalo& e) {
            // The rest of the line was read without that number: its id still names it.
            if (const auto lido = idDaLinha(objeto))
                id = *lido;
            throw ErroLinha(frase(e.what()));
        }
        if (!objeto.is_object())
            throw ErroLinha("A linha deve ser um objeto JSON.");
        if (const auto lido = idDaLinha(objeto))
            id = *lido;
        ParametrosExecucao parametros;
        // The batch's hospital part is the starting point for both forms: a scenario object
        // replaces it only when it brings its own, and a flat line reads its hospital keys over
        // it.
        std::optional<ParametrosLeitos> leitos = pedido.leitos;
        if (objeto.contains("formato")) {
            try {
                CenarioNomeado cenario = lerCenarioDoLote(nlohmann::json(objeto), pedido.base);
                parametros = cenario.parametros;
                if (cenario.leitos)
                    leitos = cenario.leitos;
            } catch (const ErroCenario& e) {
                throw ErroLinha(frase(e.what()));
            }
        } else {
            parametros = lerLinhaPlana(objeto, pedido.base);
            leitos = lerLeitosPlanos(objeto, leitos);
        }
        return { linhaDeResultado(id, parametros, leitos, pedido.series), false };
    } catch (const ErroLinha& e) {
        return { linhaDeErro(id, e.what(), numero), true };
    } catch (const std::bad_alloc&) {
        return { linhaDeErro(id, "Memória insuficiente para esta simulação.", numero), true };
    } catch (const std::exception& e) {
        // A setter's refusal or a run that failed.
        return { linhaDeErro(id, frase(e.what()), numero), true };
    }
}

ResultadoLinha processarLinhaLida(const LinhaLote& linha, const PedidoLote& pedido)
{
    if (linha.longaDemais)
        return { linhaDeErro(linha.numero,
                     fmt::format(
                         "A linha é longa demais (mais de {} MiB).", tamanhoMaximoLinha >> 20),
                     linha.numero),
            true };
    return processarLinha(linha.texto, linha.numero, pedido);
}

// ---- Reading

LeitorDescritor::LeitorDescritor(int descritor, std::string nome)
    : _leitor(descritor, OpcoesLeitor { tamanhoMaximoLinha, true })
    , _nome(std::move(nome))
{ }

std::optional<LinhaLote> LeitorDescritor::proxima(const std::atomic<bool>& parar)
{
    try {
        while (const std::optional<LinhaLida> lida = _leitor.proxima(&parar)) {
            // Blank lines are dropped, with the carriage return counted as blank so that an empty
            // CRLF line is too. An overlong line is kept whatever its text, so that it gets its
            // error record.
            if (!lida->longaDemais && lida->texto.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            return LinhaLote { lida->numero, std::string(lida->texto), lida->longaDemais };
        }
        return std::nullopt;
    } catch (const ErroLeitura& e) {
        throw ErroUso(fmt::format("O lote \"{}\" não pôde ser lido: {}.", _nome, e.what()));
    }
}

// ---- The window

JanelaLote::JanelaLote(LimitesLote limites)
    : _limites(limites)
{ }

// In flight means admitted and not yet written. With nothing in flight the window is never full,
// so a single line larger than the byte limit still gets through. Bytes are counted for queued
// lines and finished results, not for the line a worker is running. The caller must hold the
// mutex.
bool JanelaLote::cheia() const
{
    const std::size_t emVoo = static_cast<std::size_t>(_lidos - _escritos);
    return emVoo > 0
        && (emVoo >= _limites.cenarios || _bytesFila + _bytesProntos >= _limites.bytes);
}

bool JanelaLote::prontosDemais() const
{
    return _bytesProntos >= _limites.bytes;
}

bool JanelaLote::admitir(TarefaLote tarefa)
{
    std::unique_lock<std::mutex> trava(_mutex);
    _leitor.wait(trava, [&] { return _parado || !cheia(); });
    if (_parado)
        return false;
    // The order is given under the lock, replacing the 0 the reader passed: the first line gets 0,
    // the next 1, without gaps. The writer relies on that, since it looks results up by
    // consecutive numbers.
    tarefa.ordem = _lidos++;
    _bytesFila += tarefa.linha.texto.size();
    _maiorOcupacao = std::max(_maiorOcupacao, static_cast<std::size_t>(_lidos - _escritos));
    _fila.push_back(std::move(tarefa));
    _trabalhadores.notify_one();
    return true;
}

void JanelaLote::encerrarEntrada()
{
    std::lock_guard<std::mutex> trava(_mutex);
    _entradaEncerrada = true;
    _trabalhadores.notify_all();
    _escritor.notify_all();
}

void JanelaLote::parar()
{
    std::lock_guard<std::mutex> trava(_mutex);
    _parado = true;
    // Queued tasks are dropped, and entregar discards the results of those still running. All
    // three sides are woken because each one's wait tests _parado.
    _fila.clear();
    _leitor.notify_all();
    _trabalhadores.notify_all();
    _escritor.notify_all();
}

std::optional<TarefaLote> JanelaLote::tomar()
{
    std::unique_lock<std::mutex> trava(_mutex);
    // While the results waiting for the writer fill the window, a worker waits for it: the
    // result the writer needs next is always one already taken (tasks go in order), so it
    // never waits for one of these.
    _trabalhadores.wait(trava, [&] {
        return _parado || (!_fila.empty() && !prontosDemais())
            || (_fila.empty() && _entradaEncerrada);
    });
    // An empty queue here means that the input has ended, since the wait lets nothing else
    // through, and the worker leaves. After a read error it is parar, not the error itself, that
    // releases a worker waiting on an empty queue.
    if (_parado || _fila.empty())
        return std::nullopt;
    TarefaLote tarefa = std::move(_fila.front());
    _fila.pop_front();
    _bytesFila -= tarefa.linha.texto.size();
    return tarefa;
}

// Takes up to maximo tasks without waiting, and does not hold back when finished results fill the
// window, as tomar does. fim is judged after the taking, so it can be true together with the last
// tasks, which still have to be delivered.
std::vector<TarefaLote> JanelaLote::tentarTomar(std::size_t maximo, bool& fim)
{
    std::lock_guard<std::mutex> trava(_mutex);
    std::vector<TarefaLote> tarefas;
    while (!_fila.empty() && tarefas.size() < maximo) {
        _bytesFila -= _fila.front().linha.texto.size();
        tarefas.push_back(std::move(_fila.front()));
        _fila.pop_front();
    }
    fim = _parado || (_fila.empty() && _entradaEncerrada);
    return tarefas;
}

void JanelaLote::entregar(std::uint64_t ordem, ResultadoLinha resultado)
{
    std::lock_guard<std::mutex> trava(_mutex);
    if (_parado)
        return;
    _bytesProntos += resultado.texto.size();
    _prontos.emplace(ordem, std::move(resultado));
    // Only the result the writer needs next is worth waking it for. If 3 arrives while _escritos
    // is 2, it is just stored; when 2 arrives, proximos takes both.
    if (ordem == _escritos)
        _escritor.notify_one();
}

void JanelaLote::ampliar(std::size_t cenarios)
{
    std::lock_guard<std::mutex> trava(_mutex);
    _limites.cenarios += cenarios;
    _leitor.notify_all();
}

std::vector<ResultadoLinha> JanelaLote::proximos(
    std::chrono::steady_clock::time_point ate, bool& fim)
{
    std::unique_lock<std::mutex> trava(_mutex);
    const auto tudoEscrito
        = [&] { return (_entradaEncerrada || _erroDeLeitura) && _escritos == _lidos; };
    // A timeout is not an end: it leaves the list empty and fim false, so the caller can report
    // progress and come back.
    _escritor.wait_until(
        trava, ate, [&] { return _parado || tudoEscrito() || _prontos.count(_escritos) > 0; });
    std::vector<ResultadoLinha> prontos;
    // Takes the unbroken run from _escritos on: with 5, 6 and 8 ready and _escritos at 5, it
    // returns 5 and 6 and leaves 8 until 7 arrives. The size is subtracted before the text is
    // moved out, as a moved string no longer tells it.
    for (auto proximo = _prontos.find(_escritos); proximo != _prontos.end();
         proximo = _prontos.find(_escritos)) {
        _bytesProntos -= proximo->second.texto.size();
        prontos.push_back(std::move(proximo->second));
        _prontos.erase(proximo);
        ++_escritos;
    }
    if (!prontos.empty()) {
        _leitor.notify_all();
        _trabalhadores.notify_all();
    }
    fim = _parado || tudoEscrito();
    return prontos;
}

void JanelaLote::falhaDeLeitura(std::string mensagem)
{
    std::lock_guard<std::mutex> trava(_mutex);
    // The lines already admitted are still run and written: the error lets tudoEscrito hold once
    // they are out, without clearing the queue as parar does.
    _erroDeLeitura = std::move(mensagem);
    _trabalhadores.notify_all();
    _escritor.notify_all();
}

std::optional<std::string> JanelaLote::erroDeLeitura() const
{
    std::lock_guard<std::mutex> trava(_mutex);
    return _erroDeLeitura;
}

std::uint64_t JanelaLote::lidos() const
{
    std::lock_guard<std::mutex> trava(_mutex);
    return _lidos;
}

std::uint64_t JanelaLote::escritos() const
{
    std::lock_guard<std::mutex> trava(_mutex);
    return _escritos;
}

std::size_t JanelaLote::maiorOcupacao() const
{
    std::lock_guard<std::mutex> trava(_mutex);
    return _maiorOcupacao;
}

// ---- The batch

unsigned nucleosEfetivos(unsigned nucleos)
{
    return PoolTrabalho(nucleos).threads();
}

std::string linhaNucleos(unsigned nucleos, const std::string& onde)
{
    cpu_set_t permitidos;
    CPU_ZERO(&permitidos);
    const int disponiveis
        = sched_getaffinity(0, sizeof permitidos, &permitidos) == 0 ? CPU_COUNT(&permitidos) : 0;
    return fmt::format("vastrel-sim: lote: {}{} {} ({} {}).\n", onde.empty() ? "" : onde + ": ",
        nucleos, nucleos == 1 ? "núcleo" : "núcleos", disponiveis,
        disponiveis == 1 ? "processador disponível" : "processadores disponíveis");
}

namespace {

// Joins the threads on every way out.
struct Threads {
    // A std::thread destroyed while joinable ends the program, so the destructor joins even when
    // an exception leaves executarLote.
    std::vector<std::thread> lista;
    ~Threads()
    {
        for (auto& t : lista)
            if (t.joinable())
                t.join();
    }
};

} // namespace

int executarLote(FonteLinhas& fonte, std::ostream& saida, std::ostream& erro,
    const PedidoLote& pedido, const OpcoesLote& opcoes, TrabalhadoresRemotos* remotos,
    std::size_t* maiorOcupacao)
{
    const unsigned nucleos = nucleosEfetivos(opcoes.nucleos);
    LimitesLote limites;
    // Room for eight scenarios per thread, never under 64: 4 threads give 64, 16 give 128. Limits
    // given in the options replace the whole set, this value included.
    limites.cenarios = std::max<std::size_t>(64, 8 * std::size_t(nucleos));
    JanelaLote janela(opcoes.limites.value_or(limites));

    bool falhou = false;
    {
        Threads threads;
        // Declared after threads and so destroyed before it: the window is stopped first, and the
        // joins then find threads that can leave. In the other order, a worker waiting in tomar
        // could block its join for ever when the writer leaves by an exception.
        struct Parada {
            JanelaLote& janela;
            ~Parada() { janela.parar(); }
        } parada { janela };

        // An exception that escaped this thread would end the program, so its message is left in
        // the window and raised by the calling thread once the admitted lines are written.
        threads.lista.emplace_back([&] {
            try {
                while (auto linha = fonte.proxima(janela.parado()))
                    if (!janela.admitir({ 0, std::move(*linha) }))
                        break;
                janela.encerrarEntrada();
            } catch (const std::exception& e) {
                janela.falhaDeLeitura(e.what());
            }
        });
        for (unsigned k = 0; k < nucleos; ++k)
            threads.lista.emplace_back([&] {
                while (auto tarefa = janela.tomar())
                    janela.entregar(tarefa->ordem, processarLinhaLida(tarefa->linha, pedido));
            });
        if (remotos)
            threads.lista.emplace_back([&] { remotos->servir(janela, pedido); });

        auto proximoProgresso = std::chrono::steady_clock::now() + opcoes.intervaloProgresso;
        for (bool fim = false; !fim;) {
            // Without progress lines the deadline has no meaning of its own: after an hour without
            // results the loop just calls proximos again.
            const auto ate = opcoes.progresso
                ? proximoProgresso
                : std::chrono::steady_clock::now() + std::chrono::hours(1);
            const std::vector<ResultadoLinha> prontos = janela.proximos(ate, fim);
            std::string texto;
            for (const ResultadoLinha& r : prontos) {
                falhou = falhou || r.falhou;
                texto += r.texto;
            }
            if (!texto.empty()) {
                saida.write(texto.data(), static_cast<std::streamsize>(texto.size()));
                saida.flush();
                if (!saida)
                    falhaNaSaidaPadrao(saida);
            }
            if (opcoes.progresso && std::chrono::steady_clock::now() >= proximoProgresso) {
                erro << fmt::format("vastrel-sim: lote: {} cenários concluídos de {} lidos.\n",
                    janela.escritos(), janela.lidos())
                     << std::flush;
                // Counted from the time that was due, not from now, so a late progress line does
                // not push back those after it.
                proximoProgresso += opcoes.intervaloProgresso;
            }
        }
    }
    if (maiorOcupacao)
        *maiorOcupacao = janela.maiorOcupacao();
    // Read after the threads are joined and the results written, so a failed read does not cost
    // the lines before it.
    if (const auto mensagem = janela.erroDeLeitura())
        throw ErroUso(*mensagem);
    return falhou ? 1 : 0;
}
