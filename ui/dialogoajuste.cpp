/*
 * Fits chosen simulation parameters to a series of observed cases. The loaded data and the options
 * for day 0 give the series, rebuilt when a date or the least number of cases changes; without it
 * no fit can start. Starting one gathers series, bounds and notification fields into a request,
 * runs it as a job and, when the job ends, stores the result beside its request. Editing the
 * fields while no fit runs discards the result, and Apply is enabled only when there is one.
 * Accepting just closes the dialog: ajuste() then hands over what was fitted, and the panel is not
 * written here.
 */
#include "dialogoajuste.h"

#include "parametrocenario.h"
#include "saidas.h"
#include "trabalho.h"
#include "virgulacomoponto.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <cmath>
#include <fmt/format.h>

namespace {
const QString tituloAviso = QStringLiteral("Ajustar aos dados");

// Days since 1970-01-01, as the reader counts the dates of a file.
QDate dataDoDia(int dia)
{
    return QDate(1970, 1, 1).addDays(dia);
}

// A fitted value as its panel field writes it.
QString textoDoCampo(std::string_view nome, double valor)
{
    // The result of parametroCenario is used unchecked, so the name has to be one of the panel's
    // parameters; mostrarFixos tests for that before calling.
    return QString::fromStdString(textoPainel(*parametroCenario(nome), valor));
}

// "1 caso", "2 casos", "0 casos".
QString quantos(long long n, const char* singular, const char* plural)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? singular : plural));
}

// A label of the tables (UTF-8) as Qt's text.
QString textoQt(std::string_view texto)
{
    return QString::fromUtf8(texto.data(), static_cast<int>(texto.size()));
}

QString rotuloDe(std::string_view nome)
{
    return textoQt(parametroCenario(nome)->rotulo);
}
} // namespace

// The order of the steps matters. The fields take their loaded values before conectarDias, so
// filling them is not mistaken for a choice by the user, and prepararLimites follows refazerSerie
// because the default bounds depend on the last day of the series. crescerAteCaber comes last,
// once the texts are in place.
DialogoAjuste::DialogoAjuste(DadosObservados dados, std::optional<std::string> local,
    OpcoesDia0 opcoes, const ParametrosExecucao& painel, QWidget* parent)
    : QDialog(parent)
    , aviso([](QWidget* pai, const QString& titulo, const QString& texto) {
        QMessageBox::warning(pai, titulo, texto);
    })
    , _dados(std::move(dados))
    , _local(std::move(local))
    , _opcoesCarregadas(opcoes)
    , _opcoes(std::move(opcoes))
    , _painel(painel)
{
    setupUi(this);
    prepararBotoes();
    prepararTabela();
    explicarArredondamento();
    prepararDatas();
    prepararCamposDeLimites();
    prepararNotificacao();
    refazerSerie();
    if (_serie && _serie->dia0)
        _inicioCarregado = QDate::fromString(QString::fromStdString(*_serie->dia0), Qt::ISODate);
    if (_inicioCarregado.isValid())
        deInicio->setDate(_inicioCarregado);
    prepararLimites();
    conectarDias();
    descartarResultado();
    crescerAteCaber();
}

// A fit still running is cancelled and waited for (the job's own destructor).
DialogoAjuste::~DialogoAjuste() = default;

void DialogoAjuste::prepararBotoes()
{
    QPushButton* aplicar = bbBotoes->button(QDialogButtonBox::Apply);
    aplicar->setText(QStringLiteral("Aplicar"));
    aplicar->setToolTip(
        QStringLiteral("Escreve os valores ajustados no painel e executa a simulação"));
    bbBotoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    bbBotoes->button(QDialogButtonBox::Cancel)
        ->setToolTip(QStringLiteral("Fecha sem mudar o painel"));
    // The button box emits neither accepted nor rejected for an Apply button, so its click is
    // connected directly.
    connect(aplicar, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbBotoes, &QDialogButtonBox::rejected, this, &DialogoAjuste::reject);
    connect(btAjustar, &QPushButton::clicked, this, &DialogoAjuste::iniciarAjuste);
}

void DialogoAjuste::prepararTabela()
{
    twResultado->setColumnCount(3);
    twResultado->setHorizontalHeaderLabels({ QStringLiteral("Parâmetro"),
        QStringLiteral("Valor ajustado"), QStringLiteral("Intervalo de 95 %") });
    twResultado->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (const int coluna : { 1, 2 })
        twResultado->horizontalHeader()->setSectionResizeMode(
            coluna, QHeaderView::ResizeToContents);
    twResultado->verticalHeader()->hide();
    reservarLinhas();
}

