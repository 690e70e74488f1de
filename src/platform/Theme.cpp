/*
 * Maps theme numbers to skin files, finds those files on disk and applies the chosen one to a
 * window through Skin.
 */
#include "Theme.h"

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
    // Theme 1 is the first entry and 11 the last; 0, negative numbers and 12 or more give empty
    // text.
    return (number >= 1 && number <= files.size()) ? files.at(number - 1) : QString();
}

QString skinPath(const QString& programFolder, const QString& fileName)
{
    const QString own = QDir(programFolder).filePath(fileName);
    // Without an application object there is no program directory to fall back on, so the
    // program-folder path is returned even when the file is missing.
    if (QFileInfo::exists(own) || !QCoreApplication::instance())
        return own;
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
}

int applyOnLoad(Skin& skin, QWidget* window, int theme, const QString& programFolder)
{
    const QString fileName = skinFileName(theme);
    // The skin is cleared before loading, so a theme out of range or a skin that fails to load
    // still leaves applyTo with the plain look.
    skin.clear();
    if (!fileName.isEmpty())
        skin.loadSkinFile(skinPath(programFolder, fileName));
    skin.applyTo(window);
    return skin.isLoaded() ? theme : 0;
}

} // namespace Theme
