/*
 * Plots one result series of a run against time, with the series, colour, titles and percentiles
 * picked by page from a static style. The items that can lie around the curve (plan, pinned runs,
 * bands, observed points) are each removed and plotted again when their setter brings new data.
 * Those setters end in arrumarCurvas(), which renews names, legend and view and redraws the
 * canvas. setEventos() only stores its argument, so it must come before mostrarExecucao() for the
 * plan's name to reflect that run.
 */
#include "figuracurva.h"

#include "canvas.h"
#include "eixos.h"
#include "faixa.h"
#include "linha.h"
#include "marcadores.h"
#include "resumo.h"

#include <algorithm>
#include <stdexcept>

namespace {
// Bands lie under every curve, the median over the pinned curves, all under the current run's;
// the observed points over every curve.
constexpr double ordemFaixa90 = 10.0;
constexpr double ordemFaixa50 = 11.0;
constexpr double ordemFixada = 20.0;
constexpr double ordemMediana = 25.0;
constexpr double ordemPlano = 28.0;
constexpr double ordemAtual = 30.0;
constexpr double ordemObservados = 40.0;
// Dark, to stand out from the red curve and the pinned palette alike.
const QColor corObservados(0x20, 0x20, 0x20);
// The plan under the run's curve: a dark grey that the blue curve stands out from.
const QColor corPlano(0x55, 0x55, 0x55);
constexpr double diametroObservados = 5.0;

// Column `coluna` (0 S, 1 I, 2 R) of the state matrix as a series.
Serie colunaDoEstado(const Resultados& resultados, int coluna)
{
    const auto& estado = resultados.result;
    if (!estado || estado->rows() == 0)
        return {};
    // The matrix is read in place: the start moves by `coluna` and the step is the number of
    // columns. With 3 columns, column 1 takes elements 1, 4, 7 and so on, which needs the rows to
    // be stored one after another.
    return { estado, estado->data() + coluna, static_cast<std::size_t>(estado->rows()),
        static_cast<std::size_t>(estado->cols()) };
}
} // namespace

// The styles are function-local statics, built on the first call and alive until the program ends,
// so the reference kept in _estilo stays valid for the figure's whole life.
const FiguraCurva::Estilo& FiguraCurva::estilo(PaginaFigura pagina)
{
    // The last value sets `observados`; the other styles leave it false, which makes
    // setObservados() return at once on their pages.
    static const Estilo casos { QColor(255, 0, 0), QStringLiteral("Casos"),
        QStringLiteral("Nº de habitantes"),
        QStringLiteral("Número total de casos ao longo do tempo"),
        [](const Resultados& r) { return Serie::de(r.casos); },
        [](const ResultadoIncerteza& r) -> const PercentisSerie& { return r.casos; }, 1.0, true };
    static const Estilo infectados { QColor(0, 0, 255), QStringLiteral("Infectados"),
        QStringLiteral("Nº de habitantes"), QStringLiteral("Pessoas infectadas ao longo do tempo"),
        [](const Resultados& r) { return colunaDoEstado(r, 1); },
        [](const ResultadoIncerteza& r) -> const PercentisSerie& { return r.infectados; }, 1.0 };
    static const Estilo suscetiveis { QColor(0, 0, 255), QStringLiteral("Suscetíveis"),
        QStringLiteral("Nº de habitantes"), QStringLiteral("Pessoas suscetíveis ao longo do tempo"),
        [](const Resultados& r) { return colunaDoEstado(r, 0); },
        [](const ResultadoIncerteza& r) -> const PercentisSerie& { return r.suscetiveis; }, 1.0 };
    // The factor 100 stands twice: in the lambda for the run's curve and in `escala` for the
    // bands. Both must agree, or a fraction of 0.35 would show as 35 on one and on another scale
    // on the other.
    static const Estilo circulacao { QColor(0, 128, 0), QStringLiteral("Circulação"),
        QStringLiteral("Circulação (%)"),
        QStringLiteral("Variação do percentual de circulação ao longo do tempo"),
        [](const Resultados& r) { return Serie::de(r.circulacao, 100.0); },
        [](const ResultadoIncerteza& r) -> const PercentisSerie& { return r.circulacao; }, 100.0 };
    switch (pagina) {
    case PaginaFigura::Casos:
        return casos;
    case PaginaFigura::Infectados:
        return infectados;
    case PaginaFigura::Suscetiveis:
        return suscetiveis;
    case PaginaFigura::Circulacao:
        return circulacao;
    case PaginaFigura::Barras:
    case PaginaFigura::Leitos:
        break;
    }
    throw std::logic_error("as páginas de barras e de leitos não desenham uma curva");
}

