#pragma once

#include <QString>

// The folder a program works in: its executables' folder when that is writable (the build
// tree, a portable copy), else a per-user data folder that receives the shipped skin files
// on first start (an installed, read-only copy).
namespace ProgramFolder {
QString prepare(const QString& executableFolder);
// The executable's folder before the application object exists (which would answer
// applicationDirPath()): the system's link to the running program where there is one, else
// the folder of argv[0].
QString executableFolder(const char* argv0);
} // namespace ProgramFolder
