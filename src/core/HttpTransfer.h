#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

// One HTTP or HTTPS GET, carried out by libcurl on a worker thread of its own, so that the
// calling (user-interface) thread only collects what has arrived and stays free to serve its
// window between collections.
//
// libcurl speaks the protocol: redirects (up to five, to http or https only), certificates
// checked against the system's authorities, chunked bodies decoded, basic credentials, the
// proxy the caller names (or, when it names none, the environment's, read by libcurl). On top of it this class bounds what a hostile
// server can make it hold: the response headers of the whole request (interim 1xx answers
// and redirects included), the body held unread (the worker waits while the reader is
// behind) and, when asked, the body's whole length. A request that sees no network progress for the inactivity limit is abandoned.
//
// The body is either collected by the caller (takeBody) or, for large files, streamed by the
// worker itself to a sink (streamBodyTo), so that writing it never holds up the window.
class HttpTransfer
{
public:
    // Takes body bytes on the worker thread; returns false when it cannot (the request then
    // ends as failed, with sinkFailed() true).
    using Sink = std::function<bool(const char* data, qint64 size)>;

    struct Options
    {
        QString url;
        QString userName; // credentials are sent only with a user name
        QString password;
        int inactivityMs = 30000;
        // A file of certificate authorities to trust instead of the system's; empty: the system's.
        QString caFile;
        // The proxy in libcurl's form ("http://host:port", "socks5h://host:port") and its
        // credentials; empty: libcurl reads http_proxy, https_proxy, no_proxy and the rest.
        QString proxy;
        QString proxyUser;
        QString proxyPassword;
        // The most body bytes taken (0: no bound). An announced length above it ends the
        // request before the body; a body without one ends when it passes the bound.
        qint64 maxBodyBytes = 0;
    };

    // The final answer's header block, once it is complete.
    struct Response
    {
        int status = 0;          // the three-digit code
        QString statusLine;      // as sent, with its line end
        QByteArrayList contentLengths; // every Content-Length value, trimmed, in order
        bool chunked = false;    // the body came chunked (and is handed over decoded)
    };

    // More header bytes than this (all answers of the request together) end the request.
    static constexpr int maxHeaderBytes = 64 * 1024;

    // Starts the request at once.
    explicit HttpTransfer(const Options& options);
    // Cancels a request still running and waits for the worker (it wakes at once).
    ~HttpTransfer();
    // The same, before the end of the object's life: after it the sink is never called again.
    void stop();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Waits at most `waitMs` for the final header block or the request's end; true when
    // either has come.
    bool waitForHeaders(int waitMs);
    // True when the final header block has arrived; response() is then complete.
    bool hasResponse() const;
    Response response() const;

    // Waits at most `waitMs` for body bytes or the request's end, then moves every body byte
    // held into `out` (replacing what it held; it may come back empty).
    void takeBody(QByteArray& out, int waitMs);
    // From now on every body byte goes to `sink`, those already held first, in order.
    void streamBodyTo(Sink sink);
    // Body bytes handed to the sink so far.
    qint64 bytesStreamed() const;
    bool sinkFailed() const;
    // Waits at most `waitMs` for the request's end; true when it has ended.
    bool waitForEnd(int waitMs);

    // True when the request is over and every body byte has been taken.
    bool finished() const;
    // True when the request ended by an error (not by cancel()); errorString() says which.
    bool failed() const;
    QString errorString() const;
    // The server closed the connection without sending a single byte.
    bool gotNothing() const;
    // The request was abandoned after the inactivity limit passed without network progress.
    bool timedOut() const;
    // The request ended because the body is longer than Options::maxBodyBytes.
    bool sizeExceeded() const;

    // Abandons the request; the worker stops at once.
    void cancel();

private:
    struct Shared;
    void run();

    std::unique_ptr<Shared> d;
    std::thread m_worker;
};
