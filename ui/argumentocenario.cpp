/*
 * Scans the command line once, in order, for a scenario file.
 */
#include "argumentocenario.h"

#include <QFileInfo>

std::optional<QString> argumentoDeCenario(const QStringList& argumentos)
{
    for (int i = 1; i < argumentos.size(); ++i) {
        const QString& argumento = argumentos[i];
        if (argumento.isEmpty() || argumento.startsWith(QLatin1Char('-')))
            continue;
        // The suffix alone is enough: a .vastrel name is returned even when no such file exists.
        if (argumento.endsWith(QLatin1String(".vastrel"), Qt::CaseInsensitive)
            || QFileInfo(argumento).isFile())
            return argumento;
    }
    return std::nullopt;
}
