#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

class QProgressDialog;
class QThread;
class QWidget;

// How a job's progress dialog looks.
struct AspectoTrabalho {
    QString titulo; // the dialog's title; empty, the program's
    QString texto; // its first label
    int total = 100; // the value at the end
    // On a worker thread with "Cancelar", the window's events handled meanwhile; or, for the
    // short single run, on this thread with "Aguarde", which only hides the dialog.
    bool emSegundoPlano = true;
};

// What the work sees of its job. Both calls may come from any thread.
class Andamento {
public:
    // Whether the user asked to stop; the work stops as soon as it can.
    bool cancelado() const;
    // `feito` of the total (`total` when above zero), with `texto` as the label when not empty.
    // The dialog gets the latest values through the GUI thread's event queue, and only the
    // values that changed.
    void informar(int feito, int total = 0, const QString& texto = QString());

    struct Estado;

private:
    friend class Trabalho;
    explicit Andamento(std::shared_ptr<Estado> estado);
    std::shared_ptr<Estado> _estado;
};

// Long work behind one window-modal progress dialog, made for the job and gone with it. A
// cancelled or failed job changes nothing the work did not change itself: work that must leave
// earlier results as they were works on its own copy.
class Trabalho : public QObject {
    Q_OBJECT

public:
    enum class Fim { Concluido, Cancelado, Falhou };
    // The work; false when it stopped because it was cancelled.
    using Funcao = std::function<bool(Andamento&)>;

    Trabalho(QWidget* janela, AspectoTrabalho aspecto);
    // A job still running is cancelled and waited for.
    ~Trabalho() override;

    // Starts the work and returns; `terminado` tells its end. Work on this thread (the single
    // run) ends before this returns.
    void iniciar(Funcao funcao);
    // Runs the work to its end: on a worker thread, waiting in a local event loop meanwhile.
    Fim executar(Funcao funcao);
    void cancelar();

    bool emAndamento() const { return _emAndamento; }
    // The progress dialog while the job runs, else nullptr.
    QProgressDialog* dialogo() const;
    Fim fim() const { return _fim; }
    // What the work raised when it failed, and its message.
    const std::exception_ptr& erro() const { return _erro; }
    QString mensagemErro() const;

signals:
    void terminado();

private:
    void abrirDialogo();
    void executarAqui(const Funcao& funcao);
    void mostrarAndamento();
    void terminar();

    QWidget* _janela;
    const AspectoTrabalho _aspecto;
    std::shared_ptr<Andamento::Estado> _estado;
    QPointer<QProgressDialog> _dialogo;
    QPointer<QProgressDialog> _encerrado; // hidden, deleted once out of its own calls
    QThread* _hilo = nullptr;
    bool _emAndamento = false;
    int _mostrado = -1;
    Fim _fim = Fim::Concluido;
    std::exception_ptr _erro;
};
