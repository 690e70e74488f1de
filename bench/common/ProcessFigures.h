#pragma once

#include <QFile>
#include <QString>

#include <malloc.h>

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

// The heap this process holds now, after giving back what it can.
inline size_t heapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace ProcessFigures
