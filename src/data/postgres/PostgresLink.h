#pragma once

#include <QString>
#include <QStringList>

#include <memory>

struct pg_conn;

// A connection of its own to a shared database, for the work that runs apart from the store's
// connection: trying a connection from the settings page, moving a PC's data to the server,
// backing the server up and restoring it. Gives up on a server that does not answer within a
// few seconds (a time-out of the connection string's own wins).
namespace PostgresLink {

struct End
{
    void operator()(pg_conn* connection) const;
};
using Connection = std::unique_ptr<pg_conn, End>;

// The open connection, or null and *fault (Persian, with libpq's reason) when it cannot be
// made. `password`, when not empty, is used for this connection only.
Connection open(const QString& connection, const QString& password, QString* fault);

// Runs statements without parameters; empty text, else the server's reason.
QString run(pg_conn* connection, const QString& sql);
// Runs statements in order and stops at the first failure (its reason); empty when all ran.
QString runAll(pg_conn* connection, const QStringList& statements);

// An identifier between double quotes ("Group", "1").
QString quoted(const QString& name);
QString quotedList(const QStringList& names);

} // namespace PostgresLink
