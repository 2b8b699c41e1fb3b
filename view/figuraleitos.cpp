/*
 * Draws the ward and ICU occupancy that calcularOcupacao() derives from a run and the hospital
 * parameters. setLeitos() only stores those parameters, so it must come before the
 * mostrarExecucao() they are meant for. Capacity lines and shortage marks belong to the current
 * run and are replaced with it, while pinned runs and bands stay until their own setters are
 * called. Changes to the drawn items end in arrumar(), which renews legend and view; bands and
 * date axis use the static helpers of FiguraCurva.
 */
#include "figuraleitos.h"

#include "canvas.h"
#include "eixos.h"
#include "faixa.h"
#include "figuracurva.h"
#include "linha.h"
#include "marcadores.h"

#include <fmt/format.h>

namespace {
constexpr double ordemFaixa = 10.0;
constexpr double ordemFixada = 20.0;
constexpr double ordemMediana = 25.0;
constexpr double ordemCapacidade = 28.0;
constexpr double ordemAtual = 30.0;
constexpr double ordemFalta = 40.0;
constexpr double diametroFalta = 9.0;
constexpr double larguraFixada = 1.5;

// A level series of `n` equal values: a whole line for a capacity, a single point for the height
// of a mark.
Serie constante(double valor, std::size_t n)
{
    return Serie::de(std::make_shared<const std::vector<double>>(n, valor));
}
} // namespace

FiguraLeitos::FiguraLeitos(Canvas& canvas)
    : _canvas(canvas)
    , _ax(canvas.eixos())
{
    _enfermaria = _ax->plot({}, {}, corEnfermaria(), 1.0, rotuloEnfermaria());
    _uti = _ax->plot({}, {}, corUti(), 1.0, rotuloUti());
    _ax->setXLabel(FiguraCurva::rotuloDias());
    _ax->setYLabel(QStringLiteral("Leitos ocupados"));
    _ax->setTitle(titulo(), 16);
}

FiguraLeitos::~FiguraLeitos() = default;

void FiguraLeitos::setLeitos(const std::optional<ParametrosLeitos>& leitos)
{
    _leitos = leitos;
}

void FiguraLeitos::setDataInicial(const std::optional<DataCivil>& dia0)
{
    if (FiguraCurva::mostrarDatas(*_ax, dia0))
        _canvas.draw();
}

void FiguraLeitos::mostrarExecucao(const Resultados& resultados, const ParametrosExecucao&)
{
    // Without hospital parameters or samples the occupancy is empty, which clears both curves
    // below instead of leaving those of the previous run.
    _ocupacao = _leitos && resultados.amostras() > 0 ? calcularOcupacao(resultados, *_leitos)
                                                     : OcupacaoLeitos {};
    // The ICU series stands for the whole occupancy: when it is missing, the time series is
    // emptied too, so that x and y match, and no capacities are drawn.
    const Serie x = _ocupacao.uti ? Serie::de(resultados.periodo) : Serie {};
    _enfermaria->setData(x, Serie::de(_ocupacao.enfermaria));
    _uti->setData(x, Serie::de(_ocupacao.uti));
    limparCapacidades();
    if (_ocupacao.uti)
        desenharCapacidades(resultados);
    arrumar();
}

void FiguraLeitos::limparCapacidades()
{
    // The loop takes the pointers by reference, so the members themselves become nullptr and the
    // accessors report that nothing is shown.
    for (Linha*& linha : _capacidade) {
        if (linha)
            _ax->removerLinha(linha);
        linha = nullptr;
    }
    for (Marcadores*& marca : _falta) {
        if (marca)
            _ax->removerMarcadores(marca);
        marca = nullptr;
    }
}

// A dashed line at each capacity given, and a mark at the first sample over it.
void FiguraLeitos::desenharCapacidades(const Resultados& resultados)
{
    // Called only when the ICU series exists, which implies that _leitos holds a value and the run
    // has samples; the dereferences here rest on that.
    const std::vector<double>& periodo = *resultados.periodo;
    // Index 0 is the ward and 1 the ICU in all these arrays, as in _capacidade and _falta.
    const int capacidades[2] { _leitos->leitos, _leitos->leitosUti };
    const std::vector<double>* series[2] { _ocupacao.enfermaria.get(), _ocupacao.uti.get() };
    const QColor cores[2] { corEnfermaria(), corUti() };
    const char* nomes[2] { "enfermaria", "UTI" };
    bool marcada = false; // one entry names the marks of both
    for (int k = 0; k < 2; ++k) {
        // A capacity of zero or less counts as not given: neither line nor mark.
        if (capacidades[k] <= 0)
            continue;
        _capacidade[k] = _ax->plot(Serie::de(resultados.periodo),
            constante(capacidades[k], periodo.size()), cores[k].darker(130), 1.5,
            QString::fromStdString(fmt::format("Leitos {}: {}", nomes[k], capacidades[k])), true);
        _capacidade[k]->setEstilo(Qt::DashLine);
        _capacidade[k]->setOrdem(ordemCapacidade);
        const std::optional<double> falta = primeiraFalta(periodo, *series[k], capacidades[k]);
        if (!falta)
            continue;
        // The shortage comes as a time, and the search turns it back into a sample index to find
        // the curve's height there. With times 0, 1, 2, 3 and a shortage at 2 the index is 2. The
        // times must be ascending.
        const auto indice = static_cast<std::size_t>(
            std::lower_bound(periodo.begin(), periodo.end(), *falta) - periodo.begin());
        _falta[k] = _ax->scatter(Serie::de(std::make_shared<const std::vector<double>>(1, *falta)),
            constante((*series[k])[indice], 1), cores[k].darker(160), diametroFalta,
            QStringLiteral("Falta de leitos"));
        _falta[k]->setOrdem(ordemFalta);
        // The flag follows the marks drawn, not the index: if only the ICU runs short, its mark is
        // the first and keeps the legend entry.
        if (marcada)
            _falta[k]->setNaLegenda(false);
        marcada = true;
    }
}

