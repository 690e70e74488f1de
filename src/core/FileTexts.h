#pragma once

#include <QString>

// What a failed write of a file means for the user and what to do, whichever file it was.
namespace FileTexts {
inline QString diskFull() { return QStringLiteral("فضاي خالي ديسک کافي نيست. فضاي ديسک را خالي کنيد يا محل ديگري انتخاب کنيد و دوباره امتحان کنيد."); }
inline QString noPermission() { return QStringLiteral("اجازه نوشتن در اين محل نيست. محل ديگري انتخاب کنيد."); }
inline QString folderMissing() { return QStringLiteral("پوشه مقصد پيدا نشد. پوشه ديگري انتخاب کنيد."); }
inline QString diskFault() { return QStringLiteral("خواندن يا نوشتن روي ديسک انجام نشد. ديسک را بررسي کنيد و دوباره امتحان کنيد."); }
inline QString targetIsFolder() { return QStringLiteral("مسير انتخاب شده يک پوشه است. نام يک پرونده را وارد کنيد."); }
} // namespace FileTexts
