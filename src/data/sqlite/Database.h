#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlError;
struct sqlite3;

// One SQLite connection per database file per process, shared by every record view on it.
// Connections ask for a rollback journal (the file stays one self-contained file) and wait a
// few seconds for a lock held by another process. Another program may hold the file in WAL
// mode, in which case the switch is refused and the connection stays in WAL mode; callers that
// copy the file ask journalMode() first.
namespace Database {

// How long every connection waits for a lock another process holds before giving up.
constexpr int busyTimeoutMs = 5000;

// The shared connection to a file, opened on first use. The file must already exist unless
// createIfMissing is set. On failure the returned connection is not open and *error says why.
QSqlDatabase connection(const QString& filePath, QString* error = nullptr,
                        bool createIfMissing = false);
// Closes and forgets the connection to a file (before it is replaced as a whole).
void close(const QString& filePath);
// The columns of a table, in declared order; empty when the table does not exist.
QStringList columns(const QString& filePath, const QString& table);
// Quotes an identifier for SQL ("Group", "1").
QString quoted(const QString& identifier);
// Identifiers quoted and separated by commas, for a column list.
QString quotedList(const QStringList& identifiers);
// True when the file starts with the SQLite header.
bool hasSqliteHeader(const QString& filePath);

// The SQLite handle behind a connection of the QSQLITE driver (the same library this program
// links); null when there is none.
sqlite3* nativeHandle(const QSqlDatabase& db);
// The journal mode a connection runs in, lower case ("delete", "wal", ...).
QString journalMode(const QSqlDatabase& db);
// SQLite's result code behind a failed statement (extended where the driver gives it, so
// compare its low byte with SQLITE_FULL, SQLITE_BUSY...); 0 when it did not come from SQLite.
int resultCode(const QSqlError& error);
// For the user: what a failed read or write of a database means and what to do, in Persian.
QString describeFailure(int resultCode);
// The whole message for a failed read or write: what was not done, then what that means and
// what to do, then the technical reason (when there is one) on a line of its own.
QString failureReport(const QString& notDone, int resultCode, const QString& reason);

// Several writes that land together or not at all. Rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(const QString& filePath);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool isActive() const { return m_active; }
    bool commit();
    // SQLite's result code of a failed start or commit; 0 otherwise.
    int failureCode() const { return m_failureCode; }
    // SQLite's own words for that failure.
    QString failureText() const { return m_failureText; }

private:
    bool run(const char* statement);

    QSqlDatabase m_db;
    bool m_active = false;
    int m_failureCode = 0;
    QString m_failureText;
};

} // namespace Database
