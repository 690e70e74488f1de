#pragma once

#include "Database.h"
#include "TestProgramFolder.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QString>

// Helpers shared by the report tests: the logo switch, a stored logo, and reading a PDF.
namespace ReportTestUtil {

inline void setLogoFlag(TestProgramFolder& folder, bool on)
{
    QSqlQuery query(Database::connection(folder.context().settingsDatabase()));
    query.prepare(QStringLiteral("UPDATE Theme SET check1 = ?"));
    query.addBindValue(on ? 1 : 0);
    query.exec();
}

inline QImage plainLogo()
{
    QImage logo(60, 40, QImage::Format_RGB32);
    logo.fill(QColor(20, 90, 200));
    return logo;
}

// Stores a logo as the logo tool would: a PNG file's bytes in the logo database.
inline void storeLogo(TestProgramFolder& folder, const QImage& logo = plainLogo())
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    QSqlQuery query(Database::connection(folder.context().logoDatabase()));
    query.prepare(QStringLiteral("INSERT INTO Test (Establishment_Logo) VALUES (?)"));
    query.addBindValue(bytes);
    query.exec();
}

// Folds letters that a PDF's text cannot tell apart (Persian and Arabic yeh share glyphs).
inline QString fold(QString text)
{
    return text.replace(QChar(0x06CC), QChar(0x064A)).replace(QChar(0x06A9), QChar(0x0643));
}

// The PDF's text with Arabic presentation forms folded back to plain letters.
inline QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    QString text = QString::fromUtf8(process.readAllStandardOutput())
                       .normalized(QString::NormalizationForm_KC);
    // pdftotext wraps runs in direction marks; they are not part of the printed text.
    text.remove(QRegularExpression(QStringLiteral("[\\x{200e}\\x{200f}\\x{202a}-\\x{202e}]")));
    return fold(text);
}

} // namespace ReportTestUtil
