#include "SingleInstance.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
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

bool SingleInstance::acquire()
{
    if (m_handle >= 0)
        return true;
    // The folder itself, opened for reading only: nothing is created, and no file that could
    // be deleted or replaced carries the lock. Close-on-exec: a program this one starts must
    // not keep the lock after this one ends.
    const int handle = ::open(QFile::encodeName(m_folder).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    // flock, not fcntl: the lock belongs to this open folder, so closing some other handle on
    // the same folder elsewhere in the process does not drop it.
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        ::close(handle);
        return false;
    }
    m_handle = handle;
    return true;
}

void SingleInstance::release()
{
    if (m_handle >= 0)
        ::close(m_handle);
    m_handle = -1;
}

#endif
