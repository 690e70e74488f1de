#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QTcpSocket;
class QTimer;

// An HTTP/1.1 client with the shape of a classic transfer control: set the URL and
// credentials, start a request that returns at once, poll stillExecuting() while letting the
// event loop run, then read the response header block and pull the body in small chunks.
//
// It runs entirely on the calling thread over one socket, so the body is read straight from
// the connection as it is pulled, with no hand-over between threads; memory stays bounded
// because the socket stops reading while a small buffer of unread body is full.
//
// The header block is kept exactly as the server sent it. Redirects (301, 302, 303, 307,
// 308) are followed up to five times, to http or https. The application's proxy settings
// apply (QNetworkProxyFactory). Bodies are read as sent: a
// "Content-Length" body ends after that many bytes, any other body at the connection's end
// (chunked bodies are not decoded).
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
    // True until the response header block has arrived or the request is over.
    bool stillExecuting() const;
    // Lets events run (sleeping while there are none) until stillExecuting() turns false.
    // Checks `giveUp` after every pass and returns false as soon as it returns true.
    bool waitWhileExecuting(const std::function<bool()>& giveUp = {});

    // The response header block exactly as received: status line first, lines ended by CR LF,
    // then the empty line. Empty when the server sent nothing; what arrived when the
    // connection ended inside the block.
    QString getHeader() const { return m_headerBlock; }
    // One header's value, empty when absent (names compare without regard to case).
    QString getHeader(const QString& name) const;
    bool hasHeader(const QString& name) const;

    // Waits, letting events run, until the next chunk can be read without waiting: either
    // `maxBytes` bytes of body are buffered, or the body has ended (whole, cut off or
    // cancelled). Returns early with false when `giveUp` returns true.
    bool waitForChunk(int maxBytes, const std::function<bool()>& giveUp = {});
    // The next at most `maxBytes` bytes of the body; empty when the body is exhausted.
    // Waits for data as waitForChunk() does.
    QByteArray getChunk(int maxBytes);
    // The same, copied into `data`; returns the number of bytes copied (0 at the end).
    int getChunk(char* data, int maxBytes);

    // True when the whole body has been read (or the request is over with nothing left).
    bool atEnd() const { return bodyEnded() && available() == 0; }
    // Why the request failed (refused, reset, timed out...); empty while it has not failed.
    QString errorString() const { return m_errorString; }
    // True when the request failed before any byte of response arrived.
    bool failedWithoutResponse() const { return !m_errorString.isEmpty() && m_received == 0; }
    // True when the server closed the connection without sending a single byte.
    bool closedWithoutResponse() const { return m_closedEarly && m_received == 0; }

    // Abandons the request and closes the connection.
    void cancel();

private:
    bool start(const QUrl& url);
    void onConnected();
    void onReadyRead();
    void takeHeaderBytes(const QByteArray& data);
    // Reads one block of body from the connection when fewer than `needed` bytes are unread.
    void fill(int needed);
    void onClosed();
    void onSocketError();
    void onTimeout();
    void touch();
    void waitOnce();
    bool headerDone();
    bool bodyEnded() const;
    qint64 available() const;
    void dropSocket();

    QTcpSocket* m_socket = nullptr;
    QTimer* m_timeout;
    QElapsedTimer m_sinceActivity;
    QString m_url;
    QUrl m_currentUrl;
    QNetworkProxy m_proxy; // the HTTP proxy a plain request goes through, if any
    QString m_userName;
    QString m_password;
    QByteArray m_operation;
    QByteArray m_body;
    QString m_requestHeaders;
    int m_inactivityMs = 30000;
    int m_redirects = 0;

    QByteArray m_rawHeader;  // header bytes gathered until the empty line
    QByteArray m_pending;    // body bytes that arrived together with the header
    int m_pendingPos = 0;    // how much of m_pending has been read
    QString m_headerBlock;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    bool m_headersRead = false;
    qint64 m_contentLength = -1;
    qint64 m_bodyRead = 0;
    qint64 m_received = 0;
    bool m_closed = false;
    bool m_closedEarly = false;
    bool m_connected = false;
    bool m_closing = false;
    QString m_errorString;
};
