#include "DatabaseCopy.h"

#include "BackupTexts.h"
#include "EventPassClock.h"
#include "PublishedFile.h"
#include "SqliteFile.h"
#include "SqliteStatement.h"


#include <sqlite3.h>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace DatabaseCopy {

namespace {

// SQLite's online backup copies this many pages between two looks at the clock.
constexpr int pagesPerStep = 256;

// Hands a copy to the disk while it is written: every step is started on its way, and the
// step before it waited for, so that little is left for the final flush (which would keep the
// window waiting) and the pages waiting to be written stay few.
class WriteBack
{
public:
    explicit WriteBack(int handle)
        : m_handle(handle)
    {
    }
    // position: how many bytes of the copy are written so far.
    void advance(qint64 position)
    {
        if (position - m_started < step)
            return;
#ifdef Q_OS_LINUX
        ::sync_file_range(m_handle, m_started, position - m_started, SYNC_FILE_RANGE_WRITE);
        if (m_started > m_waited)
            ::sync_file_range(m_handle, m_waited, m_started - m_waited,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE
                                  | SYNC_FILE_RANGE_WAIT_AFTER);
#endif
        m_waited = m_started;
        m_started = position;
    }

private:
    static constexpr qint64 step = 4 * 1024 * 1024;
    int m_handle;
    qint64 m_started = 0; // written up to here and started on its way to the disk
    qint64 m_waited = 0;  // on the disk up to here
};

qint64 fileSize(int handle)
{
#ifdef Q_OS_WIN
    return _filelengthi64(handle);
#else
    return ::lseek(handle, 0, SEEK_END);
#endif
}

// The file SQLite reads the main database from, with the connection's own handle: the header
// is read through it, and the blocks when the kernel cannot copy them itself.
sqlite3_file* mainFile(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK)
        return nullptr;
    return file && file->pMethods ? file : nullptr;
}

qint64 pragmaNumber(sqlite3* db, const char* sql)
{
    SqliteStatement pragma(db, sql);
    return pragma.next() ? pragma.text(0).toLongLong() : -1;
}

// True when the bytes of the file are the database: not in WAL mode (where committed pages
// may still sit in the "-wal"), and the header says rollback journal.
bool bytesAreWhole(sqlite3* db, sqlite3_file* file)
{
    if (journalModeOf(db) == QLatin1String("wal"))
        return false;
    unsigned char header[100];
    if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK)
        return false;
    return header[18] == 1 && header[19] == 1;
}

// Copies length bytes from offset position of one file to another in the kernel, without
// passing them through this process; false when the system cannot do it for these files.
bool copyInKernel(int in, int out, qint64 position, qint64 length)
{
#ifdef Q_OS_LINUX
    loff_t from = position;
    loff_t to = position;
    while (length > 0) {
        const ssize_t copied = ::copy_file_range(in, &from, out, &to, size_t(length), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied <= 0) {
            // The file ended early: the copy through SQLite's handle says what is wrong.
            if (copied == 0)
                errno = EINVAL;
            return false;
        }
        length -= copied;
    }
    return true;
#else
    Q_UNUSED(in);
    Q_UNUSED(out);
    Q_UNUSED(position);
    Q_UNUSED(length);
    return false;
#endif
}

QString copyBytes(DatabaseCopy::ReadTransaction& reading, sqlite3_file* file, PublishedFile& copy,
                  const Backup::CopyOptions& options, EventPassClock& clock)
{
    sqlite3* db = reading.db();
    const qint64 pageSize = pragmaNumber(db, "PRAGMA main.page_size");
    const qint64 pages = pragmaNumber(db, "PRAGMA main.page_count");
    if (pageSize <= 0 || pages < 0)
        return describeSqliteError(sqlite3_errcode(db));
    // The database is exactly its pages; anything the file holds past them is not copied.
    const qint64 length = pageSize * pages;
    // The kernel copies the blocks where it can; a handle of our own on the file serves it,
    // closed only when the read transaction ends.
    int in = -1;
#ifdef Q_OS_LINUX
    if (reading.ownsTransaction())
        in = ::open(sqlite3_db_filename(db, "main"), O_RDONLY | O_CLOEXEC);
    if (in >= 0)
        reading.closeWhenDone(in);
#endif
    const int out = copy.handle();
    QByteArray block;
    qint64 position = 0;
    WriteBack writeBack(out);
    while (position < length) {
        const qint64 wanted = qMin<qint64>(Backup::blockSize, length - position);
        if (in < 0 || !copyInKernel(in, out, position, wanted)) {
            if (in >= 0 && errno != EXDEV && errno != ENOSYS && errno != EINVAL
                && errno != EOPNOTSUPP)
                return Backup::describeSystemError(errno);
            // Through this process instead, from SQLite's own handle on the file.
            in = -1;
            block.resize(int(Backup::blockSize));
            const int read = file->pMethods->xRead(file, block.data(), int(wanted), position);
            if (read != SQLITE_OK)
                return (read & 0xff) == SQLITE_IOERR && read != SQLITE_IOERR_SHORT_READ
                    ? BackupTexts::diskFault()
                    : BackupTexts::copyIncomplete();
            if (::lseek(out, position, SEEK_SET) != position)
                return Backup::describeSystemError(errno);
            if (!copy.write(block.constData(), wanted))
                return Backup::describeSystemError(copy.error());
        }
        position += wanted;
        writeBack.advance(position);
        if (options.progress)
            options.progress(position, length);
        if (clock.due())
            clock.pass();
    }
    return QString();
}

