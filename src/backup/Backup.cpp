#include "Backup.h"

#include "AppContext.h"
#include "BackupTexts.h"
#include "Database.h"
#include "DatabaseFiles.h"
#include "DesktopServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Backup {

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Starts writing a written range to the disk without waiting, so that the final sync finds
// most of the copy already there.
void startWriteBack(int handle, qint64 from, qint64 length)
{
#ifdef Q_OS_LINUX
    ::sync_file_range(handle, from, length, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(handle);
    Q_UNUSED(from);
    Q_UNUSED(length);
#endif
}

bool syncToDisk(int handle)
{
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

// Makes a rename inside a folder survive a power cut.
void syncFolder(const QString& folder)
{
#ifndef Q_OS_WIN
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
#else
    Q_UNUSED(folder);
#endif
}

// Moves a file over another in one step: readers see either the old file or the new one.
bool renameOver(const QString& from, const QString& to, QString* error)
{
#ifdef Q_OS_WIN
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    if (MoveFileExW(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    if (error)
        *error = qt_error_string(int(GetLastError()));
    return false;
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = systemError(errno);
    return false;
#endif
}

} // namespace

bool copyInChunks(const QString& source, const QString& destination, QString* error,
                  const CopyOptions& options)
{
    auto fail = [error](const QString& description) {
        if (error)
            *error = description;
        return false;
    };

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    if (QFileInfo(source).isDir())
        return fail(systemError(EISDIR));

    // A link is written through to the file it names, not replaced by a plain file.
    QFileInfo target(destination);
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    if (target.isDir())
        return fail(systemError(EISDIR));

    QTemporaryFile out(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX")
                                                         .arg(target.fileName())));
    if (!out.open())
        return fail(out.errorString());

    // The chunks are served from blocks of whole chunks, each read and written in one call:
    // the events still run between every two chunks, without a system call for each.
    constexpr qint64 chunksPerBlock = 16;
    QByteArray block(int(chunkSize * chunksPerBlock), Qt::Uninitialized);
    qint64 blockFill = 0; // bytes of the current block read from the source
    qint64 blockUsed = 0; // bytes of it already counted as copied chunks
    constexpr qint64 writeBackStep = 8 * 1024 * 1024;
    qint64 writtenBack = 0; // bytes handed to the disk so far

    const qint64 length = in.size();
    qint64 chunk = chunkSize;
    qint64 position = 0;
    while (position < length) {
        // The window repaints and its timers tick while the copy runs.
        QCoreApplication::processEvents();
        if (length - position < chunk)
            chunk = length - position;
        if (blockUsed == blockFill) {
            const qint64 wanted = qMin(qint64(block.size()), length - position);
            const qint64 got = in.read(block.data(), wanted);
            if (got != wanted)
                return fail(got < 0 ? in.errorString()
                                    : QStringLiteral("%1 became shorter while it was copied")
                                          .arg(QDir::toNativeSeparators(source)));
            blockFill = wanted;
            blockUsed = 0;
        }
        blockUsed += chunk;
        position += chunk;
        if (blockUsed == blockFill) {
            if (out.write(block.constData(), blockFill) != blockFill || !out.flush())
                return fail(out.errorString());
            if (position - writtenBack >= writeBackStep) {
                startWriteBack(out.handle(), writtenBack, position - writtenBack);
                writtenBack = position;
            }
        }
        if (options.afterChunk)
            options.afterChunk(chunk);
    }
    if (!out.flush())
        return fail(out.errorString());
    if (!syncToDisk(out.handle()))
        return fail(systemError(errno));
    // The replaced file keeps its permissions; a new one stays readable by its owner only.
    if (target.exists())
        out.setPermissions(target.permissions());
    out.close();
    in.close();

    if (options.verify) {
        const QString fault = options.verify(out.fileName());
        if (!fault.isEmpty())
            return fail(fault);
    }
    if (!renameOver(out.fileName(), target.absoluteFilePath(), error))
        return false;
    out.setAutoRemove(false);
    syncFolder(target.absolutePath());
    return true;
}

QString checkRestoreSource(const QString& source)
{
    const QFileInfo info(source);
    if (!info.exists())
        return systemError(ENOENT);
    if (info.isDir())
        return systemError(EISDIR);
    {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            return file.errorString();
    }
    return DatabaseFiles::checkMainDatabase(source);
}

bool releaseDatabase(const QString& database, QString* error)
{
    Database::close(database);
    const QFileInfo journal(database + QStringLiteral("-journal"));
    if (journal.exists() && journal.size() > 0) {
        if (error)
            *error = QStringLiteral("Another program is writing %1 (%2 exists). ")
                         .arg(QDir::toNativeSeparators(database), journal.fileName());
        return false;
    }
    return true;
}

bool sameFile(const QString& a, const QString& b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

ReadSnapshot::ReadSnapshot(const QString& database)
{
    m_db = Database::connection(database, &m_error);
    if (!m_db.isOpen())
        return;
    if (!m_db.transaction()) {
        m_error = m_db.lastError().text();
        return;
    }
    {
        // The first read takes the shared lock that keeps writers out until release().
        QSqlQuery query(m_db);
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next()) {
            m_error = query.lastError().text();
            query.finish();
            m_db.rollback();
            return;
        }
    }
    m_held = true;
}

ReadSnapshot::~ReadSnapshot()
{
    release();
}

void ReadSnapshot::release()
{
    if (!m_held)
        return;
    m_held = false;
    // Commit rather than roll back: nothing was written through this transaction, and a
    // write made meanwhile on the same connection must not be lost.
    if (!m_db.commit())
        m_db.rollback();
}

QString clockText(const QTime& time)
{
    return time.toString(QStringLiteral("h.mm"));
}

QString defaultBackupName(const QString& dateText, const QString& clockText)
{
    return BackupTexts::namePrefix() + dateText + BackupTexts::nameTimeLead() + clockText
        + BackupTexts::nameClose() + BackupTexts::backupExtension();
}

} // namespace Backup

void showCopyFailure(DesktopServices& services, QWidget* owner, const QString& description)
{
    services.messageBox(owner, BackupTexts::copyFailed() + QLatin1Char('\n') + description,
                        AppContext::programTitle(), DesktopServices::Icon::Critical,
                        DesktopServices::Buttons::Ok);
}

int CopyFileInChunks(DesktopServices& services, QWidget* owner, const QString& source,
                     const QString& destination, const Backup::CopyOptions& options)
{
    QString error;
    if (Backup::copyInChunks(source, destination, &error, options))
        return 1;
    showCopyFailure(services, owner, error);
    return 0;
}
