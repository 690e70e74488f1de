/*
 * Inline functions return fixed message texts for the user. Only folderNotWritable takes
 * arguments; the others are fixed sentences that can serve as its reason.
 */
#pragma once

#include <QString>

// The texts of choosing the folder a program works in.
namespace ProgramFolderTexts {

inline QString folderNotWritable(const QString& folder, const QString& reason)
{
    // The single two-argument arg() fills %1 with the folder and %2 with the reason, each on its
    // own line. A '%' inside the folder path is then not read as a placeholder.
    return QStringLiteral(
               "برنامه باز نشد: پرونده هاي پايگاه داده در اين پوشه نوشته نمي شوند.\n"
               "برنامه با پرونده هاي ديگري کار نمي کند تا داده هاي شما جدا نشوند.\n"
               "اجازه نوشتن در اين پوشه را برگردانيد (يا ديسک را دوباره با امکان نوشتن وصل "
               "کنيد) و برنامه را دوباره باز کنيد.\n%1\n%2")
        .arg(folder, reason);
}

inline QString noPermission()
{
    return QStringLiteral("اجازه نوشتن در اين پوشه داده نشده است.");
}

inline QString readOnlyDisk()
{
    return QStringLiteral("ديسک اين پوشه فقط خواندني (read-only) وصل شده است.");
}

inline QString diskFull()
{
    return QStringLiteral("ديسک پر است.");
}

} // namespace ProgramFolderTexts
