/*
 * Makes a file refuse writes. An ordinary process clears every write permission bit. When the
 * effective user is root, on Linux the file system's immutable flag is set through ioctl instead.
 * The constructor records which way worked, and release undoes only that, once.
 */
#include "UnwritableFile.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace {

#ifdef Q_OS_LINUX
bool setImmutable(const QString& path, bool immutable)
{
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    int flags = 0;
    // Reading the flags first means that only the immutable bit changes and the file's other
    // attributes are kept.
    bool done = ::ioctl(handle, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(handle, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(handle);
    return done;
}
#endif

// True when this process may write the file in spite of its permission bits.
bool ignoresPermissions()
{
#ifdef Q_OS_UNIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

} // namespace

UnwritableFile::UnwritableFile(const QString& path)
    : m_path(path)
{
    if (!ignoresPermissions()) {
        // These saved bits are what release restores.
        m_permissions = QFile::permissions(path);
        m_refusing = QFile::setPermissions(
            path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup
                                    | QFile::WriteOther));
        return;
    }
#ifdef Q_OS_LINUX
    m_immutable = setImmutable(path, true);
#endif
    m_refusing = m_immutable;
}

void UnwritableFile::release()
{
    // A second call, or a call after a constructor that failed, does nothing. So the destructor,
    // after an explicit release, leaves the file alone.
    if (!m_refusing)
        return;
    m_refusing = false;
#ifdef Q_OS_LINUX
    if (m_immutable) {
        setImmutable(m_path, false);
        return;
    }
#endif
    QFile::setPermissions(m_path, m_permissions);
}
