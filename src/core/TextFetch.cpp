#include "TextFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

namespace {
// Failures of the connection or a proxy, as opposed to an HTTP answer with an error status.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}
} // namespace

TextFetch::TextFetch(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
}

TextFetch::Result TextFetch::fetch(const QUrl& url)
{
    Result result;
    if (!url.isValid() || url.scheme().isEmpty()) {
        result.errorText = QStringLiteral("invalid address: ") + url.toString();
        return result;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = m_manager->get(request);

    QByteArray body;
    bool timedOut = false;
    bool tooLarge = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, reply, [&] {
        body += reply->read(m_maxBytes - body.size());
        if (body.size() >= m_maxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        deadline.start(m_timeLimitMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    deadline.stop();
    if (!tooLarge)
        body += reply->read(m_maxBytes - body.size());

    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut) {
        result.outcome = Outcome::TimedOut;
        result.errorText = QStringLiteral("no answer within %1 ms").arg(m_timeLimitMs);
        body.clear();
    } else if (tooLarge) {
        result.outcome = Outcome::Answered;
        result.errorText = QStringLiteral("answer cut after %1 bytes").arg(m_maxBytes);
    } else if (result.httpStatus == 0 || isTransportError(reply->error())) {
        // No whole HTTP answer: refused, unreachable, name not found, connection cut.
        result.outcome = Outcome::Failed;
        result.errorText = reply->errorString();
        body.clear();
    } else {
        // An error status still brings a body; the caller reads it like any other text.
        result.outcome = Outcome::Answered;
    }
    reply->disconnect(this);
    reply->deleteLater();

    // The decoder drops a leading byte-order mark, which is no part of the text.
    QStringDecoder decoder(QStringDecoder::Utf8);
    result.text = decoder.decode(body);
    return result;
}
