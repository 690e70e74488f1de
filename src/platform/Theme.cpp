#include "Theme.h"

#include "LeadingNumber.h"
#include "Skin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace Theme {

QString skinFileName(int number)
{
    static const QStringList files = {"chizh.skn",    "Green.skn",     "galaxy.skn",
                                      "_temp.skn",    "B-Studio.skn",  "Mac.skn",
                                      "O-Universe.skn", "metallic.skn", "Paper.skn",
                                      "winaqua.skn",  "office2007.skn"};
    return (number >= 1 && number <= files.size()) ? files.at(number - 1) : QString();
}

int selectedTheme(const QString& thText)
{
    const double value = leadingNumber(thText);
    for (int number = 1; number <= 11; ++number)
        if (value == number)
            return number;
    return 0;
}

QString skinPath(const QString& programFolder, const QString& fileName)
{
    const QString own = QDir(programFolder).filePath(fileName);
    if (QFileInfo::exists(own) || !QCoreApplication::instance())
        return own;
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
}

int applyOnLoad(Skin& skin, QWidget* window, const QString& thText, const QString& programFolder)
{
    const int number = selectedTheme(thText);
    skin.clear();
    if (number > 0)
        skin.loadSkinFile(skinPath(programFolder, skinFileName(number)));
    skin.applyTo(window);
    return skin.isLoaded() ? number : 0;
}

} // namespace Theme