// The table has room for a row of every parameter that can be fitted: a result never scrolls.
void DialogoAjuste::reservarLinhas()
{
    // The style sheet sets the header's and the rows' heights.
    twResultado->ensurePolished();
    twResultado->horizontalHeader()->ensurePolished();
    twResultado->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    twResultado->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    twResultado->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int linhas = static_cast<int>(parametrosAjuste.size());
    // Header, rows and both frame edges: with a header of 24, 4 rows of 30 and a frame of 1 this
    // is 24 + 120 + 2 = 146 pixels. The scroll bars are off, so a row beyond this height could not
    // be reached.
    twResultado->setFixedHeight(twResultado->horizontalHeader()->sizeHint().height()
        + linhas * twResultado->verticalHeader()->defaultSectionSize()
        + 2 * twResultado->frameWidth());
}

// The rounding "Aplicar" does, said with each field's places.
void DialogoAjuste::explicarArredondamento()
{
    QStringList casas;
    for (const std::string_view nome : parametrosAjuste) {
        const int n = parametroCenario(nome)->casas;
        casas << QStringLiteral("%1: %2").arg(rotuloDe(nome),
            n == 0
                ? QStringLiteral("dia inteiro")
                : QStringLiteral("%1 casa%2").arg(n).arg(n > 1 ? QStringLiteral("s") : QString()));
    }
    lbArredondamento->setText(
        QStringLiteral("\"Aplicar\" escreve os valores no painel arredondados às casas de cada "
                       "campo (%1), leva o \"Tempo de simulação\" ao menos até o último dia "
                       "observado e executa a simulação. \"Cancelar\" deixa o painel como está.")
            .arg(casas.join(QStringLiteral("; "))));
}

// The start date is that of a file of dates only, within the place's dates.
void DialogoAjuste::prepararDatas()
{
    if (_dados.comDatas) {
        std::size_t indice = 0;
        if (!_dados.locais.empty() && _local)
            indice = escolherLocal(_dados, *_local);
        const std::vector<LinhaObservada> lidas = linhasDoLocal(_dados, indice);
        if (!lidas.empty()) {
            // The rows are not assumed to be in date order, so both ends are searched for. The
            // check above is needed because an empty list has no element to dereference.
            const auto [menor, maior] = std::minmax_element(lidas.begin(), lidas.end(),
                [](const auto& a, const auto& b) { return a.dia < b.dia; });
            for (QDateEdit* data : { deInicio, deFim })
                data->setDateRange(dataDoDia(menor->dia), dataDoDia(maior->dia));
            deFim->setDate(dataDoDia(maior->dia));
        }
        if (_opcoes.fim)
            deFim->setDate(QDate::fromString(QString::fromStdString(*_opcoes.fim), Qt::ISODate));
        // Read back from the field rather than from the option, so that conectarDias compares with
        // what the field really holds.
        _fimCarregado = deFim->date();
        // The calendar's months and week days in Portuguese, whatever the system's locale.
        for (QDateEdit* data : { deInicio, deFim })
            data->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    } else {
        // The file gives day numbers, not dates: no date to choose, nor to show.
        for (QDateEdit* data : { deInicio, deFim }) {
            data->setEnabled(false);
            data->hide();
        }
        lbInicio->hide();
        lbFim->hide();
    }
    // Capped before the cast, because the option may exceed an int: 3000000000 is passed as
    // 99999999. The option itself keeps its value, since the field is not connected yet.
    sbMinimoCasos->setValue(static_cast<int>(std::min<long long>(_opcoes.minimoCasos, 99999999)));
}

