/*
 * Picks the lock folder and the store for this seat from the connection string; an empty string
 * means the program folder's files.
 */
#include "StoreChoice.h"

#include "AppContext.h"
#include "PostgresStore.h"
#include "ProgramFolder.h"

#include <QDir>

namespace StoreChoice {

QString lockFolder(const QString& connection, const QString& programFolder)
{
    if (connection.isEmpty())
        return programFolder;
    // The user data folder is created so the lock file can be placed there.
    const QString folder = ProgramFolder::userDataFolder();
    QDir().mkpath(folder);
    return folder;
}

void apply(AppContext& context, SeatSettings& seat, const QString& connection)
{
    if (connection.isEmpty())
        return;
    context.setStore(std::make_unique<PostgresStore>(connection, seat));
}

} // namespace StoreChoice
