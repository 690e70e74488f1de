/*
 * Restricts to their owner the program's folders and its three databases, each with the journal,
 * WAL and shared-memory files SQLite may keep beside it, and returns the paths OwnerOnly::tighten
 * reports as changed.
 */
#include "OwnFilesPrivacy.h"

#include "AppContext.h"
#include "OwnerOnly.h"

#include <QFileInfo>

namespace OwnFilesPrivacy {

QStringList tightenAtStart(const AppContext& context, bool perUserFolder)
{
    QStringList paths;
    if (perUserFolder)
        paths << context.programFolder();
    paths << QFileInfo(context.mainDatabase()).absolutePath();
    for (const QString& database :
         {context.mainDatabase(), context.settingsDatabase(), context.logoDatabase()})
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            paths << database + QLatin1String(suffix);
    QStringList changed;
    for (const QString& path : paths)
        if (OwnerOnly::tighten(path))
            changed << path;
    return changed;
}

} // namespace OwnFilesPrivacy