void DialogoAjuste::prepararCamposDeLimites()
{
    auto* virgula = new VirgulaComoPonto(this);
    for (const Linha& linha : linhas()) {
        const ParametroCenario* campo = parametroCenario(linha.nome);
        for (QDoubleSpinBox* limite : { linha.minimo, linha.maximo }) {
            // Bounds read and written with "." whatever the system's locale, as the panel.
            limite->setLocale(QLocale::c());
            limite->installEventFilter(virgula);
            // The places come before the range, because the box rounds its range to the places it
            // has at that moment.
            limite->setDecimals(campo->casas);
            // Up to the parameter's limit, in the box's places.
            const double escala = std::pow(10.0, campo->casas);
            // Rounded down, since the box would round to the nearest: a limit of 0.999 with 2
            // places would become 1.00, above what the parameter allows, while floor(99.9) / 100
            // gives 0.99.
            limite->setRange(0.0, std::floor(campo->maximo.valor * escala) / escala);
            limite->setEnabled(false);
            connect(limite, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &DialogoAjuste::descartarResultado);
        }
        // The row is captured by value: linhas() returns a temporary array that is gone when the
        // loop ends, before the box can be toggled by the user.
        connect(linha.marca, &QCheckBox::toggled, this, [this, linha](bool marcado) {
            linha.minimo->setEnabled(marcado);
            linha.maximo->setEnabled(marcado);
            descartarResultado();
        });
    }
    cbR0->setToolTip(QStringLiteral("Antes do controle, R0 e o percentual de circulação agem "
                                    "juntos; ajuste um deles com o outro fixo"));
    cbCirculacao->setToolTip(cbR0->toolTip());
    // Ticked after the connections, so that the toggle also enables the bounds of R0.
    cbR0->setChecked(true);
}

// The report delay and share: masked fields as the panel's, a comma typed as the point.
void DialogoAjuste::prepararNotificacao()
{
    lbAtraso->setText(textoQt(rotuloAtraso));
    lbNotificados->setText(textoQt(rotuloNotificados));
    edNotificados->installEventFilter(new VirgulaComoPonto(this));
    for (QLineEdit* campo : { edAtraso, edNotificados })
        connect(campo, &QLineEdit::textChanged, this, &DialogoAjuste::descartarResultado);
}

void DialogoAjuste::conectarDias()
{
    // Going back to the loaded date restores the loaded option, which may be no date at all, so
    // that diasMudaram can be false again. If no start was loaded and the field shows 2020-03-10,
    // choosing the 12th stores "2020-03-12" and choosing the 10th again stores nothing.
    connect(deInicio, &QDateEdit::dateChanged, this, [this](const QDate& data) {
        _opcoes.inicio = data == _inicioCarregado
            ? _opcoesCarregadas.inicio
            : std::optional<std::string>(data.toString(Qt::ISODate).toStdString());
        refazerSerie();
    });
    connect(deFim, &QDateEdit::dateChanged, this, [this](const QDate& data) {
        _opcoes.fim = data == _fimCarregado
            ? _opcoesCarregadas.fim
            : std::optional<std::string>(data.toString(Qt::ISODate).toStdString());
        refazerSerie();
    });
    connect(sbMinimoCasos, qOverload<int>(&QSpinBox::valueChanged), this, [this](int minimo) {
        _opcoes.minimoCasos = minimo;
        refazerSerie();
    });
}

// Ties each parameter to its tick box and bounds by position, so the four entries must follow the
// order of parametrosAjuste; a change of order there would give one parameter the bounds of
// another.
std::array<DialogoAjuste::Linha, 4> DialogoAjuste::linhas() const
{
    return { {
        { parametrosAjuste[0], cbR0, sbR0Minimo, sbR0Maximo },
        { parametrosAjuste[1], cbCirculacao, sbCirculacaoMinimo, sbCirculacaoMaximo },
        { parametrosAjuste[2], cbControle, sbControleMinimo, sbControleMaximo },
        { parametrosAjuste[3], cbInicio, sbInicioMinimo, sbInicioMaximo },
    } };
}

// Fills in the default bounds once, from the constructor. Later changes to the series leave the
// bounds alone, apart from the upper bound of the control's start, which refazerSerie moves.
// Without a series the last day counts as 0.
void DialogoAjuste::prepararLimites()
{
    const int ultimoDia = _serie && !_serie->pontos.empty() ? _serie->pontos.back().first : 0;
    for (const Linha& linha : linhas()) {
        const LimitesAjuste padrao = limitesPadrao(linha.nome, ultimoDia);
        linha.minimo->setValue(padrao.minimo);
        linha.maximo->setValue(padrao.maximo);
    }
}

// Compares with the options the dialog opened with, not with the previous change. While they are
// equal the fit starts from the panel's confirmed and recovered cases; once they differ, pedido()
// replaces both.
bool DialogoAjuste::diasMudaram() const
{
    return _opcoes.inicio != _opcoesCarregadas.inicio
        || _opcoes.minimoCasos != _opcoesCarregadas.minimoCasos
        || _opcoes.fim != _opcoesCarregadas.fim;
}

