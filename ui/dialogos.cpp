/*
 * Supplies the default behaviour of the replaceable boxes: messages go to QMessageBox, file names
 * to pedirArquivo(), and the question about saving to a box with Portuguese buttons. Callers that
 * ask for a file to write pass the answer through comSufixoDoFiltro() themselves, as the box
 * functions don't do it.
 */
#include "dialogos.h"

#include "dialogoarquivo.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Any result other than Save or Discard counts as Cancelar, so an unexpected way out never
// discards work.
Dialogos::Resposta perguntarSeSalva(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox caixa(QMessageBox::Question, title, text,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    caixa.button(QMessageBox::Save)->setText(QStringLiteral("Salvar"));
    caixa.button(QMessageBox::Discard)->setText(QStringLiteral("Descartar"));
    caixa.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    caixa.setDefaultButton(QMessageBox::Save);
    caixa.setEscapeButton(QMessageBox::Cancel);
    switch (caixa.exec()) {
    case QMessageBox::Save:
        return Dialogos::Resposta::Salvar;
    case QMessageBox::Discard:
        return Dialogos::Resposta::Descartar;
    default:
        return Dialogos::Resposta::Cancelar;
    }
}

} // namespace

Dialogos::Dialogos()
    : warning([](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::warning(parent, title, text);
    })
    , information([](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::information(parent, title, text);
    })
    , saveFileName(
          [](QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
              return pedirArquivo(parent, caption, dir, filter, QFileDialog::AcceptSave);
          })
    , openFileName(
          [](QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
              return pedirArquivo(parent, caption, dir, filter, QFileDialog::AcceptOpen);
          })
    , salvarAntes(perguntarSeSalva)
{ }

// "curva" with the filter "Imagem PNG (*.png)" becomes "curva.png", while "curva.v2" stays, since
// "v2" already counts as a suffix. Only the filter's first pattern is used: "(*.csv *.txt)" gives
// "csv". A filter without such a pattern, like an empty name, leaves the text as it was.
QString comSufixoDoFiltro(const QString& arquivo, const QString& filtro)
{
    const QFileInfo nome(arquivo);
    if (!nome.suffix().isEmpty() || nome.fileName().isEmpty() || nome.isDir())
        return arquivo;
    const QRegularExpressionMatch sufixo
        = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filtro);
    return sufixo.hasMatch() ? arquivo + QLatin1Char('.') + sufixo.captured(1) : arquivo;
}
