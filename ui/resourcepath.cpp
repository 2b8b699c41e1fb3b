/*
 * Chooses the base directory for data files afresh on each call, and reads a style sheet with
 * failure told apart from an empty file.
 */
#include "resourcepath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const char* const folhaEstilo = "darkgraystyle.qss";
}

QString resource_path_from(const QString& program_dir, const QString& relative_path)
{
    // For /opt/x/bin this leads to /opt/x/share/vastrel, once cleanPath() below has folded the
    // "..".
    const QDir deployed(QDir(program_dir).absoluteFilePath(QStringLiteral("../share/vastrel")));
    const QString base = QFileInfo(deployed.filePath(QLatin1String(folhaEstilo))).isFile()
        ? deployed.absolutePath()
        : QDir::currentPath();
    return QDir::toNativeSeparators(QDir::cleanPath(base) + QLatin1Char('/') + relative_path);
}

QString resource_path(const QString& relative_path)
{
    return resource_path_from(QCoreApplication::applicationDirPath(), relative_path);
}

std::optional<QString> read_style_sheet(const QString& path)
{
    QFile arquivo(path);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QByteArray conteudo = arquivo.readAll();
    // readAll() returns what it got even after an error; without this test a truncated sheet would
    // pass as whole.
    if (arquivo.error() != QFileDevice::NoError)
        return std::nullopt;
    return QString::fromLocal8Bit(conteudo);
}
