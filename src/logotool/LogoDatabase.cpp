#include "LogoDatabase.h"

#include "Database.h"
#include "LogoTable.h"
#include "LogoTexts.h"
#include "ScratchConnection.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

const QString logoField = LogoTable::logoField;

// How long opening waits for another program that is writing the file: short, since the
// window waits with it and the user can simply try again.
constexpr int checkWaitMs = 1000;

// The file is in another program's hands: nothing is wrong with it.
QString busyMessage(const QString& path)
{
    return LogoTexts::fileBusy().arg(path);
}

// A message for the user, then the technical reason on its own line.
QString withReason(const QString& message, const QString& reason)
{
    return message + QStringLiteral("\n(") + reason + QLatin1Char(')');
}

bool isBusy(const QSqlError& error)
{
    // The code may be an extended one (SQLITE_BUSY_RECOVERY...): its low byte names the kind.
    const int code = Database::resultCode(error) & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

QString table()
{
    return Database::quoted(LogoTable::name);
}

QString field()
{
    return Database::quoted(logoField);
}

// Why an existing file cannot serve as the logo database; empty when it can. Reads only.
// *busy tells that another program holds the file, which is no fault of the file.
QString unusableBecause(const QString& path, bool* busy)
{
    if (!Database::hasSqliteHeader(path))
        return LogoTexts::notADatabase();
    ScratchConnection connection(path, true);
    if (!connection.isOpen())
        return connection.lastError();
    // A writer is waited for only a moment: the window waits with it.
    sqlite3_busy_timeout(Database::nativeHandle(connection.db()), checkWaitMs);
    QSqlQuery query(connection.db());
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()) {
        *busy = isBusy(query.lastError());
        return query.lastError().text();
    }
    if (query.value(0).toString() != QLatin1String("ok"))
        return query.value(0).toString();
    query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    query.addBindValue(LogoTable::name);
    if (!query.exec())
        return query.lastError().text();
    bool tableFound = false;
    while (query.next()) {
        tableFound = true;
        if (query.value(0).toString().compare(logoField, Qt::CaseInsensitive) == 0)
            return QString();
    }
    return tableFound ? LogoTexts::fieldMissing().arg(logoField) : LogoTexts::tableMissing();
}

// Builds a fresh logo database under a temporary name and moves it into place only when it
// is complete, so a failed creation leaves nothing half-made behind.
QString create(const QString& path)
{
    return createDatabaseFile(path, LogoTable::creation());
}

} // namespace

QString LogoDatabase::pathIn(const QString& programFolder)
{
    return QDir(programFolder).filePath(LogoTable::fileName);
}

LogoDatabase::LogoDatabase(const QString& filePath)
    : m_filePath(QFileInfo(filePath).absoluteFilePath())
{
}

LogoDatabase::~LogoDatabase()
{
    if (m_open)
        Database::close(m_filePath);
}

QString LogoDatabase::open()
{
    if (m_open)
        return QString();
    if (!QFileInfo::exists(m_filePath)) {
        const QString fault = create(m_filePath);
        if (!fault.isEmpty())
            return withReason(LogoTexts::fileNotCreated().arg(m_filePath), fault);
    }
    bool busy = false;
    QString fault = unusableBecause(m_filePath, &busy);
    if (busy)
        return busyMessage(m_filePath);
    if (fault.isEmpty()) {
        const QSqlDatabase db = Database::connection(m_filePath, &fault);
        m_open = db.isOpen();
    }
    if (!m_open)
        return withReason(LogoTexts::fileUnusable().arg(m_filePath), fault);
    return QString();
}

QString LogoDatabase::store(const QByteArray& bytes)
{
    const auto failed = [this](const QString& reason, int resultCode = 0) {
        return Database::failureReport(LogoTexts::logoNotStored().arg(m_filePath), resultCode,
                                       reason);
    };
    QString fault = m_open ? QString() : LogoTexts::notOpen();
    QSqlDatabase db = m_open ? Database::connection(m_filePath, &fault) : QSqlDatabase();
    if (!db.isOpen())
        return failed(fault);

    QSqlQuery query(db);
    // The write lock is taken at the start: a reader that holds the file is waited for
    // (busy time-out) instead of failing half-way through.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return isBusy(query.lastError())
                   ? busyMessage(m_filePath)
                   : failed(query.lastError().text(), Database::resultCode(query.lastError()));
    const auto rollback = [&db, &failed](const QSqlError& error) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return failed(error.text(), Database::resultCode(error));
    };

    if (!query.exec(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1").arg(table())))
        return rollback(query.lastError());
    const bool hasRow = query.next();
    const QVariant firstRow = hasRow ? query.value(0) : QVariant();
    query.finish();

    QSqlQuery write(db);
    if (hasRow) {
        write.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(table(), field()));
        write.addBindValue(bytes);
        write.addBindValue(firstRow);
    } else {
        write.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table(), field()));
        write.addBindValue(bytes);
    }
    if (!write.exec())
        return rollback(write.lastError());
    write.finish();

    if (!query.exec(QStringLiteral("COMMIT")))
        return rollback(query.lastError());
    return QString();
}

QByteArray LogoDatabase::logo(QString* error) const
{
    QString fault = m_open ? QString() : LogoTexts::notOpen();
    QSqlDatabase db = m_open ? Database::connection(m_filePath, &fault) : QSqlDatabase();
    QSqlQuery query(db);
    if (db.isOpen()
        && query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1").arg(field(), table()))) {
        return query.next() ? query.value(0).toByteArray() : QByteArray();
    }
    if (error)
        *error = Database::failureReport(LogoTexts::logoNotRead().arg(m_filePath),
                                         db.isOpen() ? Database::resultCode(query.lastError()) : 0,
                                         db.isOpen() ? query.lastError().text() : fault);
    return QByteArray();
}

int LogoDatabase::rowCount() const
{
    QSqlDatabase db = m_open ? Database::connection(m_filePath) : QSqlDatabase();
    QSqlQuery query(db);
    if (!db.isOpen() || !query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(table()))
        || !query.next())
        return -1;
    return query.value(0).toInt();
}
