#pragma once

#include "LogoTable.h"

#include <QString>
#include <QStringList>

// The main program's database files, by their paths inside the program folder. The logo tool
// names them too: neither program moves to other data while the folder holding them cannot
// be written.
namespace DatabaseNames {
inline const QString main = QStringLiteral("DBKorvelind/DBKorvelind.mdb");
inline const QString settings = QStringLiteral("DABSH.skn");
inline QStringList all()
{
    return {main, settings, LogoTable::fileName};
}
} // namespace DatabaseNames
