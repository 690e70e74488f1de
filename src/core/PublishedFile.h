#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// A file handed to the user whole or not at all: written to a new file beside the target,
// flushed to the disk, moved over the target in one rename, and then the folder is flushed, so
// that once publish() returns the new file survives a power cut, and until then the target is
// the old file (or absent). Whatever is not published is removed when the object ends.
//
// The new file is created readable and writable by its owner only (the mode given at
// creation, 0600 unless asked otherwise); a replaced file's permissions are not carried over.
//
// Where the file system has unnamed files (Linux: ext4, XFS, Btrfs, tmpfs) the new file gets
// a name only when it is published, so a process killed while writing leaves nothing behind.
// Elsewhere (FAT, exFAT, most network shares, Windows), and when a name is asked for at once,
// it is "." + the target's name + ".part-" + six letters or digits, in the target's folder.
// Such a name left by a killed process is removed by the next open() for the same target
// (and by callers for whole kinds of targets, and at start in the program's own folders); one
// a live writer still holds stays.
//
// write() may be called from another thread than the rest, one call at a time.
class PublishedFile
{
public:
    // How the file is named while it is written.
    enum class Naming {
        WhenPublished, // unnamed where the file system allows it
        AtOnce,        // named from the start (another library opens it by its path)
    };

    // A target reached through a symbolic link is written where the link points.
    explicit PublishedFile(const QString& target, int mode = 0600);
    ~PublishedFile();
    PublishedFile(const PublishedFile&) = delete;
    PublishedFile& operator=(const PublishedFile&) = delete;

    // Removes what killed writers of this target left, then creates the new file. False when
    // it cannot be created (error() says why): the target's folder is missing or not writable,
    // or the target is a folder.
    bool open(Naming naming = Naming::WhenPublished);
    bool isOpen() const { return m_handle >= 0; }
    // The system's handle on the new file, -1 when none is open.
    int handle() const { return m_handle; }
    // The new file's path while it has one; empty while it is unnamed.
    QString temporaryPath() const { return m_temporaryPath; }
    QString target() const { return m_target; }

    // Writes all of data (short writes are carried on); false on the first failure, after
    // which every further write fails too.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }

    // Flushes the data, renames the file over the target, closes it and flushes the folder.
    // False when the file was not put in place (the target is then as it was).
    bool publish();
    // Drops the new file; the target stays as it was.
    void discard();

    // The system's error number of the first failure, 0 when none.
    int error() const { return m_error; }
    // What that failure means for the user and what to do (Persian).
    QString errorText() const { return describeError(m_error); }

    // For the user: what a failed system call on a file means and what to do (Persian).
    static QString describeError(int error);
    // The target itself, or where it points when it is a symbolic link.
    static QString resolvedTarget(const QString& target);
    // True when a file name is one the new file of some target is written under, or a journal
    // SQLite kept beside one.
    static bool isTemporaryName(const QString& fileName);
    // Removes from the target's folder the new files killed writers of this target left (not
    // those a live writer holds). Returns how many were removed.
    static int removeLeftovers(const QString& target);
    // The same for every target in a folder whose name isOurTarget accepts (a file name).
    static int removeLeftovers(const QString& folder,
                               const std::function<bool(const QString&)>& isOurTarget);

private:
    bool fail(int error);
    bool nameUnnamedFile();
    void closeHandle();

    QString m_target;
    int m_mode;
    int m_handle = -1;
    QString m_temporaryPath;
    int m_error = 0;
};
