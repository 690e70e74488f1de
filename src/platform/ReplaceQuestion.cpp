/*
 * Lets a save go ahead at once when no file exists at the path; otherwise it puts a yes/no
 * question to the user through the desktop services' message box.
 */
#include "ReplaceQuestion.h"

#include "DesktopServices.h"

#include <QDir>
#include <QFileInfo>

bool mayReplaceFile(DesktopServices& services, QWidget* owner, const QString& path,
                    const QString& title)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString question = QStringLiteral("فایل «%1» از قبل وجود دارد.\nآیا می‌خواهید "
                                            "آن را جایگزین کنید؟")
                                 .arg(QDir::toNativeSeparators(path));
    // Only an explicit Yes allows the replacement; any other answer keeps the existing file.
    return services.messageBox(owner, question, title, DesktopServices::Icon::Question,
                               DesktopServices::Buttons::YesNo)
        == DesktopServices::Answer::Yes;
}
