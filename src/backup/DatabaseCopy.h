#pragma once

#include "Backup.h"

#include <QList>
#include <QString>

struct sqlite3;
class EventPassClock;
class PublishedFile;

// The copy that backup and restore share: a database read through an open SQLite connection,
// written whole to a new file beside the target and moved over it.
namespace DatabaseCopy {

// Holds a read transaction on a connection while it lives: in rollback-journal mode the
// shared lock keeps every writer out, in WAL mode the reader keeps its snapshot. Taking it
// also rolls back what a crashed writer left behind. resultCode() is SQLite's code when the
// transaction could not be taken.
class ReadTransaction
{
public:
    explicit ReadTransaction(sqlite3* db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    bool isHeld() const { return m_held; }
    int resultCode() const { return m_resultCode; }
    sqlite3* db() const { return m_db; }
    // A handle of the caller's on the same file, closed only after the transaction ends: on
    // POSIX systems closing any handle on a file drops every lock the process holds on it.
    // Only for a transaction this object began: another's would lose its locks at the close.
    bool ownsTransaction() const { return m_began; }
    void closeWhenDone(int handle) { m_handles.append(handle); }

private:
    sqlite3* m_db;
    bool m_began = false;
    bool m_held = false;
    int m_resultCode = 0;
    QList<int> m_handles;
};

// Puts a finished, checked copy in the place of its target (PublishedFile::publish); empty
// text or a Persian message.
using Replace = std::function<QString(PublishedFile& copy)>;
QString publish(PublishedFile& copy);

// Copies the main database read inside a held read transaction to target: bytes in blocks
// when the file is in rollback-journal mode, else SQLite's online backup. The copy goes to a
// new file beside target (PublishedFile), is checked (Backup::checkCopy) and handed to replace
// (publish when none is given), which flushes it, renames it over target and flushes the
// folder. Returns an empty text on success, else a Persian message; on failure target is
// untouched and the new file removed.
QString copyTo(ReadTransaction& source, const QString& target, const Backup::CopyOptions& options,
               EventPassClock& clock, Backup::Method* method, const Replace& replace = {});

// For the user: what a failed SQLite call means while copying (Persian).
QString describeSqliteError(int resultCode);

} // namespace DatabaseCopy
