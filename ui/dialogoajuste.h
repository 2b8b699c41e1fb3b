#pragma once

#include "ajuste.h"
#include "dialogos.h"
#include "estudo.h"
#include "parametrosexecucao.h"
#include "pooltrabalho.h"
#include "serieobservada.h"
#include "ui_wAjuste.h"

#include <QDialog>
#include <array>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QDoubleSpinBox;
class QProgressDialog;
class Trabalho;

// "Ajustar aos dados": which parameters to fit and their bounds, the days to use, the fit run
// as a job (on a worker thread behind a progress dialog that can cancel it), and its result.
// "Aplicar" accepts the dialog once there is a result; the caller then applies ajuste().
class DialogoAjuste : public QDialog, public Ui_wAjuste {
    Q_OBJECT

public:
    // `dados` and `local` the loaded file and place, `opcoes` the day 0 of the loaded series,
    // `painel` the panel's parameters (those not fitted keep them).
    DialogoAjuste(DadosObservados dados, std::optional<std::string> local, OpcoesDia0 opcoes,
        const ParametrosExecucao& painel, QWidget* parent = nullptr);
    ~DialogoAjuste() override;

    // The series of the days chosen; none when they make none (the dialog says why).
    const std::optional<SerieObservada>& serie() const { return _serie; }
    const OpcoesDia0& opcoes() const { return _opcoes; }
    // Whether the days chosen differ from those of the loaded series.
    bool diasMudaram() const;

    // The fit the dialog's choices ask for. The panel's cases become those of day 0 (and the
    // recovered 0) when the days chosen differ from the loaded ones. Raises ErroAjuste for a
    // report delay or share that cannot be read.
    PedidoAjuste pedido() const;
    // Starts the fit on a worker thread; false (and the user told) when it cannot be done.
    bool iniciarAjuste();
    bool ajustando() const;
    // The fit's progress dialog while it runs.
    QProgressDialog* progresso() const;
    const std::optional<ResultadoAjuste>& resultado() const { return _resultado; }
    // The fit "Aplicar" applies: the request and its result, once there is one.
    std::optional<AjusteEstudo> ajuste() const;

    // The warning box, replaceable by a test.
    Dialogos::Mensagem aviso;

    void reject() override;

signals:
    // The fit ended: with a result, with an error already shown, or cancelled.
    void ajusteTerminado();

private:
    struct Linha {
        std::string_view nome;
        QCheckBox* marca;
        QDoubleSpinBox* minimo;
        QDoubleSpinBox* maximo;
    };
    std::array<Linha, 4> linhas() const;
    // Steps of the constructor.
    void prepararBotoes();
    void prepararTabela();
    void reservarLinhas();
    void crescerAteCaber();
    void explicarArredondamento();
    void prepararDatas();
    void prepararCamposDeLimites();
    void conectarDias();
    void prepararLimites();
    void prepararNotificacao();
    void refazerSerie();
    void descartarResultado();
    void terminarAjuste();
    void mostrarResultado();
    QString textoCorrecoes() const;
    void mostrarFixos();

    DadosObservados _dados;
    std::optional<std::string> _local;
    const OpcoesDia0 _opcoesCarregadas;
    OpcoesDia0 _opcoes;
    ParametrosExecucao _painel;
    std::optional<SerieObservada> _serie;
    QDate _inicioCarregado;
    QDate _fimCarregado;

    PoolTrabalho _pool;
    std::unique_ptr<Trabalho> _trabalho;
    // The fit running: its request, and its result once the job has ended.
    PedidoAjuste _pedidoEmCurso;
    std::shared_ptr<std::optional<ResultadoAjuste>> _saida;
    std::optional<ResultadoAjuste> _resultado;
    std::optional<PedidoAjuste> _pedidoDoResultado;
    bool _fecharAoTerminar = false;
};
