#include "FileDownloader.h"

#include "DownloadRules.h"
#include "UpdaterTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <memory>

namespace {

constexpr int chunkBytes = 1024;
constexpr int writeBlockBytes = 256 * 1024;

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
    // One cancel flag and one transfer: a second download cannot run inside the first.
    if (m_running)
        return false;
    m_running = true;
    m_cancel = false;
    m_wroteFile = false;

    emit DownloadEvents(UpdaterTexts::gettingFileInformation());
    QCoreApplication::processEvents();

    m_inet.setUrl(strURL);
    m_inet.setUserName(UserName);
    m_inet.setPassword(Password);
    m_destination = QDir::cleanPath(strDestination);
    const bool done = download();
    m_running = false;
    return done;
}

bool FileDownloader::download()
{
    const QString& destination = m_destination;
    // The whole file from its first byte.
    const QString range = UpdaterTexts::rangeHeader() + QStringLiteral("0-\r\n");
    if (!m_inet.execute(QStringLiteral("GET"), {}, range))
        return fail(DownloadRules::failureText(m_inet.errorString()));
    if (!m_inet.waitWhileExecuting([this] { return m_cancel; })) {
        discard();
        return false;
    }

    // A connection that could not be made at all is a failure of the request; a server
    // that closed without a word leaves an empty header block.
    if (m_inet.failedWithoutResponse() && !m_inet.closedWithoutResponse())
        return fail(DownloadRules::failureText(m_inet.errorString()));
    const QString responseError = DownloadRules::responseError(m_inet.getHeader(), m_inet.url());
    if (!responseError.isEmpty())
        return fail(responseError);

    // Only a body of announced length can be checked for completeness: without one, a
    // connection cut short looks just like the body's end (and chunked bodies are not
    // decoded by the transfer). Such a body is never taken for a whole file.
    if (!m_inet.hasHeader(QStringLiteral("Content-Length")))
        return fail(UpdaterTexts::lengthUnknown());
    bool fits = true;
    const qint64 announced =
        DownloadRules::announcedLength(m_inet.getHeader(QStringLiteral("Content-Length")), &fits);
    if (!fits)
        return fail(DownloadRules::failureText(QStringLiteral("Overflow")));
    if (announced == 0) {
        // Nothing to fetch: complete at once, writing nothing.
        m_inet.cancel();
        if (m_cancel)
            return false;
        emit DowloadComplete();
        return true;
    }

    const QFileInfo target(destination);
    const QString folder = target.absolutePath();
    if (target.isAbsolute()) {
        const qint64 freeBytes = m_freeSpace ? m_freeSpace(folder) : -1;
        if (freeBytes >= 0 && freeBytes < announced)
            return fail(UpdaterTexts::notEnoughSpace());
    }

    QCoreApplication::processEvents();
    qint64 received = 0;

    // Only the last folder level is made; a deeper missing path is a write failure.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        const int code = errno;
        return fail(DownloadRules::writeFailureText(code, qt_error_string(code)));
    }
    auto file = std::make_unique<QSaveFile>(destination);
    file->setDirectWriteFallback(false);
    // The temporary file is removed with the QSaveFile unless it was committed; every way
    // out below drops it before anything else happens.
    const auto writeFailure = [&file] {
        const QString text = DownloadRules::writeFailureText(file->error(), file->errorString());
        file.reset();
        return text;
    };
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(writeFailure());

    // Chunks are gathered into large writes: one system call per block, not per chunk.
    QByteArray outBlock;
    outBlock.reserve(writeBlockBytes + chunkBytes);
    const auto flush = [&file, &outBlock] {
        const bool written = outBlock.isEmpty() || file->write(outBlock) == outBlock.size();
        outBlock.truncate(0); // keeps the block's memory for the next one
        return written;
    };
    const std::function<bool()> cancelled = [this] { return m_cancel; };
    int percent = -1;
    QString percentText;
    int chunkSize = 0;
    do {
        // The chunk is read straight onto the end of the block being gathered.
        const int gathered = outBlock.size();
        outBlock.resize(gathered + chunkBytes);
        chunkSize = m_inet.waitForChunk(chunkBytes, cancelled)
                        ? m_inet.getChunk(outBlock.data() + gathered, chunkBytes)
                        : 0;
        outBlock.truncate(gathered + chunkSize);
        if ((outBlock.size() >= writeBlockBytes || chunkSize <= 1) && !flush())
            return fail(writeFailure());
        if (m_cancel)
            break;
        received += chunkSize;
        const int now = DownloadRules::progressPercent(received, announced);
        if (now != percent) {
            percent = now;
            percentText = QString::number(now);
        }
        emit DownloadProgress(percentText);
        QCoreApplication::processEvents();
    } while (chunkSize > 1);

    if (m_cancel) {
        file.reset();
        discard();
        return false;
    }
    if (received != announced) {
        file.reset();
        return fail(UpdaterTexts::connectionReset());
    }
    if (!file->commit())
        return fail(writeFailure());
    file.reset();
    m_wroteFile = true;
    m_inet.cancel();
    if (m_cancel)
        return false;
    emit DowloadComplete();
    return true;
}

bool FileDownloader::fail(const QString& error)
{
    m_cancel = true;
    discard();
    emit DownloadErrors(error);
    return false;
}

void FileDownloader::discard()
{
    m_inet.cancel();
    if (!m_destination.isEmpty() && QFileInfo(m_destination).isFile())
        QFile::remove(m_destination);
}
