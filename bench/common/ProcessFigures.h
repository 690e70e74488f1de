#pragma once

#include <QFile>
#include <QString>

// Figures of this process and of the files a benchmark wrote.
namespace ProcessFigures {

// A line of /proc/self/status in KiB (key such as "VmHWM:"), -1 when it cannot be read.
inline qint64 statusKib(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// The lines of a file.
inline qint64 lineCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().count('\n');
}

} // namespace ProcessFigures
