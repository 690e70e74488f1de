#pragma once

#include "StoreValues.h"

class QSqlError;

// SQLite's failures as the store reports them: the kind the windows act on, SQLite's result
// code for the Persian explanation, and SQLite's own words as the reason.
namespace SqliteErrors {

// The kind of failure a result code (extended or not) stands for.
StoreError::Kind kindOf(int resultCode);
StoreError fromCode(int resultCode, const QString& reason);
StoreError from(const QSqlError& error);

} // namespace SqliteErrors
