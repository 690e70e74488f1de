#pragma once

#include "HttpTransfer.h"

#include <QObject>
#include <QString>

#include <functional>

// Downloads one file over HTTP into a local file on the calling (user-interface) thread.
// DownloadFile() returns only when the download is over; meanwhile it lets pending events
// run, so the host's handlers (including a click that calls Cancel()) run inside it. Every
// outcome reaches the host through the signals; the component shows nothing itself.
//
// The body is written to a temporary file beside the destination, which replaces the
// destination only when the body arrived whole. A call that does not complete leaves no
// file at the destination (an older file of that name is deleted too).
class FileDownloader : public QObject
{
    Q_OBJECT

public:
    // Free bytes on the volume holding a folder, or -1 when unknown.
    using FreeSpaceProbe = std::function<qint64(const QString& folder)>;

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

    void setFreeSpaceProbe(FreeSpaceProbe probe) { m_freeSpace = std::move(probe); }
    HttpTransfer& transfer() { return m_inet; }

signals:
    void DownloadErrors(const QString& strError);
    void DownloadEvents(const QString& strEvent);
    void DowloadComplete();
    void DownloadProgress(const QString& intPercent);

private:
    bool download();
    // Reports an error after dropping the transfer and any file at the destination.
    bool fail(const QString& error);
    void discard();

    HttpTransfer m_inet;
    FreeSpaceProbe m_freeSpace;
    QString m_destination;
    bool m_cancel = false;
    bool m_running = false;
    bool m_wroteFile = false;
};
