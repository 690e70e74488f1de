#include "VersionCheck.h"

namespace VersionCheck {

double leadingNumber(const QString& text)
{
    int pos = 0;
    while (pos < text.size()
           && (text.at(pos) == u' ' || text.at(pos) == u'\t' || text.at(pos) == u'\n'))
        ++pos;
    QString number;
    bool pointSeen = false;
    for (; pos < text.size(); ++pos) {
        const QChar ch = text.at(pos);
        if (ch >= u'0' && ch <= u'9') {
            number += ch;
        } else if (ch == u'.' && !pointSeen) {
            pointSeen = true;
            number += ch;
        } else {
            break;
        }
    }
    // QString::toDouble reads the C locale's form, never the user's.
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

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
