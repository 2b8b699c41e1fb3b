/*
 * Creates and runs Qt file dialogs whose list passes through a proxy that rewrites the
 * modification dates. pedirArquivo() gets its dialog from criarDialogoDeArquivo(), runs it modally
 * and returns a local path.
 */
#include "dialogoarquivo.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>
#include <QUrl>

namespace {
// The file system model's column of the last modification.
constexpr int colunaDaData = 3;
} // namespace

QVariant DatasEmPortugues::data(const QModelIndex& indice, int papel) const
{
    // Null when the source is some other model; the base class then answers for every column.
    const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (arquivos && papel == Qt::DisplayRole && indice.column() == colunaDaData) {
        // The index belongs to the proxy, while the file system model accepts only its own, hence
        // the mapping.
        const QDateTime quando = arquivos->lastModified(mapToSource(indice));
        if (quando.isValid())
            return QLocale(QLocale::Portuguese, QLocale::Brazil)
                .toString(quando, QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(indice, papel);
}

std::unique_ptr<QFileDialog> criarDialogoDeArquivo(QWidget* parent, const QString& titulo,
    const QString& pasta, const QString& filtros, QFileDialog::AcceptMode modo)
{
    auto dialogo = std::make_unique<QFileDialog>(parent, titulo, pasta, filtros);
    dialogo->setAcceptMode(modo);
    dialogo->setFileMode(
        modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The dialog is the proxy's parent and deletes it.
    dialogo->setProxyModel(new DatasEmPortugues(dialogo.get()));
    return dialogo;
}

QString pedirArquivo(QWidget* parent, const QString& titulo, const QString& pasta,
    const QString& filtros, QFileDialog::AcceptMode modo, QString* filtroEscolhido)
{
    const auto dialogo = criarDialogoDeArquivo(parent, titulo, pasta, filtros, modo);
    if (filtroEscolhido && !filtroEscolhido->isEmpty())
        dialogo->selectNameFilter(*filtroEscolhido);
    // Giving up leaves the caller's filter untouched.
    if (dialogo->exec() != QDialog::Accepted)
        return QString();
    if (filtroEscolhido)
        *filtroEscolhido = dialogo->selectedNameFilter();
    // value(0) yields an empty URL when the list is empty, and so an empty name instead of an
    // access out of range.
    return dialogo->selectedUrls().value(0).toLocalFile();
}
