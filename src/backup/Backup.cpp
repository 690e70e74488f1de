#include "Backup.h"

#include "AppContext.h"
#include "BackupTexts.h"
#include "Database.h"
#include "DatabaseCopy.h"
#include "DatabaseFiles.h"
#include "DesktopServices.h"
#include "EventPassClock.h"
#include "PublishedFile.h"
#include "SqliteFile.h"
#include "SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace Backup {

namespace {

// The suffix of every backup file's name.
const QString backupExtension = QStringLiteral(".mdbB");

// How long a restore waits for another program to finish writing the database.
constexpr int restoreLockWaitMs = 1500;

// The files SQLite keeps beside a database while it writes it.
const QStringList journalSuffixes = {QStringLiteral("-journal"), QStringLiteral("-wal"),
                                     QStringLiteral("-shm")};

// Why a chosen restore source cannot be read as a file; empty when it can. A named pipe,
// a device or a folder is refused before anything opens it (opening a pipe would wait).
QString sourceFileFault(const QString& source)
{
#ifndef Q_OS_WIN
    struct stat status;
    if (::stat(QFile::encodeName(source).constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? BackupTexts::sourceMissing()
                                                   : describeSystemError(errno);
    if (!S_ISREG(status.st_mode))
        return BackupTexts::sourceNotRegular();
#else
    const QFileInfo info(source);
    if (!info.exists())
        return BackupTexts::sourceMissing();
    if (!info.isFile())
        return BackupTexts::sourceNotRegular();
#endif
    return QString();
}

void fillReport(CopyReport* report, Method method, const EventPassClock& clock)
{
    if (!report)
        return;
    report->method = method;
    report->longestGapMs = double(clock.longestGapUs()) / 1000.0;
}

// Keeps the database about to be replaced at safetyCopy. locked: old holds the exclusive lock
// on it, so nobody writes it meanwhile. A whole database is copied and checked like a backup;
// one SQLite cannot read (damaged) is kept byte for byte; a missing one needs no copy.
QString keepSafetyCopy(sqlite3* old, bool locked, const QString& database,
                       const QString& safetyCopy, EventPassClock& clock)
{
    if (!QFileInfo::exists(database))
        return QString();
    QString fault;
    if (locked && journalModeOf(old) == QLatin1String("wal")) {
        // In WAL mode the connection holding the write lock cannot be copied from (SQLite's
        // backup refuses a source in a write transaction), but a reader of its own can, and
        // sees the last committed state, which the lock keeps still.
        SqliteFile reader(database, SQLITE_OPEN_READONLY, restoreLockWaitMs);
        DatabaseCopy::ReadTransaction reading(reader.handle());
        fault = reading.isHeld() ? DatabaseCopy::copyTo(reading, safetyCopy, {}, clock, nullptr)
                                 : DatabaseCopy::describeSqliteError(reading.resultCode());
    } else if (locked) {
        DatabaseCopy::ReadTransaction reading(old);
        if (reading.isHeld())
            fault = DatabaseCopy::copyTo(reading, safetyCopy, {}, clock, nullptr);
        else
            locked = false;
    }
    if (!locked && !QFile::copy(database, safetyCopy))
        fault = BackupTexts::diskFault();
    return fault.isEmpty() ? QString()
                           : BackupTexts::safetyCopyFailed() + QLatin1Char('\n') + fault;
}

// Moves the restored copy over the database. An exclusive lock on the old file is taken
// first: another program half-way through a write is waited for (and refused after a short
// while), and a journal a crashed writer left is rolled back into the old file, not the new
// one. Under that lock the old file is kept at safetyCopy (when one is named). Once the new
// file is in place the old file's journal files go, so that no later opening plays them into
// it.
QString replaceDatabase(PublishedFile& copy, const QString& database, const QString& safetyCopy,
                        EventPassClock& clock)
{
    Database::close(database);
    QString fault;
    {
        SqliteFile old(database, SQLITE_OPEN_READWRITE, restoreLockWaitMs);
        const int rc = old.handle()
            ? sqlite3_exec(old.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr)
            : old.resultCode();
        // A damaged or missing old file is simply replaced; only a writer stops the restore.
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            return BackupTexts::databaseBusy();
        if (!safetyCopy.isEmpty())
            fault = keepSafetyCopy(old.handle(), rc == SQLITE_OK, database, safetyCopy, clock);
        if (fault.isEmpty())
            fault = DatabaseCopy::publish(copy);
        if (rc == SQLITE_OK)
            sqlite3_exec(old.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (fault.isEmpty())
        for (const QString& suffix : journalSuffixes)
            QFile::remove(database + suffix);
    return fault;
}

} // namespace

QString prepareTarget(const QString& destination)
{
    if (QFileInfo(destination).isDir())
        return BackupTexts::targetIsFolder();
    if (!QFileInfo(QFileInfo(destination).absolutePath()).isDir())
        return BackupTexts::folderMissing();
    // A killed backup leaves its hidden copy where the file system has no unnamed files (a
    // stick, a share). The next backup has another name (the default one changes by the
    // minute), so the copies of every backup file in the folder go, not only this name's.
    PublishedFile::removeLeftovers(QFileInfo(destination).absolutePath(), [](const QString& name) {
        return name.endsWith(backupExtension, Qt::CaseInsensitive);
    });
    return QString();
}

QString refusedSource(const QString& source)
{
    if (const QString fault = sourceFileFault(source); !fault.isEmpty())
        return fault;
    const QString shape = DatabaseFiles::checkMainDatabase(source);
    return shape.isEmpty() ? QString() : BackupTexts::sourceNotBackup() + QLatin1Char('\n') + shape;
}

QString makeBackup(const QString& database, const QString& target, const CopyOptions& options,
                   CopyReport* report)
{
    // The window is served on a clock while the copy runs, and once at its end.
    EventPassClock clock(EventPassClock::defaultIntervalMs, options.passEvents);
    const QString destination = PublishedFile::resolvedTarget(target);
    if (sameFile(database, destination))
        return BackupTexts::targetIsDatabase();
    if (const QString fault = prepareTarget(destination); !fault.isEmpty())
        return fault;

    const QSqlDatabase db = Database::connection(database);
    sqlite3* handle = db.isOpen() ? Database::nativeHandle(db) : nullptr;
    if (!handle)
        return DatabaseCopy::describeSqliteError(SQLITE_CANTOPEN);
    Method method = Method::None;
    QString fault;
    {
        // Copied on the program's own connection, so no second handle drops its locks.
        DatabaseCopy::ReadTransaction reading(handle);
        fault = reading.isHeld()
            ? DatabaseCopy::copyTo(reading, destination, options, clock, &method)
            : DatabaseCopy::describeSqliteError(reading.resultCode());
    }
    clock.pass();
    fillReport(report, method, clock);
    return fault;
}

QString restoreBackup(const QString& source, const QString& database, const CopyOptions& options,
                      CopyReport* report, const QString& safetyCopy)
{
    // The window is served on a clock while the copy runs, and once at its end.
    EventPassClock clock;
    const auto refuseSource = [report](const QString& why) {
        if (report)
            report->sourceRefused = true;
        return why;
    };
    QString fault = sourceFileFault(source);
    if (!fault.isEmpty())
        return refuseSource(fault);
    if (sameFile(source, database))
        return refuseSource(BackupTexts::sourceIsDatabase());

    Method method = Method::None;
    {
        // Read-only: the chosen backup file is never changed, not even by a checkpoint.
        SqliteFile reader(source, SQLITE_OPEN_READONLY, restoreLockWaitMs);
        DatabaseCopy::ReadTransaction reading(reader.handle());
        if (!reading.isHeld()) {
            const int rc = reader.handle() ? reading.resultCode() : reader.resultCode();
            if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
                fault = BackupTexts::databaseBusy();
            } else {
                const QString why = DatabaseFiles::checkMainDatabase(source);
                fault = refuseSource(BackupTexts::sourceNotBackup() + QLatin1Char('\n')
                                     + (why.isEmpty() ? DatabaseCopy::describeSqliteError(rc)
                                                      : why));
            }
        } else {
            // Checked in the state that is copied: the read transaction keeps writers out.
            const QString shape = DatabaseFiles::checkMainDatabase(source);
            if (!shape.isEmpty()) {
                fault = refuseSource(BackupTexts::sourceNotBackup() + QLatin1Char('\n') + shape);
            } else {
                // replaceDatabase closes the program's connection just before the move.
                const auto replace = [&database, &safetyCopy, &clock](PublishedFile& copy) {
                    return replaceDatabase(copy, database, safetyCopy, clock);
                };
                fault = DatabaseCopy::copyTo(reading, database, options, clock, &method, replace);
            }
        }
    }
    clock.pass();
    fillReport(report, method, clock);
    return fault;
}

namespace {

QString checkOpenCopy(QFile& file)
{
    if (!file.seek(0))
        return BackupTexts::copyIncomplete();
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return BackupTexts::copyIncomplete();
    const auto byteAt = [&header](int i) { return quint32(quint8(header.at(i))); };
    qint64 pageSize = (byteAt(16) << 8) | byteAt(17);
    if (pageSize == 1)
        pageSize = 65536;
    const qint64 pages = (byteAt(28) << 24) | (byteAt(29) << 16) | (byteAt(30) << 8) | byteAt(31);
    const bool rollbackJournal = byteAt(18) == 1 && byteAt(19) == 1;
    if (pageSize < 512 || pages == 0 || pageSize * pages != file.size() || !rollbackJournal)
        return BackupTexts::copyIncomplete();
    return QString();
}

} // namespace

QString checkCopy(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return BackupTexts::copyIncomplete();
    return checkOpenCopy(file);
}

QString checkCopy(int handle)
{
    QFile file;
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return BackupTexts::copyIncomplete();
    return checkOpenCopy(file);
}

QString describeSystemError(int error)
{
    // The backup's own words for a folder where a file was meant; the core's for the rest.
    return error == EISDIR ? BackupTexts::targetIsFolder() : PublishedFile::describeError(error);
}

bool sameFile(const QString& a, const QString& b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

QString clockText(const QTime& time)
{
    return time.toString(QStringLiteral("h.mm"));
}

QString defaultBackupName(const QString& dateText, const QString& clockText)
{
    return BackupTexts::namePrefix() + dateText + BackupTexts::nameTimeLead() + clockText
        + BackupTexts::nameClose() + backupExtension;
}

QString safetyCopyName(const QString& dateText, const QString& clockText)
{
    return BackupTexts::safetyCopyLead() + defaultBackupName(dateText, clockText);
}

QString unusedPath(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    QString path = dir.filePath(name);
    for (int number = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++number)
        path = dir.filePath(stem + QStringLiteral(" (%1)").arg(number) + extension);
    return path;
}

} // namespace Backup

void showBackupFailure(DesktopServices& services, QWidget* owner, const QString& description)
{
    services.messageBox(owner, BackupTexts::copyFailed() + QLatin1Char('\n') + description,
                        AppContext::programTitle(), DesktopServices::Icon::Critical,
                        DesktopServices::Buttons::Ok);
}

void showRestoreFailure(DesktopServices& services, QWidget* owner, const QString& description)
{
    services.messageBox(owner,
                        BackupTexts::restoreFailed() + QLatin1Char('\n') + description
                            + QLatin1Char('\n') + BackupTexts::databaseUntouched(),
                        AppContext::programTitle(), DesktopServices::Icon::Critical,
                        DesktopServices::Buttons::Ok);
}

void showRestoreOtherFailure(DesktopServices& services, QWidget* owner, const QString& description)
{
    services.messageBox(owner,
                        BackupTexts::restoreFailed() + QLatin1Char('\n') + description
                            + QLatin1Char('\n') + BackupTexts::databaseUntouched()
                            + QLatin1Char('\n') + BackupTexts::closeOtherForms(),
                        BackupTexts::errorTitle(), DesktopServices::Icon::Warning,
                        DesktopServices::Buttons::Ok);
}
