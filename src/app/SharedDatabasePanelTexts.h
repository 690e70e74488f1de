#pragma once

#include <QString>

// Captions and messages of the shared-database page of the settings.
namespace SharedDatabasePanelTexts {
inline QString title() { return QStringLiteral("پايگاه داده مشترک"); }
inline QString menuButton() { return QStringLiteral("پايگاه داده مشترک"); }
inline QString serverLabel() { return QStringLiteral(" :سرور"); }
inline QString portLabel() { return QStringLiteral(" :درگاه"); }
inline QString databaseLabel() { return QStringLiteral(" :پايگاه داده"); }
inline QString userLabel() { return QStringLiteral(" :کاربر"); }
inline QString passwordLabel() { return QStringLiteral(" :رمز"); }
// Under the password box: where a password is kept, and that the page keeps none.
inline QString passwordNote()
{
    return QStringLiteral("رمز فقط براي آزمايش اتصال به کار مي رود و در هيچ فايلي ذخيره "
                          "نمي شود. براي هر بار اجرا، رمز را در فايل ~/.pgpass اين کاربر نگه داريد.");
}
inline QString verifiedTlsBox() { return QStringLiteral("اتصال رمزنگاري شده با بررسي گواهي سرور"); }
inline QString testButton() { return QStringLiteral("آزمايش اتصال"); }
inline QString saveButton() { return QStringLiteral("ذخيره "); }
inline QString filesButton() { return QStringLiteral("بازگشت به فايل هاي اين رايانه"); }
inline QString closeButton() { return QStringLiteral("خروج"); }
// What the seat works on now.
inline QString onFiles() { return QStringLiteral("اين رايانه با فايل هاي خودش کار مي کند."); }
inline QString onShared() { return QStringLiteral("اين رايانه با پايگاه داده مشترک کار مي کند."); }
inline QString environmentWins()
{
    return QStringLiteral("پايگاه داده با متغير KORVELIND_DATABASE تعيين شده است و تا وقتي "
                          "آن متغير هست، انتخاب اين صفحه به کار نمي رود.");
}
inline QString testPassed()
{
    return QStringLiteral("اتصال به پايگاه داده مشترک برقرار شد و جدول هاي برنامه در آن آماده است.");
}
inline QString savedShared()
{
    return QStringLiteral("نشاني پايگاه داده مشترک ذخيره شد. از اجراي بعدي، برنامه با آن کار مي کند.");
}
inline QString savedFiles()
{
    return QStringLiteral("از اجراي بعدي، برنامه با فايل هاي اين رايانه کار مي کند.");
}
// After a start that could not reach the shared database the seat's settings name: the way to
// this page, which the failed start leaves no other way to reach.
inline QString changeAfterFailedStart()
{
    return QStringLiteral("براي تغيير نشاني پايگاه داده مشترک يا بازگشت به فايل هاي اين رايانه "
                          "«بله» را بزنيد. با «خير» برنامه بسته مي شود.");
}
} // namespace SharedDatabasePanelTexts