// Rebuilds the series from the data and the current options. A choice that gives no series is
// reported in the label instead of a message box: the series is dropped and the fit button stays
// disabled until a later choice works.
void DialogoAjuste::refazerSerie()
{
    // The value -1 stands for no series before, as on the constructor's call, where
    // prepararLimites sets the bounds afterwards. If the last day goes from 40 to 55, the upper
    // bound of the control's start becomes the default for 55.
    const int ultimoAntes = _serie && !_serie->pontos.empty() ? _serie->pontos.back().first : -1;
    try {
        _serie = serieObservada(_dados, _local, _opcoes);
    } catch (const ErroDadosObservados& erro) {
        _serie.reset();
        lbSerie->setText(QString::fromUtf8(erro.what()));
        btAjustar->setEnabled(false);
        descartarResultado();
        return;
    }
    const SerieObservada& s = *_serie;
    const QString dia0 = s.dia0 ? QDate::fromString(QString::fromStdString(*s.dia0), Qt::ISODate)
                                      .toString(QStringLiteral("dd/MM/yyyy"))
                                : QStringLiteral("o primeiro dia do arquivo com pelo menos %1")
                                      .arg(quantos(_opcoes.minimoCasos, "caso", "casos"));
    QString texto = QStringLiteral("Dia 0: %1, com %2; %3 com dados, até o dia %4.")
                        .arg(dia0, quantos(confirmadosDoDia0(s), "caso", "casos"),
                            quantos(static_cast<long long>(s.pontos.size()), "dia", "dias"))
                        .arg(s.pontos.back().first);
    if (diasMudaram())
        texto += QStringLiteral(" O ajuste parte desses casos no dia 0 e de 0 recuperados.");
    lbSerie->setText(texto);
    btAjustar->setEnabled(true);
    // The start of the control can fall on any day of the data.
    if (ultimoAntes >= 0 && s.pontos.back().first != ultimoAntes)
        sbInicioMaximo->setValue(limitesPadrao("inicio-controle", s.pontos.back().first).maximo);
    descartarResultado();
}

// Builds the request from the fields as they stand. The base is a copy of the panel's parameters,
// so replacing its cases leaves _painel as it was and a later request starts from it again.
PedidoAjuste DialogoAjuste::pedido() const
{
    PedidoAjuste pedido;
    pedido.base = _painel;
    if (_serie) {
        pedido.pontos = _serie->pontos;
        if (diasMudaram()) {
            pedido.base.confirmados = confirmadosDoDia0(*_serie);
            pedido.base.recuperados = 0;
        }
    }
    for (const Linha& linha : linhas())
        if (linha.marca->isChecked())
            pedido.parametros.push_back(
                { std::string(linha.nome), linha.minimo->value(), linha.maximo->value() });
    const auto entre = [](std::string_view rotulo) { return fmt::format("\"{}\"", rotulo); };
    // The mask keeps its literal point after whole digits ("50."): the number is the digits.
    const auto texto = [](const QLineEdit* campo) {
        QString t = campo->text().trimmed();
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        return t.toStdString();
    };
    pedido.atrasoNotificacao = lerAtrasoNotificacao(texto(edAtraso), entre(rotuloAtraso));
    pedido.notificados = lerNotificados(texto(edNotificados), entre(rotuloNotificados));
    return pedido;
}

bool DialogoAjuste::ajustando() const
{
    return _trabalho && _trabalho->emAndamento();
}

QProgressDialog* DialogoAjuste::progresso() const
{
    return _trabalho ? _trabalho->dialogo() : nullptr;
}

