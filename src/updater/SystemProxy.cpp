/*
 * Asks Qt's proxy factory which proxies it would use for the transfer's URL, and copies the first
 * HTTP or SOCKS5 one, with its credentials, into the options.
 */
#include "SystemProxy.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QUrl>

void applySystemProxy(HttpTransfer::Options& options)
{
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(QUrl(options.url)));
    for (const QNetworkProxy& proxy : proxies) {
        // socks5h makes libcurl resolve host names through the proxy; other types, a direct
        // connection among them, get no scheme and are skipped.
        const QString scheme = proxy.type() == QNetworkProxy::HttpProxy     ? QStringLiteral("http://")
                               : proxy.type() == QNetworkProxy::Socks5Proxy ? QStringLiteral("socks5h://")
                                                                            : QString();
        if (scheme.isEmpty())
            continue;
        options.proxy = scheme + proxy.hostName() + u':' + QString::number(proxy.port());
        options.proxyUser = proxy.user();
        options.proxyPassword = proxy.password();
        return;
    }
}
