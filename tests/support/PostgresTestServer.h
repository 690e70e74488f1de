#pragma once

#include <QString>

struct pg_conn;

// The throw-away PostgreSQL server scripts/test.sh starts for the tests: its superuser's URI is
// in KORVELIND_TEST_POSTGRES. Without it, the tests that need a server are not run.
namespace PostgresTestServer {

bool isAvailable();
// The superuser's URI with another database (or user and password) in it.
QString uri(const QString& database, const QString& user = QString(),
            const QString& password = QString());

// A database of its own for one test, made on construction and dropped (with whatever still
// connects to it) on destruction. Statements run as the server's superuser.
class ScratchDatabase
{
public:
    ScratchDatabase();
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    // Empty when the database was made, else why not.
    QString error() const { return m_error; }
    QString name() const { return m_name; }
    QString uri() const { return PostgresTestServer::uri(m_name); }
    // Runs statements in this database on a connection of their own; empty text, or why not.
    QString exec(const QString& sql);
    // The first value of a query's first row, as text (empty, with a warning, on failure).
    QString scalar(const QString& sql);

private:
    QString m_name;
    QString m_error;
};

// A connection of its own to a database that keeps what it started (a transaction holding
// locks) until it is closed: another seat, for arranging busy cases.
class Session
{
public:
    explicit Session(const QString& uri);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    // Runs statements; empty text, or why not.
    QString exec(const QString& sql);

private:
    pg_conn* m_conn = nullptr;
};

} // namespace PostgresTestServer
