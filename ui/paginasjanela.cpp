/*
 * Keeps the result pages of the window's tab widget in step with the study's current run. A notice
 * fills the empty tabs until mostrar first meets a finished run; criar then swaps it for the
 * pages, and later calls refresh those same widgets. The page list drives each update: the methods
 * loop over it, so before the first run they change nothing. The beds page comes and goes between
 * runs, and its place in the list must match its place in the tabs.
 */
#include "paginasjanela.h"

#include "curvafixada.h"
#include "estudo.h"
#include "figuraresultados.h"
#include "pagegraph.h"
#include "pagegraphbars.h"
#include "pagegraphcasos.h"
#include "pagegraphcirculacao.h"
#include "pagegraphinfectados.h"
#include "pagegraphleitos.h"
#include "pagegraphsuscetiveis.h"
#include "pagetable.h"
#include "paginaresultados.h"

#include <QEvent>
#include <QLabel>
#include <QTabWidget>

namespace {

// The notice is kept in no member: criar finds it again among the children of the tab widget by
// this name.
const char* const nomeDoAvisoInicial = "lbSemResultados";

// A line of text laid over the whole of its parent, the empty tab widget, following its size.
class AvisoInicial : public QLabel {
public:
    AvisoInicial(const QString& texto, QWidget* parent)
        : QLabel(texto, parent)
    {
        setObjectName(QLatin1String(nomeDoAvisoInicial));
        setAlignment(Qt::AlignCenter);
        setGeometry(parent->rect());
        // The label watches its parent, since a child is not told when the parent is resized;
        // QObject drops the filter when the label is deleted.
        parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (alvo == parentWidget() && evento->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // The event is passed on, not consumed, so the tab widget still lays itself out on the
        // same resize.
        return QLabel::eventFilter(alvo, evento);
    }
};

} // namespace

PaginasJanela::PaginasJanela(QTabWidget* abas)
    : _abas(abas)
{
    new AvisoInicial(
        QStringLiteral("Preencha os parâmetros e clique em Atualizar Simulação"), _abas);
}

// Runs once, while the list is empty; a second call would add every page again.
void PaginasJanela::criar()
{
    // Each page goes to the tab widget, its owner, as soon as it is made; the list only refers
    // to it.
    const auto adicionar = [this](PaginaResultados* pagina, const QString& titulo) {
        _paginas.append(pagina);
        _abas->addTab(pagina, titulo);
    };
    delete _abas->findChild<QLabel*>(QLatin1String(nomeDoAvisoInicial));
    adicionar(new PageGraphCasos, QStringLiteral("Casos"));
    adicionar(new PageGraphInfectados, QStringLiteral("Infectados"));
    adicionar(new PageGraphSuscetiveis, QStringLiteral("Suscetíveis"));
    adicionar(new PageGraphCirculacao, QStringLiteral("Circulação"));
    adicionar(new PageTable, QStringLiteral("Tabela"));
    adicionar(new PageGraphBars, QStringLiteral("Barras"));
}

void PaginasJanela::mostrar(const Estudo& estudo)
{
    if (!estudo.execucao())
        return;
    // Taken before criar fills the list, as it also decides about the observed points further
    // down.
    const bool primeira = _paginas.isEmpty();
    if (primeira)
        criar();
    const ExecucaoEstudo& execucao = *estudo.execucao();
    // The beds page is settled before the loops, so that one just made gets the date, the run and
    // the bands with the others.
    mostrarLeitos(estudo);
    mostrarDataInicial(estudo);
    for (PaginaResultados* pagina : qAsConst(_paginas)) {
        pagina->setLeitos(execucao.leitos);
        pagina->mostrarExecucao(execucao.resultados, execucao.parametros, execucao.eventos);
    }
    if (primeira)
        mostrarObservados(estudo);
    mostrarFaixas(estudo);
}

// Needs a study with a run, which mostrar has checked. The page changes only when the hospital
// part appears or goes away; otherwise the existing one stays, with its tab.
void PaginasJanela::mostrarLeitos(const Estudo& estudo)
{
    // Right after "Circulação", the fourth of the pages.
    constexpr int posicao = 4;
    const std::optional<ParametrosLeitos>& leitos = estudo.execucao()->leitos;
    if (leitos && !_leitos) {
        _leitos = new PageGraphLeitos;
        // With Casos, Infectados, Suscetíveis and Circulação at 0 to 3, index 4 pushes Tabela to 5
        // and Barras to 6, in the list as in the tabs.
        _paginas.insert(posicao, _leitos);
        _abas->insertTab(posicao, _leitos, QStringLiteral("Leitos"));
        _leitos->setFaixas(estudo.faixas());
        std::vector<CurvaFixada> curvas;
        for (const CurvaDescrita& curva : estudo.figura(PaginaFigura::Leitos).fixadas)
            curvas.push_back(curvaFixada(curva));
        _leitos->setCurvasFixadas(curvas);
    } else if (!leitos && _leitos) {
        // Out of the list before the delete, or the next loop would reach a dead page; the null
        // pointer lets a later run make a new one.
        _paginas.removeOne(_leitos);
        delete _leitos; // its tab goes with it
        _leitos = nullptr;
    }
}

void PaginasJanela::mostrarFaixas(const Estudo& estudo)
{
    for (PaginaResultados* pagina : qAsConst(_paginas))
        pagina->setFaixas(estudo.faixas());
}

void PaginasJanela::mostrarObservados(const Estudo& estudo)
{
    const std::vector<std::pair<int, double>> pontos = estudo.pontosObservados();
    for (PaginaResultados* pagina : qAsConst(_paginas))
        pagina->setObservados(pontos);
}

void PaginasJanela::mostrarDataInicial(const Estudo& estudo)
{
    const std::optional<DataCivil> data = estudo.dataInicial();
    for (PaginaResultados* pagina : qAsConst(_paginas))
        pagina->setDataInicial(data);
}

void PaginasJanela::mostrarFixadas(const Estudo& estudo)
{
    // The pins as the study's figures describe them.
    std::vector<CurvaFixada> curvas;
    for (const CurvaDescrita& curva : estudo.figura(PaginaFigura::Casos).fixadas)
        curvas.push_back(curvaFixada(curva));
    for (PaginaResultados* pagina : qAsConst(_paginas))
        pagina->setCurvasFixadas(curvas);
}

const Canvas* PaginasJanela::canvasAtual() const
{
    // Without tabs currentWidget is null, which the cast passes through, so this gives nullptr
    // before the first run too.
    const auto* pagina = qobject_cast<const PaginaResultados*>(_abas->currentWidget());
    return pagina ? pagina->canvas() : nullptr;
}
