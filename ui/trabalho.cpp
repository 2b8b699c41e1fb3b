#include "trabalho.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <atomic>
#include <mutex>

// What the work and the job share: the cancel, the latest progress, and the outcome.
struct Andamento::Estado {
    std::atomic<bool> cancelado { false };
    std::mutex trava;
    int feito = 0;
    int total = 0;
    QString texto;
    bool pendente = false; // a look of the dialog at the latest values is on its way
    std::function<void()> avisar; // set before the work starts
    // Written by the work, read once it has ended.
    bool completo = false;
    std::exception_ptr erro;
};

Andamento::Andamento(std::shared_ptr<Estado> estado)
    : _estado(std::move(estado))
{ }

bool Andamento::cancelado() const
{
    return _estado->cancelado.load();
}

void Andamento::informar(int feito, int total, const QString& texto)
{
    {
        const std::lock_guard<std::mutex> trava(_estado->trava);
        _estado->feito = feito;
        if (total > 0)
            _estado->total = total;
        if (!texto.isEmpty())
            _estado->texto = texto;
        if (_estado->pendente)
            return;
        _estado->pendente = true;
    }
    _estado->avisar();
}

namespace {
// Runs the work, keeping what it gave or what it raised.
void executarFuncao(const Trabalho::Funcao& funcao, Andamento& andamento, Andamento::Estado& estado)
{
    try {
        estado.completo = funcao(andamento);
    } catch (...) {
        estado.erro = std::current_exception();
    }
}
} // namespace

Trabalho::Trabalho(QWidget* janela, AspectoTrabalho aspecto)
    : _janela(janela)
    , _aspecto(std::move(aspecto))
{ }

Trabalho::~Trabalho()
{
    if (_hilo) {
        _estado->cancelado = true;
        _hilo->wait();
        delete _hilo;
    }
    delete _dialogo.data();
    delete _encerrado.data();
}

void Trabalho::abrirDialogo()
{
    const bool cancelavel = _aspecto.emSegundoPlano;
    auto* dialogo = new QProgressDialog(_aspecto.texto,
        cancelavel ? QStringLiteral("Cancelar") : QStringLiteral("Aguarde"), 0, _aspecto.total,
        _janela);
    if (!_aspecto.titulo.isEmpty())
        dialogo->setWindowTitle(_aspecto.titulo);
    dialogo->setWindowModality(Qt::WindowModal);
    if (cancelavel) {
        dialogo->setMinimumDuration(0);
        dialogo->setAutoClose(false);
        dialogo->setAutoReset(false);
        connect(dialogo, &QProgressDialog::canceled, this, &Trabalho::cancelar);
    } else {
        // The button keeps the dialog's own cancel, which only hides it: the run goes on.
        dialogo->setMinimumDuration(1000);
    }
    // forceShow is a protected slot: the dialog shows at once, without its minimum duration.
    QMetaObject::invokeMethod(dialogo, "forceShow", Qt::DirectConnection);
    _dialogo = dialogo;
    if (cancelavel) {
        _mostrado = 0;
        dialogo->setValue(0);
    }
}

void Trabalho::iniciar(Funcao funcao)
{
    if (_emAndamento)
        return;
    _estado = std::make_shared<Andamento::Estado>();
    const QThread* dono = QThread::currentThread();
    _estado->avisar = [this, dono] {
        if (QThread::currentThread() == dono)
            mostrarAndamento();
        else
            QMetaObject::invokeMethod(
                this, [this] { mostrarAndamento(); }, Qt::QueuedConnection);
    };
    _emAndamento = true;
    _erro = nullptr;
    _mostrado = -1;
    abrirDialogo();
    if (!_aspecto.emSegundoPlano) {
        Andamento andamento(_estado);
        executarFuncao(funcao, andamento, *_estado);
        terminar();
        return;
    }
    _hilo = QThread::create([estado = _estado, funcao = std::move(funcao)] {
        Andamento andamento(estado);
        executarFuncao(funcao, andamento, *estado);
    });
    connect(_hilo, &QThread::finished, this, &Trabalho::terminar);
    _hilo->start();
}

Trabalho::Fim Trabalho::executar(Funcao funcao)
{
    QEventLoop espera;
    connect(this, &Trabalho::terminado, &espera, &QEventLoop::quit);
    iniciar(std::move(funcao));
    if (_emAndamento)
        espera.exec();
    delete _encerrado.data();
    return _fim;
}

QProgressDialog* Trabalho::dialogo() const
{
    return _dialogo;
}

void Trabalho::cancelar()
{
    if (_estado)
        _estado->cancelado = true;
}

QString Trabalho::mensagemErro() const
{
    if (!_erro)
        return QString();
    try {
        std::rethrow_exception(_erro);
    } catch (const std::exception& erro) {
        return QString::fromUtf8(erro.what());
    } catch (...) {
        return QStringLiteral("erro desconhecido");
    }
}

void Trabalho::mostrarAndamento()
{
    int feito = 0;
    int total = 0;
    QString texto;
    {
        const std::lock_guard<std::mutex> trava(_estado->trava);
        feito = _estado->feito;
        total = _estado->total;
        texto = _estado->texto;
        _estado->pendente = false;
    }
    if (!_dialogo)
        return;
    if (total > 0 && total != _dialogo->maximum())
        _dialogo->setMaximum(total);
    if (!texto.isEmpty() && texto != _dialogo->labelText())
        _dialogo->setLabelText(texto);
    // A modal dialog handles events on every setValue: only a new value goes to it.
    if (feito != _mostrado) {
        _mostrado = feito;
        _dialogo->setValue(feito);
    }
}

void Trabalho::terminar()
{
    if (_hilo) {
        _hilo->wait();
        delete _hilo;
        _hilo = nullptr;
    }
    _erro = _estado->erro;
    // The user's answer is the one read now, even when the work ended meanwhile.
    if (_erro)
        _fim = Fim::Falhou;
    else if (_estado->completo && !_estado->cancelado)
        _fim = Fim::Concluido;
    else
        _fim = Fim::Cancelado;
    // This may run inside the dialog's own setValue: it goes once that call has returned.
    if (_dialogo) {
        _dialogo->disconnect(this);
        _dialogo->hide();
        _dialogo->deleteLater();
        _encerrado = _dialogo;
        _dialogo = nullptr;
    }
    _emAndamento = false;
    emit terminado();
}
