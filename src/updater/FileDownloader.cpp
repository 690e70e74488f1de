#include "FileDownloader.h"

#include "DownloadRules.h"
#include "HttpTransfer.h"
#include "Sha256.h"
#include "SystemProxy.h"
#include "UpdaterTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <memory>

namespace {

// The most of a checksum file that is read.
constexpr int checksumFileLimit = 4096;

qint64 freeBytesOnVolume(const QString& folder)
{
    // The folder may not exist yet: ask about the nearest folder above it that does.
    QFileInfo info(folder);
    while (!info.exists() && !info.isRoot() && info.absoluteFilePath() != info.absolutePath())
        info = QFileInfo(info.absolutePath());
    const QStorageInfo storage(info.absoluteFilePath());
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

} // namespace

FileDownloader::FileDownloader(QObject* parent)
    : QObject(parent)
    , m_freeSpace(freeBytesOnVolume)
{
}

bool FileDownloader::DownloadFile(const QString& strURL, const QString& strDestination,
                                  const QString& UserName, const QString& Password)
{
    // One cancel flag: a second download cannot run inside the first.
    if (m_running)
        return false;
    m_running = true;
    m_cancel = false;
    m_wroteFile = false;

    EventPassClock clock;
    emit DownloadEvents(UpdaterTexts::gettingFileInformation());
    clock.pass();

    m_url = strURL;
    m_userName = UserName;
    m_password = Password;
    m_destination = QDir::cleanPath(strDestination);
    // The transfer and any temporary file are gone before the host hears the outcome.
    const Outcome outcome = download(clock);
    m_longestGapUs = clock.longestGapUs();
    m_running = false;
    if (!outcome.error.isEmpty()) {
        // Every error sets the cancel flag: neither completion nor a second error follows.
        m_cancel = true;
        emit DownloadErrors(outcome.error);
        return false;
    }
    if (!outcome.completed || m_cancel)
        return false;
    emit DowloadComplete();
    return true;
}

bool FileDownloader::waitForResponse(HttpTransfer& transfer, EventPassClock& clock)
{
    while (!transfer.waitForHeaders(clock.msUntilDue())) {
        clock.pass();
        if (m_cancel)
            return false;
    }
    return !m_cancel;
}

HttpTransfer::Options FileDownloader::transferOptions(const QString& url) const
{
    HttpTransfer::Options options{url, m_userName, m_password, m_inactivityMs, m_caFile};
    applySystemProxy(options);
    return options;
}

FileDownloader::Published FileDownloader::fetchPublishedDigest(EventPassClock& clock,
                                                               QByteArray* digest)
{
    HttpTransfer transfer(transferOptions(m_checksumUrl));
    if (!waitForResponse(transfer, clock))
        return Published::Unreadable; // cancelled: the caller looks at the flag
    const int status = transfer.hasResponse() ? transfer.response().status : 0;
    if (status == 404 || status == 410)
        return Published::None;
    // Any other answer than 200 (or none) cannot be a checksum: its body is not read.
    if (status != 200)
        return Published::Unreadable;
    QByteArray text;
    QByteArray block;
    while (!transfer.finished() && text.size() <= checksumFileLimit) {
        transfer.takeBody(block, clock.msUntilDue());
        text += block;
        if (clock.due())
            clock.pass();
        if (m_cancel)
            return Published::Unreadable;
    }
    *digest = DownloadRules::publishedSha256(text);
    if (transfer.failed() || digest->isEmpty())
        return Published::Unreadable;
    return Published::Digest;
}

FileDownloader::Outcome FileDownloader::download(EventPassClock& clock)
{
    // The checksum is asked for first, so the body can be hashed as it arrives. When it
    // cannot be read, the download still runs, so that a failure of the file itself is told
    // in its own words; only a whole download then ends in the checksum's message.
    QByteArray expectedDigest;
    Published published = Published::None;
    if (!m_checksumUrl.isEmpty()) {
        published = fetchPublishedDigest(clock, &expectedDigest);
        if (m_cancel)
            return Outcome::cancelled();
    }

    HttpTransfer transfer(transferOptions(m_url));
    if (!waitForResponse(transfer, clock))
        return Outcome::cancelled();
    if (!transfer.hasResponse()) {
        // A server that closed without a word leaves an empty header block; any other
        // failure before the answer is a failure of the request.
        if (transfer.gotNothing())
            return Outcome::failed(DownloadRules::responseError(0, QString(), m_url));
        return Outcome::failed(DownloadRules::failureText(transfer.errorString()));
    }
    const HttpTransfer::Response response = transfer.response();
    const QString responseError =
        DownloadRules::responseError(response.status, response.statusLine, m_url);
    if (!responseError.isEmpty())
        return Outcome::failed(responseError);

    const DownloadRules::Length length = DownloadRules::announcedLength(response.contentLengths);
    if (!length.error.isEmpty())
        return Outcome::failed(length.error);
    // A body without a length ends where the connection ends, so one cut short looks whole;
    // a chunked body carries its own end mark.
    if (length.bytes < 0 && !response.chunked)
        return Outcome::failed(UpdaterTexts::lengthUnknown());
    const qint64 announced = length.bytes;
    if (announced == 0 && !response.chunked) {
        // Nothing to fetch: complete at once, writing nothing.
        return Outcome::done();
    }

    const QFileInfo target(m_destination);
    const QString folder = target.absolutePath();
    if (target.isAbsolute() && announced > 0) {
        const qint64 freeBytes = m_freeSpace ? m_freeSpace(folder) : -1;
        if (freeBytes >= 0 && freeBytes < announced)
            return Outcome::failed(UpdaterTexts::notEnoughSpace());
    }

    // Only the last folder level is made; a deeper missing path is a write failure.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        const int code = errno;
        return Outcome::failed(DownloadRules::writeFailureText(code, qt_error_string(code)));
    }
    // The temporary file beside the destination goes with the QSaveFile unless committed.
    QSaveFile file(m_destination);
    file.setDirectWriteFallback(false);
    const auto writeFailure = [&file] {
        return DownloadRules::writeFailureText(file.error(), file.errorString());
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Outcome::failed(writeFailure());

    // From here the worker thread writes the body (and hashes it when a digest is expected),
    // so the window is never held up by the disk. It is stopped before the file is closed.
    Sha256 hash;
    const bool hashing = published == Published::Digest;
    transfer.streamBodyTo([&file, &hash, hashing](const char* data, qint64 size) {
        if (hashing)
            hash.addData(data, size);
        return file.write(data, size) == size;
    });
    struct StopFirst
    {
        HttpTransfer& transfer;
        ~StopFirst() { transfer.stop(); }
    } stopFirst{transfer};

    while (!transfer.waitForEnd(clock.msUntilDue())) {
        reportProgress(transfer.bytesStreamed(), announced);
        clock.pass();
        if (m_cancel)
            return Outcome::cancelled();
    }
    const qint64 received = transfer.bytesStreamed();
    // The last figure, and one more pass for the window before the outcome is told.
    reportProgress(received, announced < 0 ? received : announced);
    clock.pass();
    if (m_cancel)
        return Outcome::cancelled();

    if (transfer.sinkFailed())
        return Outcome::failed(writeFailure());
    if (transfer.timedOut())
        return Outcome::failed(DownloadRules::failureText(transfer.errorString()));
    if (transfer.failed() || (announced >= 0 && received != announced))
        return Outcome::failed(UpdaterTexts::connectionReset());
    if (published == Published::Unreadable)
        return Outcome::failed(UpdaterTexts::checksumUnreadable());
    if (hashing && hash.result() != expectedDigest)
        return Outcome::failed(UpdaterTexts::checksumMismatch());
    // QSaveFile flushes the file to the disk before it takes the destination's place.
    if (!file.commit())
        return Outcome::failed(writeFailure());
    m_wroteFile = true;
    return Outcome::done();
}

void FileDownloader::reportProgress(qint64 received, qint64 announced)
{
    emit DownloadProgress(QString::number(DownloadRules::progressPercent(received, announced)));
}
