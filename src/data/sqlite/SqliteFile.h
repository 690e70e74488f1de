#pragma once

#include <QString>

struct sqlite3;

// A connection of its own to one database file through SQLite's C API, apart from the shared
// Qt connection, closed when it goes out of scope. For work that needs SQLite itself: the
// online backup, a restore's checks and locks, a streamed read of every row.
class SqliteFile
{
public:
    SqliteFile(const QString& path, int openFlags, int busyWaitMs);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // The open connection, or null when the file could not be opened.
    sqlite3* handle() const;
    // SQLite's result of opening the file.
    int resultCode() const { return m_rc; }
    // SQLite's own text for the last failure on this connection.
    QString errorText() const;

private:
    sqlite3* m_db = nullptr;
    int m_rc = 0;
};
