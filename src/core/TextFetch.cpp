/*
 * Runs one HTTP transfer in a loop, collecting its body up to a byte cap and a time limit, and
 * lets non-input events run whenever the clock falls due. The reason the loop stopped picks the
 * outcome and error text, and whatever body is kept is decoded as UTF-8. fetchOkText narrows this
 * to the body of a 200 answer.
 */
#include "TextFetch.h"

#include "EventPassClock.h"
#include "HttpTransfer.h"

#include <QElapsedTimer>
#include <QStringDecoder>

TextFetch::TextFetch(QObject* parent)
    : QObject(parent)
{
}

TextFetch::Result TextFetch::fetch(const QUrl& url)
{
    Result result;
    if (!url.isValid() || url.scheme().isEmpty()) {
        result.errorText = QStringLiteral("invalid address: ") + url.toString();
        return result;
    }

    QElapsedTimer sinceStart;
    sinceStart.start();
    HttpTransfer transfer({url.toString(QUrl::FullyEncoded), {}, {}, m_timeLimitMs, {}});
    EventPassClock clock;
    QByteArray body;
    QByteArray block;
    bool timedOut = false;
    bool tooLarge = false;
    while (!transfer.finished()) {
        // Each wait gets at most the time left and at most the time until events are next due.
        const int left = int(qMax<qint64>(0, m_timeLimitMs - sinceStart.elapsed()));
        transfer.takeBody(block, qMin(left, clock.msUntilDue()));
        // Only the bytes that still fit under the cap are appended: with the 64 KiB default and
        // 65000 bytes held, a 2000-byte block adds 536.
        body += block.left(int(m_maxBytes - body.size()));
        if (body.size() >= m_maxBytes) {
            tooLarge = true;
            break;
        }
        if (sinceStart.elapsed() >= m_timeLimitMs) {
            timedOut = true;
            break;
        }
        if (clock.due())
            clock.pass(QEventLoop::ExcludeUserInputEvents);
    }

    const HttpTransfer::Response response = transfer.response();
    result.httpStatus = transfer.hasResponse() ? response.status : 0;
    // A timeout wins over every other case and discards any partial body; an answer cut at the cap
    // keeps its first m_maxBytes bytes.
    if (timedOut || transfer.timedOut()) {
        result.outcome = Outcome::TimedOut;
        result.errorText = QStringLiteral("no answer within %1 ms").arg(m_timeLimitMs);
        body.clear();
    } else if (tooLarge) {
        result.outcome = Outcome::Answered;
        result.errorText = QStringLiteral("answer cut after %1 bytes").arg(m_maxBytes);
    } else if (result.httpStatus == 0 || transfer.failed()) {
        // No whole HTTP answer: refused, unreachable, name not found, connection cut.
        result.outcome = Outcome::Failed;
        result.errorText = transfer.errorString();
        body.clear();
    } else {
        // An error status still brings a body; fetch() hands it over like any other text.
        result.outcome = Outcome::Answered;
    }

    // The decoder drops a leading byte-order mark, which is no part of the text.
    QStringDecoder decoder(QStringDecoder::Utf8);
    result.text = decoder.decode(body);
    return result;
}

QString TextFetch::fetchOkText(const QString& url)
{
    const Result result = fetch(QUrl(url));
    return result.outcome == Outcome::Answered && result.httpStatus == 200 ? result.text
                                                                            : QString();
}
