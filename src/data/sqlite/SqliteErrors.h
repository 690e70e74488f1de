#pragma once

#include "StoreValues.h"

struct sqlite3;

// SQLite's failures as the store hands them back: the result code kept for the Persian
// report, its kind for the windows that act on it.
namespace SqliteErrors {

// The kind of failure a result code (plain or extended) stands for.
StoreError::Kind kindOf(int resultCode);
// A failure with SQLite's code and its own words.
StoreError of(int resultCode, const QString& reason);
// The last failure on a connection.
StoreError lastOf(sqlite3* db);
// A file that could not be opened at all (missing, or refused before SQLite had a say).
StoreError unreachable(const QString& reason);

} // namespace SqliteErrors
