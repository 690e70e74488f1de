#pragma once

#include "DatabaseSchema.h"

#include <QString>
#include <QStringList>

// The logo database's one table, shared by the logo tool that writes it and the main program
// that creates it at first start and reads it: the clinic's logo in the first row's field.
namespace LogoTable {
// The file's name in the program folder.
inline const QString fileName = QStringLiteral("Sample.mdb");
inline const QString name = QStringLiteral("Test");
inline const QString logoField = QStringLiteral("Establishment_Logo");
inline const QString createStatement =
    QStringLiteral("CREATE TABLE Test (Establishment_Logo BLOB)");
// The statements that make a fresh logo database, its version recorded.
inline QStringList creation()
{
    return QStringList{createStatement} + DatabaseSchema::creationTail(DatabaseSchema::File::Logo);
}
} // namespace LogoTable
