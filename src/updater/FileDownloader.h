#pragma once

#include "BodyWriter.h"
#include "EventPassClock.h"
#include "HttpTransfer.h"

#include <QByteArray>
#include <QObject>
#include <QString>


// Downloads one file over HTTP or HTTPS into a local file. DownloadFile() returns only when
// the download is over; the transfer, and the writing of the body to disk, run on a worker
// thread, while the calling (user-interface) thread lets pending events through on a clock
// (every 10 ms or so), so the host's handlers, including a click that calls Cancel(), run
// inside it. Every outcome reaches the host through the signals; the component shows nothing
// itself.
//
// Only a whole answer to the request counts: status 200, the announced length (or the end
// mark of a chunked body) met, no more than the size cap written, and, when a signature is
// asked for, the file's signature verified. The body is written to a new file beside the
// destination, which is flushed, renamed into place and its folder flushed only then; a
// download that fails or is cancelled leaves the destination as it was (an older file of that
// name stays).
class FileDownloader : public QObject
{
    Q_OBJECT

public:
    // Free bytes on the volume holding a folder, or -1 when unknown.
    using FreeSpaceProbe = BodyWriter::FreeSpaceProbe;

    explicit FileDownloader(QObject* parent = nullptr);

    // True only when the download completed (DowloadComplete was raised).
    bool DownloadFile(const QString& strURL, const QString& strDestination,
                      const QString& UserName = QString(), const QString& Password = QString());
    // Asks the running download to stop at its next check; it then ends without a message.
    void Cancel() { m_cancel = true; }

    bool isRunning() const { return m_running; }
    // True when the last completed download wrote its destination in that call. A response
    // announcing a length of 0 completes without writing anything.
    bool wroteFile() const { return m_wroteFile; }

    // The address of the file's detached signature and the public key (PEM) it must verify
    // under (SignatureCheck). The signature is fetched first: without one that can be read,
    // the file is not downloaded; a file that does not verify is not kept. Empty address: no
    // signature is asked for.
    void setSignature(const QString& url, const QByteArray& publicKeyPem)
    {
        m_signatureUrl = url;
        m_publicKey = publicKeyPem;
    }
    // The most bytes one download writes; a longer body is stopped and not kept.
    void setSizeCap(qint64 bytes) { m_sizeCap = bytes; }
    // While a body without a length is written, free space on its volume below this stops it.
    void setFreeSpaceMargin(qint64 bytes) { m_freeSpaceMargin = bytes; }
    // Asked before writing and, as the file grows, on the thread that writes it; empty:
    // free space is not looked at.
    void setFreeSpaceProbe(FreeSpaceProbe probe) { m_freeSpace = std::move(probe); }
    // Time without network progress after which a request is abandoned.
    void setInactivityLimit(int milliseconds) { m_inactivityMs = milliseconds; }
    // Certificate authorities to trust instead of the system's (an empty text: the system's).
    void setCaFile(const QString& path) { m_caFile = path; }
    // The longest time the last download went without letting events through, in µs.
    qint64 longestEventGapUs() const { return m_longestGapUs; }

signals:
    void DownloadErrors(const QString& strError);
    void DownloadEvents(const QString& strEvent);
    void DowloadComplete();
    void DownloadProgress(const QString& intPercent);

private:
    // How a download (or one step of it) ended: completed, failed with an error text, or
    // stopped by the user without a word.
    struct Outcome
    {
        bool completed = false;
        QString error;
        static Outcome done() { return {true, {}}; }
        static Outcome failed(const QString& error) { return {false, error}; }
        static Outcome cancelled() { return {false, {}}; }
    };

    Outcome download(EventPassClock& clock);
    // Fetches the signature into `signature`; an empty outcome when it came, else why not.
    Outcome fetchSignature(EventPassClock& clock, QByteArray* signature);
    // Waits for the final header block of `transfer`, letting events through on the clock;
    // false when the user cancelled.
    bool waitForResponse(HttpTransfer& transfer, EventPassClock& clock);
    // The request's options: address, credentials, limits and the proxy Qt names for it.
    HttpTransfer::Options transferOptions(const QString& url, qint64 maxBodyBytes) const;
    void reportProgress(qint64 received, qint64 announced);

    FreeSpaceProbe m_freeSpace;
    QString m_url;
    QString m_userName;
    QString m_password;
    QString m_destination;
    QString m_signatureUrl;
    QByteArray m_publicKey;
    QString m_caFile;
    int m_inactivityMs = 30000;
    qint64 m_sizeCap;
    qint64 m_freeSpaceMargin;
    qint64 m_longestGapUs = 0;
    bool m_cancel = false;
    bool m_running = false;
    bool m_wroteFile = false;
};
