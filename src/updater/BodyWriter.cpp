#include "BodyWriter.h"

#include "DownloadRules.h"
#include "SignatureCheck.h"
#include "UpdaterTexts.h"

#include <QFileDevice>

#include <cerrno>

namespace {

// Free space is looked at each time this much more has been written.
constexpr qint64 freeSpaceLookStep = 1024 * 1024;

} // namespace

BodyWriter::BodyWriter(QFileDevice& file, const QString& folder, const Limits& limits,
                       SignatureCheck* signatureCheck)
    : m_file(file)
    , m_folder(folder)
    , m_limits(limits)
    , m_signatureCheck(signatureCheck)
{
}

bool BodyWriter::write(const char* data, qint64 size)
{
    if (!roomFor(size)) {
        m_failure = UpdaterTexts::notEnoughSpace();
        return false;
    }
    if (m_signatureCheck)
        m_signatureCheck->addData(data, size);
    errno = 0;
    if (m_file.write(data, size) != size) {
        const int code = errno;
        m_failure = DownloadRules::shortWriteText(code, m_file.errorString());
        return false;
    }
    m_written += size;
    return true;
}

bool BodyWriter::roomFor(qint64 size)
{
    if (!m_limits.freeSpace || m_written + size < m_nextLook)
        return true;
    m_nextLook = m_written + size + freeSpaceLookStep;
    // The rest of a body with a length must fit; one without must leave the margin free.
    const qint64 needed = m_limits.announced >= 0 ? m_limits.announced - m_written
                                                  : size + m_limits.freeSpaceMargin;
    const qint64 freeBytes = m_limits.freeSpace(m_folder);
    return freeBytes < 0 || freeBytes >= needed;
}
