#include "SingleInstance.h"

SingleInstance::SingleInstance(const QString& lockFilePath)
    : m_lock(lockFilePath)
{
    // Never treat a live owner's lock as stale by age; a dead owner is detected by its PID.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::acquire()
{
    return m_lock.isLocked() || m_lock.tryLock(0);
}
