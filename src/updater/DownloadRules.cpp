/*
 * Turns an answer's status and its Content-Length values into error texts or a byte count,
 * computes the progress percentage, and assembles failure texts from UpdaterTexts pieces. An empty
 * returned text, or a length of -1 with no error, means there is nothing to report.
 */
#include "DownloadRules.h"

#include "UpdaterTexts.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>

namespace DownloadRules {

QString responseError(int status, const QString& statusLine, const QString& url)
{
    if (status == 200)
        return {};
    if (status == 204)
        return UpdaterTexts::nothingToDownload();
    if (status == 401)
        return UpdaterTexts::authorizationFailed();
    if (status == 404)
        return UpdaterTexts::fileNotFoundBefore() + QLatin1Char('"') + url + QLatin1Char('"')
               + UpdaterTexts::fileNotFoundAfter();
    // A status line that stops right after the protocol version.
    if (status == 0 && !statusLine.isEmpty())
        return UpdaterTexts::cannotEstablishConnection();
    // The status line up to and including its CR.
    const int cr = statusLine.indexOf(QLatin1Char('\r'));
    // Without a CR the whole text is trimmed; with one, the text is kept untrimmed up to and
    // including it, so "HTTP/1.1 500 Error\r\nX" gives "HTTP/1.1 500 Error\r".
    QString firstLine = cr < 0 ? statusLine.trimmed() : statusLine.left(cr + 1);
    if (firstLine.isEmpty())
        firstLine = UpdaterTexts::nothing();
    return UpdaterTexts::serverResponse() + QStringLiteral("\r\r") + firstLine;
}

Length announcedLength(const QByteArrayList& values)
{
    Length length;
    for (const QByteArray& value : values) {
        // Equal repeats pass ("10", "10"); any value differing from the first ("10", "12") fails.
        if (value != values.first()) {
            length.error = failureText(QStringLiteral("Two different lengths announced"));
            return length;
        }
    }
    // No header at all: bytes stays -1 with an empty error, which the caller reads as no length.
    if (values.isEmpty())
        return length;
    const QByteArray& value = values.first();
    // Checked before the digit test, so "-5" gets its own text instead of "not a number".
    if (value.startsWith('-')) {
        length.error = failureText(QStringLiteral("Negative length announced"));
        return length;
    }
    // An empty value or any non-digit, such as "+5" or " 5", fails here.
    const bool digitsOnly = !value.isEmpty()
        && std::all_of(value.begin(), value.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (!digitsOnly) {
        length.error = failureText(QStringLiteral("Length announced is not a number"));
        return length;
    }
    bool ok = false;
    const qulonglong number = value.toULongLong(&ok);
    // The ceiling is 2147483647, so "2147483648" is refused as overflow.
    if (!ok || number > qulonglong(std::numeric_limits<qint32>::max())) {
        length.error = failureText(QStringLiteral("Overflow"));
        return length;
    }
    length.bytes = qint64(number);
    return length;
}

int progressPercent(qint64 received, qint64 announced)
{
    // An unknown or zero length gives 0 and avoids dividing by zero.
    if (announced <= 0)
        return 0;
    // For example, 25 of 200 bytes is 12.5, which rounds to 12.
    const double percent = double(received) / double(announced) * 100.0;
    // The default floating-point rounding mode rounds halves to the even neighbour.
    return int(std::nearbyint(percent));
}

QString failureText(const QString& description)
{
    return UpdaterTexts::genericBefore() + description + UpdaterTexts::genericAfter();
}

QString writeFailureText(int code, const QString& description)
{
    return UpdaterTexts::cannotWrite() + QStringLiteral("\r\r") + UpdaterTexts::writeErrorBefore()
           + QString::number(code) + QStringLiteral(": ") + description;
}

QString shortWriteText(int systemError, const QString& description)
{
    // ENOSPC is a full disk and EDQUOT a used-up quota; both get the same text.
    if (systemError == ENOSPC || systemError == EDQUOT)
        return UpdaterTexts::notEnoughSpace();
    // Code 0 means the system gave no code, so the caller's description is used as it stands.
    if (systemError == 0)
        return UpdaterTexts::cannotWrite() + QStringLiteral("\r\r") + description;
    // In this branch the text comes from qt_error_string of the code, not from the `description`
    // argument.
    return writeFailureText(systemError, qt_error_string(systemError));
}

} // namespace DownloadRules
