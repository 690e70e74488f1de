#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

// A SHA-256 digest computed piece by piece by OpenSSL, which uses the processor's SHA
// instructions where it has them: fast enough to check a large download as it arrives
// without slowing it.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void addData(const char* data, qint64 size);
    // The 32-byte digest of everything added; the object is spent afterwards.
    QByteArray result();

private:
    struct Context;
    std::unique_ptr<Context> d;
};
