#pragma once

#include <QString>

// What the user reads when a database file's tables are of another version than the program's.
namespace UpgradeTexts {

inline QString madeByNewerRelease(int fileVersion, int programVersion)
{
    return QStringLiteral("اين پرونده را نسخه تازه تري از برنامه ساخته است و اين نسخه آن را باز "
                          "نمي کند. برنامه را به روز کنيد. (نسخه جدول هاي پرونده: %1، نسخه اين "
                          "برنامه: %2)")
        .arg(fileVersion)
        .arg(programVersion);
}

inline QString backupNotMade(const QString& backupPath)
{
    return QStringLiteral("پرونده به روز نشد، چون نسخه پشتيبان آن ساخته نشد:\n%1").arg(backupPath);
}

inline QString notUpgraded()
{
    return QStringLiteral("جدول هاي پرونده به نسخه تازه برنامه در نيامدند و پرونده همان که بود "
                          "ماند.");
}

} // namespace UpgradeTexts
