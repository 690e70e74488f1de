#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class PublishedFile;
class SignatureCheck;

// Writes a download's body into its file, piece by piece, on the transfer's worker thread:
// feeds the signature check, looks at the volume's free space as the file grows, and names
// why a piece was refused while the system's error code still tells it.
class BodyWriter
{
public:
    // Free bytes on the volume holding a folder, or -1 when unknown.
    using FreeSpaceProbe = std::function<qint64(const QString& folder)>;

    struct Limits
    {
        qint64 announced = -1;   // the body's announced length; -1: none
        FreeSpaceProbe freeSpace; // empty: free space is not looked at
        qint64 freeSpaceMargin = 0;
    };

    // `signatureCheck` may be null (nothing to check).
    BodyWriter(PublishedFile& file, const QString& folder, const Limits& limits,
               SignatureCheck* signatureCheck);

    // False when the piece was not written; failure() then says why.
    bool write(const char* data, qint64 size);
    QString failure() const { return m_failure; }

private:
    bool roomFor(qint64 size);

    PublishedFile& m_file;
    QString m_folder;
    Limits m_limits;
    SignatureCheck* m_signatureCheck;
    qint64 m_written = 0;
    QString m_failure;
};
