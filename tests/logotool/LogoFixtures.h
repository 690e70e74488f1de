#pragma once

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

// Picture files and an independent look into a logo database, for the logo tool's tests.
namespace LogoFixtures {

// A 1x1 GIF (Qt decodes GIF but cannot write it).
inline QByteArray gifBytes()
{
    return QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c0000000001"
                               "0001000002024401003b");
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A picture of the given format ("BMP", "JPG", "ICO", "PNG", or "GIF") written to folder/name.
inline QString writePicture(const QString& folder, const QString& name, const char* format,
                            int width = 64, int height = 24, QColor colour = QColor(200, 40, 40))
{
    if (QByteArray(format) == "GIF")
        return writeFile(folder, name, gifBytes());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QDir(folder).filePath(name);
    if (!image.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The rows of the logo table as another program sees them, read on a connection of its own.
inline QList<QByteArray> storedLogos(const QString& databasePath)
{
    QList<QByteArray> logos;
    const QString name = QStringLiteral("fixture:") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            qFatal("cannot open %s", qPrintable(databasePath));
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT Establishment_Logo FROM Test ORDER BY rowid")))
            qFatal("cannot read %s", qPrintable(databasePath));
        while (query.next())
            logos.append(query.value(0).toByteArray());
    }
    QSqlDatabase::removeDatabase(name);
    return logos;
}

} // namespace LogoFixtures
