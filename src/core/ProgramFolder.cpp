#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace ProgramFolder {

namespace {
bool isWritable(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
    return probe.open();
}
} // namespace

QString prepare(const QString& executableFolder)
{
    if (isWritable(executableFolder))
        return executableFolder;
    const QString data = userDataFolder();
    QDir().mkpath(data);
    return data;
}

QString userDataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Korvelind"));
}

QString executableFolder(const char* argv0)
{
    const QFileInfo running(QStringLiteral("/proc/self/exe"));
    if (running.exists())
        return QFileInfo(running.canonicalFilePath()).absolutePath();
    return argv0 ? QFileInfo(QFile::decodeName(argv0)).absolutePath() : QDir::currentPath();
}

} // namespace ProgramFolder
