#pragma once

#include <QString>
#include <QStringList>

// Captions and messages of the settings menu, the clinic panel, the question editor, the theme
// list and the theme confirmation, exactly as the program shows them (leading and trailing
// blanks included).
namespace SettingsTexts {
inline QString changeThemeButton() { return QStringLiteral("تغيير تم برنامه"); }
inline QString clinicNameButton() { return QStringLiteral(" تعريف نام کلينيک"); }
inline QString editQuestionsButton() { return QStringLiteral("ويرايش سوالات"); }
inline QString chooseLogoButton() { return QStringLiteral("انتخاب آرم کلينيک"); }
inline QString logoDisplayCaption() { return QStringLiteral("وضعيت نمايش آرم را مشخص نمائيد"); }
// Ticked, the sheets and the table of all subjects carry the clinic's logo.
inline QString showLogoBox() { return QStringLiteral("آرم را نمايش مي دهد"); }
// Ticked (the default), the result sheet carries the score chart under the subject's scores.
inline QString printChartBox() { return QStringLiteral("نمودار نمره ها چاپ شود"); }
inline QString menuExitButton() { return QStringLiteral("خروج"); }
inline QString clinicNameLabel() { return QStringLiteral(" :نام"); }
inline QString clinicAddressLabel() { return QStringLiteral(" :آدرس"); }
inline QString clinicSaveButton() { return QStringLiteral("ذخيره "); }
inline QString clinicCancelButton() { return QStringLiteral("انصراف"); }
inline QString questionNumberLabel() { return QStringLiteral(": شماره سوال  "); }
inline QString questionSaveButton() { return QStringLiteral("ذخيره "); }
inline QString questionCancelButton() { return QStringLiteral("انصراف"); }
// What was not stored, the first line of a failure message.
inline QString clinicNotStored() { return QStringLiteral("نام و آدرس کلينيک ذخيره نشد."); }
inline QString questionNotStored() { return QStringLiteral("متن سوال ذخيره نشد."); }
inline QString logoDisplayNotStored() { return QStringLiteral("وضعيت نمايش آرم ذخيره نشد."); }
inline QString chartSwitchNotStored() { return QStringLiteral("وضعيت چاپ نمودار ذخيره نشد."); }
inline QString themeNotStored() { return QStringLiteral("تم برنامه ذخيره نشد."); }
// No question has the typed number (at %1): nothing was stored.
inline QString noSuchQuestion() { return QStringLiteral("سوالي با شماره «%1» وجود ندارد و متن ذخيره نشد.\nشماره يکي از سوالات را وارد کنيد."); }
// The logo tool could not be started (its path at %1).
inline QString logoToolNotStarted() { return QStringLiteral("برنامه انتخاب آرم کلينيک (Emblavor) اجرا نشد.\nاين فايل بايد در پوشه برنامه باشد:\n%1"); }
inline QString savedNotice() { return QStringLiteral("تغييرات ذخيره شد"); }

// The theme list's button captions, top to bottom: themes 1 to 11.
inline const QStringList& themeCaptions()
{
    static const QStringList captions = {
        QStringLiteral(" تم شماره 1"),
        QStringLiteral("تم شماره 2"),
        QStringLiteral("تم شماره 3"),
        QStringLiteral("تم شماره 4"),
        QStringLiteral(" تم شماره 5"),
        QStringLiteral("تم شماره 6"),
        QStringLiteral("تم شماره 7"),
        QStringLiteral("تم شماره 8"),
        QStringLiteral("تم شماره 9"),
        QStringLiteral("تم شماره 10 "),
        QStringLiteral("تم شماره 11"),
    };
    return captions;
}

inline QString themeListExitButton() { return QStringLiteral("خروج"); }
inline QString Label3_0() { return QStringLiteral("تغييرات با موفقيت به پايان رسيد"); }
inline QString FrmskinCaption() { return QStringLiteral("Skin"); }
} // namespace SettingsTexts
