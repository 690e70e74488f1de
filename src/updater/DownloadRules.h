#pragma once

#include <QString>
#include <QtGlobal>

// The parts of a download's decisions that need no network: reading a response's status,
// its announced length and the progress figure.
namespace DownloadRules {

// The error text for a response header block, or an empty text when the status (200 or
// 206) lets the download go on. `url` is the address requested, named in the "not found"
// text.
QString responseError(const QString& headerBlock, const QString& url);

// The announced body length read from a "Content-Length" value: decimal digits with blanks
// ignored, 0 when the value is not a number. `fits` turns false when the number does not
// fit a signed 32-bit integer.
qint64 announcedLength(const QString& value, bool* fits);

// Bytes received as a whole percentage of the announced length, halves rounded to the
// even neighbour (12.5 gives 12, 13.5 gives 14).
int progressPercent(qint64 received, qint64 announced);

// "Error: <description> occurred." for a failure before the file is written.
QString failureText(const QString& description);
// The text for a failure while the folder or file is made or written.
QString writeFailureText(int code, const QString& description);

} // namespace DownloadRules
