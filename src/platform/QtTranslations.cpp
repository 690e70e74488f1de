#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtTranslations {

bool installPersian(QCoreApplication& app)
{
    return installPersian(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool installPersian(QCoreApplication& app, const QString& folder)
{
    // Only the base module's catalogue: the widgets' texts live there, and one small file is
    // mapped into memory rather than read, so start-up stays quick.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_fa"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace QtTranslations
