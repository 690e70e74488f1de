#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// One SQLite connection per database file per process, shared by every record view on it.
// Connections use a rollback journal (the file stays one self-contained file) and wait a few
// seconds for a lock held by another process.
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
// True when the file starts with the SQLite header.
bool hasSqliteHeader(const QString& filePath);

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

private:
    QSqlDatabase m_db;
    bool m_active = false;
};

} // namespace Database
