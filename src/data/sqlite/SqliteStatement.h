#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One statement on a connection of SQLite's C API, finalized when it goes out of scope: for
// short reads (checks, pragmas) on a SqliteFile, with no Qt SQL driver involved.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds a text to the parameter at index (from 1).
    bool bind(int index, const QString& text);
    // Steps to the next row; false at the end or on a failure (see resultCode()).
    bool next();
    // A column of the current row as text; empty for NULL.
    QString text(int column) const;
    // SQLITE_OK (or SQLITE_DONE after the last row) when all went well, else SQLite's code.
    int resultCode() const { return m_rc; }
    bool failed() const;

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_rc;
};

// The journal mode of a connection's main database in lower case ("delete", "wal", ...);
// empty when it cannot be read.
QString journalModeOf(sqlite3* db);
