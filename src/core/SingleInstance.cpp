#include "SingleInstance.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

SingleInstance::SingleInstance(const QString& lockFilePath)
    : m_path(lockFilePath)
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
    // Opened without sharing: a second opening fails while the holder lives.
    HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(m_path.utf16()),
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
    // Close-on-exec: a program this one starts must not keep the lock after this one ends.
    const int handle = ::open(QFile::encodeName(m_path).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (handle < 0)
        return false;
    // flock, not fcntl: the lock belongs to this open file, so closing some other handle on
    // the same file elsewhere in the process does not drop it.
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        ::close(handle);
        return false;
    }
    // The holder's number, for whoever looks; the lock itself is what counts.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(handle, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(handle, pid.constData(), size_t(pid.size()));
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
