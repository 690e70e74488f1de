/*
 * Keeps a private Qt SQLite connection under a name unique to each object, runs a list of
 * statements in one transaction on it, and builds new database files through it. The constructor
 * registers and opens the connection, and the destructor closes it and unregisters it.
 * createDatabaseFile writes a temporary file beside the target on such a connection, closes it,
 * and then renames the file into place.
 */
#include "ScratchConnection.h"

#include "Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// A fresh UUID per object keeps each connection name apart in Qt's registry, so two scratch
// connections to one file never share a connection.
ScratchConnection::ScratchConnection(const QString& path, bool readOnly)
    : m_name(QStringLiteral("scratch:") + QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    const QString busy = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(Database::busyTimeoutMs);
    // Options are ';'-separated; read-only puts QSQLITE_OPEN_READONLY ahead of the busy time-out.
    db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;") + busy : busy);
    m_open = db.open();
    if (!m_open)
        m_error = db.lastError().text();
}

ScratchConnection::~ScratchConnection()
{
    {
        // The inner block drops this handle before removeDatabase, since Qt warns when a
        // connection still in use is removed.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ScratchConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

QString ScratchConnection::run(const QStringList& statements, const QList<QVariantList>& bindings)
{
    QSqlDatabase connection = db();
    QSqlQuery query(connection);
    // Delete journal mode leaves the committed data in the file itself, with no write-ahead log
    // beside it.
    query.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    connection.transaction();
    for (int i = 0; i < statements.size(); ++i) {
        query.prepare(statements.at(i));
        // bindings.value(i) gives an empty list past the end, so statements without bindings run
        // with nothing bound.
        for (const QVariant& value : bindings.value(i))
            query.addBindValue(value);
        if (!query.exec()) {
            const QString fault = query.lastError().text();
            connection.rollback();
            // Never empty: an empty text would read as success.
            return fault.isEmpty() ? QStringLiteral("statement %1 failed").arg(i + 1) : fault;
        }
    }
    if (!connection.commit()) {
        const QString fault = connection.lastError().text();
        return fault.isEmpty() ? QStringLiteral("the commit failed") : fault;
    }
    return QString();
}

QString createDatabaseFile(const QString& path, const QStringList& statements,
                           const QList<QVariantList>& bindings)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Id128 gives 32 hex digits without braces or dashes, e.g. "a.db.creating-" followed by those
    // digits.
    const QString partial =
        path + QStringLiteral(".creating-") + QUuid::createUuid().toString(QUuid::Id128);
    QString fault;
    {
        // Scoped so the connection is closed before the file is renamed.
        ScratchConnection connection(partial, false);
        fault = connection.isOpen() ? connection.run(statements, bindings) : connection.lastError();
        if (!connection.isOpen() && fault.isEmpty())
            fault = QStringLiteral("cannot create %1").arg(path);
    }
    // Rename fails when path already exists; a file another program made meanwhile is kept and
    // counts as success.
    if (fault.isEmpty() && !QFile::rename(partial, path) && !QFileInfo::exists(path))
        fault = QStringLiteral("cannot move %1 into place").arg(partial);
    // Clears a partial file left by a failure or a lost rename; after a successful rename nothing
    // remains under that name.
    QFile::remove(partial);
    return fault;
}
