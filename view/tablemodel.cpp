#include "tablemodel.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace {
const char* const cabecalhos[]
    = { "Circulação(%)", "Nº de casos", "Suscetíveis", "Infectados", "Removidos", " " };
constexpr int colunas = 6;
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
    return parent.isValid() ? 0 : colunas;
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
        return std::numeric_limits<double>::quiet_NaN();
    }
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
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= colunas)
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
    if (orientation == Qt::Horizontal)
        return section < colunas ? QString::fromUtf8(cabecalhos[section]) : QVariant();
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
