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
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    const QDir shipped(executableFolder);
    for (const QFileInfo& skin : shipped.entryInfoList({QStringLiteral("*.skn")}, QDir::Files)) {
        if (skin.fileName().compare(QStringLiteral("DABSH.skn"), Qt::CaseInsensitive) == 0)
            continue; // a database, created fresh in the data folder
        const QString target = QDir(data).filePath(skin.fileName());
        if (!QFileInfo::exists(target))
            QFile::copy(skin.absoluteFilePath(), target);
    }
    return data;
}

QString executableFolder(const char* argv0)
{
    const QFileInfo running(QStringLiteral("/proc/self/exe"));
    if (running.exists())
        return QFileInfo(running.canonicalFilePath()).absolutePath();
    return argv0 ? QFileInfo(QFile::decodeName(argv0)).absolutePath() : QDir::currentPath();
}

} // namespace ProgramFolder
