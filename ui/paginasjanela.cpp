#include "paginasjanela.h"

#include "curvafixada.h"
#include "estudo.h"
#include "pagegraph.h"
#include "pagegraphbars.h"
#include "pagegraphcasos.h"
#include "pagegraphcirculacao.h"
#include "pagegraphinfectados.h"
#include "pagegraphsuscetiveis.h"
#include "pagetable.h"

#include <QEvent>
#include <QLabel>
#include <QTabWidget>

namespace {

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
        parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (alvo == parentWidget() && evento->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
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

PaginasJanela::~PaginasJanela()
{
    qDeleteAll(_paginas);
}

void PaginasJanela::criar()
{
    // Each page goes to the tab widget, its owner, as soon as it is made; the list only refers
    // to it.
    const auto adicionar = [this](QWidget* pagina, const QString& titulo) {
        _paginas.append(pagina);
        _abas->addTab(pagina, titulo);
    };
    delete _abas->findChild<QLabel*>(QLatin1String(nomeDoAvisoInicial));
    adicionar(new PageGraphCasos(_simulacao), QStringLiteral("Casos"));
    adicionar(new PageGraphInfectados(_simulacao), QStringLiteral("Infectados"));
    adicionar(new PageGraphSuscetiveis(_simulacao), QStringLiteral("Suscetíveis"));
    adicionar(new PageGraphCirculacao(_simulacao), QStringLiteral("Circulação"));
    adicionar(new PageTable(_simulacao), QStringLiteral("Tabela"));
    adicionar(new PageGraphBars(_simulacao), QStringLiteral("Barras"));
}

void PaginasJanela::mostrar(const Estudo& estudo)
{
    if (!estudo.execucao())
        return;
    // The pages' simulation takes the run with the parameters it used.
    const ExecucaoEstudo& execucao = *estudo.execucao();
    execucao.parametros.aplicar(_simulacao);
    _simulacao.adotarResultados(execucao.resultados, execucao.eventos);
    if (_paginas.isEmpty()) {
        criar();
        mostrarObservados(estudo);
    } else {
        for (QWidget* pagina : qAsConst(_paginas)) {
            if (auto* grafico = qobject_cast<PageGraph*>(pagina))
                grafico->updateData();
            else if (auto* tabela = qobject_cast<PageTable*>(pagina))
                tabela->updateData();
            else if (auto* barras = qobject_cast<PageGraphBars*>(pagina))
                barras->updateData();
        }
    }
    mostrarFaixas(estudo);
}

void PaginasJanela::mostrarFaixas(const Estudo& estudo)
{
    for (QWidget* pagina : qAsConst(_paginas)) {
        if (auto* grafico = qobject_cast<PageGraph*>(pagina))
            grafico->setFaixas(estudo.faixas());
        else if (auto* tabela = qobject_cast<PageTable*>(pagina))
            tabela->setFaixas(estudo.faixas());
        else if (auto* barras = qobject_cast<PageGraphBars*>(pagina))
            barras->setFaixas(estudo.faixas());
    }
}

void PaginasJanela::mostrarObservados(const Estudo& estudo)
{
    const std::vector<std::pair<int, double>> pontos = estudo.pontosObservados();
    for (QWidget* pagina : qAsConst(_paginas)) {
        if (auto* casos = qobject_cast<PageGraphCasos*>(pagina))
            casos->setObservados(pontos);
        else if (auto* tabela = qobject_cast<PageTable*>(pagina))
            tabela->setObservados(pontos);
    }
}

void PaginasJanela::mostrarFixadas(const Estudo& estudo)
{
    std::vector<CurvaFixada> curvas;
    for (const ExecucaoFixada& f : estudo.fixadas())
        curvas.push_back({ QString::fromStdString(f.nome), QColor(QRgb(f.cor)),
            f.execucao.resultados, f.visivel });
    for (QWidget* pagina : qAsConst(_paginas))
        if (auto* grafico = qobject_cast<PageGraph*>(pagina))
            grafico->setCurvasFixadas(curvas);
}

const Canvas* PaginasJanela::canvasAtual() const
{
    QWidget* pagina = _abas->currentWidget();
    if (auto* grafico = qobject_cast<PageGraph*>(pagina))
        return grafico->canvas();
    if (auto* barras = qobject_cast<PageGraphBars*>(pagina))
        return barras->canvas();
    return nullptr;
}
