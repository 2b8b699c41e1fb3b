/*
 * Serves one run's series to Qt views by row and column, reading them through shared pointers and
 * formatting text on request. The row count comes from the state matrix alone, so the other series
 * are expected to match its length. Columns beyond the run's own live in one list, rebuilt whole
 * by preencherExtras whenever observations, bands, occupancy or the run change. Each setter wraps
 * that rebuild in the matching Qt model notification, so views learn of columns that come or go.
 */
#include "tablemodel.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace {
const char* const cabecalhos[]
    = { "Circulação(%)", "Nº de casos", "Suscetíveis", "Infectados", "Removidos" };
// Must equal the number of entries in cabecalhos and of the cases in valor: headerData indexes the
// array up to this bound, and extra columns are numbered from it.
constexpr int colunasDaExecucao = 5;
// The bands' columns: p5, p50 and p95 of the infected and of the cases.
constexpr int colunasDasFaixas = 6;
// A sample time that differs from a whole day by rounding alone is on that day.
constexpr double folgaDoDia = 1e-9;
} // namespace

TableModel::TableModel(Estado dados, Vetor periodo, Vetor casos, Vetor circulacao, QObject* parent)
    : QAbstractTableModel(parent)
    , _dados(std::move(dados))
    , _periodo(std::move(periodo))
    , _casos(std::move(casos))
    , _circulacao(std::move(circulacao))
{ }

int TableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !_dados)
        return 0;
    return static_cast<int>(_dados->rows());
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    // The last 1 is the blank column. With observations and bands but no occupancy this gives 5 +
    // 1 + 6 + 1 = 13. A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : colunasDaExecucao + static_cast<int>(_extras.size()) + 1;
}

// The run's own columns are read without a range check on the row, so callers pass a row below
// rowCount(); data() checks this first.
double TableModel::valor(int linha, int coluna) const
{
    switch (coluna) {
    case 0:
        return (*_circulacao)[linha] * 100;
    case 1:
        return (*_casos)[linha];
    case 2:
    case 3:
    case 4:
        // Columns 2, 3 and 4 map to the matrix's columns 0, 1 and 2.
        return (*_dados)(linha, coluna - 2);
    default:
        break;
    }
    // The blank column gives an index equal to _extras.size(), so it fails the test below and ends
    // up as NaN.
    const auto extra = static_cast<std::size_t>(coluna - colunasDaExecucao);
    if (extra < _extras.size() && linha >= 0
        && static_cast<std::size_t>(linha) < _extras[extra].valores->size())
        return (*_extras[extra].valores)[static_cast<std::size_t>(linha)];
    return std::numeric_limits<double>::quiet_NaN();
}

QString TableModel::texto(int coluna, double valor)
{
    if (std::isnan(valor))
        return QStringLiteral(" ");
    // The percentage keeps two decimals and the counts none: a circulation of 0.1234 arrives as
    // 12.34 and shows as " 12.34", while 1234.6 cases show as "  1235".
    if (coluna == 0)
        return QString::fromStdString(fmt::format("{:6.2f}", valor));
    return QString::fromStdString(fmt::format("{:6.0f}", valor));
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return texto(index.column(), valor(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignRight);
    return {};
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < colunasDaExecucao)
            return QString::fromUtf8(cabecalhos[section]);
        if (static_cast<std::size_t>(section - colunasDaExecucao) < _extras.size())
            return _extras[static_cast<std::size_t>(section - colunasDaExecucao)].titulo;
        return section < columnCount() ? QStringLiteral(" ") : QVariant();
    }
    // The time series can be shorter than the matrix; rows past its end get an empty header.
    if (section >= rowCount() || !_periodo || section >= static_cast<int>(_periodo->size()))
        return {};
    const double t = (*_periodo)[section];
    return QString::fromStdString(fmt::format("{:6.2f}{}", t, sufixoData(_dataInicial, t)));
}

