#include "tablemodel.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace {
const char* const cabecalhos[]
    = { "Circulação(%)", "Nº de casos", "Suscetíveis", "Infectados", "Removidos", " " };
constexpr int colunasDoRun = 5; // before the extra columns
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
    return parent.isValid() ? 0 : colunasDoRun + static_cast<int>(_extras.size()) + 1;
}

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
        return (*_dados)(linha, coluna - 2);
    default:
        break;
    }
    const std::size_t extra = static_cast<std::size_t>(coluna - colunasDoRun);
    if (extra < _extras.size() && linha >= 0
        && static_cast<std::size_t>(linha) < _extras[extra].valores->size())
        return (*_extras[extra].valores)[static_cast<std::size_t>(linha)];
    return std::numeric_limits<double>::quiet_NaN();
}

QString TableModel::texto(int coluna, double valor)
{
    if (coluna == 0)
        return QString::fromStdString(fmt::format("{:6.2f}", valor));
    if (coluna < 5)
        return QString::fromStdString(fmt::format("{:6.0f}", valor));
    return QStringLiteral(" ");
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    const int colunas = columnCount();
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= colunas)
        return {};
    if (role == Qt::DisplayRole) {
        const int coluna = index.column();
        const double v = valor(index.row(), coluna);
        // An extra column is written as the persons of column 1.
        if (coluna >= colunasDoRun && coluna < colunas - 1)
            return std::isnan(v) ? QString() : texto(1, v);
        return texto(coluna < colunasDoRun ? coluna : colunasDoRun, v);
    }
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignRight);
    return {};
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Horizontal) {
        const int colunas = columnCount();
        if (section >= colunas)
            return {};
        if (section >= colunasDoRun && section < colunas - 1)
            return _extras[static_cast<std::size_t>(section - colunasDoRun)].titulo;
        return QString::fromUtf8(cabecalhos[std::min(section, colunasDoRun)]);
    }
    if (section >= rowCount() || !_periodo || section >= static_cast<int>(_periodo->size()))
        return {};
    return QString::fromStdString(fmt::format("{:6.2f}", (*_periodo)[section]));
}

void TableModel::updateData(Estado dados, Vetor periodo, Vetor casos, Vetor circulacao)
{
    emit layoutAboutToBeChanged();
    _dados = std::move(dados);
    _periodo = std::move(periodo);
    _casos = std::move(casos);
    _circulacao = std::move(circulacao);
    emit layoutChanged();
}

void TableModel::setFaixas(const std::shared_ptr<const ResultadoIncerteza>& faixas)
{
    std::vector<ColunaExtra> extras;
    if (faixas)
        for (const auto& [nome, serie] : { std::pair { "Infectados", &faixas->infectados },
                 std::pair { "Casos", &faixas->casos } })
            for (const auto& [rotulo, valores] : { std::pair { "p5", serie->p5 },
                     std::pair { "p50", serie->p50 }, std::pair { "p95", serie->p95 } })
                extras.push_back({ QStringLiteral("%1 %2").arg(
                                       QString::fromUtf8(nome), QString::fromUtf8(rotulo)),
                    valores });
    if (!_extras.empty()) {
        beginRemoveColumns({}, colunasDoRun, colunasDoRun + static_cast<int>(_extras.size()) - 1);
        _extras.clear();
        endRemoveColumns();
    }
    if (!extras.empty()) {
        beginInsertColumns({}, colunasDoRun, colunasDoRun + static_cast<int>(extras.size()) - 1);
        _extras = std::move(extras);
        endInsertColumns();
    }
}
