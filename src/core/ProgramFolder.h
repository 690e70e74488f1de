#pragma once

#include <QString>
#include <QStringList>

// The folder a program works in: its executables' folder when that is writable (the build
// tree, a portable copy), else a per-user data folder that receives the shipped skin files
// on first start (an installed, read-only copy).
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

// The executable's folder before the application object exists (which would answer
// applicationDirPath()): the system's link to the running program where there is one, else
// the folder of argv[0].
QString executableFolder(const char* argv0);
} // namespace ProgramFolder
