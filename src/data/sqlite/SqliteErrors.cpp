#include "SqliteErrors.h"

#include "Database.h"

#include <QSqlError>

#include <sqlite3.h>

namespace SqliteErrors {

StoreError::Kind kindOf(int resultCode)
{
    using Kind = StoreError::Kind;
    // An extended code (SQLITE_BUSY_RECOVERY...) names its kind in its low byte.
    switch (resultCode & 0xff) {
    case SQLITE_OK:
        return Kind::Other; // a failure without SQLite's word on it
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
    case SQLITE_NOTADB:
        return Kind::Unreachable;
    default:
        return Kind::Other;
    }
}

StoreError fromCode(int resultCode, const QString& reason)
{
    return StoreError::of(kindOf(resultCode), resultCode, reason);
}

StoreError from(const QSqlError& error)
{
    return fromCode(Database::resultCode(error), error.text());
}

} // namespace SqliteErrors
