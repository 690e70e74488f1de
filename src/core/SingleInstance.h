#pragma once

#include <QLockFile>
#include <QString>

// Refuses a second running copy: a lock file in the program folder, held while the program
// runs. A lock left by a process that died is taken over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& lockFilePath);
    // True when this process now holds the lock (no other copy runs).
    bool acquire();

private:
    QLockFile m_lock;
};
