#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// An HTTP client with the shape of a classic transfer control: set the URL and credentials,
// start a request that returns at once, poll stillExecuting() while letting the event loop
// run, then read the response header block and pull the body in small chunks.
//
// stillExecuting() is true until the response headers have arrived or the request failed.
// The body keeps arriving in the background; getChunk() waits (running events) for the
// next piece. Memory stays bounded: the client stops reading from the network while
// unread body data exceeds a small buffer.
class HttpTransfer : public QObject
{
    Q_OBJECT

public:
    explicit HttpTransfer(QObject* parent = nullptr);
    ~HttpTransfer() override;

    void setUrl(const QString& url) { m_url = url; }
    QString url() const { return m_url; }
    void setUserName(const QString& userName) { m_userName = userName; }
    void setPassword(const QString& password) { m_password = password; }
    // Time without any network progress after which the request is abandoned.
    void setInactivityTimeout(int milliseconds) { m_inactivityMs = milliseconds; }

    // Starts a request. `requestHeaders` holds extra header lines "Name: value", separated by
    // CR LF. Returns false (with errorString()) when the request cannot be started at all.
    bool execute(const QString& operation, const QByteArray& body = {},
                 const QString& requestHeaders = {});
    bool stillExecuting() const;
    // Lets events run (sleeping while there are none) until stillExecuting() turns false.
    // Checks `giveUp` after every pass and returns false as soon as it returns true.
    bool waitWhileExecuting(const std::function<bool()>& giveUp = {});

    // The response header block: status line first, then one "Name: value" line per header,
    // each line ended by CR LF, then an empty line. Empty when no response has arrived.
    QString getHeader() const { return m_headerBlock; }
    // One header's value, empty when absent (names compare without regard to case).
    QString getHeader(const QString& name) const;
    bool hasHeader(const QString& name) const;

    // Waits, letting events run, until the next chunk can be read without waiting: either
    // `maxBytes` bytes of body are buffered, or the body has ended (finished, failed or
    // cancelled). Returns early with false when `giveUp` returns true.
    bool waitForChunk(int maxBytes, const std::function<bool()>& giveUp = {});
    // The next at most `maxBytes` bytes of the body; empty when the body is exhausted.
    // Waits for data as waitForChunk() does.
    QByteArray getChunk(int maxBytes);

    // True when the whole body has been read (or the request is over with nothing left).
    bool atEnd() const { return m_finished && buffered() == 0; }
    // True when the response ended without a failure (the whole body arrived).
    bool finishedCleanly() const { return m_finished && m_errorString.isEmpty(); }
    // Why the request failed (refused, reset, timed out...); empty while it has not failed.
    QString errorString() const { return m_errorString; }
    // True when the request failed before any response header arrived.
    bool failedWithoutResponse() const { return !m_errorString.isEmpty() && !m_headersRead; }
    // True when the connection closed before a single byte of response arrived.
    bool closedWithoutResponse() const { return m_closedWithoutResponse; }

    // Abandons the request and closes the connection.
    void cancel();

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void onTimeout();
    void touch();
    void waitOnce();
    qint64 buffered() const;

    QNetworkAccessManager* m_manager;
    QPointer<QNetworkReply> m_reply;
    QTimer* m_timeout;
    QString m_url;
    QString m_userName;
    QString m_password;
    int m_inactivityMs = 30000;
    QString m_headerBlock;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    bool m_headersRead = false;
    bool m_finished = false;
    bool m_closedWithoutResponse = false;
    QString m_errorString;
};