// Returns false when nothing was started: a fit is running, there is no series or the request was
// refused. Reading the fields and checking the request both happen inside the try, so an
// ErroAjuste from either becomes a warning, and the old result is discarded only after they pass.
bool DialogoAjuste::iniciarAjuste()
{
    if (ajustando() || !_serie)
        return false;
    PedidoAjuste pedido;
    std::size_t etapas = 1;
    try {
        pedido = this->pedido();
        verificarAjuste(pedido);
        etapas = etapasAjuste(pedido);
    } catch (const ErroAjuste& erro) {
        aviso(this, tituloAviso, QString::fromUtf8(erro.what()));
        return false;
    }
    // Has to come before the job starts, because descartarResultado does nothing while a fit is
    // running.
    descartarResultado();
    // Kept aside until the fit ends, so the result is stored with the request it was fitted with
    // and not with one read from the fields later.
    _pedidoEmCurso = pedido;
    _saida = std::make_shared<std::optional<ResultadoAjuste>>();

    AspectoTrabalho aspecto;
    aspecto.titulo = tituloAviso;
    aspecto.texto = QStringLiteral("Ajustando os parâmetros aos dados observados...");
    aspecto.total = static_cast<int>(etapas);
    _trabalho = std::make_unique<Trabalho>(this, aspecto);
    connect(_trabalho.get(), &Trabalho::terminado, this, &DialogoAjuste::terminarAjuste);
    btAjustar->setEnabled(false);
    // The function owns its request and shares the output, so it reads none of the dialog's
    // widgets. The pool is a pointer into the dialog and must outlive the job. The returned value
    // says whether the fit produced a result.
    _trabalho->iniciar(
        [pedido = std::move(pedido), saida = _saida, pool = &_pool](Andamento& andamento) {
            ControleTrabalho controle;
            controle.cancelado = [&andamento] { return andamento.cancelado(); };
            controle.progresso = [&andamento](std::size_t feitas) {
                andamento.informar(static_cast<int>(feitas));
            };
            *saida = ajustar(pedido, controle, pool);
            return saida->has_value();
        });
    return true;
}

// Tall enough for every row at its natural height, the style sheet's sizes included.
void DialogoAjuste::crescerAteCaber()
{
    ensurePolished();
    layout()->activate();
    // The window grows here but never shrinks: a natural height of 520 turns a window of 480 into
    // 520 and leaves one of 600 as it is.
    const int natural = layout()->totalHeightForWidth(width());
    if (natural > height())
        resize(width(), natural);
}

// A fit that neither failed nor finished shows nothing and leaves the table as iniciarAjuste
// emptied it. Listeners of ajusteTerminado are told before a pending close, and that close rejects
// the dialog even if the fit finished before the cancellation took effect.
void DialogoAjuste::terminarAjuste()
{
    btAjustar->setEnabled(_serie.has_value());
    if (_trabalho->fim() == Trabalho::Fim::Falhou)
        aviso(this, tituloAviso,
            QStringLiteral("O ajuste não pôde ser feito:\n%1").arg(_trabalho->mensagemErro()));
    else if (_trabalho->fim() == Trabalho::Fim::Concluido) {
        _resultado = std::move(*_saida);
        _pedidoDoResultado = _pedidoEmCurso;
        mostrarResultado();
    }
    emit ajusteTerminado();
    if (_fecharAoTerminar)
        QDialog::reject();
}

// Clears the result with its request, table and notes and disables Apply, so values fitted with
// other settings cannot be applied. During a fit it returns at once, since the job works on its
// own copy of the request.
void DialogoAjuste::descartarResultado()
{
    if (ajustando())
        return;
    _resultado.reset();
    _pedidoDoResultado.reset();
    twResultado->setRowCount(0);
    lbFixos->clear();
    lbFixos->hide();
    lbResumo->setText(
        QStringLiteral("Marque os parâmetros, ajuste os limites e clique em Ajustar."));
    lbAvisos->clear();
    lbAvisos->hide();
    bbBotoes->button(QDialogButtonBox::Apply)->setEnabled(false);
}