// A page without a curve makes estilo() throw in the initialiser list, before anything is plotted.
FiguraCurva::FiguraCurva(Canvas& canvas, PaginaFigura pagina)
    : _canvas(canvas)
    , _ax(canvas.eixos())
    , _estilo(estilo(pagina))
    , _circulacao(pagina == PaginaFigura::Circulacao)
{
    // No run yet: the curve has no points.
    _plot = _ax->plot({}, {}, _estilo.cor, 1.0, _estilo.rotulo);
    _ax->setXLabel(rotuloDias());
    _ax->setYLabel(_estilo.rotuloY);
    _ax->setTitle(_estilo.titulo, 16);
}

FiguraCurva::~FiguraCurva() = default;

QString FiguraCurva::rotuloPlano(const EventosExecucao& eventos)
{
    QString rotulo = QStringLiteral("Plano de controle");
    // Phases without a start are appended in plan order, each after "; ". When all have started,
    // the plain name remains.
    for (std::size_t i = 0; i < eventos.fases.size(); ++i)
        if (!eventos.fases[i].inicio)
            rotulo += QStringLiteral("; ") + QString::fromStdString(textoFase(eventos, i));
    return rotulo;
}

void FiguraCurva::desenharPlano(const Resultados& resultados, const ParametrosExecucao& p)
{
    // The old line goes before the checks below, so a run without later phases or samples does not
    // keep the plan of the run before it.
    if (_plano) {
        _ax->removerLinha(_plano);
        _plano = nullptr;
    }
    // The sample check also guards `periodo->back()`, which needs at least one element.
    if (!_circulacao || p.fases.empty() || resultados.amostras() == 0)
        return;
    // Each phase's target from its start day on, up to the last sample.
    auto x = std::make_shared<std::vector<double>>();
    auto y = std::make_shared<std::vector<double>>();
    const double fim = resultados.periodo->back();
    double nivel = p.circulacao * 100.0;
    x->push_back(0.0);
    y->push_back(nivel);
    // Two points on the same day, at the old and the new level, make a vertical edge. With
    // circulation 1.0, control 0.4 from day 10, a phase of 0.7 from day 30 and a last sample at
    // 60, the points are (0,100), (10,100), (10,40), (30,40), (30,70), (60,70).
    const auto degrau = [&](double dia, double alvo) {
        // A step on or after the last sample is left out and `nivel` stays unchanged, so the
        // closing point keeps the last level reached within the run.
        if (dia >= fim)
            return;
        x->insert(x->end(), { dia, dia });
        y->insert(y->end(), { nivel, alvo * 100.0 });
        nivel = alvo * 100.0;
    };
    degrau(p.inicioControle, p.controle);
    // Steps are added in the order of the list; ascending start days keep the line from running
    // back in time.
    for (const FaseControle& fase : p.fases)
        degrau(fase.inicio, fase.controle);
    x->push_back(fim);
    y->push_back(nivel);
    _plano = _ax->plot(Serie::de(x), Serie::de(y), corPlano, 1.5, rotuloPlano(_eventos));
    _plano->setEstilo(Qt::DashLine);
    _plano->setOrdem(ordemPlano);
}

void FiguraCurva::mostrarExecucao(const Resultados& resultados, const ParametrosExecucao& p)
{
    _plot->setData(Serie::de(resultados.periodo), _estilo.serie(resultados));
    // An existing plan also takes this branch when the new run has no phases, because its line
    // must go and the legend must be made again. Otherwise the set of items is unchanged and
    // rescaling is enough.
    if (_circulacao && (_plano || !p.fases.empty())) {
        desenharPlano(resultados, p);
        arrumarCurvas();
        return;
    }
    _ax->relim();
    _ax->autoscaleView();
    _canvas.draw();
}

void FiguraCurva::setCurvasFixadas(const std::vector<CurvaFixada>& curvas)
{
    // Nothing shown before or after: the figure stays exactly as it is.
    if (_fixadas.empty() && std::none_of(curvas.begin(), curvas.end(), [](const CurvaFixada& c) {
            return c.visivel;
        }))
        return;
    // Every call replaces the whole set, so line pointers taken from linhasFixadas() before it
    // must not be used afterwards.
    for (Linha* linha : _fixadas)
        _ax->removerLinha(linha);
    _fixadas.clear();
    for (const CurvaFixada& curva : curvas) {
        if (!curva.visivel)
            continue;
        const Serie x = Serie::de(curva.resultados.periodo);
        const Serie y = _estilo.serie(curva.resultados);
        Linha* linha = _ax->plot(x, y, curva.cor, larguraFixada, curva.nome, true);
        linha->setOrdem(ordemFixada);
        _fixadas.push_back(linha);
    }
    arrumarCurvas();
}

