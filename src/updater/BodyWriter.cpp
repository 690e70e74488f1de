#include "BodyWriter.h"

#include "DownloadRules.h"
#include "SignatureCheck.h"
#include "UpdaterTexts.h"

#include "PublishedFile.h"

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
    // Looked at before every piece (one statvfs call): a margin checked only every so often
    // could be crossed by a body that ends between two looks.
    if (!m_limits.freeSpace)
        return true;
    // The rest of a body with a length must fit; one without must leave the margin free.
    const qint64 needed = m_limits.announced >= 0 ? m_limits.announced - m_written
                                                  : size + m_limits.freeSpaceMargin;
    const qint64 freeBytes = m_limits.freeSpace(m_folder);
    return freeBytes < 0 || freeBytes >= needed;
}
