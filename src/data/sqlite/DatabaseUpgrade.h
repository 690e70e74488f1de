#pragma once

#include "DatabaseSchema.h"

#include <QString>

// Brings a database file made by an earlier release up to this program's version of its
// tables: a copy of the file is made beside it first, then every due step of
// DatabaseSchema::upgradeSteps() and the new version land in one transaction. A file made by
// a newer release is refused and left as it is.
namespace DatabaseUpgrade {

// Empty when the file is current or was brought up to date; else a Persian message saying
// why not, the file untouched. A file SQLite cannot read is left to the shape check.
QString bringUpToDate(const QString& path, DatabaseSchema::File file,
                      const QList<DatabaseSchema::Step>& steps = DatabaseSchema::upgradeSteps());

// Where the copy of a file of `version` is kept before it is upgraded:
// "DBKorvelind.mdb" of version 0 is copied to "DBKorvelind.mdb.version-0.bak".
QString backupPath(const QString& path, int version);

// Empty unless the file exists, is readable by SQLite and records a version newer than this
// program's for its kind; then the message refusing it.
QString checkNotNewer(const QString& path, DatabaseSchema::File file);

// Empty when a file's recorded version can be opened by this program (it may still be due
// for an upgrade); else the message refusing a newer file.
QString refuseNewer(int fileVersion, DatabaseSchema::File file,
                    const QList<DatabaseSchema::Step>& steps = DatabaseSchema::upgradeSteps());

} // namespace DatabaseUpgrade
