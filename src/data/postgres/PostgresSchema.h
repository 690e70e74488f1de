#pragma once

#include "Database.h"

#include <QString>
#include <QStringList>

struct pg_conn;

// The tables of the shared database: the names of the files on a PC (StoredNames), one Theme
// row with the clinic's settings and both switches, and a hidden position column on IDE.
namespace PostgresSchema {

// IDE's hidden column: the order of registration, by which the directory pages.
inline const QString position = QStringLiteral("Position");
// The advisory lock held while the tables are made, so two seats never make them at once.
constexpr int creationLock = 7510419;

struct Table
{
    QString name;
    QStringList columns; // exactly these
    bool uniqueCode = false; // a unique index on lower(Code)
};
QList<Table> tables();

// Quotes an identifier ("Group", "1"), as for the files.
using Database::quoted;
using Database::quotedList;
// The condition that a table's Code equals the first parameter, letter case aside (served by
// the unique index on lower(Code)).
QString codeMatches(const QString& table);

// The statements that make what is missing, each one harmless when it is there already.
QStringList creation();
// The statement that adds the shipped wordings whose items are missing.
QString shippedWordings(pg_conn* conn);

} // namespace PostgresSchema
