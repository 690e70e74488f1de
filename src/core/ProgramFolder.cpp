/*
 * Decides where the program keeps its data. prepare() tries to create and remove a throwaway file
 * in the executable's folder, and uses that folder when this works. If it fails and one of the
 * named database files already sits there, the folder is still returned with a message built from
 * the system's refusal; otherwise the per-user data folder is created and returned.
 */
#include "ProgramFolder.h"

#include "ProgramFolderTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace ProgramFolder {

namespace {

// Zero when a file can be made in the folder, else the system's error number.
int writeRefusal(const QString& folder)
{
#ifdef Q_OS_WIN
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
    return probe.open() ? 0 : EACCES;
#else
    QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
    // mkstemp fills in the X's inside the buffer itself, so the name must be a writable copy; the
    // probe is closed and removed at once.
    const int handle = ::mkstemp(name.data());
    // An error number of zero is replaced by EACCES, since zero means the folder can be written.
    if (handle < 0)
        return errno ? errno : EACCES;
    ::close(handle);
    ::unlink(name.constData());
    return 0;
#endif
}

QString describeRefusal(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return ProgramFolderTexts::noPermission();
    case EROFS:
        return ProgramFolderTexts::readOnlyDisk();
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return ProgramFolderTexts::diskFull();
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace

Prepared prepare(const QString& executableFolder, const QStringList& databaseFiles)
{
    const int refusal = writeRefusal(executableFolder);
    if (refusal == 0)
        return {executableFolder, QString()};
    for (const QString& file : databaseFiles)
        if (QFileInfo::exists(QDir(executableFolder).filePath(file)))
            return {executableFolder, ProgramFolderTexts::folderNotWritable(
                                          QDir::toNativeSeparators(executableFolder),
                                          describeRefusal(refusal))};
    const QString data = userDataFolder();
    QDir().mkpath(data);
    return {data, QString()};
}

QString prepare(const QString& executableFolder)
{
    return prepare(executableFolder, {}).folder;
}

QString userDataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Korvelind"));
}

QString executableFolder(const char* argv0)
{
    // /proc/self/exe names the running program on Linux, with links resolved; elsewhere argv0's
    // folder is used, or the current folder when argv0 is null.
    const QFileInfo running(QStringLiteral("/proc/self/exe"));
    if (running.exists())
        return QFileInfo(running.canonicalFilePath()).absolutePath();
    return argv0 ? QFileInfo(QFile::decodeName(argv0)).absolutePath() : QDir::currentPath();
}

} // namespace ProgramFolder
