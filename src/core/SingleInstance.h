#pragma once

#include <QString>

// Refuses a second running copy: an advisory lock on a lock file in the program folder, held
// while the program runs. The system releases it when the holder ends in any way, so a copy
// that was killed never blocks the next start, whatever process later gets its number.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& lockFilePath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock (no other copy runs).
    bool acquire();
    void release();

private:
    QString m_path;
#ifdef Q_OS_WIN
    void* m_handle = nullptr;
#else
    int m_handle = -1;
#endif
};
