/*
 * Owns one raw SQLite connection: it is opened with the given flags, gets a busy time-out only
 * when the open succeeded, and is closed on destruction. handle() hides a connection whose open
 * failed.
 */
#include "SqliteFile.h"

#include <QFile>

#include <sqlite3.h>

SqliteFile::SqliteFile(const QString& path, int openFlags, int busyWaitMs)
{
    m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, openFlags, nullptr);
    if (m_rc == SQLITE_OK)
        sqlite3_busy_timeout(m_db, busyWaitMs);
}

SqliteFile::~SqliteFile()
{
    sqlite3_close(m_db);
}

sqlite3* SqliteFile::handle() const
{
    return m_rc == SQLITE_OK ? m_db : nullptr;
}

QString SqliteFile::errorText() const
{
    return QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(m_rc));
}
