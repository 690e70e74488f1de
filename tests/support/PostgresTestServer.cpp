/*
 * Talks to the test PostgreSQL server through libpq. `uri` rewrites the server URI taken from the
 * environment. `ScratchDatabase` creates a database with a unique name, runs each statement on a
 * fresh connection, and drops the database with FORCE. `Session` keeps one connection open, so its
 * transactions and locks last between calls.
 */
#include "PostgresTestServer.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QUrl>
#include <QtGlobal>

namespace PostgresTestServer {

namespace {

QString serverUri()
{
    return qEnvironmentVariable("KORVELIND_TEST_POSTGRES");
}

// Runs statements on a fresh connection; the first value of the last result in *value.
QString run(const QString& uri, const QString& sql, QString* value = nullptr)
{
    // A failed connection and a failed statement both end as error text, and the connection is
    // always closed.
    PGconn* conn = PQconnectdb(uri.toUtf8().constData());
    QString error;
    if (PQstatus(conn) != CONNECTION_OK) {
        error = QString::fromUtf8(PQerrorMessage(conn));
    } else {
        PGresult* result = PQexec(conn, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            error = QString::fromUtf8(PQresultErrorMessage(result));
        else if (value && PQntuples(result) > 0)
            *value = QString::fromUtf8(PQgetvalue(result, 0, 0));
        PQclear(result);
    }
    PQfinish(conn);
    return error;
}

} // namespace

bool isAvailable()
{
    return !serverUri().isEmpty();
}

QString uri(const QString& database, const QString& user, const QString& password)
{
    QUrl url(serverUri());
    url.setPath(QLatin1Char('/') + database);
    if (!user.isEmpty())
        url.setUserName(user);
    // `isNull` rather than `isEmpty`, so an explicitly empty password is still written into the
    // URI.
    if (!password.isNull())
        url.setPassword(password);
    return url.toString();
}

ScratchDatabase::ScratchDatabase()
{
    static int made = 0;
    // Process id plus a counter: the second database made by process 4321 is `korv_test_4321_2`.
    m_name = QStringLiteral("korv_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    m_error = run(serverUri(), QStringLiteral("CREATE DATABASE %1").arg(m_name));
}

ScratchDatabase::~ScratchDatabase()
{
    // Only a database that was created is dropped.
    if (m_error.isEmpty())
        run(serverUri(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
}

QString ScratchDatabase::exec(const QString& sql)
{
    return run(uri(), sql);
}

QString ScratchDatabase::scalar(const QString& sql)
{
    QString value;
    if (const QString error = run(uri(), sql, &value); !error.isEmpty())
        qWarning("%s", qPrintable(error));
    return value;
}

Session::Session(const QString& uri) : m_conn(PQconnectdb(uri.toUtf8().constData())) {}

Session::~Session()
{
    PQfinish(m_conn);
}

QString Session::exec(const QString& sql)
{
    // A connection that failed at construction reports its error on every call.
    if (PQstatus(m_conn) != CONNECTION_OK)
        return QString::fromUtf8(PQerrorMessage(m_conn));
    PGresult* result = PQexec(m_conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    QString error;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        error = QString::fromUtf8(PQresultErrorMessage(result));
    PQclear(result);
    return error;
}

} // namespace PostgresTestServer
