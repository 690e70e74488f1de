#pragma once

#include "StoreValues.h"

#include <QString>

class QSqlDatabase;
class QSqlError;
struct sqlite3;

// SQLite's failures as the store's errors: the kind the windows act on, with SQLite's result
// code (which chooses the Persian explanation of the report) and its own words kept.
namespace SqliteErrors {

// The error for a result code (extended or primary) and SQLite's text for it.
StoreError fromCode(int resultCode, const QString& reason);
// The last failure on a connection of SQLite's own calls.
StoreError lastFailure(sqlite3* db);
// The error of a failed statement or transaction on the shared connection.
StoreError fromQuery(const QSqlError& error);
// A database file that could not be opened; `reason` says why.
StoreError notOpened(const QString& reason);

// The shared connection to a database file; when it cannot be opened, *error says why.
QSqlDatabase openShared(const QString& filePath, StoreError* error);
// SQLite's own handle of the shared connection to a file, for reads stepped with SQLite's
// calls; null with *error set when the file cannot be opened.
sqlite3* sharedHandle(const QString& filePath, StoreError* error);

} // namespace SqliteErrors
