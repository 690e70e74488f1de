#include "HttpTransfer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <cstring>

namespace {
// Body data is read from the connection in blocks of this size and handed out from memory,
// so that small chunks cost no system call each.
constexpr int blockBytes = 256 * 1024;
// Read buffer of a secure connection, which decrypts into its own buffer.
constexpr qint64 readBufferBytes = 1024 * 1024;
constexpr int maxRedirects = 5;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
} // namespace

HttpTransfer::HttpTransfer(QObject* parent)
    : QObject(parent)
    , m_timeout(new QTimer(this))
{
    // A coarse check of the time since the last progress, so that a busy transfer does not
    // restart a timer for every piece it reads.
    m_timeout->setInterval(250);
    connect(m_timeout, &QTimer::timeout, this, &HttpTransfer::onTimeout);
}

HttpTransfer::~HttpTransfer()
{
    dropSocket();
}

bool HttpTransfer::execute(const QString& operation, const QByteArray& body,
                           const QString& requestHeaders)
{
    cancel();
    m_operation = operation.toLatin1();
    m_body = body;
    m_requestHeaders = requestHeaders;
    m_redirects = 0;
    m_errorString.clear();
    return start(QUrl(m_url, QUrl::StrictMode));
}

bool HttpTransfer::start(const QUrl& url)
{
    m_currentUrl = url;
    m_rawHeader.clear();
    m_pending.clear();
    m_pendingPos = 0;
    m_headerBlock.clear();
    m_headers.clear();
    m_headersRead = false;
    m_contentLength = -1;
    m_bodyRead = 0;
    m_received = 0;
    m_closed = false;
    m_closedEarly = false;
    m_connected = false;
    m_closing = false;

    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https");
    if (!url.isValid() || url.host().isEmpty() || (!secure && scheme != QLatin1String("http"))) {
        m_errorString = tr("URL is malformed: %1").arg(url.toString());
        m_closed = true;
        return false;
    }
    if (secure && !QSslSocket::supportsSsl()) {
        m_errorString = tr("Secure connections are not available: %1").arg(url.toString());
        m_closed = true;
        return false;
    }

    m_socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    if (secure)
        m_socket->setReadBufferSize(readBufferBytes);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpTransfer::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpTransfer::onClosed);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &HttpTransfer::onSocketError);

    // The proxy the application's settings name for this address (the desktop's, when the
    // program asked for those). A plain address goes to an HTTP proxy as a request for the
    // whole URL; anything else is tunnelled through the proxy by the socket itself.
    const QNetworkProxy proxy =
        QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url)).value(0, QNetworkProxy::NoProxy);
    const bool httpProxy = proxy.type() == QNetworkProxy::HttpProxy
                           || proxy.type() == QNetworkProxy::HttpCachingProxy;
    m_proxy = (!secure && httpProxy) ? proxy : QNetworkProxy(QNetworkProxy::NoProxy);
    if (m_proxy.type() != QNetworkProxy::NoProxy) {
        m_socket->setProxy(QNetworkProxy::NoProxy);
        connect(m_socket, &QTcpSocket::connected, this, &HttpTransfer::onConnected);
        m_socket->connectToHost(m_proxy.hostName(), m_proxy.port(),
                                QIODevice::ReadWrite | QIODevice::Unbuffered);
    } else if (secure) {
        m_socket->setProxy(proxy.type() == QNetworkProxy::DefaultProxy ? QNetworkProxy::NoProxy : proxy);
        auto* ssl = static_cast<QSslSocket*>(m_socket);
        connect(ssl, &QSslSocket::encrypted, this, &HttpTransfer::onConnected);
        ssl->connectToHostEncrypted(url.host(), quint16(url.port(443)));
    } else {
        m_socket->setProxy(httpProxy || proxy.type() == QNetworkProxy::DefaultProxy
                               ? QNetworkProxy::NoProxy
                               : proxy);
        connect(m_socket, &QTcpSocket::connected, this, &HttpTransfer::onConnected);
        // Unbuffered: the body goes from the connection straight into our own block buffer.
        m_socket->connectToHost(url.host(), quint16(url.port(80)),
                                QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
    touch();
    return true;
}

void HttpTransfer::onConnected()
{
    touch();
    m_connected = true;
    const QUrl& url = m_currentUrl;
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    const int defaultPort = url.scheme().toLower() == QLatin1String("https") ? 443 : 80;
    if (url.port(defaultPort) != defaultPort)
        host += ':' + QByteArray::number(url.port());

    // Through an HTTP proxy the request names the whole address.
    if (m_proxy.type() != QNetworkProxy::NoProxy)
        target = url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    QByteArray request = m_operation + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    if (m_proxy.type() != QNetworkProxy::NoProxy && !m_proxy.user().isEmpty())
        request += "Proxy-Authorization: Basic "
                   + (m_proxy.user() + QLatin1Char(':') + m_proxy.password()).toUtf8().toBase64()
                   + "\r\n";
    request += "User-Agent: Korvelind\r\nAccept: */*\r\n";
    // The body is stored exactly as sent: the announced length and the bytes read always
    // describe the same thing.
    request += "Accept-Encoding: identity\r\nConnection: close\r\n";
    if (!m_userName.isEmpty())
        request += "Authorization: Basic "
                   + (m_userName + QLatin1Char(':') + m_password).toUtf8().toBase64() + "\r\n";
    for (const QString& line : m_requestHeaders.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (line.indexOf(QLatin1Char(':')) > 0)
            request += line.toLatin1() + "\r\n";
    if (!m_body.isEmpty())
        request += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
    request += "\r\n" + m_body;
    m_socket->write(request);
}

void HttpTransfer::onReadyRead()
{
    touch();
    if (m_headersRead) {
        fill(1);
        return;
    }
    if (!m_socket || !m_socket->isReadable())
        return;
    QByteArray data(blockBytes, Qt::Uninitialized);
    const qint64 got = m_socket->read(data.data(), data.size());
    if (got < 0) {
        onClosed();
        return;
    }
    data.truncate(int(got));
    takeHeaderBytes(data);
}

void HttpTransfer::takeHeaderBytes(const QByteArray& data)
{
    m_received += data.size();
    m_rawHeader += data;
    const int end = m_rawHeader.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    m_pending = m_rawHeader.mid(end + 4);
    m_pendingPos = 0;
    m_rawHeader.truncate(end + 4);
    headerDone();
}

bool HttpTransfer::headerDone()
{
    m_headerBlock = QString::fromLatin1(m_rawHeader);
    const QList<QByteArray> lines = m_rawHeader.split('\n');
    const QByteArray statusLine = lines.value(0).trimmed();
    const int status = statusLine.mid(9, 3).toInt();
    m_headers.clear();
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0)
            m_headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    // An interim answer ("100 Continue") is followed by the real one.
    if (status >= 100 && status < 200 && status != 101) {
        const QByteArray rest = m_pending.mid(m_pendingPos);
        m_rawHeader.clear();
        m_pending.clear();
        m_pendingPos = 0;
        m_headerBlock.clear();
        m_headers.clear();
        m_rawHeader = rest;
        const int end = m_rawHeader.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        m_pending = m_rawHeader.mid(end + 4);
        m_rawHeader.truncate(end + 4);
        return headerDone();
    }

    const QString location = getHeader(QStringLiteral("Location"));
    if (isRedirect(status) && !location.isEmpty() && m_redirects < maxRedirects) {
        const QUrl next = m_currentUrl.resolved(QUrl(location));
        // Never from a secure address back to a plain one.
        if (!(m_currentUrl.scheme().toLower() == QLatin1String("https")
              && next.scheme().toLower() != QLatin1String("https"))) {
            ++m_redirects;
            dropSocket();
            start(next);
            return false;
        }
    }

    if (hasHeader(QStringLiteral("Content-Length"))) {
        bool ok = false;
        const qint64 length = getHeader(QStringLiteral("Content-Length")).trimmed().toLongLong(&ok);
        m_contentLength = ok && length >= 0 ? length : -1;
    }
    if (status == 204 || status == 304 || m_operation == "HEAD")
        m_contentLength = 0;
    m_headersRead = true;
    return true;
}

bool HttpTransfer::stillExecuting() const
{
    return !m_headersRead && !m_closed;
}

bool HttpTransfer::waitWhileExecuting(const std::function<bool()>& giveUp)
{
    while (stillExecuting()) {
        waitOnce();
        if (giveUp && giveUp())
            return false;
    }
    return true;
}

QString HttpTransfer::getHeader(const QString& name) const
{
    const QByteArray key = name.toLatin1().toLower();
    for (const auto& header : m_headers)
        if (header.first.toLower() == key)
            return QString::fromLatin1(header.second);
    return {};
}

bool HttpTransfer::hasHeader(const QString& name) const
{
    const QByteArray key = name.toLatin1().toLower();
    for (const auto& header : m_headers)
        if (header.first.toLower() == key)
            return true;
    return false;
}

bool HttpTransfer::bodyEnded() const
{
    if (m_closed)
        return true;
    return m_headersRead && m_contentLength >= 0 && m_bodyRead >= m_contentLength;
}

qint64 HttpTransfer::available() const
{
    if (!m_headersRead)
        return 0;
    qint64 bytes = m_pending.size() - m_pendingPos;
    if (m_contentLength >= 0)
        bytes = qMin(bytes, m_contentLength - m_bodyRead);
    return bytes;
}

void HttpTransfer::waitOnce()
{
    // Sleeps until something happens (network data, a timer, user input) instead of
    // spinning; everything pending is handled before returning.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool HttpTransfer::waitForChunk(int maxBytes, const std::function<bool()>& giveUp)
{
    while (!m_headersRead && !m_closed) {
        if (giveUp && giveUp())
            return false;
        waitOnce();
    }
    for (;;) {
        qint64 needed = maxBytes;
        if (m_contentLength >= 0)
            needed = qMin(needed, m_contentLength - m_bodyRead);
        if (available() < needed)
            fill(int(needed));
        if (bodyEnded() || available() >= needed)
            return true;
        if (giveUp && giveUp())
            return false;
        waitOnce();
    }
}

QByteArray HttpTransfer::getChunk(int maxBytes)
{
    QByteArray chunk(qMax(maxBytes, 0), Qt::Uninitialized);
    chunk.truncate(getChunk(chunk.data(), maxBytes));
    return chunk;
}

int HttpTransfer::getChunk(char* data, int maxBytes)
{
    waitForChunk(maxBytes);
    const int count = int(qMin<qint64>(maxBytes, available()));
    if (count <= 0)
        return 0;
    memcpy(data, m_pending.constData() + m_pendingPos, size_t(count));
    m_pendingPos += count;
    m_bodyRead += count;
    return count;
}

void HttpTransfer::fill(int needed)
{
    if (!m_socket || m_closed || !m_socket->isReadable())
        return;
    const int remaining = m_pending.size() - m_pendingPos;
    if (remaining >= needed)
        return;
    // Keep the unread tail, then read one block after it.
    if (m_pendingPos > 0) {
        m_pending.remove(0, m_pendingPos);
        m_pendingPos = 0;
    }
    const int kept = m_pending.size();
    m_pending.resize(kept + blockBytes);
    const qint64 got = m_socket->read(m_pending.data() + kept, blockBytes);
    m_pending.resize(kept + int(qMax<qint64>(got, 0)));
    if (got > 0) {
        m_received += got;
        touch();
    } else if (got < 0) {
        onClosed();
    }
}

void HttpTransfer::cancel()
{
    m_timeout->stop();
    dropSocket();
    m_closed = true;
}

void HttpTransfer::onClosed()
{
    if (!m_socket || m_closed || m_closing)
        return;
    m_closing = true;
    QTcpSocket* const socket = m_socket;
    // Take in what is still unread of the header block.
    while (!m_headersRead && m_socket == socket && socket->isReadable()) {
        QByteArray data(blockBytes, Qt::Uninitialized);
        const qint64 got = socket->read(data.data(), data.size());
        if (got <= 0)
            break;
        data.truncate(int(got));
        takeHeaderBytes(data);
    }
    if (m_socket != socket)
        return; // a redirect goes on over a new connection
    if (!m_headersRead) {
        // The connection ended inside the header block or before it.
        m_headerBlock = QString::fromLatin1(m_rawHeader);
        m_closedEarly = m_connected && m_rawHeader.isEmpty();
        if (!m_rawHeader.isEmpty()) {
            headerDone();
            if (m_socket != socket)
                return;
        }
    }
    // Whatever a secure connection had decrypted stays readable.
    if (m_socket->isReadable() && m_socket->bytesAvailable() > 0) {
        m_pending = m_pending.mid(m_pendingPos) + m_socket->readAll();
        m_pendingPos = 0;
    }
    m_closed = true;
    m_closing = false;
    m_timeout->stop();
    if (m_contentLength >= 0 && m_bodyRead + available() < m_contentLength && m_errorString.isEmpty())
        m_errorString = tr("Connection closed before the whole body arrived");
}

void HttpTransfer::onSocketError()
{
    if (!m_socket)
        return;
    if (m_socket->error() != QAbstractSocket::RemoteHostClosedError && m_errorString.isEmpty()
        && !(m_headersRead && m_contentLength >= 0 && m_bodyRead + available() >= m_contentLength))
        m_errorString = m_socket->errorString();
    onClosed();
}

void HttpTransfer::onTimeout()
{
    if (m_closed) {
        m_timeout->stop();
        return;
    }
    if (m_sinceActivity.elapsed() < m_inactivityMs)
        return;
    m_errorString = tr("Connection timed out");
    // Whatever body arrived before stays readable; nothing more will come.
    if (m_socket && m_socket->isReadable() && m_socket->bytesAvailable() > 0) {
        m_pending = m_pending.mid(m_pendingPos) + m_socket->readAll();
        m_pendingPos = 0;
    }
    dropSocket();
    m_closed = true;
    m_timeout->stop();
}

void HttpTransfer::touch()
{
    m_sinceActivity.start();
    if (m_inactivityMs > 0 && !m_closed && !m_timeout->isActive())
        m_timeout->start();
}

void HttpTransfer::dropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
