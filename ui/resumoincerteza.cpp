#include "resumoincerteza.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <fmt/format.h>

namespace {
struct Quantidade {
    const char* nome;
    const char* formato; // as the summary table writes it
    IntervaloIncerteza ResultadoIncerteza::*intervalo;
};
const Quantidade quantidades[] = {
    { "Pico de infectados", "{:.0f}", &ResultadoIncerteza::pico },
    { "Dia do pico", "{:.2f}", &ResultadoIncerteza::diaPico },
    { "Casos no fim", "{:.0f}", &ResultadoIncerteza::casosFim },
};
} // namespace

ResumoIncerteza::ResumoIncerteza(QWidget* parent)
    : QDockWidget(QStringLiteral("Incerteza"), parent)
{
    setObjectName(QStringLiteral("dkIncerteza"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable
        | QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    toggleViewAction()->setText(QStringLiteral("&Incerteza"));

    auto* conteudo = new QWidget(this);
    _sorteios = new QLabel(conteudo);
    _sorteios->setWordWrap(true);
    _tabela = new QTableWidget(3, 3, conteudo);
    _tabela->setObjectName(QStringLiteral("twResumoIncerteza"));
    _tabela->setHorizontalHeaderLabels(
        { QStringLiteral("Mediana"), QStringLiteral("5 %"), QStringLiteral("95 %") });
    QStringList nomes;
    for (const Quantidade& q : quantidades)
        nomes << QString::fromUtf8(q.nome);
    _tabela->setVerticalHeaderLabels(nomes);
    _tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _tabela->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    _tabela->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    _tabela->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);

    auto* layout = new QVBoxLayout(conteudo);
    layout->addWidget(_sorteios);
    layout->addWidget(_tabela);
    layout->addStretch();
    setWidget(conteudo);
}

void ResumoIncerteza::mostrar(const ResultadoIncerteza& resultado)
{
    _sorteios->setText(QStringLiteral("Mediana e intervalo de 90 % (de 5 % a 95 %) em %1 "
                                      "sorteios, do resumo de cada um.")
                           .arg(resultado.sorteios));
    for (int linha = 0; linha < 3; ++linha) {
        const Quantidade& q = quantidades[linha];
        const IntervaloIncerteza& v = resultado.*(q.intervalo);
        int coluna = 0;
        for (const double valor : { v.mediana, v.p5, v.p95 }) {
            auto* item = new QTableWidgetItem(
                QString::fromStdString(fmt::format(fmt::runtime(q.formato), valor)));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            _tabela->setItem(linha, coluna++, item);
        }
    }
}