void FiguraLeitos::setCurvaAtualVisivel(bool visivel)
{
    _atualVisivel = visivel;
    arrumar();
}

void FiguraLeitos::setCurvasFixadas(const std::vector<CurvaFixada>& curvas)
{
    for (Linha* linha : _fixadas)
        _ax->removerLinha(linha);
    _fixadas.clear();
    for (const CurvaFixada& curva : curvas) {
        // Pinned runs without hospital parameters or samples have no occupancy to draw and are
        // skipped like hidden ones.
        if (!curva.visivel || !curva.leitos || curva.resultados.amostras() == 0)
            continue;
        // Uses the parameters pinned with the run, not _leitos, so a later change of the current
        // parameters does not alter it.
        const OcupacaoLeitos o = calcularOcupacao(curva.resultados, *curva.leitos);
        const Serie x = Serie::de(curva.resultados.periodo);
        // One legend entry names the run; its ICU curve is the dashed one of its colour.
        Linha* enfermaria
            = _ax->plot(x, Serie::de(o.enfermaria), curva.cor, larguraFixada, curva.nome, true);
        Linha* uti = _ax->plot(x, Serie::de(o.uti), curva.cor, larguraFixada, curva.nome, true);
        uti->setEstilo(Qt::DashLine);
        uti->setNaLegenda(false);
        // Each run adds two entries to _fixadas, ward first: three drawn runs give six lines, with
        // the ICU at the odd indices.
        for (Linha* linha : { enfermaria, uti }) {
            linha->setOrdem(ordemFixada);
            _fixadas.push_back(linha);
        }
    }
    arrumar();
}

void FiguraLeitos::limparFaixas()
{
    // Both lists are emptied after the removal, so a second call finds nothing to remove twice.
    for (Faixa* faixa : _faixasDesenhadas)
        _ax->removerFaixa(faixa);
    for (Linha* linha : _medianas)
        _ax->removerLinha(linha);
    _faixasDesenhadas.clear();
    _medianas.clear();
}

void FiguraLeitos::setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas)
{
    limparFaixas();
    _faixas = std::move(faixas);
    // An ensemble without an ICU median draws no bands; the old ones are gone by then, and
    // arrumar() still runs.
    if (_faixas && _faixas->uti.p50) {
        const Serie x = Serie::de(_faixas->periodo);
        const std::pair<const PercentisSerie*, QColor> series[2] {
            { &_faixas->enfermaria, corEnfermaria() }, { &_faixas->uti, corUti() }
        };
        for (const auto& [p, cor] : series) {
            // The ward's bands name both in the legend, as the other pages name theirs.
            const bool naLegenda = cor == corEnfermaria();
            // The scale keeps its default of 1, as occupancy is already in beds. The local name
            // hides the parameter, which was moved from above.
            const FiguraCurva::Faixas faixas = FiguraCurva::desenharFaixas(*_ax, x, *p, cor);
            for (Faixa* f : { faixas.faixa90, faixas.faixa50 }) {
                f->setOrdem(ordemFaixa);
                f->setNaLegenda(naLegenda);
                _faixasDesenhadas.push_back(f);
            }
            faixas.mediana->setOrdem(ordemMediana);
            faixas.mediana->setNaLegenda(naLegenda);
            _medianas.push_back(faixas.mediana);
        }
    }
    arrumar();
}

void FiguraLeitos::arrumar()
{
    for (Linha* linha : { _enfermaria, _uti }) {
        linha->setVisivel(_atualVisivel);
        linha->setOrdem(ordemAtual);
    }
    // The current run's curves keep their names, in colours no pinned run has.
    _enfermaria->setRotulo(rotuloEnfermaria());
    _uti->setRotulo(rotuloUti());
    // Switching the legend off and on makes it anew, so that it takes in the lines, names and
    // legend flags set since the last time.
    _ax->setLegenda(false);
    _ax->setLegenda(true);
    _ax->relim();
    _ax->autoscaleView();
    _canvas.draw();
}
