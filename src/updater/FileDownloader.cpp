#include "FileDownloader.h"

#include "BodyWriter.h"
#include "DownloadRules.h"
#include "HttpTransfer.h"
#include "PublishedFile.h"
#include "SignatureCheck.h"
#include "SystemProxy.h"
#include "UpdaterTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QStorageInfo>
#else
#include <sys/statvfs.h>
#endif

#include <cerrno>
#include <memory>

namespace {

// While a body without a length is written, free space below this stops it.
constexpr qint64 defaultFreeSpaceMargin = 64LL * 1024 * 1024;

qint64 freeBytesOnVolume(const QString& folder)
{
    // The folder may not exist yet: ask about the nearest folder above it that does.
    QFileInfo info(folder);
    while (!info.exists() && !info.isRoot() && info.absoluteFilePath() != info.absolutePath())
        info = QFileInfo(info.absolutePath());
#ifdef Q_OS_WIN
    const QStorageInfo storage(info.absoluteFilePath());
    return storage.isValid() ? storage.bytesAvailable() : -1;
#else
    // One system call: this is asked before every piece of the body is written.
    struct statvfs volume;
    if (::statvfs(QFile::encodeName(info.absoluteFilePath()).constData(), &volume) != 0)
        return -1;
    return qint64(volume.f_bavail) * qint64(volume.f_frsize);
#endif
}

} // namespace

FileDownloader::FileDownloader(QObject* parent)
    : QObject(parent)
    , m_freeSpace(freeBytesOnVolume)
    , m_sizeCap(KORVELIND_DOWNLOAD_CAP_BYTES)
    , m_freeSpaceMargin(defaultFreeSpaceMargin)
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

HttpTransfer::Options FileDownloader::transferOptions(const QString& url,
                                                     qint64 maxBodyBytes) const
{
    HttpTransfer::Options options{url, m_userName, m_password, m_inactivityMs, m_caFile};
    options.maxBodyBytes = maxBodyBytes;
    applySystemProxy(options);
    return options;
}

FileDownloader::Outcome FileDownloader::fetchSignature(EventPassClock& clock, QByteArray* signature)
{
    // A longer answer (an error page served as 200, say) is no signature: it ends at once.
    HttpTransfer transfer(transferOptions(m_signatureUrl, SignatureCheck::signatureSize));
    if (!waitForResponse(transfer, clock))
        return Outcome::cancelled();
    const auto unavailable = [](const QString& reason) {
        return Outcome::failed(UpdaterTexts::signatureUnavailable() + QStringLiteral("\n\n")
                               + reason);
    };
    const QString notSignature = QStringLiteral("The answer is not a signature of %1 bytes")
                                     .arg(SignatureCheck::signatureSize);
    if (!transfer.hasResponse())
        return unavailable(transfer.gotNothing() ? UpdaterTexts::nothing()
                                                 : transfer.errorString());
    const HttpTransfer::Response response = transfer.response();
    if (response.status != 200)
        return unavailable(response.statusLine.trimmed());
    // An answer announcing more than a signature's length ends before its body.
    if (transfer.sizeExceeded())
        return unavailable(notSignature);
    QByteArray block;
    while (!transfer.finished()) {
        transfer.takeBody(block, clock.msUntilDue());
        *signature += block;
        if (clock.due())
            clock.pass();
        if (m_cancel)
            return Outcome::cancelled();
    }
    if (transfer.sizeExceeded()
        || (!transfer.failed() && signature->size() != SignatureCheck::signatureSize))
        return unavailable(notSignature);
    if (transfer.failed())
        return unavailable(transfer.errorString());
    return Outcome::done();
}

FileDownloader::Outcome FileDownloader::download(EventPassClock& clock)
{
    // The signature comes first: without it nothing is downloaded, and with it the body is
    // checked as it arrives.
    QByteArray signature;
    std::unique_ptr<SignatureCheck> signatureCheck;
    if (!m_signatureUrl.isEmpty()) {
        const Outcome fetched = fetchSignature(clock, &signature);
        if (!fetched.completed)
            return fetched;
        signatureCheck = std::make_unique<SignatureCheck>(m_publicKey);
    }

    HttpTransfer transfer(transferOptions(m_url, m_sizeCap));
    if (!waitForResponse(transfer, clock))
        return Outcome::cancelled();
    if (!transfer.hasResponse()) {
        // A server that closed without a word leaves an empty header block; any other
        // failure before the answer is a failure of the request.
        if (transfer.gotNothing())
            return Outcome::failed(DownloadRules::responseError(0, QString(), m_url));
        if (transfer.sizeExceeded())
            return Outcome::failed(UpdaterTexts::notEnoughSpace());
        return Outcome::failed(DownloadRules::failureText(transfer.errorString()));
    }
    const HttpTransfer::Response response = transfer.response();
    const QString responseError =
        DownloadRules::responseError(response.status, response.statusLine, m_url);
    if (!responseError.isEmpty())
        return Outcome::failed(responseError);
    // A length announced above the cap ends the request inside the header block.
    if (transfer.sizeExceeded())
        return Outcome::failed(UpdaterTexts::notEnoughSpace());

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
    // More than this program writes for one download is refused as it is for a full disk.
    if (announced > m_sizeCap)
        return Outcome::failed(UpdaterTexts::notEnoughSpace());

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
    // The new file beside the destination goes unless published; it is made executable by
    // its owner alone from the start, since a verified setup is started from it.
    PublishedFile file(m_destination, 0700);
    const auto writeFailure = [&file] {
        return DownloadRules::shortWriteText(file.error(), qt_error_string(file.error()));
    };
    if (!file.open())
        return Outcome::failed(writeFailure());

    // From here the worker thread writes the body (and feeds the signature check), so the
    // window is never held up by the disk. It is stopped before the file is closed.
    BodyWriter writer(file, folder, {announced, m_freeSpace, m_freeSpaceMargin},
                      signatureCheck.get());
    transfer.streamBodyTo(
        [&writer](const char* data, qint64 size) { return writer.write(data, size); });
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
        return Outcome::failed(writer.failure().isEmpty() ? writeFailure() : writer.failure());
    if (transfer.sizeExceeded())
        return Outcome::failed(UpdaterTexts::notEnoughSpace());
    if (transfer.timedOut())
        return Outcome::failed(DownloadRules::failureText(transfer.errorString()));
    if (transfer.failed() || (announced >= 0 && received != announced))
        return Outcome::failed(UpdaterTexts::connectionReset());
    if (signatureCheck && !signatureCheck->verify(signature))
        return Outcome::failed(UpdaterTexts::signatureInvalid());
    // Flushed, renamed over the destination, and the folder flushed: durable once done.
    if (!file.publish())
        return Outcome::failed(writeFailure());
    m_wroteFile = true;
    return Outcome::done();
}

void FileDownloader::reportProgress(qint64 received, qint64 announced)
{
    emit DownloadProgress(QString::number(DownloadRules::progressPercent(received, announced)));
}
