#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// Fetches a short text over HTTP and waits for it: the caller blocks until the whole answer
// has arrived, the fetch has failed, or the time limit has run out. While it waits, queued
// events other than user input keep running (repaints, sockets, timers), so the window stays
// drawn but does not react to the mouse or the keyboard.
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
    // The answer's text, or an empty text when no answer came in time.
    QString fetchText(const QString& url) { return fetch(QUrl(url)).text; }

private:
    QNetworkAccessManager* m_manager;
    int m_timeLimitMs = defaultTimeLimitMs;
    qint64 m_maxBytes = defaultMaxBytes;
};
