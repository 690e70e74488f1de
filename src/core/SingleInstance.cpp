#include "SingleInstance.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

SingleInstance::SingleInstance(const QString& folder)
    : m_folder(folder)
{
}

SingleInstance::~SingleInstance()
{
    release();
}

#ifdef Q_OS_WIN

bool SingleInstance::acquire()
{
    if (m_handle)
        return true;
    // Opened without sharing: a second opening, and deleting the file, fail while the holder
    // lives.
    const QString path = QDir(m_folder).filePath(QStringLiteral("Korvelind.lock"));
    HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()),
                                GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    m_handle = handle;
    return true;
}

void SingleInstance::release()
{
    if (m_handle)
        CloseHandle(static_cast<HANDLE>(m_handle));
    m_handle = nullptr;
}

#else

namespace {

// An exclusive lock on what the path names, opened with these flags: the open handle, or -1
// with errno telling why not (EWOULDBLOCK: another holds it). flock, not fcntl: the lock
// belongs to this open handle, so closing some other handle on the same path elsewhere in the
// process does not drop it. Close-on-exec: a program this one starts must not keep the lock
// after this one ends.
int lockedHandle(const QString& path, int flags)
{
    const int handle = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0600);
    if (handle < 0)
        return -1;
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(handle);
        errno = error;
        return -1;
    }
    return handle;
}

} // namespace

bool SingleInstance::acquire()
{
    if (m_handle >= 0)
        return true;
    // The folder itself, opened for reading only: nothing is created, and no file that could
    // be deleted or replaced carries the lock.
    m_handle = lockedHandle(m_folder, O_RDONLY | O_DIRECTORY);
    if (m_handle >= 0)
        return true;
    if (errno == EWOULDBLOCK)
        return false;
    // A file system that locks no folder (a network share may lock only files opened for
    // writing): a lock file in the folder stands in there.
    m_handle = lockedHandle(QDir(m_folder).filePath(QStringLiteral("Korvelind.lock")),
                            O_RDWR | O_CREAT);
    return m_handle >= 0;
}

void SingleInstance::release()
{
    if (m_handle >= 0)
        ::close(m_handle);
    m_handle = -1;
}

#endif
