#pragma once

#include <QEventLoop>
#include <QString>
#include <QTime>
#include <functional>

class DesktopServices;
class QWidget;

// Copying the main database to a backup file and back. Both directions read the source in
// one consistent state and write the copy to a new file beside the destination, which is
// flushed to disk, checked and then moved over the destination in one step: the destination
// is always either the old file or the whole new one.
namespace Backup {

// Bytes read and written at a time by the byte copy.
constexpr qint64 blockSize = 1024 * 1024;

enum class Method { None, Bytes, SqliteBackup };

struct CopyOptions
{
    // Told how far the copy is after every block (bytes, or pages for the SQLite copy).
    std::function<void(qint64 done, qint64 total)> progress;
    // The events let through while the copy runs. A copy made while the user works elsewhere
    // keeps clicks and keys waiting, so that none of them writes during it.
    QEventLoop::ProcessEventsFlags passEvents = QEventLoop::AllEvents;
};

// What a copy did, for progress displays, tests and benchmarks.
struct CopyReport
{
    Method method = Method::None;
    double longestGapMs = 0; // the longest time the window went unserved
    // A failed restore refused the chosen file itself (missing, not a file, the database
    // itself, not a backup of this program), rather than failing to put it in place.
    bool sourceRefused = false;
};

// Backs the database up to target. In rollback-journal mode the file is copied byte for byte
// in blocks under a read transaction on the program's own connection (no writer can change it
// meanwhile); when the file is held in WAL mode the copy goes through SQLite's online backup.
// Either way the result is a plain database file in rollback-journal mode. Returns an empty
// text on success, else a Persian message saying what went wrong and what to do.
QString makeBackup(const QString& database, const QString& target,
                   const CopyOptions& options = {}, CopyReport* report = nullptr);

// Puts a backup file in the place of the database. The source must be a regular file holding
// a database of this program (checked through SQLite, so a "-wal" beside it counts); every
// connection of the program to the database is closed; the copy is made beside the database
// and moved over it only when whole, and the old file's journal, "-wal" and "-shm" are
// removed so they cannot be played into the new file. On any failure the database is left
// as it was. With a safetyCopy path, the database being replaced is first kept there (checked
// like a backup, taken while no other program may write it); the restore does not go on
// without it. Returns an empty text on success, else a Persian message.
QString restoreBackup(const QString& source, const QString& database,
                      const CopyOptions& options = {}, CopyReport* report = nullptr,
                      const QString& safetyCopy = QString());

// Makes ready for a new backup file at destination (a resolved path): empty text when its
// folder exists and it names no folder, after the hidden copies killed backups left there are
// removed; else why not (Persian).
QString prepareTarget(const QString& destination);
// Empty when source can be restored from: a regular file holding a main database of this
// program (of this release or an earlier one); else why not (Persian).
QString refusedSource(const QString& source);

// Empty when a finished copy is a whole plain database file: the SQLite header, page size
// times page count equal to the file's size, rollback-journal mode; else why not (Persian).
QString checkCopy(const QString& path);
// The same for a copy open under this handle (which may have no name yet).
QString checkCopy(int handle);

// For the user: what a failed system call on a file means and what to do (Persian).
QString describeSystemError(int error);

// True when both paths name the same existing file.
bool sameFile(const QString& a, const QString& b);

// The clock text of the backup window: hour without a leading zero, ".", two-digit minutes.
QString clockText(const QTime& time);
// The name offered for a new backup, from the date and clock texts the window shows.
QString defaultBackupName(const QString& dateText, const QString& clockText);
// The name of the copy a restore keeps of the data it replaces, dated like a backup.
QString safetyCopyName(const QString& dateText, const QString& clockText);
// A path in folder for a file called name that names no existing file: name itself, else
// name with " (2)", " (3)"... before its extension.
QString unusedPath(const QString& folder, const QString& name);

} // namespace Backup

// The messages of a failed backup and a failed restore: the heading, a line break and the
// description of the fault.
void showBackupFailure(DesktopServices& services, QWidget* owner, const QString& description);
void showRestoreFailure(DesktopServices& services, QWidget* owner, const QString& description);
// A restore that failed for another reason than the chosen file (the database busy, its lock
// not granted, the move refused): the description, then the advice to close every window but
// the main window and this one; titled "خطا", with a warning icon.
void showRestoreOtherFailure(DesktopServices& services, QWidget* owner, const QString& description);
