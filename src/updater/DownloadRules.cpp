#include "DownloadRules.h"

#include "UpdaterTexts.h"

#include <cmath>
#include <limits>

namespace DownloadRules {

QString responseError(const QString& headerBlock, const QString& url)
{
    // The status code follows the protocol version and one blank: characters 10 to 12.
    const QString status = headerBlock.mid(9, 3);
    if (status == QLatin1String("200") || status == QLatin1String("206"))
        return {};
    if (status == QLatin1String("204"))
        return UpdaterTexts::nothingToDownload();
    if (status == QLatin1String("401"))
        return UpdaterTexts::authorizationFailed();
    if (status == QLatin1String("404"))
        return UpdaterTexts::fileNotFoundBefore() + QLatin1Char('"') + url + QLatin1Char('"')
               + UpdaterTexts::fileNotFoundAfter();
    // A status line that stops right after the protocol version.
    if (status == QLatin1String("\r\n"))
        return UpdaterTexts::cannotEstablishConnection();
    const int cr = headerBlock.indexOf(QLatin1Char('\r'));
    QString firstLine = cr < 0 ? QString() : headerBlock.left(cr + 1);
    if (firstLine.isEmpty())
        firstLine = UpdaterTexts::nothing();
    return UpdaterTexts::serverResponse() + QStringLiteral("\r\r") + firstLine;
}

qint64 announcedLength(const QString& value, bool* fits)
{
    *fits = true;
    QString digits;
    for (const QChar ch : value) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t'))
            continue;
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            break;
        digits += ch;
    }
    if (digits.isEmpty())
        return 0;
    bool ok = false;
    const qulonglong number = digits.toULongLong(&ok);
    if (!ok || number > qulonglong(std::numeric_limits<qint32>::max())) {
        *fits = false;
        return 0;
    }
    return qint64(number);
}

int progressPercent(qint64 received, qint64 announced)
{
    if (announced <= 0)
        return 0;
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

} // namespace DownloadRules
