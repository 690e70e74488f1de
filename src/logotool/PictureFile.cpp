#include "PictureFile.h"

#include "LogoTexts.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include <cstdio>

namespace PictureFile {

namespace {

QString notAPicture(const QString& path)
{
    return LogoTexts::pictureNotReadable().arg(path);
}

QString incompletePicture(const QString& path)
{
    return LogoTexts::pictureIncomplete().arg(path);
}

// The file's own reason follows on a line of its own.
QString notRead(const QString& path, const QFile& file)
{
    return LogoTexts::pictureNotRead().arg(path) + QStringLiteral("\n(") + file.errorString()
           + QLatin1Char(')');
}

// Listens to what the picture decoders report while one picture is decoded: a decoder that
// meets the end of the data too early says so in a warning and still returns a picture, with
// the missing part filled in grey.
class DecoderReports
{
public:
    DecoderReports()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&DecoderReports::handle);
    }
    ~DecoderReports()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    DecoderReports(const DecoderReports&) = delete;
    DecoderReports& operator=(const DecoderReports&) = delete;

    bool dataEndedEarly() const { return m_endedEarly; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        DecoderReports* self = s_current;
        if (self && context.category && qstrncmp(context.category, "qt.gui.imageio", 14) == 0
            && message.contains(QLatin1String("premature end"), Qt::CaseInsensitive))
            self->m_endedEarly = true;
        const QtMessageHandler previous = self ? self->m_previous : nullptr;
        if (previous)
            previous(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }

    static inline DecoderReports* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    bool m_endedEarly = false;
};

QString kilobytes(qint64 bytes)
{
    return QString::number((bytes + 1023) / 1024);
}

} // namespace

Result read(const QString& path)
{
    Result result;
    const QFileInfo info(path);
    if (!info.isFile()) {
        result.fault = LogoTexts::pictureMissing().arg(path);
        return result;
    }
    if (info.size() > maxBytes) {
        result.fault =
            LogoTexts::pictureTooLarge().arg(kilobytes(info.size()), kilobytes(maxBytes), path);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.fault = notRead(path, file);
        return result;
    }
    // One byte more than the limit is asked for, so a file that grew meanwhile is noticed.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.fault = notRead(path, file);
        return result;
    }
    if (bytes.size() > maxBytes) {
        result.fault = LogoTexts::pictureGrew().arg(kilobytes(maxBytes), path);
        return result;
    }

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    static const QList<QByteArray> accepted = {"bmp", "ico", "jpeg", "jpg", "gif", "png"};
    QImage image;
    bool endedEarly = false;
    if (accepted.contains(format)) {
        DecoderReports reports;
        image = reader.read();
        endedEarly = reports.dataEndedEarly();
    }
    if (image.isNull()) {
        result.fault = notAPicture(path);
        return result;
    }
    if (endedEarly) {
        result.fault = incompletePicture(path);
        return result;
    }
    result.bytes = bytes;
    result.image = image;
    return result;
}

} // namespace PictureFile
