#pragma once

#include <QFileDevice>
#include <QString>

// Makes a file (or a folder) refuse every write while this object lives, as a read-only one
// does. Root
// ignores permission bits, so where the tests run as root the file system's immutable flag
// is set instead (which root's writes obey too). isRefusing() is false when neither works.
class UnwritableFile
{
public:
    explicit UnwritableFile(const QString& path);
    ~UnwritableFile() { release(); }
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

    bool isRefusing() const { return m_refusing; }
    // Lets the file be written again.
    void release();

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
    bool m_immutable = false;
    bool m_refusing = false;
};
