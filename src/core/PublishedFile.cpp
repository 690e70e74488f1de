#include "PublishedFile.h"

#include "FileTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// The new file of a target is "." + its name + ".part-" + this many letters or digits.
constexpr int randomLetters = 6;
// How many names are tried before giving up on a folder full of them.
constexpr int nameAttempts = 100;

QString temporaryName(const QString& target)
{
    static const char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < randomLetters; ++i)
        random += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    const QFileInfo info(target);
    return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName()
                                       + QStringLiteral(".part-") + random);
}

// Creates a new file of that name only; -1 with errno set when it cannot.
int createNamed(const QString& path, int mode)
{
#ifdef Q_OS_WIN
    Q_UNUSED(mode);
    return ::_wopen(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                    _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
#else
    const int handle = ::open(QFile::encodeName(path).constData(),
                              O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, mode_t(mode));
    // Held while the file is written, so that a cleaner looking for what killed writers
    // left passes it by (the lock goes with the process).
    if (handle >= 0)
        ::flock(handle, LOCK_EX | LOCK_NB);
    return handle;
#endif
}

// True when another open handle holds the lock a writer takes on its new file.
bool heldByLiveWriter(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return false; // a file still open cannot be removed there anyway
#else
    const int handle = ::open(QFile::encodeName(path).constData(),
                              O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (handle < 0)
        return false;
    const bool held = ::flock(handle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(handle);
    return held;
#endif
}

bool syncToDisk(int handle)
{
#ifdef Q_OS_WIN
    return ::_commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

// Makes a rename inside a folder survive a power cut. Some file systems cannot flush a
// folder; the file is in place by then, so this is done as well as the system allows.
void syncFolder(const QString& folder)
{
#ifndef Q_OS_WIN
    const int handle =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
#else
    Q_UNUSED(folder);
#endif
}

// Renames from over to in one step; errno (or a Windows error) set when it cannot.
bool renameOver(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring destination = QDir::toNativeSeparators(to).toStdWString();
    if (MoveFileExW(source.c_str(), destination.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

} // namespace

PublishedFile::PublishedFile(const QString& target, int mode)
    : m_target(resolvedTarget(target))
    , m_mode(mode)
{
}

PublishedFile::~PublishedFile()
{
    discard();
}

bool PublishedFile::fail(int error)
{
    if (m_error == 0)
        m_error = error ? error : EIO;
    return false;
}

bool PublishedFile::open(Naming naming)
{
    if (isOpen())
        return true;
    m_error = 0;
    if (QFileInfo(m_target).isDir())
        return fail(EISDIR);
    removeLeftovers(m_target);
#if defined(Q_OS_LINUX) && defined(O_TMPFILE)
    if (naming == Naming::WhenPublished) {
        const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
        m_handle = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode_t(m_mode));
        if (m_handle >= 0)
            return true;
        // A file system without unnamed files answers one of these: a named file instead.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(errno);
    }
#else
    Q_UNUSED(naming);
#endif
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QString path = temporaryName(m_target);
        m_handle = createNamed(path, m_mode);
        if (m_handle >= 0) {
            m_temporaryPath = path;
            return true;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    return fail(EEXIST);
}

bool PublishedFile::write(const char* data, qint64 size)
{
    if (m_error != 0)
        return false;
    if (!isOpen())
        return fail(EBADF);
    while (size > 0) {
#ifdef Q_OS_WIN
        const int written = ::_write(m_handle, data, unsigned(qMin<qint64>(size, 1 << 30)));
#else
        const ssize_t written = ::write(m_handle, data, size_t(qMin<qint64>(size, 1 << 30)));
#endif
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        // Nothing taken and no error: the disk has no room for more.
        if (written == 0)
            return fail(ENOSPC);
        data += written;
        size -= written;
    }
    return true;
}

bool PublishedFile::nameUnnamedFile()
{
#ifdef Q_OS_LINUX
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_handle);
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QString path = temporaryName(m_target);
        const QByteArray name = QFile::encodeName(path);
        int linked = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(),
                              AT_SYMLINK_FOLLOW);
        // Without /proc, the handle itself names the file (where the system lets us).
        if (linked != 0 && errno == ENOENT)
            linked = ::linkat(m_handle, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH);
        if (linked == 0) {
            m_temporaryPath = path;
            return true;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    return fail(EEXIST);
#else
    return fail(EBADF); // every new file has a name from the start there
#endif
}

bool PublishedFile::publish()
{
    if (m_error != 0 || !isOpen()) {
        fail(EBADF);
        discard();
        return false;
    }
    if (!syncToDisk(m_handle)) {
        fail(errno);
        discard();
        return false;
    }
    if (m_temporaryPath.isEmpty() && !nameUnnamedFile()) {
        discard();
        return false;
    }
#ifdef Q_OS_WIN
    closeHandle(); // an open file cannot be renamed there
#endif
    if (!renameOver(m_temporaryPath, m_target)) {
        fail(errno);
        discard();
        return false;
    }
    m_temporaryPath.clear();
    closeHandle();
    syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

void PublishedFile::closeHandle()
{
    if (m_handle < 0)
        return;
#ifdef Q_OS_WIN
    ::_close(m_handle);
#else
    ::close(m_handle);
#endif
    m_handle = -1;
}

void PublishedFile::discard()
{
    closeHandle();
    if (!m_temporaryPath.isEmpty())
        QFile::remove(m_temporaryPath);
    m_temporaryPath.clear();
}

QString PublishedFile::describeError(int error)
{
    switch (error) {
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FileTexts::diskFull();
    case EACCES:
    case EPERM:
    case EROFS:
        return FileTexts::noPermission();
    case ENOENT:
    case ENOTDIR:
        return FileTexts::folderMissing();
    case EISDIR:
        return FileTexts::targetIsFolder();
    default:
        return FileTexts::diskFault();
    }
}

QString PublishedFile::resolvedTarget(const QString& target)
{
    QFileInfo info(target);
    if (info.isSymLink())
        info = QFileInfo(info.symLinkTarget());
    return info.absoluteFilePath();
}

namespace {

// "." + the target's name + ".part-" + the letters, and a journal's suffix: the target's name
// is the first capture, the suffix the second.
const QRegularExpression& temporaryNamePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(.+)\\.part-[A-Za-z0-9]{%1}(-journal|-wal|-shm)?$").arg(randomLetters));
    return pattern;
}

} // namespace

bool PublishedFile::isTemporaryName(const QString& fileName)
{
    return fileName.startsWith(QLatin1Char('.'))
           && temporaryNamePattern().match(fileName).hasMatch();
}

int PublishedFile::removeLeftovers(const QString& target)
{
    const QFileInfo info(resolvedTarget(target));
    const QString name = info.fileName();
    return removeLeftovers(info.absolutePath(),
                           [&name](const QString& targetName) { return targetName == name; });
}

int PublishedFile::removeLeftovers(const QString& folderPath,
                                   const std::function<bool(const QString&)>& isOurTarget)
{
    const QRegularExpression& pattern = temporaryNamePattern();
    const QDir folder(folderPath);
    QStringList copies;
    QStringList journals;
    const QStringList entries =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (!entry.startsWith(QLatin1Char('.')))
            continue;
        const QRegularExpressionMatch match = pattern.match(entry);
        if (match.hasMatch() && isOurTarget(match.captured(1)))
            (match.capturedLength(2) > 0 ? journals : copies) << entry;
    }
    int removed = 0;
    QSet<QString> live;
    for (const QString& copy : std::as_const(copies)) {
        if (heldByLiveWriter(folder.filePath(copy)))
            live.insert(copy);
        else if (QFile::remove(folder.filePath(copy)))
            ++removed;
    }
    // A journal goes with its copy.
    for (const QString& journal : std::as_const(journals))
        if (!live.contains(journal.left(journal.lastIndexOf(QLatin1Char('-'))))
            && QFile::remove(folder.filePath(journal)))
            ++removed;
    return removed;
}
