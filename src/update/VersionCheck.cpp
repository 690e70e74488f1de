/*
 * Formats the own version as major.minor, compares an announcement's leading number with that
 * text's number, and builds the announcement address from the vendor host.
 */
#include "VersionCheck.h"

#include "LeadingNumber.h"

namespace VersionCheck {

QString versionText(int major, int minor)
{
    return QString::number(major) + QLatin1Char('.') + QString::number(minor);
}

bool announcesNewer(const QString& announcement, int ownMajor, int ownMinor)
{
    return leadingNumber(announcement) > leadingNumber(versionText(ownMajor, ownMinor));
}

QString announcementUrl(const QString& vendorHost)
{
    QString host = vendorHost;
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QStringLiteral("/Soft/Korvelind/LastVersion.txt");
}

} // namespace VersionCheck
