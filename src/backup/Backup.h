#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <functional>

class DesktopServices;
class QWidget;

// Copying the main database to a backup file and back.
namespace Backup {

// Bytes copied between two turns of the event loop.
constexpr qint64 chunkSize = 4048;

struct CopyOptions
{
    // Told the size of every chunk as the copy passes it (progress, tests, benchmarks).
    std::function<void(qint64 chunk)> afterChunk;
    // Looks at the finished copy before it replaces the destination; a non-empty answer
    // refuses it and becomes the error description.
    std::function<QString(const QString& copyPath)> verify;
};

// Copies source onto destination in chunks of chunkSize bytes, letting pending window events
// run before each chunk. The bytes go to a new file beside the destination, which is flushed
// to disk and then moved over the destination in one step, so the destination ends as an exact
// copy (a longer old file is replaced whole) and a failure at any point leaves it as it was.
// Returns false with the platform's description of the fault in *error.
bool copyInChunks(const QString& source, const QString& destination, QString* error,
                  const CopyOptions& options = {});

// Empty when a chosen file may replace the main database: it exists and is a Korvelind main
// database (SQLite header, quick check, the four tables); else why not.
QString checkRestoreSource(const QString& source);

// Closes this program's connection to the database so that the file can be replaced (record
// views reopen it on their next use). False with a reason when another program is half-way
// through writing it (a non-empty rollback journal lies beside it).
bool releaseDatabase(const QString& database, QString* error);

// True when both paths name the same existing file.
bool sameFile(const QString& a, const QString& b);

// Holds a read transaction on the program's connection to a database for as long as it lives,
// so that no write reaches the file while it is copied. Taking it also rolls back what a
// crashed writer left behind, so the file itself is whole.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(const QString& database);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    bool isHeld() const { return m_held; }
    QString error() const { return m_error; }
    void release();

private:
    QSqlDatabase m_db;
    bool m_held = false;
    QString m_error;
};

// The clock text of the backup window: hour without a leading zero, ".", two-digit minutes.
QString clockText(const QTime& time);
// The name offered for a new backup, from the date and clock texts the window shows.
QString defaultBackupName(const QString& dateText, const QString& clockText);

} // namespace Backup

// Copies a file in chunks (see Backup::copyInChunks). Returns 1 on success; on failure shows
// the copy error with the platform's description to the owner and returns 0.
int CopyFileInChunks(DesktopServices& services, QWidget* owner, const QString& source,
                     const QString& destination, const Backup::CopyOptions& options = {});

// The message of a failed copy or restore, with the description of the fault.
void showCopyFailure(DesktopServices& services, QWidget* owner, const QString& description);
