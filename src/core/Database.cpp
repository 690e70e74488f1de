/*
 * Keeps one named Qt SQLite connection per database file, reusing it while it is open, and caches
 * each table's column names per file. close drops both the connection and the cached columns.
 * Small helpers quote identifiers and check a file's header. Transaction opens on the shared
 * connection and rolls back in its destructor unless it was committed.
 */
#include "Database.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace Database {

namespace {

QString connectionName(const QString& filePath)
{
    // The path is lower-cased, so "C:/Data/A.mdb" and "c:/data/a.mdb" share one connection.
    return QStringLiteral("korvelind:") + QFileInfo(filePath).absoluteFilePath().toLower();
}

QHash<QString, QStringList>& columnCache()
{
    static QHash<QString, QStringList> cache;
    return cache;
}

} // namespace

QSqlDatabase connection(const QString& filePath, QString* error, bool createIfMissing)
{
    const QString name = connectionName(filePath);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
        // A registered connection that is no longer open is removed and then built again below.
        QSqlDatabase::removeDatabase(name);
    }
    // Without this check, SQLite would create a new empty file at the path.
    if (!createIfMissing && !QFileInfo::exists(filePath)) {
        if (error)
            *error = QStringLiteral("File not found: %1").arg(filePath);
        return QSqlDatabase();
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QFileInfo(filePath).absoluteFilePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        // The handle is emptied before removeDatabase, since Qt warns about removing a connection
        // that is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return QSqlDatabase();
    }
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    return db;
}

void close(const QString& filePath)
{
    const QString name = connectionName(filePath);
    // Cache keys begin with the connection name and "/", so this removes only this file's tables.
    columnCache().removeIf([&name](const auto& entry) {
        return entry.key().startsWith(name + QLatin1Char('/'));
    });
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QStringList columns(const QString& filePath, const QString& table)
{
    const QString key = connectionName(filePath) + QLatin1Char('/') + table.toLower();
    auto it = columnCache().constFind(key);
    if (it != columnCache().constEnd())
        return *it;
    QSqlDatabase db = connection(filePath);
    if (!db.isOpen())
        return {};
    QStringList names;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    query.addBindValue(table);
    if (query.exec())
        while (query.next())
            names.append(query.value(0).toString());
    // An empty list, for example for a missing table, is not cached, so it is looked up again next
    // time.
    if (!names.isEmpty())
        columnCache().insert(key, names);
    return names;
}

QString quoted(const QString& identifier)
{
    QString inner = identifier;
    // Embedded quotes are doubled: a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

bool hasSqliteHeader(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The comparison covers all 16 bytes, including the final zero byte.
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

Transaction::Transaction(const QString& filePath)
    : m_db(connection(filePath))
{
    // If opening or beginning fails, m_active stays false, commit returns false and the destructor
    // does nothing.
    m_active = m_db.isOpen() && m_db.transaction();
}

Transaction::~Transaction()
{
    if (m_active)
        m_db.rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    // The flag is cleared first, so the destructor never rolls back a second time.
    m_active = false;
    if (m_db.commit())
        return true;
    // A refused commit leaves the transaction open on the shared connection: end it.
    m_db.rollback();
    return false;
}

} // namespace Database
