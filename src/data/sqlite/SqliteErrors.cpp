#include "SqliteErrors.h"

#include <sqlite3.h>

namespace SqliteErrors {

StoreError::Kind kindOf(int resultCode)
{
    switch (resultCode & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return StoreError::Kind::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreError::Kind::Busy;
    case SQLITE_FULL:
        return StoreError::Kind::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return StoreError::Kind::ReadOnly;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
        return StoreError::Kind::Unreachable;
    default:
        return StoreError::Kind::Other;
    }
}

StoreError of(int resultCode, const QString& reason)
{
    const StoreError::Kind kind = kindOf(resultCode);
    // A failure is never reported as success, whatever code came with it.
    return StoreError::of(kind == StoreError::Kind::None ? StoreError::Kind::Other : kind,
                          resultCode, reason);
}

StoreError lastOf(sqlite3* db)
{
    return of(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

StoreError unreachable(const QString& reason)
{
    return StoreError::of(StoreError::Kind::Unreachable, SQLITE_CANTOPEN, reason);
}

} // namespace SqliteErrors
