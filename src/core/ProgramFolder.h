#pragma once

#include <QString>
#include <QStringList>

// The folder a program works in: its executables' folder when that is writable (the build
// tree, a portable copy), else the user's data folder (an installed, read-only copy), which
// then holds the databases, the logo and the settings; the skins are read where they ship.
namespace ProgramFolder {

struct Prepared
{
    QString folder;
    QString fault; // empty, or why the program cannot work at all (Persian, for the user)
};
// As prepare() below, but a folder that holds any of databaseFiles (paths inside it) and
// cannot be written is no installed copy: its data are there, so the program does not move
// on to an empty data folder; fault then says that the files cannot be written and why.
Prepared prepare(const QString& executableFolder, const QStringList& databaseFiles);
QString prepare(const QString& executableFolder);
// The user's data folder of an installed copy: $XDG_DATA_HOME/Korvelind, by default
// ~/.local/share/Korvelind.
QString userDataFolder();
// The executable's folder before the application object exists (which would answer
// applicationDirPath()): the system's link to the running program where there is one, else
// the folder of argv[0].
QString executableFolder(const char* argv0);
} // namespace ProgramFolder
