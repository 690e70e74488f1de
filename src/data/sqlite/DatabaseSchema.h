#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

// The version of each database file's tables, kept in SQLite's user_version field of the file.
// Version 0 is a file made before versions were kept (release 2.2); every later version is
// reached by one step of upgradeSteps(), which a newer program runs on an older file and a
// fresh file runs right after its first tables are made, so new and upgraded files match.
namespace DatabaseSchema {

enum class File { Main, Settings, Logo };

// Brings a file of one kind from the previous version to `version`.
struct Step
{
    File file;
    int version;
    QStringList statements;
};

// Every step, oldest first. To change a file's tables, add one line at the end with the next
// version for that file (and name a new column in that file's shape check).
const QList<Step>& upgradeSteps();

// The version a file of that kind has once every step for it has run (0 when none has).
int currentVersion(File file, const QList<Step>& steps = upgradeSteps());

// The steps that bring a file of that kind from `from` to the current version, in order.
QList<Step> stepsAfter(File file, int from, const QList<Step>& steps = upgradeSteps());

// Statements that follow a fresh file's first tables: every step of that kind, then the
// statement that records the current version.
QStringList creationTail(File file);

// The statement that records a version in a file.
QString recordVersion(int version);

// The version a file records; -1 when it cannot be read.
int versionOf(sqlite3* db);

} // namespace DatabaseSchema
