#include "HttpTransfer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
// Unread body data kept in memory before the client stops reading from the network.
const qint64 readBufferBytes = qEnvironmentVariableIntValue("HB") ? qEnvironmentVariableIntValue("HB") : 1024 * 1024;
} // namespace

HttpTransfer::HttpTransfer(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_timeout(new QTimer(this))
{
    // Follow redirects, also from http to https, never from https back to http.
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // A coarse check of the time since the last progress, so that a busy transfer does not
    // restart a timer for every piece it reads.
    m_timeout->setInterval(250);
    connect(m_timeout, &QTimer::timeout, this, &HttpTransfer::onTimeout);
}

HttpTransfer::~HttpTransfer()
{
    cancel();
}

bool HttpTransfer::execute(const QString& operation, const QByteArray& body,
                           const QString& requestHeaders)
{
    cancel();
    m_headerBlock.clear();
    m_headers.clear();
    m_headersRead = false;
    m_finished = false;
    m_closedWithoutResponse = false;
    m_errorString.clear();

    QUrl url(m_url, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) {
        m_errorString = tr("URL is malformed: %1").arg(m_url);
        m_finished = true;
        return false;
    }
    if (!m_userName.isEmpty()) {
        url.setUserName(m_userName);
        url.setPassword(m_password);
    }

    QNetworkRequest request(url);
    // The body is stored exactly as sent: no transparent decompression, so the announced
    // length and the bytes read always describe the same thing.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const QString& line : requestHeaders.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        request.setRawHeader(line.left(colon).trimmed().toLatin1(),
                             line.mid(colon + 1).trimmed().toLatin1());
    }

    m_reply = m_manager->sendCustomRequest(request, operation.toLatin1(), body);
    m_reply->setReadBufferSize(readBufferBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpTransfer::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpTransfer::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpTransfer::onFinished);
    touch();
    return true;
}

bool HttpTransfer::stillExecuting() const
{
    return !m_headersRead && !m_finished;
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

qint64 HttpTransfer::buffered() const
{
    return m_reply ? m_reply->bytesAvailable() : 0;
}

void HttpTransfer::waitOnce()
{
    // Sleeps until something happens (network data, a timer, user input) instead of
    // spinning; everything pending is handled before returning.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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

bool HttpTransfer::waitForChunk(int maxBytes, const std::function<bool()>& giveUp)
{
    while (!m_finished && buffered() < maxBytes) {
        if (giveUp && giveUp())
            return false;
        waitOnce();
    }
    return true;
}

QByteArray HttpTransfer::getChunk(int maxBytes)
{
    waitForChunk(maxBytes);
    if (!m_reply)
        return {};
    QByteArray chunk = m_reply->read(maxBytes);
    if (!chunk.isEmpty())
        touch();
    return chunk;
}

void HttpTransfer::cancel()
{
    m_timeout->stop();
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        if (!m_finished && m_errorString.isEmpty())
            m_errorString = tr("Operation canceled");
        reply->abort();
        reply->deleteLater();
    }
    m_finished = true;
    // A kept-alive connection would outlive the request: close it.
    m_manager->clearConnectionCache();
}

void HttpTransfer::onMetaData()
{
    if (!m_reply)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    m_headers = m_reply->rawHeaderPairs();
    QString block = QStringLiteral("HTTP/1.1 ") + QString::number(status.toInt());
    const QString reason =
        m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (!reason.isEmpty())
        block += QLatin1Char(' ') + reason;
    block += QStringLiteral("\r\n");
    for (const auto& header : m_headers)
        block += QString::fromLatin1(header.first) + QStringLiteral(": ")
                 + QString::fromLatin1(header.second) + QStringLiteral("\r\n");
    block += QStringLiteral("\r\n");
    m_headerBlock = block;
    m_headersRead = true;
    touch();
}

void HttpTransfer::onReadyRead()
{
    touch();
}

void HttpTransfer::onFinished()
{
    if (!m_reply)
        return;
    if (!m_headersRead)
        onMetaData();
    m_timeout->stop();
    if (m_reply->error() != QNetworkReply::NoError) {
        // An HTTP error status (404, 500...) with its headers is a response, not a failure
        // of the transfer: its body was delivered whole.
        const bool httpStatusError = m_headersRead
            && m_reply->error() >= QNetworkReply::ContentAccessDenied
            && m_reply->error() != QNetworkReply::ProtocolFailure
            && m_reply->error() != QNetworkReply::ProtocolUnknownError
            && m_reply->error() != QNetworkReply::ProtocolInvalidOperationError;
        if (!httpStatusError && m_errorString.isEmpty())
            m_errorString = m_reply->errorString();
        if (!m_headersRead && m_reply->error() == QNetworkReply::RemoteHostClosedError)
            m_closedWithoutResponse = true;
    }
    m_finished = true;
}

void HttpTransfer::onTimeout()
{
    if (!m_reply || m_finished) {
        m_timeout->stop();
        return;
    }
    if (m_sinceActivity.elapsed() < m_inactivityMs)
        return;
    m_errorString = tr("Connection timed out");
    QNetworkReply* reply = m_reply;
    reply->disconnect(this);
    m_timeout->stop();
    reply->abort();
    // Whatever body arrived before stays readable; nothing more will come.
    m_finished = true;
}

void HttpTransfer::touch()
{
    m_sinceActivity.start();
    if (m_inactivityMs > 0 && !m_finished && !m_timeout->isActive())
        m_timeout->start();
}
