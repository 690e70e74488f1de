#pragma once

#include <QString>

// Where a shared database (PostgreSQL) is, as the settings page asks for it: server, port,
// database, user and the TLS mode. Turns into a libpq connection URI and is read back from
// any connection string libpq accepts (URI or key=value list). A password is never part of
// it: libpq reads it from ~/.pgpass (PGPASSFILE) or it is given for the session alone.
struct SharedDatabaseAddress
{
    QString host;
    QString port; // empty: libpq's default (5432)
    QString database;
    QString user;
    QString sslMode; // empty: libpq's default (prefer)

    // postgresql://user@host:port/database?sslmode=..., every part percent-encoded, so a name
    // holding '@', '/', ':', '?' or a blank stays that name.
    QString uri() const;
    // Empty when the address can be used, else what is missing (Persian).
    QString missing() const;

    // The parts of a connection string (URI or key=value list); `error` gets libpq's reason
    // when it cannot be read (the result is then empty). A service name or other keys the
    // page does not show are not kept: such a string is kept as typed by the caller.
    static SharedDatabaseAddress fromConnection(const QString& connection, QString* error);
};