void TableModel::setDataInicial(const std::optional<DataCivil>& dia0)
{
    if (dia0 == _dataInicial)
        return;
    _dataInicial = dia0;
    // Without rows the range would run from 0 to -1, so nothing is announced.
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void TableModel::updateData(Estado dados, Vetor periodo, Vetor casos, Vetor circulacao)
{
    emit layoutAboutToBeChanged();
    _dados = std::move(dados);
    _periodo = std::move(periodo);
    _casos = std::move(casos);
    _circulacao = std::move(circulacao);
    // The observed column is placed by sample times and sized by the row count, so it is rebuilt
    // only after both have been replaced.
    preencherExtras();
    emit layoutChanged();
}

void TableModel::setObservados(std::vector<std::pair<int, double>> pontos)
{
    // A full reset, since the column may appear or vanish and shift those after it.
    beginResetModel();
    _observados = std::move(pontos);
    preencherExtras();
    endResetModel();
}

// The order of insertion is the order on screen. setFaixas computes its column range from it:
// observations first, then exactly colunasDasFaixas band columns, then occupancy. Changing the
// order or number here means changing that range too.
void TableModel::preencherExtras()
{
    _extras.clear();
    if (!_observados.empty())
        _extras.push_back(colunaObservados());
    if (_faixas)
        for (const auto& [nome, serie] : { std::pair { "Infectados", &_faixas->infectados },
                 std::pair { "Casos", &_faixas->casos } })
            for (const auto& [rotulo, valores] : { std::pair { "p5", serie->p5 },
                     std::pair { "p50", serie->p50 }, std::pair { "p95", serie->p95 } })
                _extras.push_back({ QStringLiteral("%1 %2").arg(
                                        QString::fromUtf8(nome), QString::fromUtf8(rotulo)),
                    valores });
    // Both series are needed; with just one, neither column is shown.
    if (_ocupacao.enfermaria && _ocupacao.uti) {
        _extras.push_back({ QStringLiteral("Enfermaria"), _ocupacao.enfermaria });
        _extras.push_back({ QStringLiteral("UTI"), _ocupacao.uti });
    }
}

void TableModel::setOcupacao(const OcupacaoLeitos& ocupacao)
{
    beginResetModel();
    _ocupacao = ocupacao;
    preencherExtras();
    endResetModel();
}

// Replacing bands takes two steps, a removal and then an insertion, each changing _faixas and
// _extras between its begin and end calls, because Qt requires the column count to change there.
// With observations shown, the bands occupy columns 6 to 11; without them, 5 to 10.
void TableModel::setFaixas(const std::shared_ptr<const ResultadoIncerteza>& faixas)
{
    const int primeira = colunasDaExecucao + (_observados.empty() ? 0 : 1);
    // The bands' columns go; the occupancy's, after them, stay.
    const int antes = _faixas ? colunasDasFaixas : 0;
    if (antes > 0) {
        beginRemoveColumns({}, primeira, primeira + antes - 1);
        _faixas = nullptr;
        preencherExtras();
        endRemoveColumns();
    }
    if (faixas) {
        beginInsertColumns({}, primeira, primeira + colunasDasFaixas - 1);
        _faixas = faixas;
        preencherExtras();
        endInsertColumns();
    }
}

TableModel::ColunaExtra TableModel::colunaObservados() const
{
    std::vector<double> valores(
        static_cast<std::size_t>(rowCount()), std::numeric_limits<double>::quiet_NaN());
    if (_periodo) {
        // Limits the search to samples that have a row, so the index found always fits in valores.
        const std::size_t linhas = std::min(valores.size(), _periodo->size());
        const auto inicio = _periodo->begin();
        const auto fim = inicio + static_cast<std::ptrdiff_t>(linhas);
        // Days in increasing order: a later day that lands on the same sample replaces the
        // earlier, being the nearer to it.
        for (const auto& [dia, casos] : _observados) {
            // The binary search needs sample times in increasing order. For day 3, a sample stored
            // as 2.9999999999 still matches, since the search starts from 3 - 1e-9; without the
            // tolerance the value would slip to the next sample. A day after the last sample finds
            // none and is left out.
            const auto amostra = std::lower_bound(inicio, fim, dia - folgaDoDia);
            if (amostra != fim)
                valores[static_cast<std::size_t>(amostra - inicio)] = casos;
        }
    }
    return { QStringLiteral("Observados"),
        std::make_shared<const std::vector<double>>(std::move(valores)) };
}