// handle: an open handle on the same file, to hand the pages SQLite writes to the disk early.
QString copyThroughSqlite(sqlite3* source, const QString& copyPath, int handle,
                          const Backup::CopyOptions& options, EventPassClock& clock)
{
    WriteBack writeBack(handle);
    // The copy is the only user of its file: nothing to wait for.
    const SqliteFile copyFile(copyPath, SQLITE_OPEN_READWRITE, 0);
    sqlite3* copy = copyFile.handle();
    int rc = copyFile.resultCode();
    QString fault;
    if (copy) {
        // The copy is flushed once when whole; a journal beside it would only cost time.
        sqlite3_exec(copy, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr,
                     nullptr);
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
        if (!backup) {
            rc = sqlite3_errcode(copy);
        } else {
            do {
                rc = sqlite3_backup_step(backup, pagesPerStep);
                writeBack.advance(fileSize(handle));
                if (options.progress) {
                    const qint64 total = sqlite3_backup_pagecount(backup);
                    options.progress(total - sqlite3_backup_remaining(backup), total);
                }
                if (clock.due())
                    clock.pass();
            } while (rc == SQLITE_OK);
            const int finished = sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE)
                rc = finished;
        }
        // The pages came with the source's header; a backup is a plain rollback-journal file
        // whatever mode the source ran in.
        if (rc == SQLITE_OK
            && sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr)
                != SQLITE_OK)
            rc = sqlite3_errcode(copy);
    }
    if (rc != SQLITE_OK)
        fault = describeSqliteError(rc);
    return fault;
}

} // namespace

ReadTransaction::ReadTransaction(sqlite3* db)
    : m_db(db)
{
    if (!m_db) {
        m_resultCode = SQLITE_CANTOPEN;
        return;
    }
    // Inside a transaction already (the caller's own): its lock serves.
    if (sqlite3_get_autocommit(m_db)) {
        m_resultCode = sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        if (m_resultCode != SQLITE_OK)
            return;
        m_began = true;
    }
    // The first read takes the shared lock (or the WAL snapshot) that holds until the end.
    m_resultCode = sqlite3_exec(m_db, "SELECT count(*) FROM main.sqlite_master", nullptr,
                                nullptr, nullptr);
    m_held = m_resultCode == SQLITE_OK;
}

ReadTransaction::~ReadTransaction()
{
    if (m_began)
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    for (int handle : std::as_const(m_handles))
#ifdef Q_OS_WIN
        ::_close(handle);
#else
        ::close(handle);
#endif
}

QString describeSqliteError(int resultCode)
{
    switch (resultCode & 0xff) {
    case SQLITE_FULL:
        return BackupTexts::diskFull();
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return BackupTexts::databaseBusy();
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return BackupTexts::databaseDamaged();
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return BackupTexts::noPermission();
    default:
        return BackupTexts::diskFault();
    }
}

QString copyTo(ReadTransaction& reading, const QString& target, const Backup::CopyOptions& options,
               EventPassClock& clock, Backup::Method* method, const Replace& replace)
{
    sqlite3* source = reading.db();
    sqlite3_file* file = mainFile(source);
    if (!file)
        return describeSqliteError(SQLITE_CANTOPEN);
    const Backup::Method chosen =
        bytesAreWhole(source, file) ? Backup::Method::Bytes : Backup::Method::SqliteBackup;
    if (method)
        *method = chosen;

    // The new file is made only now that the copy begins. The byte copy is written unnamed
    // where the file system allows it; SQLite opens its copy by name.
    PublishedFile copy(target);
    if (!copy.open(chosen == Backup::Method::Bytes ? PublishedFile::Naming::WhenPublished
                                                   : PublishedFile::Naming::AtOnce))
        return Backup::describeSystemError(copy.error());
    QString fault = chosen == Backup::Method::Bytes
        ? copyBytes(reading, file, copy, options, clock)
        : copyThroughSqlite(source, copy.temporaryPath(), copy.handle(), options, clock);
    if (fault.isEmpty())
        fault = Backup::checkCopy(copy.handle());
    if (!fault.isEmpty())
        return fault;
    return replace ? replace(copy) : publish(copy);
}

QString publish(PublishedFile& copy)
{
    return copy.publish() ? QString() : Backup::describeSystemError(copy.error());
}

} // namespace DatabaseCopy
