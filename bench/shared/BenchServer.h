#pragma once

#include "AppContext.h"
#include "BenchSubjects.h"
#include "PostgresStore.h"
#include "SeatSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The PostgreSQL server a shared-database benchmark works on: the one named by
// KORVELIND_TEST_POSTGRES (a superuser's URI), else a throw-away server of its own started with
// scripts/test-postgres.sh and stopped again at the end.
class BenchServer
{
public:
    BenchServer();
    ~BenchServer();
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    // Empty when the server answers, else why not.
    QString error() const { return m_error; }
    // True when the server answers; else says why on the standard error.
    bool ready() const;
    // The superuser's URI with another database in it.
    QString uri(const QString& database) const;

private:
    QString m_uri;
    QString m_folder; // of the server started here; empty for KORVELIND_TEST_POSTGRES
    QString m_error;
};

// A database of its own on the server, dropped on destruction (with whatever still connects to
// it). fill() makes the tables as the program does (PostgresStore::createTables) and stores the
// subjects with set-based statements on the server.
class BenchDatabase
{
public:
    BenchDatabase(const BenchServer& server, const QString& tag);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    QString error() const { return m_error; }
    QString name() const { return m_name; }
    QString uri() const { return m_server.uri(m_name); }

    // Makes the tables and stores `count` scored subjects, each with its 31 answers, named as
    // BenchSubjects names them for the files, then vacuums and analyses the tables as a server
    // that has been running for a while would have done. False (error() says why) on failure.
    bool fill(int count);
    // Runs statements on a connection of their own; empty text, or why not.
    QString exec(const QString& sql) const;
    // The first value of a query's first row ("" on failure).
    QString scalar(const QString& sql) const;

private:
    const BenchServer& m_server;
    QString m_name;
    QString m_error;
};

// A program folder whose store is the shared database, as a seat that works on it has.
struct SharedFolder
{
    explicit SharedFolder(const QString& uri)
        : seat(folder.dir.filePath(QStringLiteral("seat.conf")))
    {
        folder.context.setStore(std::make_unique<PostgresStore>(uri, seat));
    }
    BenchSubjects::Folder folder;
    SeatSettings seat;
    AppContext& context() { return folder.context; }
};

// A store on a database, as the program makes it for a seat, with a seat settings file of its
// own.
struct BenchStore
{
    explicit BenchStore(const QString& uri)
        : seat(seatFolder.filePath(QStringLiteral("seat.conf")))
        , store(uri, seat)
    {
    }
    QTemporaryDir seatFolder;
    SeatSettings seat;
    PostgresStore store;
};

namespace BenchPsql {

// A client program of the server's release (psql, pg_dump) by its name: the one in
// `pg_config --bindir`, else the one on the PATH. Debian's psql and pg_dump on the PATH are a
// Perl script that picks the release and then starts the program, which alone takes about
// 50 ms: the benchmarks compare with the programs themselves.
QString tool(const QString& name);
// True when psql and pg_dump are there; else says so on stderr.
bool available();
// Runs psql once on the URI as a user would (no psqlrc, errors end it), `script` on its
// standard input; its standard output (with the "COPY n" of a \copy) in *output. False (with
// psql's words on stderr) when it failed.
bool run(const QString& uri, const QStringList& arguments, const QByteArray& script = QByteArray(),
         QByteArray* output = nullptr);

} // namespace BenchPsql
