#include "BodyWriter.h"

#include "DownloadRules.h"
#include "SignatureCheck.h"
#include "UpdaterTexts.h"

#include "PublishedFile.h"

namespace {

// Free space is looked at each time this much more has been written.
constexpr qint64 freeSpaceLookStep = 1024 * 1024;

} // namespace

BodyWriter::BodyWriter(PublishedFile& file, const QString& folder, const Limits& limits,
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
    if (!m_file.write(data, size)) {
        const int code = m_file.error();
        m_failure = DownloadRules::shortWriteText(code, qt_error_string(code));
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
