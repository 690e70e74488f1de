#pragma once

#include <QString>
#include <QStringList>

// How the updater opens the setup it downloaded. A Debian package is handed to the desktop's
// package installer (or, when the user asks for it, to apt-get through pkexec, which asks for
// the user's password itself): it is never run as a program, and the updater never raises its
// own privileges. An installed copy is upgraded through its package only, so any other file
// is refused there; a copy run from its own writable folder starts a setup program as before.
namespace SetupOpening {

enum class Way { RunProgram, PackageInstaller, Refuse };

struct Opening
{
    Way way = Way::Refuse;
    // The program to start and its arguments (for RunProgram the setup itself, no arguments).
    QString program;
    QStringList arguments;
};

// setupPath: the downloaded file, absolute. installedCopy: the updater runs from read-only
// program files (a package) and keeps its data in the user's data folder. aptAsked: the user
// asked for apt-get instead of the desktop's package installer.
Opening decide(const QString& setupPath, bool installedCopy, bool aptAsked);

} // namespace SetupOpening
