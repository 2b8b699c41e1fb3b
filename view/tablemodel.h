#pragma once

#include "datacivil.h"
#include "incerteza.h"
#include "ocupacao.h"
#include "simulacao.h"

#include <QAbstractTableModel>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Read-only table over one run's result series: one row per sample, the columns circulation
// (%), cases, susceptible, infected, removed, the extra columns of what is shown beside the run
// (observed cases, then the uncertainty bands' percentiles) and a blank one; the sample times
// are the row headers. Texts are formatted when asked for.
class TableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using Vetor = std::shared_ptr<const std::vector<double>>;
    using Estado = std::shared_ptr<const MatrizEstado>;

    TableModel(
        Estado dados, Vetor periodo, Vetor casos, Vetor circulacao, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Shows another run's series, announced as a change of layout.
    void updateData(Estado dados, Vetor periodo, Vetor casos, Vetor circulacao);

    // Observed cumulative cases (day, cases) in a column "Observados" before the blank one:
    // each on the first sample at or after its day, blank elsewhere; no points, no column.
    void setObservados(std::vector<std::pair<int, double>> pontos);

    // While bands are shown, the columns "Infectados p5", "Infectados p50", "Infectados p95",
    // "Casos p5", "Casos p50" and "Casos p95" stand before the blank one (after "Observados");
    // nullptr takes them away. Announced as columns removed and inserted.
    void setFaixas(const std::shared_ptr<const ResultadoIncerteza>& faixas);

    // With the hospital part, the columns "Enfermaria" and "UTI" after the others but the
    // blank one; an occupancy without series takes them away.
    void setOcupacao(const OcupacaoLeitos& ocupacao);

    // With a date of day 0, each row's header is the sample's time and its date,
    // "34.50 (19/04/2020)"; none: the time alone. Announced as a change of the headers.
    void setDataInicial(const std::optional<DataCivil>& dia0);
    const std::optional<DataCivil>& dataInicial() const { return _dataInicial; }

    // The value behind a data cell (column 0 in percent); NaN for a blank cell.
    double valor(int linha, int coluna) const;
    // The cell text of a value in a column; blank for NaN.
    static QString texto(int coluna, double valor);

private:
    // A column shown between the run's columns and the blank one, one value per row (a row
    // past its end is blank); the bands' columns share the ensemble's series.
    struct ColunaExtra {
        QString titulo;
        Vetor valores;
    };
    void preencherExtras();
    ColunaExtra colunaObservados() const;

    std::vector<std::pair<int, double>> _observados;
    std::shared_ptr<const ResultadoIncerteza> _faixas;
    OcupacaoLeitos _ocupacao;
    std::vector<ColunaExtra> _extras;
    std::optional<DataCivil> _dataInicial;
    Estado _dados;
    Vetor _periodo;
    Vetor _casos;
    Vetor _circulacao;
};
