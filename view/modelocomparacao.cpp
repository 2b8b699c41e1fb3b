/*
 * Serves a list of run summaries to Qt views as a flat table. setLinhas stores the rows and
 * derives from them the index of the phases' column and the column count, which data and
 * headerData then use to tell the kinds of column apart. Cells of the phases' column go through
 * dadoFases, the others through the summary's own text and value functions.
 */
#include "modelocomparacao.h"

#include <iterator>

namespace {
// The columns' titles as the table shows them, in the order of colunasResumo; the exported
// files keep colunasResumo's keys.
const char* const titulos[] = { "Nome", "Pico de infectados", "Dia do pico", "Casos no fim",
    "Suscetíveis no fim (%)", "Início do controle", "Fim do controle", "Aderência" };
// A column added to colunasResumo without a title here stops the build, so headerData cannot read
// past the titles.
static_assert(std::size(titulos) == colunasResumo.size());
// Those of colunasLeitos, while a row has the hospital part.
const char* const titulosLeitos[] = { "Pico de enfermaria", "Dia do pico de enfermaria",
    "Pico de UTI", "Dia do pico de UTI", "Falta de enfermaria (dia)", "Falta de UTI (dia)" };
static_assert(std::size(titulosLeitos) == colunasLeitos.size());
} // namespace

ModeloComparacao::ModeloComparacao(QObject* parent)
    : QAbstractTableModel(parent)
{ }

int ModeloComparacao::rowCount(const QModelIndex& parent) const
{
    // A cell has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(_linhas.size());
}

int ModeloComparacao::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return _colunas;
}

QVariant ModeloComparacao::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const LinhaResumo& linha = _linhas[static_cast<std::size_t>(index.row())];
    const auto coluna = static_cast<std::size_t>(index.column());
    // Passes only when the phases' column is shown: otherwise its index equals columnCount() and
    // was turned away above.
    if (coluna == _colunaFases)
        return dadoFases(linha, role);
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(textoColunaResumo(linha, coluna));
    case papelOrdem:
        if (coluna == 0)
            return QString::fromStdString(linha.nome);
        if (const auto valor = valorResumo(linha.resumo, coluna))
            return *valor;
        // A summary without this value gives an empty variant, not a zero that would sort as a
        // number.
        return {};
    case Qt::TextAlignmentRole:
        return static_cast<int>((coluna == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ModeloComparacao::dadoFases(const LinhaResumo& linha, int role) const
{
    const auto fases = static_cast<int>(fasesResumo(linha.resumo));
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(fases);
    case papelOrdem:
        return fases;
    case Qt::TextAlignmentRole:
        return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ModeloComparacao::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        const auto c = static_cast<std::size_t>(section);
        if (c == _colunaFases)
            return QStringLiteral("Fases");
        // The hospital titles follow the eight summary ones: section 9 reads titulosLeitos[1],
        // "Dia do pico de enfermaria".
        return QString::fromUtf8(
            c < colunasResumo.size() ? titulos[c] : titulosLeitos[c - colunasResumo.size()]);
    }
    // Rows are numbered from 1.
    return section + 1;
}

void ModeloComparacao::setLinhas(std::vector<LinhaResumo> linhas)
{
    beginResetModel();
    _linhas = std::move(linhas);
    // Reads _linhas, since the parameter has been moved from. Both counts must change within the
    // reset, or views would ask for columns that no longer match the rows.
    _colunaFases = colunasTabelaResumo(_linhas).size();
    _colunas = static_cast<int>(_colunaFases + (temFases(_linhas) ? 1 : 0));
    endResetModel();
}
