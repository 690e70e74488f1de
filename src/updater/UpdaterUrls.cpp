#include "UpdaterUrls.h"

#include "VendorHost.h"

namespace UpdaterUrls {

namespace {
const QString httpScheme = QStringLiteral("http://");
const QString httpsScheme = QStringLiteral("https://");
} // namespace

QString setupProgram()
{
    return QStringLiteral("setup-Korvelind.exe");
}

QString setupUrl()
{
    return VendorHost::fromEnvironment() + QStringLiteral("/Soft/Korvelind/") + setupProgram();
}

QString signatureUrl(const QString& fileUrl)
{
    return fileUrl + QStringLiteral(".sig");
}

QString vendorWebAddress()
{
    const QString host = VendorHost::fromEnvironment();
    const int scheme = host.indexOf(QStringLiteral("://"));
    return scheme < 0 ? host : host.mid(scheme + 3);
}

QString contactEmail()
{
    QString domain = vendorWebAddress();
    if (domain.startsWith(QStringLiteral("www.")))
        domain = domain.mid(4);
    return QStringLiteral("info@") + domain;
}

QString GetFileName(const QString& strURL)
{
    // The last character is never looked at: a URL ending in "/" names no file.
    const int p = strURL.size() - 1;
    if (p <= 0)
        return {};
    // Plain and secure addresses alike, their scheme written in small letters.
    const bool http = strURL.startsWith(httpScheme, Qt::CaseSensitive);
    const bool https = strURL.startsWith(httpsScheme, Qt::CaseSensitive);
    if ((!http && !https) || strURL == httpScheme || strURL == httpsScheme)
        return {};
    const int slash = strURL.lastIndexOf(QLatin1Char('/'), p - 1);
    if (slash < 0)
        return {};
    const QString name = strURL.mid(slash + 1);
    // A "." only as the name's last character does not count.
    if (name.size() < 2 || name.lastIndexOf(QLatin1Char('.'), name.size() - 2) < 0)
        return {};
    return name;
}

} // namespace UpdaterUrls
