#include "SqliteErrors.h"

#include "Database.h"

#include <QSqlError>

#include <sqlite3.h>

namespace SqliteErrors {

namespace {

// A unique index refused the row: in these tables only the subject code is kept unique.
// Where only the primary code is given, SQLite's text tells a unique index from a trigger or
// a NOT NULL column.
bool isTakenKey(int resultCode, const QString& reason)
{
    if (resultCode == SQLITE_CONSTRAINT_UNIQUE || resultCode == SQLITE_CONSTRAINT_PRIMARYKEY)
        return true;
    return resultCode == SQLITE_CONSTRAINT && reason.contains(QLatin1String("UNIQUE"));
}

StoreError::Kind kindOf(int resultCode, const QString& reason)
{
    using Kind = StoreError::Kind;
    if (isTakenKey(resultCode, reason))
        return Kind::CodeInUse;
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Kind::Busy;
    case SQLITE_FULL:
        return Kind::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Kind::ReadOnly;
    case SQLITE_CANTOPEN:
        return Kind::Unreachable;
    default:
        return Kind::Other;
    }
}

} // namespace

StoreError fromCode(int resultCode, const QString& reason)
{
    return StoreError::of(kindOf(resultCode, reason), resultCode, reason);
}

StoreError lastFailure(sqlite3* db)
{
    return fromCode(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

StoreError fromQuery(const QSqlError& error)
{
    return fromCode(Database::resultCode(error), error.text());
}

StoreError notOpened(const QString& reason)
{
    return StoreError::of(StoreError::Kind::Unreachable, SQLITE_CANTOPEN, reason);
}

QSqlDatabase openShared(const QString& filePath, StoreError* error)
{
    QString reason;
    QSqlDatabase db = Database::connection(filePath, &reason);
    if (!db.isOpen())
        *error = notOpened(reason);
    return db;
}

sqlite3* sharedHandle(const QString& filePath, StoreError* error)
{
    // The connection stays open in Qt's registry after the handle is handed over.
    const QSqlDatabase db = openShared(filePath, error);
    sqlite3* handle = db.isOpen() ? Database::nativeHandle(db) : nullptr;
    if (!handle && !error->failed())
        *error = notOpened(filePath);
    return handle;
}

} // namespace SqliteErrors
