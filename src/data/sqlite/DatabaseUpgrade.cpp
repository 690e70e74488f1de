/*
 * Upgrades a database file in place from its recorded schema version to the last version the given
 * steps reach. The version is read first and a newer file is refused. When steps are due, the open
 * file is copied beside itself through SQLite's online backup. Then every due statement and the
 * new version record run in one transaction that rolls back on the first failure. Each public
 * function returns empty text for success or nothing to do, else a message for the user.
 */
#include "DatabaseUpgrade.h"

#include "Database.h"
#include "DatabaseFiles.h"
#include "PublishedFile.h"
#include "SqliteFile.h"
#include "UpgradeTexts.h"


#include <sqlite3.h>

namespace DatabaseUpgrade {

namespace {

// Copies the open database through SQLite's online backup, which gives a consistent copy in
// any journal mode, to a new file beside the target, and publishes it whole.
bool copyTo(sqlite3* source, const QString& target)
{
    PublishedFile partial(target);
    // SQLite opens the copy by its path, so it is named from the start.
    if (!partial.open(PublishedFile::Naming::AtOnce))
        return false;
    {
        const SqliteFile copy(partial.temporaryPath(), SQLITE_OPEN_READWRITE,
                              Database::busyTimeoutMs);
        if (!copy.handle())
            return false;
        sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source, "main");
        if (!backup)
            return false;
        // A page count of -1 copies every page in one step. Finish is called whatever the step
        // returned, which releases the backup; only SQLITE_DONE with a clean finish counts as a
        // copy.
        const int stepped = sqlite3_backup_step(backup, -1);
        if (sqlite3_backup_finish(backup) != SQLITE_OK || stepped != SQLITE_DONE)
            return false;
    }
    // The inner block closes the copy's connection first, so the file is complete on disk before
    // it takes the target's name.
    return partial.publish();
}

bool execute(sqlite3* db, const QString& statement)
{
    return sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString failure(sqlite3* db)
{
    return UpgradeTexts::notUpgraded() + QLatin1Char('\n') + QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

QString backupPath(const QString& path, int version)
{
    return path + QStringLiteral(".version-%1.bak").arg(version);
}

QString refuseNewer(int fileVersion, DatabaseSchema::File file,
                    const QList<DatabaseSchema::Step>& steps)
{
    const int programVersion = DatabaseSchema::currentVersion(file, steps);
    // Only a strictly higher version is refused: a file at 4 against a program at 3 gets the
    // message, while 3 or lower gets empty text.
    return fileVersion > programVersion
               ? UpgradeTexts::madeByNewerRelease(fileVersion, programVersion)
               : QString();
}

QString checkNotNewer(const QString& path, DatabaseSchema::File file)
{
    if (!Database::hasSqliteHeader(path))
        return QString();
    const SqliteFile connection(path, SQLITE_OPEN_READONLY, Database::busyTimeoutMs);
    // Opened read-only, so the check never changes the file; a file SQLite cannot open passes as
    // not newer.
    return connection.handle() ? refuseNewer(DatabaseSchema::versionOf(connection.handle()), file)
                               : QString();
}

QString bringUpToDate(const QString& path, DatabaseSchema::File file,
                      const QList<DatabaseSchema::Step>& steps)
{
    if (!Database::hasSqliteHeader(path))
        return QString();
    const SqliteFile connection(path, SQLITE_OPEN_READWRITE, Database::busyTimeoutMs);
    sqlite3* db = connection.handle();
    if (!db)
        return QString();
    const int version = DatabaseSchema::versionOf(db);
    if (version < 0)
        return QString();
    if (const QString refused = refuseNewer(version, file, steps); !refused.isEmpty())
        return refused;
    // An empty list means the file already stands at the last step's version, so no copy is made.
    const QList<DatabaseSchema::Step> due = DatabaseSchema::stepsAfter(file, version, steps);
    if (due.isEmpty())
        return QString();

    // The copy is named by the old version, e.g. version 2 gives path + ".version-2.bak"; if it
    // fails, nothing in the file has changed yet.
    const QString copy = backupPath(path, version);
    if (!copyTo(db, copy))
        return UpgradeTexts::backupNotMade(copy);
    // IMMEDIATE takes the write lock at once, so another writer is waited for up to the busy
    // time-out instead of the upgrade failing half-way.
    if (!execute(db, QStringLiteral("BEGIN IMMEDIATE")))
        return failure(db);
    for (const DatabaseSchema::Step& step : due)
        for (const QString& statement : step.statements)
            if (!execute(db, statement)) {
                // The message is read before ROLLBACK so that SQLite's error text still describes
                // the failed statement.
                const QString fault = failure(db);
                execute(db, QStringLiteral("ROLLBACK"));
                return fault;
            }
    // The recorded version is the last due step's, e.g. steps 2 and 3 due from version 1 record 3;
    // it commits with the statements or not at all.
    if (!execute(db, DatabaseSchema::recordVersion(due.last().version))
        || !execute(db, QStringLiteral("COMMIT"))) {
        const QString fault = failure(db);
        execute(db, QStringLiteral("ROLLBACK"));
        return fault;
    }
    return QString();
}

} // namespace DatabaseUpgrade
