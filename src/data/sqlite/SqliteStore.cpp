/*
 * Handles the store's start, location and connections by handing off to AppContext for the program
 * folder and the three file paths, to DatabaseFiles for preparing the files, and to Database for
 * closing each file's connection on reconnect.
 */
#include "SqliteStore.h"

#include "AppContext.h"
#include "Database.h"
#include "DatabaseFiles.h"

SqliteStore::SqliteStore(const AppContext& context) : m_context(context) {}

QString SqliteStore::prepare()
{
    return DatabaseFiles::prepare(m_context);
}

void SqliteStore::reconnect()
{
    for (const QString& file : {mainFile(), settingsFile(), logoFile()})
        Database::close(file);
}

QString SqliteStore::location() const
{
    return m_context.programFolder();
}

QString SqliteStore::mainFile() const
{
    return m_context.mainDatabase();
}

QString SqliteStore::settingsFile() const
{
    return m_context.settingsDatabase();
}

QString SqliteStore::logoFile() const
{
    return m_context.logoDatabase();
}
