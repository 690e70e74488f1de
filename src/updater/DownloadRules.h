#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QtGlobal>

// The parts of a download's decisions that need no network: reading an answer's status, its
// announced length, the progress figure and the texts of failures.
namespace DownloadRules {

// The error text for an answer's status, or an empty text when the status (200) lets the
// download go on. `statusLine` is the status line as sent (empty when none came); `url` is
// the address requested, named in the "not found" text. Any status but 200 stops the
// download: the request asks for the whole file, so even "206 Partial Content" is a fault.
QString responseError(int status, const QString& statusLine, const QString& url);

// The body length an answer announces.
struct Length
{
    qint64 bytes = -1; // -1: no Content-Length at all
    QString error;     // why the announcement cannot be trusted; empty when it can
};
// Reads every Content-Length value of one answer: they must all be the same whole,
// non-negative number that fits a signed 32-bit integer.
Length announcedLength(const QByteArrayList& values);

// Bytes received as a whole percentage of the announced length, halves rounded to the
// even neighbour (12.5 gives 12, 13.5 gives 14).
int progressPercent(qint64 received, qint64 announced);

// "Error: <description> occurred." for a failure before the file is written.
QString failureText(const QString& description);
// The text for a failure while the folder or file is made or written.
QString writeFailureText(int code, const QString& description);
// The text for a write the disk took only in part: a full disk (or a used-up quota) is named
// as such; any other cause by its system error code (`systemError`, errno) and description,
// or by `description` when the system gave no code.
QString shortWriteText(int systemError, const QString& description);

} // namespace DownloadRules
