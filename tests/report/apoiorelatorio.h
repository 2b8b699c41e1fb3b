#pragma once

// What the report's tests share: the PDF read back with poppler's pdftotext and pdfinfo, and
// the studies they report on.
#include "apoiocomum.h"
#include "estudo.h"
#include "relatorio.h"

#include <QRegularExpression>
#include <QString>
#include <QtTest>
#include <fmt/format.h>
#include <stdexcept>
#include <string>

namespace apoio {

inline QString textoDoPdf(const std::string& arquivo, const char* opcoes = "")
{
    const QString texto = QString::fromStdString(
        saidaDoComando(std::string("pdftotext ") + opcoes + " '" + arquivo + "' -"));
    // The typographic ligatures ("ﬁ") read as their letters.
    QString letras;
    for (const QChar c : texto)
        letras += c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06
            ? QString(c).normalized(QString::NormalizationForm_KC)
            : QString(c);
    return letras;
}

inline int paginasDoPdf(const std::string& arquivo)
{
    const QString info = QString::fromStdString(saidaDoComando("pdfinfo '" + arquivo + "'"));
    const auto achado = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return achado.hasMatch() ? achado.captured(1).toInt() : -1;
}

// The text with every run of white space (the report's no-break spaces too) as one space, as
// a reader reads it.
inline QString corrido(const QString& texto)
{
    return texto.simplified();
}

inline QString semDataDeGeracao(QString texto)
{
    texto.remove(QRegularExpression("Gerado em \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"));
    return texto;
}

// SOURCE_DATE_EPOCH set while it lives, as before afterwards.
class DataFixada {
public:
    explicit DataFixada(const QByteArray& segundos)
        : _antes(qgetenv("SOURCE_DATE_EPOCH"))
        , _havia(qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH"))
    {
        qputenv("SOURCE_DATE_EPOCH", segundos);
    }
    ~DataFixada()
    {
        if (_havia)
            qputenv("SOURCE_DATE_EPOCH", _antes);
        else
            qunsetenv("SOURCE_DATE_EPOCH");
    }
    DataFixada(const DataFixada&) = delete;
    DataFixada& operator=(const DataFixada&) = delete;

private:
    QByteArray _antes;
    bool _havia;
};

// ---------------------------------------------------------------- studies

// A study whose current run is that of `parametros`.
inline Estudo estudoExecutado(const ParametrosExecucao& parametros = {})
{
    Estudo estudo;
    estudo.definirParametros(parametros);
    if (!estudo.executar())
        throw std::runtime_error("execução interrompida");
    return estudo;
}

// Bands of R0 within 0.25 of the study's (2.00 to 2.50 by default) over `sorteios` draws, and
// the run again with them.
inline void comFaixas(Estudo& estudo, int sorteios = 40)
{
    PedidoIncerteza pedido;
    const double r0 = estudo.parametros().indiceReproducaoBasal;
    pedido.faixas = { { "r0", r0 - 0.25, r0 + 0.25 } };
    pedido.sorteios = sorteios;
    estudo.definirIncerteza(pedido);
    if (!estudo.executar())
        throw std::runtime_error("execução interrompida");
}

// The series of one of the examples; `local` the place, for a file of several.
inline ObservadosEstudo observadosDoExemplo(
    const std::string& nome, const std::optional<std::string>& local = std::nullopt)
{
    ObservadosEstudo observados;
    observados.dados = lerDadosObservados(std::string(VASTREL_EXEMPLOS "/") + nome);
    observados.local = local;
    observados.serie = serieObservada(observados.dados, local);
    return observados;
}

// The observed data loaded and, with `ajustados`, those parameters fitted in their default
// bounds and applied; the run again.
inline void comObservados(
    Estudo& estudo, ObservadosEstudo observados, const std::vector<std::string>& ajustados = {})
{
    const int ultimo = observados.serie.pontos.back().first;
    estudo.definirObservados(std::move(observados));
    if (!ajustados.empty()) {
        std::vector<LimitesAjuste> limites;
        for (const std::string& nome : ajustados)
            limites.push_back(limitesPadrao(nome, ultimo));
        if (!estudo.ajustar(estudo.pedidoAjuste(limites)))
            throw std::runtime_error("ajuste interrompido");
        estudo.aplicarAjuste();
    }
    if (!estudo.executar())
        throw std::runtime_error("execução interrompida");
}

// The name of pinned run k of fixarVarias: long, as a user may type it.
inline std::string nomeFixada(int k)
{
    return fmt::format(
        "Controle {} a partir do dia {}, com efetivação em 7 dias", 2 + k, 18 + 2 * k);
}

// Pins `quantas` runs of other control levels under nomeFixada's names.
inline void fixarVarias(Estudo& estudo, int quantas)
{
    for (int k = 0; k < quantas; ++k) {
        ParametrosExecucao p;
        p.controle = (2.0 + k) / 100.0;
        p.inicioControle = 18 + 2 * k;
        p.deltaT = 7;
        if (!estudo.fixar(nomeFixada(k), Estudo::executarCenario(p)))
            throw std::runtime_error("sem lugar para fixar");
    }
}

} // namespace apoio
