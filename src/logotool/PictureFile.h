#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture file chosen as the logo: its bytes exactly as they lie on disk, checked to be a
// BMP, ICO, JPEG, GIF or PNG picture that can be decoded, and small enough for the logo database.
namespace PictureFile {

// The largest logo file accepted (5 MB); a logo is printed a few centimetres wide.
constexpr qint64 maxBytes = 5 * 1024 * 1024;

struct Result
{
    QByteArray bytes; // the whole file, unchanged
    QImage image;     // its first picture, for the preview
    QString fault;    // empty when the file can be stored; else a message for the user
    bool ok() const { return fault.isEmpty(); }
};

// Reads and checks the file; nothing else is touched.
Result read(const QString& path);

} // namespace PictureFile
