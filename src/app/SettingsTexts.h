#pragma once

#include <QList>
#include <QString>

// Captions and messages of the settings menu, the clinic panel, the question editor, the theme
// list and the theme confirmation, exactly as the program shows them (leading and trailing
// blanks included).
namespace SettingsTexts {
inline QString Command68() { return QStringLiteral("تغيير تم برنامه"); }
inline QString Command67() { return QStringLiteral(" تعريف نام کلينيک"); }
inline QString Command66() { return QStringLiteral("ويرايش سوالات"); }
inline QString Command65() { return QStringLiteral("انتخاب آرم کلينيک"); }
inline QString SkinLabel21_8() { return QStringLiteral("وضعيت نمايش آرم را مشخص نمائيد"); }
inline QString Check1() { return QStringLiteral("آرم را نمايش نمي دهد"); }
inline QString Command69() { return QStringLiteral("خروج"); }
inline QString SkinLabel4() { return QStringLiteral(" :نام"); }
inline QString SkinLabel5() { return QStringLiteral(" :آدرس"); }
inline QString Command64() { return QStringLiteral("ذخيره "); }
inline QString Command7() { return QStringLiteral("انصراف"); }
inline QString SkinLabel7() { return QStringLiteral(": شماره سوال  "); }
inline QString Command16() { return QStringLiteral("ذخيره "); }
inline QString Command15() { return QStringLiteral("انصراف"); }
inline QString savedNotice() { return QStringLiteral("تغييرات ذخيره شد"); }

struct ThemeButton
{
    const char* name;
    QString caption;
    int number; // the TH value the button stores
};

// The theme list's buttons, top to bottom.
inline const QList<ThemeButton>& themeButtons()
{
    static const QList<ThemeButton> buttons = {
        {"Command45", QStringLiteral(" تم شماره 1"), 1},
        {"Command44", QStringLiteral("تم شماره 2"), 2},
        {"Command43", QStringLiteral("تم شماره 3"), 3},
        {"Command42", QStringLiteral("تم شماره 4"), 4},
        {"Command50", QStringLiteral(" تم شماره 5"), 5},
        {"Command49", QStringLiteral("تم شماره 6"), 6},
        {"Command48", QStringLiteral("تم شماره 7"), 7},
        {"Command47", QStringLiteral("تم شماره 8"), 8},
        {"Command41", QStringLiteral("تم شماره 9"), 9},
        {"Command52", QStringLiteral("تم شماره 10 "), 10},
        {"Command53", QStringLiteral("تم شماره 11"), 11},
    };
    return buttons;
}

inline QString Command46() { return QStringLiteral("خروج"); }
inline QString Label3_0() { return QStringLiteral("تغييرات با موفقيت به پايان رسيد"); }
inline QString FrmskinCaption() { return QStringLiteral("Skin"); }
} // namespace SettingsTexts