// Needs both the result and its request, because mostrarFixos dereferences ajuste();
// terminarAjuste sets the two before calling.
void DialogoAjuste::mostrarResultado()
{
    const ResultadoAjuste& r = *_resultado;
    twResultado->setRowCount(static_cast<int>(r.valores.size()));
    QStringList avisos;
    for (std::size_t i = 0; i < r.valores.size(); ++i) {
        const ValorAjustado& v = r.valores[i];
        // A missing end is written as a dash: with no lower end the cell reads "— a" followed by
        // the upper one.
        const auto extremo = [&v](const std::optional<double>& e) {
            return e ? textoDoCampo(v.nome, *e) : QStringLiteral("—");
        };
        const QString intervalo = v.identificavel
            ? QStringLiteral("%1 a %2").arg(extremo(v.inferior), extremo(v.superior))
            : QStringLiteral("não identificável");
        const QString textos[] = { rotuloDe(v.nome), textoDoCampo(v.nome, v.valor), intervalo };
        for (int coluna = 0; coluna < 3; ++coluna) {
            // setItem hands the item over to the table, which deletes it when descartarResultado
            // sets the row count to 0.
            auto* item = new QTableWidgetItem(textos[coluna]);
            if (coluna > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            twResultado->setItem(static_cast<int>(i), coluna, item);
        }
        if (!v.identificavel)
            avisos << QStringLiteral(
                "\"%1\" não é identificável com estes dados: o ajuste fica igualmente bom em toda "
                "a faixa dos limites (por exemplo, um controle que começa depois do último dia "
                "observado). O valor mostrado não é uma estimativa.")
                          .arg(rotuloDe(v.nome));
    }
    lbResumo->setText(
        QStringLiteral("Erro (RMSE) na escala logarítmica: %1; %2; %3; %4. \"—\" marca um "
                       "extremo do intervalo que chega ao limite.")
            .arg(QString::fromStdString(fmt::format("{:.4f}", r.rmseLog)),
                quantos(static_cast<long long>(r.pontos), "ponto", "pontos"), textoCorrecoes(),
                quantos(static_cast<long long>(r.execucoes), "execução do modelo",
                    "execuções do modelo")));
    mostrarFixos();
    lbAvisos->setText(avisos.join(QLatin1Char('\n')));
    lbAvisos->setVisible(!avisos.isEmpty());
    lbAvisos->setStyleSheet(avisos.isEmpty() ? QString() : QStringLiteral("color: #b35900;"));
    bbBotoes->button(QDialogButtonBox::Apply)->setEnabled(true);
    crescerAteCaber();
}

// How many days the reading corrected, and by how much at most.
QString DialogoAjuste::textoCorrecoes() const
{
    const int correcoes = _serie ? _serie->correcoes : 0;
    const QString texto
        = quantos(correcoes, "correção de notificação aceita", "correções de notificação aceitas");
    if (correcoes == 0)
        return texto;
    // Reached only with a correction count other than 0, which implies a series, so _serie can be
    // dereferenced.
    return QStringLiteral("%1 (a maior, de %2)")
        .arg(texto, quantos(_serie->maiorCorrecao, "caso", "casos"));
}

// Under the fitted values, those the fit held and where its population came from.
void DialogoAjuste::mostrarFixos()
{
    const AjusteEstudo ajuste = *this->ajuste();
    QStringList fixos;
    // Panel parameters are written in their field's format; the two notification values are
    // formatted here. A name that is neither a panel parameter nor opcaoAtraso falls to the last
    // branch, so another kind of fixed value would need a branch of its own.
    for (const auto& [nome, valor] : valoresFixos(ajuste)) {
        if (parametroCenario(nome))
            fixos << QStringLiteral("%1 %2").arg(rotuloDe(nome), textoDoCampo(nome, valor));
        else if (nome == opcaoAtraso)
            fixos
                << QStringLiteral("%1 %2").arg(textoQt(rotuloAtraso)).arg(static_cast<int>(valor));
        else
            fixos << QStringLiteral("%1 %2").arg(
                textoQt(rotuloNotificados), QString::fromStdString(fmt::format("{:.1f}", valor)));
    }
    const int habitantes = ajuste.resultado.ajustados.habitantes;
    const std::string coluna = _serie ? colunaDaPopulacaoUsada(ajuste, *_serie) : std::string();
    // The order of the tests decides the sentence: first a column that supplied the population,
    // then a series without any population, and last the remaining cases, where the number is
    // given as the panel's.
    const QString populacao = !coluna.empty()
        ? QStringLiteral("População: %1 habitantes, da coluna %2 do arquivo.")
              .arg(habitantes)
              .arg(QString::fromStdString(coluna))
        : _serie && !_serie->habitantes
        ? QStringLiteral("O arquivo não traz a população; usei %1 habitantes.").arg(habitantes)
        : QStringLiteral("População: %1 habitantes, do painel.").arg(habitantes);
    lbFixos->setText(QStringLiteral("Fixos no ajuste: %1.\n%2")
                         .arg(fixos.join(QStringLiteral("; ")), populacao));
    lbFixos->show();
}

// Empty until a fit has finished, and again once its result is discarded. The request returned is
// the one that was fitted, not the fields as they are now.
std::optional<AjusteEstudo> DialogoAjuste::ajuste() const
{
    if (!_resultado || !_pedidoDoResultado)
        return std::nullopt;
    return AjusteEstudo { *_pedidoDoResultado, *_resultado };
}

// Escape and closing the window come through here as well as the Cancel button, because QDialog
// sends both to reject().
void DialogoAjuste::reject()
{
    // Closed while fitting: the fit is cancelled and the dialog closes when it stops.
    if (ajustando()) {
        _trabalho->cancelar();
        _fecharAoTerminar = true;
        return;
    }
    QDialog::reject();
}
