/*
 * Opens separate libpq connections and runs plain SQL on them, turning every failure into text.
 * `open` layers fixed time-out and keepalive settings under the caller's connection string, and
 * `run` and `runAll` return empty text on success or the server's reason. `quoted` builds
 * identifiers for statements assembled as text. The caller owns the returned Connection, which End
 * closes with PQfinish when it goes out of scope.
 */
#include "PostgresLink.h"

#include "SharedDatabaseTexts.h"

#include <libpq-fe.h>

namespace PostgresLink {

void End::operator()(pg_conn* connection) const
{
    PQfinish(connection);
}

Connection open(const QString& connection, const QString& password, QString* fault)
{
    // The connection string comes after the time-out and keepalives, so settings of its own
    // win; the password given comes last and so takes the place of any other.
    const QByteArray text = connection.toUtf8();
    const QByteArray secret = password.toUtf8();
    const char* keywords[] = {"connect_timeout", "keepalives_idle", "keepalives_interval",
                              "keepalives_count", "dbname", "application_name", "password",
                              nullptr};
    const char* values[] = {"5", "5", "2", "2", text.constData(), "Korvelind",
                            secret.constData(), nullptr};
    // With no password given, the list ends before the password key, so only the connection
    // string's own password, if any, is used.
    if (secret.isEmpty())
        keywords[6] = nullptr;
    // The final 1 lets libpq expand dbname as a full connection string or URI, so its keys
    // override the defaults before it.
    Connection link(PQconnectdbParams(keywords, values, 1));
    // A connection object can come back in a failed state; returning null below drops link, and
    // End then frees it.
    if (link && PQstatus(link.get()) == CONNECTION_OK) {
        PQsetClientEncoding(link.get(), "UTF8");
        return link;
    }
    if (fault) {
        // Only a server that asked for a password when none was given gets the password-needed
        // text; a rejected password falls to the general text with libpq's reason.
        if (link && PQconnectionNeedsPassword(link.get()) && secret.isEmpty())
            *fault = SharedDatabaseTexts::passwordNeeded();
        else
            *fault = SharedDatabaseTexts::notConnected().arg(
                link ? QString::fromUtf8(PQerrorMessage(link.get())).trimmed() : QString());
    }
    return nullptr;
}

QString run(pg_conn* connection, const QString& sql)
{
    PGresult* result = PQexec(connection, sql.toUtf8().constData());
    // A null result is treated as a fatal error, and its reason is then taken from the connection.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    const QString reason = result ? QString::fromUtf8(PQresultErrorMessage(result)).trimmed()
                                  : QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    PQclear(result);
    const bool ran = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    // A failure without a message still returns "?", because callers read empty text as success.
    return ran ? QString() : (reason.isEmpty() ? QStringLiteral("?") : reason);
}

QString runAll(pg_conn* connection, const QStringList& statements)
{
    for (const QString& statement : statements)
        if (const QString fault = run(connection, statement); !fault.isEmpty())
            return fault;
    return {};
}

QString quoted(const QString& name)
{
    // Inner double quotes are doubled: a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))
           + QLatin1Char('"');
}

QString quotedList(const QStringList& names)
{
    QStringList list;
    for (const QString& name : names)
        list << quoted(name);
    return list.join(QStringLiteral(", "));
}

} // namespace PostgresLink
