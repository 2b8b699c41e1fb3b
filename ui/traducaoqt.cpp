/*
 * Loads Qt's translation and installs it, reporting whether both steps worked.
 */
#include "traducaoqt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool instalarTraducaoQt(QCoreApplication& app)
{
    auto* traducao = new QTranslator(&app);
    if (!traducao->load(
            QStringLiteral("qtbase_pt_BR"), QLibraryInfo::location(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(traducao)) {
        // Otherwise the unused translator would live on as the application's child.
        delete traducao;
        return false;
    }
    return true;
}
