/*
 * Prepares one statement through SQLite's C API, binds text to it, steps its rows and reads
 * columns as UTF-8, then finalizes it on destruction. Each call keeps SQLite's latest result code
 * in m_rc, and failed() checks that code so that a failed prepare or step stops any further steps.
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

// A null connection yields SQLITE_MISUSE and no statement, so bind and next return false.
SqliteStatement::SqliteStatement(sqlite3* db, const char* sql)
    : m_rc(db ? sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) : SQLITE_MISUSE)
{
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

bool SqliteStatement::bind(int index, const QString& text)
{
    if (!m_statement)
        return false;
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone once bind returns.
    m_rc = sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()),
                             SQLITE_TRANSIENT);
    return m_rc == SQLITE_OK;
}

bool SqliteStatement::next()
{
    if (!m_statement || failed())
        return false;
    m_rc = sqlite3_step(m_statement);
    return m_rc == SQLITE_ROW;
}

QString SqliteStatement::text(int column) const
{
    const auto* bytes = sqlite3_column_text(m_statement, column);
    return bytes ? QString::fromUtf8(reinterpret_cast<const char*>(bytes),
                                     sqlite3_column_bytes(m_statement, column))
                 : QString();
}

bool SqliteStatement::failed() const
{
    return m_rc != SQLITE_OK && m_rc != SQLITE_ROW && m_rc != SQLITE_DONE;
}

QString journalModeOf(sqlite3* db)
{
    SqliteStatement mode(db, "PRAGMA main.journal_mode");
    return mode.next() ? mode.text(0).toLower() : QString();
}
