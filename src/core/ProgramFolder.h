#pragma once

#include <QString>

// The folder a program works in: its executables' folder when that is writable (the build
// tree, a portable copy), else the user's data folder (an installed, read-only copy), which
// then holds the databases, the logo and the settings; the skins are read where they ship.
namespace ProgramFolder {
QString prepare(const QString& executableFolder);
// The user's data folder of an installed copy: $XDG_DATA_HOME/Korvelind, by default
// ~/.local/share/Korvelind.
QString userDataFolder();
// The executable's folder before the application object exists (which would answer
// applicationDirPath()): the system's link to the running program where there is one, else
// the folder of argv[0].
QString executableFolder(const char* argv0);
} // namespace ProgramFolder
