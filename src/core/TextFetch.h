#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// Fetches a short text over HTTP or HTTPS and waits for it: the caller blocks until the whole
// answer has arrived, the fetch has failed, or the time limit has run out. While it waits,
// queued events other than user input keep running (repaints, sockets, timers), so the
// window stays drawn but does not react to the mouse or the keyboard.
class TextFetch : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Answered, Failed, TimedOut };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        int httpStatus = 0; // 0 when no HTTP answer came
        QString text;       // the body as UTF-8 text, whatever the status; empty otherwise
        QString errorText;  // why the fetch failed or stopped
    };

    // A whole fetch (connecting, sending, receiving) ends after this long.
    static constexpr int defaultTimeLimitMs = 10000;
    // More than this many bytes of an answer are not read.
    static constexpr qint64 defaultMaxBytes = 64 * 1024;

    explicit TextFetch(QObject* parent = nullptr);

    void setTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }
    int timeLimit() const { return m_timeLimitMs; }
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }

    Result fetch(const QUrl& url);
    // The text of a "200 OK" answer; an empty text for any other status, or when no answer
    // came in time: an error page is never read as the text asked for.
    QString fetchOkText(const QString& url);

private:
    int m_timeLimitMs = defaultTimeLimitMs;
    qint64 m_maxBytes = defaultMaxBytes;
};
