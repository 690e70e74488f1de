#include "OwnerOnly.h"

#include <QFile>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace OwnerOnly {

#ifdef Q_OS_WIN

// Windows gives a new file the rights of its folder; a user's own folders are private there.
void restrictCreation() {}
bool tighten(const QString&)
{
    return false;
}

#else

void restrictCreation()
{
    ::umask(S_IRWXG | S_IRWXO);
}

bool tighten(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat found;
    if (::stat(name.constData(), &found) != 0 || found.st_uid != ::geteuid())
        return false;
    const mode_t others = S_IRWXG | S_IRWXO;
    if ((found.st_mode & others) == 0)
        return false;
    return ::chmod(name.constData(), found.st_mode & 07777 & ~others) == 0;
}

#endif

} // namespace OwnerOnly
