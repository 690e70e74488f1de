#pragma once

#include <QString>

// Refuses a second running copy that works in the same folder: an advisory lock held while
// the program runs. On Linux the lock is on the folder itself, which cannot be deleted or
// replaced from under a running copy the way a lock file could (a lock file stands in only
// where the file system locks no folder); on Windows it is a lock file in the folder held
// open without sharing, which cannot be deleted while it is open. The
// system releases the lock when the holder ends in any way, so a copy that was killed never
// blocks the next start, whatever process later gets its number.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock (no other copy runs in the folder).
    bool acquire();
    void release();

private:
    QString m_folder;
#ifdef Q_OS_WIN
    void* m_handle = nullptr;
#else
    int m_handle = -1;
#endif
};
