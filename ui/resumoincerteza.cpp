/*
 * Fills a small dock with a table of medians and percentiles, and with a line for each known
 * chance of a bed shortage. The constructor builds the widgets once, and mostrar rewrites their
 * contents for each result, so it can be called again and again. A static table of quantities
 * drives both: it gives the row titles, the number formats and the interval each row reads. After
 * filling, the table is fixed to the size of its contents, which depends on the texts just
 * written.
 */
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
    // A pointer to member, so that one loop can read a different interval of the result for each
    // row.
    IntervaloIncerteza ResultadoIncerteza::*intervalo;
    bool dia = false; // a day, dated with a date of day 0
};
// The names on two lines where they are long, so that the dock stays as narrow as the help.
const Quantidade quantidades[] = {
    { "Pico de\ninfectados", "{:.0f}", &ResultadoIncerteza::pico },
    { "Dia do pico", "{:.2f}", &ResultadoIncerteza::diaPico, true },
    { "Casos\nno fim", "{:.0f}", &ResultadoIncerteza::casosFim },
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
    // Three rows for the entries of `quantidades` and three columns for the values mostrar writes;
    // its row loop counts to 3 as well, so a new quantity means changing all of them.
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
    // The table is always sized to its contents, and a scroll bar would only take room from the
    // cells.
    _tabela->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _tabela->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    _falta = new QLabel(conteudo);
    _falta->setObjectName(QStringLiteral("lbChanceFalta"));
    _falta->setWordWrap(true);
    _falta->hide();

    auto* layout = new QVBoxLayout(conteudo);
    layout->addWidget(_sorteios);
    layout->addWidget(_tabela);
    layout->addWidget(_falta);
    // Takes the spare height, keeping the texts and the table at the top of a tall dock.
    layout->addStretch();
    setWidget(conteudo);
}

void ResumoIncerteza::mostrar(
    const ResultadoIncerteza& resultado, const std::optional<DataCivil>& dia0)
{
    _sorteios->setText(
        QStringLiteral("%1 sorteios: mediana e intervalo de 90 %").arg(resultado.sorteios));
    _sorteios->setToolTip(QStringLiteral("Do resumo de cada sorteio: a mediana, o percentil 5 e "
                                         "o percentil 95"));
    for (int linha = 0; linha < 3; ++linha) {
        const Quantidade& q = quantidades[linha];
        const IntervaloIncerteza& v = resultado.*(q.intervalo);
        int coluna = 0;
        // The same order as the column titles: median, 5 %, 95 %.
        for (const double valor : { v.mediana, v.p5, v.p95 }) {
            // The format comes from the table at run time, which fmt accepts only through
            // runtime(). A peak of 1234.6 becomes "1235", a day of 41.5 becomes "41.50".
            std::string texto = fmt::format(fmt::runtime(q.formato), valor);
            if (q.dia && dia0)
                texto += '\n' + textoDataDoDia(*dia0, valor);
            auto* item = new QTableWidgetItem(QString::fromStdString(texto));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table owns the item and deletes the one it replaces, so repeated calls do not
            // pile up items.
            _tabela->setItem(linha, coluna++, item);
        }
    }
    // The table as large as its three rows and columns, no larger: the dock stays narrow.
    _tabela->resizeColumnsToContents();
    // Must come before the sizes are read below: a date under the day makes that row two lines
    // high.
    _tabela->resizeRowsToContents();
    const int moldura = 2 * _tabela->frameWidth();
    // Header plus cells plus the frame on both sides: a row header of 80, columns of 180 in all
    // and a frame of 1 give a width of 262.
    _tabela->setFixedSize(
        _tabela->verticalHeader()->width() + _tabela->horizontalHeader()->length() + moldura,
        _tabela->horizontalHeader()->height() + _tabela->verticalHeader()->length() + moldura);
    QStringList falta;
    // Tests whether a share was given, not its value: 0.37 reads "37 %", a share of 0 still gets
    // its line with "0 %", and a missing one gets none.
    for (const auto& [tipo, parcela] : { std::pair { "enfermaria", resultado.faltaEnfermaria },
             std::pair { "UTI", resultado.faltaUti } })
        if (parcela)
            falta << QString::fromStdString(
                fmt::format("Chance de faltar leitos de {}: {:.0f} % (dos {} sorteios)", tipo,
                    100.0 * *parcela, resultado.sorteios));
    _falta->setText(falta.join(QLatin1Char('\n')));
    // Also hides the label again when a result without shares follows one that had them.
    _falta->setVisible(!falta.isEmpty());
}
