/*
 * Picks the vendor host from an environment value after trimming blanks, falling back to the
 * build-time default when it is empty. Trailing slashes are then stripped, so "host//" becomes
 * "host".
 */
#include "VendorHost.h"

#ifndef KORVELIND_VENDOR_HOST
#define KORVELIND_VENDOR_HOST "http://www.example.com"
#endif

namespace VendorHost {

QString choose(const QString& environmentValue)
{
    QString host = environmentValue.trimmed();
    if (host.isEmpty())
        host = QStringLiteral(KORVELIND_VENDOR_HOST);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

QString fromEnvironment()
{
    return choose(qEnvironmentVariable("KORVELIND_VENDOR_HOST"));
}

} // namespace VendorHost