// Static, so that another figure can draw the same bands on its own axes. All five percentiles get
// the same `escala`; `x` must be the time base they were computed on.
FiguraCurva::Faixas FiguraCurva::desenharFaixas(
    Eixos& ax, const Serie& x, const PercentisSerie& p, const QColor& cor, double escala)
{
    // The outer band is the fainter one; where both lie the inner one shows darker.
    QColor cor90 = cor, cor50 = cor;
    // Alpha runs to 255, so the outer band covers about 18 % and the inner one about 31 %; blended
    // over each other they reach about 43 %.
    cor90.setAlpha(45);
    cor50.setAlpha(80);
    Faixas f;
    f.faixa90
        = ax.faixa(x, Serie::de(p.p5, escala), Serie::de(p.p95, escala), cor90, rotuloFaixa90());
    f.faixa50
        = ax.faixa(x, Serie::de(p.p25, escala), Serie::de(p.p75, escala), cor50, rotuloFaixa50());
    f.mediana = ax.plot(x, Serie::de(p.p50, escala), cor.darker(160), 1.5, rotuloMediana(), true);
    f.mediana->setEstilo(Qt::DashLine);
    return f;
}

void FiguraCurva::setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas)
{
    if (!faixas && !_faixas)
        return;
    // The median and both bands are set and cleared together, so testing the median stands for all
    // three.
    if (_mediana) {
        _ax->removerLinha(_mediana);
        _ax->removerFaixa(_faixa50);
        _ax->removerFaixa(_faixa90);
        _mediana = nullptr;
        _faixa50 = _faixa90 = nullptr;
    }
    // The parameter is empty after the move; the code below reads the member, which also keeps the
    // ensemble alive while its bands are shown.
    _faixas = std::move(faixas);
    if (_faixas) {
        const Faixas f = desenharFaixas(*_ax, Serie::de(_faixas->periodo),
            _estilo.percentis(*_faixas), _estilo.cor, _estilo.escala);
        _faixa90 = f.faixa90;
        _faixa50 = f.faixa50;
        _mediana = f.mediana;
        _faixa90->setOrdem(ordemFaixa90);
        _faixa50->setOrdem(ordemFaixa50);
        _mediana->setOrdem(ordemMediana);
    }
    arrumarCurvas();
}

void FiguraCurva::setObservados(const std::vector<std::pair<int, double>>& pontos)
{
    if (!_estilo.observados || (!_observados && pontos.empty()))
        return;
    if (_observados) {
        _ax->removerMarcadores(_observados);
        _observados = nullptr;
    }
    if (!pontos.empty()) {
        // The pairs are split into two vectors of equal length, with the day widened from int to
        // double, since a series takes one column of values.
        auto dias = std::make_shared<std::vector<double>>();
        auto casos = std::make_shared<std::vector<double>>();
        dias->reserve(pontos.size());
        casos->reserve(pontos.size());
        for (const auto& [dia, valor] : pontos) {
            dias->push_back(dia);
            casos->push_back(valor);
        }
        _observados = _ax->scatter(Serie::de(dias), Serie::de(casos), corObservados,
            diametroObservados, rotuloObservados());
        _observados->setOrdem(ordemObservados);
    }
    arrumarCurvas();
}

bool FiguraCurva::mostrarDatas(Eixos& ax, const std::optional<DataCivil>& dia0)
{
    const std::optional<QDate> data = dia0 ? std::optional(dataQt(*dia0)) : std::nullopt;
    // Two empty optionals compare equal, so asking for days when days are shown returns false, and
    // setDataInicial() then spares the redraw.
    if (data == ax.datasX())
        return false;
    ax.setDatasX(data);
    ax.setXLabel(dia0 ? rotuloDatas() : rotuloDias());
    return true;
}

void FiguraCurva::setDataInicial(const std::optional<DataCivil>& dia0)
{
    if (mostrarDatas(*_ax, dia0))
        _canvas.draw();
}

void FiguraCurva::setCurvaAtualVisivel(bool visivel)
{
    // Only the flag changes here. A hidden curve still gets its data from mostrarExecucao(), so it
    // is up to date when shown again.
    _atualVisivel = visivel;
    arrumarCurvas();
}

void FiguraCurva::arrumarCurvas()
{
    // Observed points are left out of this flag because it also chooses the curve's name. With
    // markers alone the legend appears, but the curve is still called "Casos"; with a pinned run,
    // bands or a plan it becomes "Simulação atual".
    const bool legenda = !_fixadas.empty() || _faixas || _plano;
    _plot->setVisivel(_atualVisivel);
    _plot->setOrdem(ordemAtual);
    _plot->setRotulo(legenda ? rotuloAtual() : _estilo.rotulo);
    // The legend is made again, so that it names the items in the order they are drawn
    // whatever order they came in.
    _ax->setLegenda(false);
    _ax->setLegenda(legenda || _observados);
    // The limits are computed anew before the view is fitted to them; in the other order the view
    // would follow the old data.
    _ax->relim();
    _ax->autoscaleView();
    _canvas.draw();
}
