#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// A program folder of its own: the executable, its printing module, its skins and its font
// set, copied.
inline bool copyProgram(const QString& from, const QString& to)
{
    const QDir source(from);
    QStringList names = source.entryList({QStringLiteral("*.skn"), QStringLiteral("fonts.conf")},
                                         QDir::Files);
    names << QStringLiteral("Korvelind") << QStringLiteral("KorvelindPrinting.so");
    for (const QString& name : names)
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name)))
            return false;
    return QFile::setPermissions(QDir(to).filePath(QStringLiteral("Korvelind")),
                                 QFileDevice::ExeOwner | QFileDevice::ReadOwner
                                     | QFileDevice::WriteOwner);
}
